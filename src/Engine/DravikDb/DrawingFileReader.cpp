/*
 * Loads an engine drawing file into a Database. It checks the header first, then walks the
 * sections in file order: each section is checked against its CRC, unpacked when compressed, and
 * handed to the reader for its tag. DrawingReader keeps the load's state: the flags gathered in
 * m_result, which sections were seen, and the layer names and page parents held back for Finish,
 * since pages may come later in the file. Packed element sections are read as they stream through
 * InflatingReader, and their additions are taken back if the stream proves unsound. ReadDrawing
 * turns std::bad_alloc into kLoadMemory and any other exception into kLoadNotDrawing.
 */
#include "DrawingFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

#include "DrawingFileBytes.h"

namespace dravikdb {
namespace drawingfile {

namespace {

// Caps on the length-prefixed strings that ByteReader::Bytes takes. A longer claimed length makes
// the read fail, so the element or layer-name section is treated as not well formed.
constexpr size_t kMaxTextBytes = 65535;
constexpr size_t kMaxImageBytes = 64u * 1024 * 1024;
constexpr size_t kMaxTagStringBytes = 1u << 20;
constexpr size_t kMaxLayerNameBytes = 512;
// The smallest element as stored: the record and every count and flag after it.
constexpr size_t kMinElementBytes = kElementRecordSize + 4 * 8 + 2;

// The load flag reported when a section of this tag is lost. PREV, PGST, END and unknown tags give
// 0, so losing one of them leaves no flag.
uint32_t FlagOfSection(uint32_t tag)
{
    switch (tag) {
    case kTagInfo:
    case kTagLayerNames:
    case kTagPage:
        return kLoadInfoBad;
    case kTagFigureGroups:
        return kLoadGroupBad;
    case kTagElements:
        return kLoadElementBad;
    default:
        return 0;
    }
}

// Puts a NUL in the last byte so a stored fixed-size string cannot run past its array; size must
// be at least 1.
void Terminate(char* text, size_t size) { text[size - 1] = '\0'; }

bool Finite(double v) { return std::isfinite(v); }

// zlib never packs better than about 1032 to 1: a larger claim is a damaged header, and must
// not make the reader reserve memory or time for it.
bool PlausibleUnpackedSize(uint32_t rawSize, uint32_t storedSize)
{
    // The 64-bit product cannot wrap for any stored size. For example, a stored size of 1000
    // allows up to 1000 * 1032 + 1024 = 1,033,024 unpacked bytes, and never more than
    // kMaxSectionBytes.
    return rawSize <= kMaxSectionBytes && rawSize <= static_cast<uint64_t>(storedSize) * 1032u + 1024u;
}

// Makes a stored information block safe to use; false when its values cannot be trusted.
bool SanitiseInfo(DbInfoBlock& info)
{
    // A dash count outside 0..16, a current layer outside 0..kLayerCount-1, or a NaN or infinite
    // size, scale, tolerance or line width rejects the whole block. The text fields are only cut,
    // never rejected.
    DbInfoRecord& rec = info.record;
    Terminate(rec.fileName, sizeof rec.fileName);
    Terminate(rec.fileType, sizeof rec.fileType);
    Terminate(rec.title, sizeof rec.title);
    Terminate(rec.drawingNumberText, sizeof rec.drawingNumberText);
    Terminate(rec.author, sizeof rec.author);
    Terminate(rec.remarks, sizeof rec.remarks);
    // Stored pointer values mean nothing once loaded. Finish sets them again through
    // RefreshLayerNamePointers.
    for (auto& name : info.layers.names) name = nullptr;
    for (auto& group : info.layers.groupNames) Terminate(group, sizeof group);
    for (auto& type : info.lineTypes) {
        Terminate(type.name, sizeof type.name);
        if (type.dashCount < 0 || type.dashCount > 16) return false;
    }
    for (auto& colour : info.colours) Terminate(colour.name, sizeof colour.name);
    if (info.layers.currentLayer < 0 || info.layers.currentLayer >= kLayerCount) return false;
    const double values[] = {rec.drawingWidth, rec.drawingHeight, rec.paperWidthMm, rec.paperHeightMm, rec.scale,
                             info.lengthTolerance, info.cosAngleTolerance, info.sinAngleTolerance};
    for (double v : values)
        if (!Finite(v)) return false;
    for (double w : info.lineWidthsMm)
        if (!Finite(w)) return false;
    return true;
}

// The bytes of one section as the reader sees them: in the file itself when stored, in the
// reader's own buffer when unpacked.
struct SectionBytes {
    // Points either into the caller's file bytes or into m_unpacked, so unpacking the next section
    // overwrites the bytes of the last one.
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Serves one load only. The seen-flags, the result and the deferred lists are never reset, so Read
// must run once per reader.
class DrawingReader {
public:
    DrawingReader(FileKind kind, uint32_t inFlags, bool infoOnly, Database& into, PreviewPixels* preview)
        : m_kind(kind), m_inFlags(inFlags), m_infoOnly(infoOnly), m_db(into), m_preview(preview)
    {
    }

