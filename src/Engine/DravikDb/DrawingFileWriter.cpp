/*
 * Serialises a Database into a byte buffer: room for a fixed-size header is reserved first, then
 * tagged sections follow, each written through a SectionWriter. A section is packed when packing
 * makes it smaller and stored as it is otherwise. The sections come in this order: the info block,
 * an optional preview, the bound record's page state, the layer names, each existing page, the
 * figure-group headers, the top-level chain and an empty end section. Elements are written
 * recursively with their members, and a figure reference stores its header's index in db.headers
 * instead of a pointer. The header is filled last because it carries the section count, the total
 * size and a CRC.
 */
#include "DrawingFileWriter.h"

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <zlib.h>

#include "SectionWriter.h"

namespace dravikdb {
namespace drawingfile {

namespace {

// The record as stored: the pointers into memory are cleared (their contents follow the
// record).
ElementRecord StoredRecord(const Element& element)
{
    ElementRecord record;
    std::memcpy(&record, &element.node.record, sizeof record);
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    // Each pointer field is zeroed as 4 bytes at its offset in the type-specific record layout,
    // read over the same bytes, so the stored record carries no process address.
    auto clear = [&](size_t offset) { std::memset(bytes + offset, 0, 4); };
    if (record.type == kElementText) clear(offsetof(TextRecord, text));
    if (record.type == kElementImage) clear(offsetof(ImageRecord, dib));
    if (record.type == kElementRaster) {
        clear(offsetof(RasterRecord, compressed));
        clear(offsetof(RasterRecord, bits));
        // With no raster copy, the expanded byte is zeroed too, which matches the empty picture
        // written after the record.
        if (element.raster.empty()) bytes[offsetof(RasterRecord, expanded)] = 0;
    }
    return record;
}

// The picture that follows the record: an image element's DIB or a raster element's bits.
void WritePicture(SectionWriter& w, const Element& element)
{
    if (element.type() == kElementRaster) {
        w.Bytes(element.raster.data(), element.raster.size());
        return;
    }
    // Only an image element with a handle has a size. Any other type, a null handle, a zero size
    // or a failed lock writes a single zero word as the picture.
    SIZE_T size = element.type() == kElementImage && element.image != nullptr ? GlobalSize(element.image) : 0;
    const void* data = size != 0 ? GlobalLock(element.image) : nullptr;
    if (data == nullptr) {
        w.U32(0);
        return;
    }
    w.Bytes(data, size);
    GlobalUnlock(element.image);
}

// The element's layout is: record, header index, text, picture, tags, tag string, user data, extra
// slots, FF tag, member count, then each member. A reader must take them in this order.
void WriteElement(SectionWriter& w, const Element& element, const std::map<const void*, uint32_t>& headerIndex,
                  int depth)
{
    // Readers refuse deeper nesting, so such a drawing is not written at all.
    if (depth > kMaxMemberDepth) throw NestingTooDeep();
    const ElementRecord record = StoredRecord(element);
    w.Raw(&record, sizeof record);
    // The value 0xFFFFFFFF stands for no header: it is kept for every non-reference element and
    // for a reference whose header is not in the index.
    uint32_t header = 0xFFFFFFFFu;
    if (element.type() == kElementFigureReference) {
        auto found = headerIndex.find(element.node.groupHeader);
        if (found != headerIndex.end()) header = found->second;
    }
    w.U32(header);
    if (element.type() == kElementText)
        w.Bytes(element.text);
    else
        w.U32(0);
    WritePicture(w, element);
    const ElementParams& params = element.Params();
    w.U32(static_cast<uint32_t>(params.tags.size()));
    for (const auto& tag : params.tags) {
        w.I32(tag.first);
        w.I32(tag.second);
    }
    w.U8(params.hasTagString ? 1 : 0);
    if (params.hasTagString)
        w.Bytes(params.tagString);
    else
        w.U32(0);
    // A flag byte precedes the fixed 256 bytes of user data; without user data only the flag is
    // written.
    w.U8(params.userData ? 1 : 0);
    if (params.userData) w.Raw(params.userData->data(), params.userData->size());
    w.U32(static_cast<uint32_t>(params.extraData.size()));
    for (const auto& slot : params.extraData) {
        w.I32(slot.first);
        w.Bytes(slot.second.data(), slot.second.size());
    }
    w.U32(static_cast<uint32_t>(params.ffTag));
    w.U32(static_cast<uint32_t>(element.members.size()));
    // Each level of nesting adds one to depth, so the check above bounds the recursion.
    for (const Element* member : element.members) WriteElement(w, *member, headerIndex, depth + 1);
}

// Writes one section from what `produce` hands a SectionWriter: packed, or, when packing does
// not make it smaller, produced once more and stored as it is.
template <typename Produce>
void WriteSection(std::vector<uint8_t>& file, uint32_t tag, Produce&& produce)
{
    {
        // `produce` may run twice and must hand over the same content each time. The packed
        // writer's scope closes before the stored one opens.
        SectionWriter packed(file, tag, SectionWriter::Mode::Pack);
        produce(packed);
        // Finish returning false means packing did not pay, so the section is written again
        // unpacked.
        if (packed.Finish()) return;
    }
    SectionWriter stored(file, tag, SectionWriter::Mode::Store);
    produce(stored);
    stored.Finish();
}

void WriteBlock(std::vector<uint8_t>& file, uint32_t tag, const void* block, size_t size)
{
    WriteSection(file, tag, [&](SectionWriter& w) { w.Raw(block, size); });
}

}  // namespace

void WriteDrawing(const Database& db, FileKind kind, const PreviewPixels* preview, std::vector<uint8_t>& out)
{
    out.clear();
    // These zeros hold the header's place until it is copied in at the end.
    out.resize(kHeaderSize, 0);
    uint32_t sections = 0;

    // The page-0 information, its name pointers cleared (the names follow in LNAM).
    {
        auto info = std::make_unique<DbInfoBlock>();
        std::memcpy(info.get(), db.info.get(), sizeof *info);
        for (auto& name : info->layers.names) name = nullptr;
        // The count is set in the copy only, so it agrees with the elements section.
        info->elementCount = static_cast<int32_t>(db.chain.size());
        WriteBlock(out, kTagInfo, info.get(), sizeof *info);
        ++sections;
    }
    // A preview with a zero dimension, or with a buffer whose size is not Stride * height, is left
    // out and not counted.
    if (preview != nullptr && preview->width > 0 && preview->height > 0 &&
        preview->bits.size() == preview->Stride() * preview->height) {
        WriteSection(out, kTagPreview, [&](SectionWriter& w) {
            w.U32(preview->width);
            w.U32(preview->height);
            w.Raw(preview->bits.data(), preview->bits.size());
        });
        ++sections;
    }
    if (db.record != nullptr) {
        WriteBlock(out, kTagPageState, &db.record->pageState, sizeof db.record->pageState);
        ++sections;
    }
    {
        // The named layers of page 0 and of every page.
        std::vector<std::pair<int, int>> named;
        for (int page = 0; page <= kMaxPage; ++page) {
            // Page 0 always has its info block; other pages are considered only when they exist.
            if (page != 0 && !db.pages[page]) continue;
            if (!db.layerNames[page]) continue;
            for (int layer = 0; layer < kLayerCount; ++layer) {
                const char* name = db.layerNames[page]->names[layer].get();
                if (name != nullptr && name[0] != '\0') named.push_back({page, layer});
            }
        }
        WriteSection(out, kTagLayerNames, [&](SectionWriter& w) {
            w.U32(static_cast<uint32_t>(named.size()));
            for (const auto& entry : named) {
                // Page (at most kMaxPage) and layer (below kLayerCount) are written as 16-bit
                // values.
                w.U16(static_cast<uint16_t>(entry.first));
                w.U16(static_cast<uint16_t>(entry.second));
                const char* name = db.layerNames[entry.first]->names[entry.second].get();
                w.Bytes(name, std::strlen(name));
            }
        });
        ++sections;
    }
    for (int page = 1; page <= kMaxPage; ++page) {
        if (!db.pages[page]) continue;
        auto record = std::make_unique<EnginePageRecord>();
        std::memcpy(record.get(), db.pages[page].get(), sizeof *record);
        for (auto& name : record->info.layers.names) name = nullptr;
        WriteSection(out, kTagPage, [&](SectionWriter& w) {
            w.U16(static_cast<uint16_t>(page));
            w.Raw(record.get(), sizeof *record);
        });
        ++sections;
    }
    std::map<const void*, uint32_t> headerIndex;
    // References hold their header's node address, so the index is keyed by &node.
    for (size_t i = 0; i < db.headers.size(); ++i) headerIndex[&db.headers[i]->node] = static_cast<uint32_t>(i);
    WriteSection(out, kTagFigureGroups, [&](SectionWriter& w) {
        w.U32(static_cast<uint32_t>(db.headers.size()));
        for (const Element* header : db.headers) WriteElement(w, *header, headerIndex, 0);
    });
    ++sections;
    WriteSection(out, kTagElements, [&](SectionWriter& w) {
        w.U32(static_cast<uint32_t>(db.chain.size()));
        for (const Element& element : db.chain) WriteElement(w, element, headerIndex, 0);
    });
    ++sections;
    WriteSection(out, kTagEnd, [](SectionWriter&) {});
    ++sections;

    uint8_t header[kHeaderSize] = {};
    auto put16 = [&header](size_t at, uint16_t v) { std::memcpy(header + at, &v, 2); };
    auto put32 = [&header](size_t at, uint32_t v) { std::memcpy(header + at, &v, 4); };
    std::memcpy(header, kMagic, sizeof kMagic);
    put16(8, static_cast<uint16_t>(kind));
    put16(10, kMajorVersion);
    put16(12, kMinorVersion);
    put16(14, static_cast<uint16_t>(kHeaderSize));
    put32(16, sections);
    // The size covers the whole file, header included, since its room was reserved at the start.
    put32(20, static_cast<uint32_t>(out.size()));
    put32(24, 0);
    // The CRC-32 covers header bytes 0..27 and is stored at 28; the fields are written in host
    // byte order.
    put32(28, static_cast<uint32_t>(crc32(0L, header, 28)));
    std::memcpy(out.data(), header, kHeaderSize);
}

}  // namespace drawingfile
}  // namespace dravikdb
