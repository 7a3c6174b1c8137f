// Drawings written by an earlier build of the engine, kept byte for byte in Engine/data/ and
// linked into the test program: each still loads to what that build loaded it to (the listing
// beside it, made by that build from the same calls as Listing below), and saves again to the
// same stored bytes, section by section. These files must never be written again by a newer
// build: they stand for the drawings users already have.
//   every-kind.tcf / .otcf  one element of every kind with tags, tag text, user and extra data,
//                           a group with a nested composite, a figure group with an instance,
//                           a second page with a layer name, and a preview
//   mixed.tcf               600 lines, circles, arcs, texts and points, every tenth a group of
//                           three lines, some with tags
#include "GTest.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "DravikDb.h"
#include "EngineFixture.h"
#include "EngineRecords.h"
#include "TempFolder.h"

namespace {

std::string Resource(const char* name)
{
    HRSRC found = FindResourceA(nullptr, name, reinterpret_cast<LPCSTR>(RT_RCDATA));
    if (found == nullptr) return std::string();
    HGLOBAL loaded = LoadResource(nullptr, found);
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    return bytes != nullptr ? std::string(bytes, SizeofResource(nullptr, found)) : std::string();
}

uint32_t Crc(const void* data, size_t size)
{
    return static_cast<uint32_t>(crc32(0L, static_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

// Shift-JIS and control bytes as \xNN: the listings stay plain ASCII.
std::string Quoted(const char* text)
{
    std::string out = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out + "\"";
}

template <typename... Args>
void Line(std::string& out, const char* format, Args... args)
{
    char line[1024];
    std::snprintf(line, sizeof line, format, args...);
    out += line;
    out += '\n';
}

uint64_t RasterBytes(const RasterRecord& raster)
{
    if (raster.pixelsX <= 0 || raster.pixelsY <= 0) return 0;
    return (static_cast<uint64_t>(raster.pixelsX) + 15) / 16 * 2 * static_cast<uint64_t>(raster.pixelsY);
}

// One element as the calls show it: its record (the pointers into the engine's own storage
// left out), the text, picture or raster bits they point to, and its tag text and user data.
void ListElement(std::string& out, const char* indent, void* element, ElementRecord record)
{
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    std::string payload;
    if (record.type == kElementText) {
        const char* text = reinterpret_cast<const TextRecord&>(record).text;
        payload = " text " + (text != nullptr ? Quoted(text) : std::string("none"));
        std::memset(bytes + offsetof(TextRecord, text), 0, 4);
    }
    if (record.type == kElementImage) {
        HGLOBAL dib = reinterpret_cast<const ImageRecord&>(record).dib;
        SIZE_T size = dib != nullptr ? GlobalSize(dib) : 0;
        const void* data = size != 0 ? GlobalLock(dib) : nullptr;
        char text[64];
        std::snprintf(text, sizeof text, " image %lu bytes %08X", static_cast<unsigned long>(size),
                      data != nullptr ? Crc(data, size) : 0u);
        if (data != nullptr) GlobalUnlock(dib);
        payload = text;
        std::memset(bytes + offsetof(ImageRecord, dib), 0, 4);
    }
    if (record.type == kElementRaster) {
        const auto& raster = reinterpret_cast<const RasterRecord&>(record);
        uint64_t size = raster.bits != nullptr ? RasterBytes(raster) : 0;
        char text[64];
        std::snprintf(text, sizeof text, " raster %lu bytes %08X", static_cast<unsigned long>(size),
                      size != 0 ? Crc(raster.bits, static_cast<size_t>(size)) : 0u);
        payload = text;
        std::memset(bytes + offsetof(RasterRecord, bits), 0, 4);
        std::memset(bytes + offsetof(RasterRecord, compressed), 0, 4);
    }
    Line(out, "%selement type %u page %d layer %u colour %u record %08X%s", indent, record.type, record.page,
         record.layer, record.colour, Crc(&record, sizeof record), payload.c_str());
    char tagText[700] = {};
    if (ZUriGetTagString(element, tagText) != 0) Line(out, "%s  tag text %s", indent, Quoted(tagText).c_str());
    uint8_t user[256] = {};
    if (ZUriGet256UserData(element, user) != 0) Line(out, "%s  user data %08X", indent, Crc(user, sizeof user));
}

// What the engine's calls show of a loaded drawing.
std::string Listing(EngineDbRecord* db)
{
    std::string out;
    const auto* block = static_cast<const DbInfoBlock*>(ZUriGetDbInfoPtr(0, db));
    if (block == nullptr) return "no information block\n";
    auto info = std::make_unique<DbInfoBlock>();
    std::memcpy(info.get(), block, sizeof *info);
    for (auto& name : info->layers.names) name = nullptr;
    Line(out, "elements %d, pages %d, current page %d, page masks %08X %08X", ZUriGetElmNum(db),
         ZUriGetPageCount(db), db->pageState.currentPage, db->pageState.displayMask[0], db->pageState.detectMask[0]);
    Line(out, "information %08X title %s author %s scale %.17g paper %.17g x %.17g code %u", Crc(info.get(), sizeof *info),
         Quoted(info->record.title).c_str(), Quoted(info->record.author).c_str(), info->record.scale,
         info->record.paperWidthMm, info->record.paperHeightMm, info->record.paperCode);
    for (int page = 0; page <= 256; ++page) {
        if (page != 0) {
            if (ZUriChkPage(page, db) == 0) continue;
            auto record = std::make_unique<EnginePageRecord>();
            std::memset(record.get(), 0, sizeof *record);
            if (ZUriGetPage(page, record.get(), db) == 0) continue;
            for (auto& name : record->info.layers.names) name = nullptr;
            Line(out, "page %d %08X title %s", page, Crc(record.get(), sizeof *record),
                 Quoted(record->info.record.title).c_str());
        }
        for (int layer = 0; layer < 1024; ++layer) {
            char name[258] = {};
            if (ZUriGetLayerName(page, layer, 0, name, db) != 0) Line(out, "layer %d/%d %s", page, layer, Quoted(name).c_str());
        }
    }
    ElementRecord record;
    for (void* e = ZUriReadElement(nullptr, 0, &record, db); e != nullptr; e = ZUriReadElement(e, 1, &record, db)) {
        ListElement(out, "", e, record);
        if (record.type == kElementFigureReference) {
            ElementRecord header;
            void* h = ZUriReadFgroupElement(ZUriGetFgroupHeaderIdx(e, db), &header, db);
            if (h != nullptr) ListElement(out, "  header ", h, header);
        }
        const int members = ZUriGetMemberNum(e, db);
        if (members != 0) Line(out, "  members %d", members);
        ElementRecord member;
        for (void* m = ZUriReadFirstMember(e, &member, db); m != nullptr; m = ZUriReadNextMember(m, &member, db))
            ListElement(out, "  ", m, member);
    }
    return out;
}

struct StoredSection {
    std::string tag;
    std::string raw;  // expanded
};

// The sections of a drawing file, expanded; the preview left out (a load does not keep it).
std::vector<StoredSection> Sections(const std::string& file)
{
    std::vector<StoredSection> all;
    size_t at = 32;
    while (at + 20 <= file.size()) {
        uint32_t words[5];
        std::memcpy(words, &file[at], sizeof words);
        StoredSection s;
        s.tag.assign(&file[at], 4);
        const size_t dataAt = at + 20;
        if (words[2] > file.size() - dataAt) break;
        if ((words[1] & 1) != 0) {
            s.raw.assign(words[3], '\0');
            uLongf got = words[3];
            if (uncompress(reinterpret_cast<Bytef*>(&s.raw[0]), &got, reinterpret_cast<const Bytef*>(&file[dataAt]),
                           words[2]) != Z_OK)
                s.raw = "(damaged)";
        } else {
            s.raw = file.substr(dataAt, words[2]);
        }
        if (s.tag != "PREV") all.push_back(s);
        at = dataAt + words[2];
    }
    return all;
}

struct OldFile {
    const char* drawing;   // resource names
    const char* listing;
    bool otherKind;        // ".otcf"
};

class OldDrawingFiles : public ::testing::TestWithParam<OldFile> {};

}  // namespace

TEST_P(OldDrawingFiles, LoadAsTheyLoadedWhenWrittenAndSaveToTheSameBytes)
{
    const OldFile& old = GetParam();
    const std::string file = Resource(old.drawing), expected = Resource(old.listing);
    ASSERT_FALSE(file.empty());
    ASSERT_FALSE(expected.empty());
    TempFolder folder;
    const std::string name = old.otherKind ? "old.otcf" : "old.tcf";
    ASSERT_TRUE(folder.Write(name, file));

    TestDb loaded;
    ASSERT_TRUE(loaded.created);
    uint32_t flags = 0;
    const int result = old.otherKind ? ZUriLoadFileOfCWU(folder.File(name).c_str(), &loaded.record, &flags)
                                     : ZUriLoadFileOfCWX(folder.File(name).c_str(), &loaded.record, &flags);
    ASSERT_EQ(1, result);
    EXPECT_EQ(0u, flags);

    // Saved before it is listed: reading a page through the calls refreshes its element count.
    const std::string again = old.otherKind ? "again.otcf" : "again.tcf";
    flags = 0;
    const int saved = old.otherKind ? ZUriSaveFileOfCWU(folder.File(again).c_str(), &loaded.record, &flags)
                                    : ZUriSaveFileOfCWX(folder.File(again).c_str(), &loaded.record, &flags);
    ASSERT_EQ(1, saved);
    const std::vector<StoredSection> before = Sections(file), after = Sections(folder.Read(again));
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].tag, after[i].tag);
        const std::string& a = before[i].raw;
        const std::string& b = after[i].raw;
        size_t differs = 0;
        while (differs < a.size() && differs < b.size() && a[differs] == b[differs]) ++differs;
        EXPECT_TRUE(a == b) << "section " << before[i].tag << ": " << a.size() << " bytes before, " << b.size()
                            << " after, first difference at " << differs;
    }
    EXPECT_EQ(expected, Listing(&loaded.record));
}

INSTANTIATE_TEST_SUITE_P(WrittenByAnEarlierEngine, OldDrawingFiles,
                         ::testing::Values(OldFile{"EVERY_KIND_TCF", "EVERY_KIND_TCF_LISTING", false},
                                           OldFile{"EVERY_KIND_OTCF", "EVERY_KIND_OTCF_LISTING", true},
                                           OldFile{"MIXED_TCF", "MIXED_TCF_LISTING", false}));