    ReadResult Read(const uint8_t* data, size_t size);

private:
    // Where ReadElement puts an element. Top goes to the chain, FigureHeader to the header list,
    // and Member under the given head. Skip is parsed only, to keep the reader in step, and is
    // then dropped.
    enum class Place { Top, FigureHeader, Member, Skip };

    bool ReadHeader(ByteReader& file, uint32_t* sectionCount, uint32_t* fileLength, size_t* headerSize);
    bool Expand(uint32_t flags, const uint8_t* stored, uint32_t storedSize, uint32_t rawSize, SectionBytes& raw);
    void Section(uint32_t tag, const SectionBytes& raw);
    void ReadInfo(const SectionBytes& raw);
    void ReadPreview(const SectionBytes& raw);
    void ReadLayerNames(const SectionBytes& raw);
    void ReadPage(const SectionBytes& raw);
    void ReadElements(ByteReader& r, bool figureGroups);
    void ReadPackedElements(const uint8_t* stored, uint32_t storedSize, uint32_t rawSize, bool figureGroups);
    void SectionLost(uint32_t tag);
    bool ReadElement(ByteReader& r, Place place, Element* head, int depth, uint32_t badFlag);
    void Finish();

    FileKind m_kind;
    uint32_t m_inFlags;
    bool m_infoOnly;
    Database& m_db;
    PreviewPixels* m_preview;
    ReadResult m_result;
    // These let Finish flag a section that never appeared. SectionLost also sets them for a
    // section that was present but unreadable.
    bool m_sawInfo = false, m_sawPreview = false, m_sawGroups = false, m_sawElements = false, m_sawEnd = false;
    // Each entry is ((page, layer), name), set in Finish once every page exists.
    std::vector<std::pair<std::pair<int, int>, std::string>> m_names;
    // Each entry is (page, parent page), applied in Finish because a parent may be stored after
    // its child.
    std::vector<std::pair<int, int>> m_parents;
    // The section last unpacked: one buffer serves every section in turn, not cleared first,
    // since unpacking fills it.
    std::unique_ptr<uint8_t[]> m_unpacked;
    size_t m_unpackedCapacity = 0;
};

// Checks run in a fixed order. A bad magic, header CRC, zero major or short header gives
// kLoadNotDrawing. A wrong kind gives kLoadFormat. A newer major without kLoadNewerVersion answers
// exactly kLoadNewerVersion.
bool DrawingReader::ReadHeader(ByteReader& file, uint32_t* sectionCount, uint32_t* fileLength, size_t* headerSize)
{
    uint8_t header[kHeaderSize];
    if (!file.Raw(header, sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        m_result.flags = kLoadNotDrawing;
        return false;
    }
    uint32_t storedCrc = 0;
    std::memcpy(&storedCrc, header + 28, 4);
    // The CRC covers the first 28 bytes and is checked before any field of the header is trusted.
    if (storedCrc != static_cast<uint32_t>(crc32(0L, header, 28))) {
        m_result.flags = kLoadNotDrawing;
        return false;
    }
    uint16_t kind = 0, major = 0, size16 = 0;
    std::memcpy(&kind, header + 8, 2);
    std::memcpy(&major, header + 10, 2);
    std::memcpy(&size16, header + 14, 2);
    std::memcpy(sectionCount, header + 16, 4);
    std::memcpy(fileLength, header + 20, 4);
    if (major == 0 || size16 < kHeaderSize) {
        m_result.flags = kLoadNotDrawing;
        return false;
    }
    if (kind != static_cast<uint16_t>(m_kind)) {
        m_result.flags = kLoadFormat;
        return false;
    }
    if (major > kMajorVersion && (m_inFlags & kLoadNewerVersion) == 0) {
        m_result.flags = kLoadNewerVersion;
        return false;
    }
    *headerSize = size16;
    // Skips header bytes a later writer may add; for example, a header size of 48 skips 16 bytes.
    // A file too short for that is not a drawing.
    return file.Skip(size16 - kHeaderSize) || (m_result.flags = kLoadNotDrawing, false);
}

// Stored sections are used in place and need equal stored and raw sizes. Packed ones are unpacked
// into m_unpacked, which only ever grows and is reused by later sections.
bool DrawingReader::Expand(uint32_t flags, const uint8_t* stored, uint32_t storedSize, uint32_t rawSize,
                           SectionBytes& raw)
{
    if ((flags & kSectionCompressed) == 0) {
        if (storedSize != rawSize) return false;
        raw = {stored, storedSize};
        return true;
    }
    if (!PlausibleUnpackedSize(rawSize, storedSize)) return false;
    if (m_unpackedCapacity < rawSize || !m_unpacked) {
        m_unpacked.reset();  // the smaller buffer goes before the larger one is taken
        // Taking at least 1 byte gives a non-null buffer even for a section that unpacks to
        // nothing.
        m_unpacked.reset(new uint8_t[std::max<size_t>(rawSize, 1)]);
        m_unpackedCapacity = rawSize;
    }
    uLongf got = rawSize;
    // The stream must unpack to exactly rawSize bytes; a shorter result fails the section.
    int result = uncompress(m_unpacked.get(), &got, stored, storedSize);
    // A memory failure is passed up to ReadDrawing as kLoadMemory rather than counted as a damaged
    // section.
    if (result == Z_MEM_ERROR) throw std::bad_alloc();
    raw = {m_unpacked.get(), rawSize};
    return result == Z_OK && got == rawSize;
}

ReadResult DrawingReader::Read(const uint8_t* data, size_t size)
{
    ByteReader file(data, size);
    uint32_t sectionCount = 0, fileLength = 0;
    size_t headerSize = 0;
    if (!ReadHeader(file, &sectionCount, &fileLength, &headerSize)) return m_result;
    SectionBytes raw;
    for (uint32_t i = 0; i < sectionCount && !m_sawEnd; ++i) {
        // Each section header is five u32 fields, 20 bytes in all.
        uint32_t tag = file.U32(), flags = file.U32(), stored = file.U32(), rawSize = file.U32(), crc = file.U32();
        // When the header or the stored bytes run past the file, the loop stops. Without END,
        // Finish then reports the loss.
        if (!file.Ok() || stored > file.Left()) break;  // cut short: what follows is lost
        const uint8_t* bytes = data + file.Position();
        // The position moves past the section before the wanted test, so every section is passed
        // over whether it is read or not.
        file.Skip(stored);
        // In info-only mode, only INFO, PREV and END are checked and read; every other section is
        // passed over unchecked.
        bool wanted = !m_infoOnly || tag == kTagInfo || tag == kTagPreview || tag == kTagEnd;
        if (!wanted) continue;
        // Any flag bit besides compression ends the whole load with loaded false.
        if ((flags & ~kSectionCompressed) != 0) {
            // A packing this reader does not know: nothing of the file can be trusted.
            m_result.flags = kLoadCompression;
            m_result.loaded = false;
            return m_result;
        }
        // The CRC is over the stored bytes, so it is checked before anything is unpacked.
        if (crc != static_cast<uint32_t>(crc32(0L, bytes, stored))) {
            SectionLost(tag);
            continue;
        }
        // Packed element sections take the streaming path and never use m_unpacked.
        if ((flags & kSectionCompressed) != 0 && (tag == kTagFigureGroups || tag == kTagElements)) {
            ReadPackedElements(bytes, stored, rawSize, tag == kTagFigureGroups);
            continue;
        }
        if (!Expand(flags, bytes, stored, rawSize, raw)) {
            SectionLost(tag);
            continue;
        }
        Section(tag, raw);
        // In info-only mode, reading stops as soon as both INFO and PREV are done.
        if (m_infoOnly && m_sawInfo && m_sawPreview) break;
    }
    // Finish runs after an early stop too. The load still counts as done, and the flags tell what
    // was lost.
    Finish();
    m_result.loaded = true;
    return m_result;
}

void DrawingReader::Section(uint32_t tag, const SectionBytes& raw)
{
    switch (tag) {
    case kTagInfo:
        ReadInfo(raw);
        break;
    case kTagPreview:
        ReadPreview(raw);
        break;
    case kTagPageState:
        // A PGST section shorter than PageStateInfo is ignored. The state counts only when its
        // current page is 0..kPageNumberLimit-1.
        if (raw.size >= sizeof(PageStateInfo)) {
            std::memcpy(&m_result.pageState, raw.data, sizeof(PageStateInfo));
            int page = m_result.pageState.currentPage;
            m_result.hasPageState = page >= 0 && page < kPageNumberLimit;
        }
        break;
    case kTagLayerNames:
        ReadLayerNames(raw);
        break;
    case kTagPage:
        ReadPage(raw);
        break;
    case kTagFigureGroups:
    case kTagElements: {
        ByteReader r(raw.data, raw.size);
        ReadElements(r, tag == kTagFigureGroups);
        break;
    }
    case kTagEnd:
        m_sawEnd = true;
        break;
    default:
        break;  // a section of a newer version
    }
}

// The block is copied and sanitised apart from the database's own block, so a rejected block
// leaves m_db.info as it was.
void DrawingReader::ReadInfo(const SectionBytes& raw)
{
    m_sawInfo = true;
    if (raw.size < sizeof(DbInfoBlock)) {
        m_result.flags |= kLoadInfoBad;
        return;
    }
    auto info = std::make_unique<DbInfoBlock>();
    std::memcpy(info.get(), raw.data, sizeof *info);
    if (!SanitiseInfo(*info)) {
        m_result.flags |= kLoadInfoBad;
        return;
    }
    std::memcpy(m_db.info.get(), info.get(), sizeof *info);
}

// Each side must be 1..2048, and the bytes left must equal stride * height. For example, width 3
// gives a stride of 12 (9 rounded up to 12), so height 2 needs 24 bytes. Anything else leaves the
// preview unchanged, with no flag.
void DrawingReader::ReadPreview(const SectionBytes& raw)
{
    m_sawPreview = true;
    if (m_preview == nullptr) return;
    ByteReader r(raw.data, raw.size);
    PreviewPixels pixels;
    pixels.width = r.U32();
    pixels.height = r.U32();
    if (!r.Ok() || pixels.width == 0 || pixels.height == 0 || pixels.width > kMaxPreviewSide ||
        pixels.height > kMaxPreviewSide || r.Left() != pixels.Stride() * pixels.height)
        return;
    pixels.bits.resize(r.Left());
    r.Raw(pixels.bits.data(), pixels.bits.size());
    *m_preview = std::move(pixels);
}

// Each entry takes at least 8 bytes (two u16 and a u32 length), so a larger count cannot fit. A
// broken string ends the section, while a bad page, a bad layer or a name holding a NUL drops only
// that entry.
void DrawingReader::ReadLayerNames(const SectionBytes& raw)
{
    ByteReader r(raw.data, raw.size);
    uint32_t count = r.U32();
    if (!r.Ok() || count > r.Left() / 8) {
        m_result.flags |= kLoadInfoBad;
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        int page = r.U16();
        int layer = r.U16();
        std::string name;
        if (!r.Bytes(name, kMaxLayerNameBytes)) {
            m_result.flags |= kLoadInfoBad;
            return;
        }
        if (page > kMaxPage || !IsValidLayer(layer) || name.find('\0') != std::string::npos) {
            m_result.flags |= kLoadInfoBad;
            continue;
        }
        // Pages come later in the file: the names are set once every page exists.
        m_names.push_back({{page, layer}, std::move(name)});
    }
}

// The page must be 1..kMaxPage and not loaded yet, so a second PAGE with the same number is
// refused with kLoadInfoBad.
void DrawingReader::ReadPage(const SectionBytes& raw)
{
    ByteReader r(raw.data, raw.size);
    int page = r.U16();
    if (!r.Ok() || page < 1 || page > kMaxPage || m_db.pages[page] || r.Left() < sizeof(EnginePageRecord)) {
        m_result.flags |= kLoadInfoBad;
        return;
    }
    auto record = std::make_unique<EnginePageRecord>();
    r.Raw(record.get(), sizeof *record);
    record->fileType[sizeof record->fileType - 1] = '\0';
    if (!SanitiseInfo(record->info)) {
        m_result.flags |= kLoadInfoBad;
        return;
    }
    int parent = record->parentPage;
    if (!AddPage(m_db, page, record.get())) {
        m_result.flags |= kLoadInfoBad;
        return;
    }
    // A parent may come later in the file than its child.
    m_parents.push_back({page, parent});
}

// A section that cannot be read at all: its flag, and what is known to have been in the file.
void DrawingReader::SectionLost(uint32_t tag)
{
    // Marking the section seen keeps Finish from reporting it again as absent.
    m_result.flags |= FlagOfSection(tag);
    if (tag == kTagInfo) m_sawInfo = true;
    if (tag == kTagFigureGroups) m_sawGroups = true;
    if (tag == kTagElements) m_sawElements = true;
}

// A packed section of elements is read as it is unpacked, a piece at a time. Whether its
// stream was sound is known only at its end: when it was not, what the section added goes
// again and the section counts as lost, as when it could not be unpacked at all.
void DrawingReader::ReadPackedElements(const uint8_t* stored, uint32_t storedSize, uint32_t rawSize,
                                       bool figureGroups)
{
    // Flags, the chain's last element and the header count are taken beforehand. If the stream
    // proves unsound, everything added after that point is deleted and the flags are restored,
    // leaving only the section's lost flag.
    const uint32_t tag = figureGroups ? kTagFigureGroups : kTagElements;
    if (!PlausibleUnpackedSize(rawSize, storedSize)) {
        SectionLost(tag);
        return;
    }
    const uint32_t flagsBefore = m_result.flags;
    const Element* lastBefore = LastInChain(m_db.chain);
    const size_t headersBefore = m_db.headers.size();
    InflatingReader r(stored, storedSize, rawSize);
    ReadElements(r, figureGroups);
    // Unpacks whatever the elements left unread and checks the stream's end, exact size and check
    // sum.
    if (r.StreamIsSound()) return;
    if (figureGroups) {
        while (m_db.headers.size() > headersBefore) DeleteElement(m_db, m_db.headers.back(), false);
    } else {
        // Deletes from the end of the chain back to the element that was last before. When the
        // chain was empty, lastBefore is null and every element goes.
        for (Element* last = LastInChain(m_db.chain); last != nullptr && last != lastBefore;
             last = LastInChain(m_db.chain))
            DeleteElement(m_db, last, false);
    }
    m_result.flags = flagsBefore;
    SectionLost(tag);
}

// Each element takes at least kMinElementBytes, so a larger count is damage. A malformed element
// ends the section with badFlag, and the elements read before it stay.
void DrawingReader::ReadElements(ByteReader& r, bool figureGroups)
{
    (figureGroups ? m_sawGroups : m_sawElements) = true;
    uint32_t badFlag = figureGroups ? kLoadGroupBad : kLoadElementBad;
    uint32_t count = r.U32();
    if (!r.Ok() || count > r.Left() / kMinElementBytes) {
        m_result.flags |= badFlag;
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadElement(r, figureGroups ? Place::FigureHeader : Place::Top, nullptr, 0, badFlag)) {
            m_result.flags |= badFlag;
            return;
        }
    }
}

// Reads one stored element with its members and adds it where `place` says. False when the
// stored bytes are not well formed (the rest of the section is then lost); an element that is
// well formed but refused is left out with the section's flag.
bool DrawingReader::ReadElement(ByteReader& r, Place place, Element* head, int depth, uint32_t badFlag)
{
    // The depth cap bounds the recursion over members; deeper nesting counts as malformed.
    if (depth > kMaxMemberDepth) return false;
    ElementRecord record;
    if (!r.Raw(&record, sizeof record)) return false;
    uint32_t headerIndex = r.U32();
    std::string text, image;
    if (!r.Bytes(text, kMaxTextBytes) || !r.Bytes(image, kMaxImageBytes)) return false;
    uint32_t tagCount = r.U32();
    // Each tag pair is two i32 values, 8 bytes, which bounds the count.
    if (!r.Ok() || tagCount > r.Left() / 8) return false;
    std::vector<std::pair<int32_t, int32_t>> tags(tagCount);
    for (auto& tag : tags) {
        tag.first = r.I32();
        tag.second = r.I32();
    }
    bool hasTagString = r.U8() != 0;
    std::string tagString;
    if (!r.Bytes(tagString, kMaxTagStringBytes)) return false;
    bool hasUserData = r.U8() != 0;
    // Filled only when hasUserData is set, and read only then.
    std::array<uint8_t, kUserDataSize> userData;  // read only when the element has it
    if (hasUserData && !r.Raw(userData.data(), userData.size())) return false;
    uint32_t extraCount = r.U32();
    // Each extra entry needs at least its slot and size, 8 bytes.
    if (!r.Ok() || extraCount > r.Left() / 8) return false;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> extra;
    bool extraBad = false;
    for (uint32_t i = 0; i < extraCount; ++i) {
        int32_t slot = r.I32();
        uint32_t size = r.U32();
        if (!r.Ok() || size > r.Left()) return false;
        // A slot out of range or an oversized block is skipped. The element is still kept, but its
        // section is flagged.
        if (slot < 0 || slot > kMaxExtraDataSlot || size > kMaxExtraDataSize) {
            extraBad = true;
            r.Skip(size);
            continue;
        }
        std::vector<uint8_t> bytes(size);
        if (size != 0 && !r.Raw(bytes.data(), size)) return false;
        extra.push_back({slot, std::move(bytes)});
    }
    uint32_t ffTag = r.U32();
    uint32_t memberCount = r.U32();
    if (!r.Ok() || memberCount > r.Left() / kMinElementBytes) return false;

    Element* element = nullptr;
    // Every stored field has already been read, so the reader stays aligned even when this element
    // is dropped.
    if (place != Place::Skip) {
        auto* bytes = reinterpret_cast<uint8_t*>(&record);
        // The pointer written into the record points into the local string, which lives only until
        // this call returns.
        const char* textPointer = record.type == kElementText ? text.c_str() : nullptr;
        if (record.type == kElementText) std::memcpy(bytes + offsetof(TextRecord, text), &textPointer, 4);
        HGLOBAL dib = nullptr;
        // The DIB bytes are copied into a movable global block, which is freed again after
        // creation whatever the outcome.
        if (record.type == kElementImage && !image.empty()) {
            dib = GlobalAlloc(GMEM_MOVEABLE, image.size());
            void* target = dib != nullptr ? GlobalLock(dib) : nullptr;
            if (target == nullptr) {
                if (dib != nullptr) GlobalFree(dib);
                // A failed allocation becomes kLoadMemory through ReadDrawing.
                throw std::bad_alloc();
            }
            std::memcpy(target, image.data(), image.size());
            GlobalUnlock(dib);
        }
        if (record.type == kElementImage) std::memcpy(bytes + offsetof(ImageRecord, dib), &dib, 4);
        bool rasterBad = false;
        if (record.type == kElementRaster) {
            // Bits are taken only when they are exactly what the pixel counts give; an element
            // without them (older files) keeps its place and size without a picture.
            std::memset(bytes + offsetof(RasterRecord, compressed), 0, 4);
            const void* bits = nullptr;
            if (!image.empty()) {
                // Bits whose size differs from what the pixel counts give make rasterBad. The
                // element and all its members are then skipped, and the section's flag is set.
                if (RasterBitsSize(record) == image.size())
                    bits = image.data();
                else
                    rasterBad = true;
            }
            std::memcpy(bytes + offsetof(RasterRecord, bits), &bits, 4);
            // With no bits, the expanded byte is cleared as well.
            if (bits == nullptr) bytes[offsetof(RasterRecord, expanded)] = 0;
        }
        uint32_t refusedFlag = badFlag;
        switch (rasterBad ? Place::Skip : place) {
        case Place::FigureHeader:
            element = CreateFigureHeader(m_db, record);
            break;
        case Place::Member: {
            // An instance among members draws the header its index names (a later header is
            // not known yet); one that leads back to its own header is refused.
            Element* referenced = headerIndex < m_db.headers.size() ? m_db.headers[headerIndex] : nullptr;
            element = AppendMember(m_db, head, record, nullptr, false, referenced);
            if (record.type == kElementFigureReference) refusedFlag = badFlag | kLoadElementBad;
            break;
        }
        case Place::Top:
            // A top-level reference whose header index is out of range is not created, and it is
            // reported as kLoadGroupBad.
            if (record.type == kElementFigureReference) {
                refusedFlag = kLoadGroupBad;
                if (headerIndex < m_db.headers.size())
                    element = AppendFigureReference(m_db, m_db.headers[headerIndex], record, false);
            } else {
                element = AppendElement(m_db, record, false);
            }
            break;
        case Place::Skip:
            break;
        }
        if (dib != nullptr) GlobalFree(dib);
        // A refused element is flagged here, and its members are parsed as Skip below.
        if (element == nullptr) m_result.flags |= refusedFlag;
    }
    if (element != nullptr) {
        // Parameters are edited only when the stored element carries any, so plain elements are
        // not touched.
        if (!tags.empty() || hasTagString || hasUserData || !extra.empty() || ffTag != 0) {
            ElementParams& params = element->EditParams();
            for (const auto& tag : tags) params.tags[tag.first] = tag.second;
            params.hasTagString = hasTagString;
            // The tag string is cut to kMaxTagStringLength.
            if (hasTagString) params.tagString = tagString.substr(0, kMaxTagStringLength);
            if (hasUserData) params.userData = std::make_unique<std::array<uint8_t, kUserDataSize>>(userData);
            for (auto& slot : extra) params.extraData[slot.first] = std::move(slot.second);
            params.ffTag = ffTag;
        }
        if (extraBad) m_result.flags |= badFlag;
    }
    for (uint32_t i = 0; i < memberCount; ++i) {
        // A refused or skipped element makes its whole subtree skipped, though it is still parsed.
        if (!ReadElement(r, element != nullptr ? Place::Member : Place::Skip, element, depth + 1, badFlag)) return false;
    }
    return true;
}

// Page parents are applied only when they name page 0 or a loaded page other than the page itself;
// otherwise AddPage's value stays. Layer names are set next, and name pointers are refreshed for
// page 0 and each loaded page. Missing sections are flagged, and links are refreshed last.
void DrawingReader::Finish()
{
    if (!m_sawInfo) m_result.flags |= kLoadInfoBad;
    if (m_infoOnly) return;
    for (const auto& parent : m_parents) {
        int page = parent.first, up = parent.second;
        if (up != page && up >= 0 && up <= kMaxPage && (up == 0 || m_db.pages[up]))
            m_db.pages[page]->parentPage = up;
    }
    for (const auto& entry : m_names) {
        if (!SetLayerName(m_db, entry.first.first, entry.first.second, entry.second.c_str()))
            m_result.flags |= kLoadInfoBad;
    }
    for (int page = 0; page <= kMaxPage; ++page)
        if (page == 0 || m_db.pages[page]) RefreshLayerNamePointers(m_db, page);
    if (!m_sawGroups) m_result.flags |= kLoadGroupBad;
    if (!m_sawElements) m_result.flags |= kLoadElementBad;
    // A file cut short loses what followed the last whole section.
    if (!m_sawEnd && (m_result.flags & (kLoadElementBad | kLoadGroupBad | kLoadInfoBad)) == 0)
        m_result.flags |= kLoadElementBad;
    RefreshLinks(m_db);
}

}  // namespace

// What was added to `into` before an exception is not taken back here.
ReadResult ReadDrawing(const uint8_t* data, size_t size, FileKind kind, uint32_t inFlags, bool infoOnly,
                       Database& into, PreviewPixels* preview)
{
    try {
        DrawingReader reader(kind, inFlags, infoOnly, into, preview);
        return reader.Read(data, size);
    } catch (const std::bad_alloc&) {
        ReadResult result;
        result.flags = kLoadMemory;
        return result;
    } catch (...) {
        ReadResult result;
        result.flags = kLoadNotDrawing;
        return result;
    }
}

}  // namespace drawingfile
}  // namespace dravikdb
