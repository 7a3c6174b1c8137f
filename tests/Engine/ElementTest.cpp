/*
 * Tests the engine's element calls against a fresh TestDb per test: appending records, reading
 * them back, walking the chain, changing, deleting, checking values and handles, and keeping
 * per-element extra data. Records are built as plain ElementRecord bytes, by PatternRecord,
 * MakeLine, MakeCircle or MakeRaster, and are viewed through Typed and AsRecord when a typed field
 * is set or read. ZUriAppendElement returns an opaque handle that the read, change, delete, tag
 * and mark calls then take. The element check mode and the maximum coordinate are process-wide
 * settings, so the coordinate test sets them and puts them back before it ends.
 */
#include "GTest.h"

#include "EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A record of the given type whose geometry holds distinct finite doubles.
ElementRecord PatternRecord(uint16_t type)
{
    ElementRecord r;
    // Every byte is cleared first, so padding and fields the loop never reaches are zero; the
    // byte-wise memcmp in EveryTypeRoundTrips relies on that.
    std::memset(&r, 0, sizeof r);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&r);
    // Writes 17 doubles at offsets 33, 41, … 161 (the next, 169, would end past 174). Each is k *
    // 1.5 + type, e.g. 2.5, 4.0, 5.5 for type 1, so no two fields of one record hold the same
    // value. The stores go through memcpy because the offsets need not be aligned.
    for (int offset = 33, k = 1; offset + 8 <= 174; offset += 8, ++k) {
        double v = k * 1.5 + type;
        std::memcpy(bytes + offset, &v, sizeof v);
    }
    r.type = type;
    r.subKind = 0;
    // Layer 7 and page 0 sit inside the ranges the engine accepts, as RefusedRecordsAndHandles
    // shows (page up to 511, layer up to 1023).
    r.layer = 7;
    r.page = 0;
    r.colour = 3;
    r.lineType = 2;
    r.lineWidth = 1;
    return r;
}

}  // namespace

TEST(Element, EveryTypeRoundTrips)
{
    TestDb t;
    // One entry per type; the 14 entries match the element count checked at the end.
    const uint16_t types[] = {1, 2, 3, 4, 5, 6, 7, 21, 22, 32, 50, 55, 60, 70};
    const char* text = "表示テキスト";
    for (uint16_t type : types) {
        SCOPED_TRACE(type);
        ElementRecord in = PatternRecord(type);
        HGLOBAL dib = nullptr;
        if (type == kElementText) {
            // The record is generic, so the string pointer is placed at the text field's offset
            // byte for byte.
            std::memcpy(reinterpret_cast<uint8_t*>(&in) + offsetof(TextRecord, text), &text, sizeof text);
        }
        if (type == kElementImage) {
            // A 40-byte block whose byte i holds i * 3; byte 39 (117) is checked on the way back.
            dib = GlobalAlloc(GMEM_MOVEABLE, 40);
            auto* bytes = static_cast<uint8_t*>(GlobalLock(dib));
            for (int i = 0; i < 40; ++i) bytes[i] = static_cast<uint8_t>(i * 3);
            GlobalUnlock(dib);
            std::memcpy(reinterpret_cast<uint8_t*>(&in) + offsetof(ImageRecord, dib), &dib, sizeof dib);
        }
        // A raster of 20 x 3 pixels: rows of 4 bytes (padded to 16 bits).
        std::vector<uint8_t> bits;
        if (type == kElementRaster) {
            auto raster = Typed<RasterRecord>(in);
            raster.pixelsX = 20;
            raster.pixelsY = 3;
            // 20 pixels take 20 bits, padded to 32 bits or 4 bytes a row, and 3 rows give these 12
            // bytes, 0xA0 to 0xAB.
            for (int i = 0; i < 12; ++i) bits.push_back(static_cast<uint8_t>(0xA0 + i));
            raster.bits = bits.data();
            in = AsRecord(raster);
        }
        void* element = ZUriAppendElement(&in, t.db());
        ASSERT_NE(nullptr, element);
        if (dib != nullptr) GlobalFree(dib);  // the engine keeps its own copy
        // The bits are saved here before the caller's buffer is zeroed, so the later comparison
        // can only pass if the engine kept its own copy.
        const std::vector<uint8_t> given = bits;
        std::fill(bits.begin(), bits.end(), 0);  // ... and of the raster's bits

        ElementRecord out;
        // Filling with 0xCC makes any byte the read leaves unwritten show up as a mismatch in the
        // final memcmp.
        std::memset(&out, 0xCC, sizeof out);
        // Mode 0 reads the given element itself and returns its handle.
        ASSERT_EQ(element, ZUriReadElement(element, 0, &out, t.db()));
        if (type == kElementText) {
            auto typed = Typed<TextRecord>(out);
            ASSERT_NE(nullptr, typed.text);
            // The engine hands back its own copy of the string, so the pointer differs while the
            // contents match.
            EXPECT_NE(text, typed.text);
            EXPECT_STREQ(text, typed.text);
            // With the copy checked, the input pointer is put back so the memcmp below compares
            // every other byte.
            typed.text = text;
            out = AsRecord(typed);
        } else if (type == kElementImage) {
            auto typed = Typed<ImageRecord>(out);
            ASSERT_NE(nullptr, typed.dib);
            // The returned block is the engine's copy, of the same 40 bytes as the one freed
            // above.
            ASSERT_EQ(40u, GlobalSize(typed.dib));
            auto* bytes = static_cast<uint8_t*>(GlobalLock(typed.dib));
            EXPECT_EQ(3 * 39, bytes[39]);
            GlobalUnlock(typed.dib);
            typed.dib = dib;
            out = AsRecord(typed);
        } else if (type == kElementRaster) {
            auto typed = Typed<RasterRecord>(out);
            ASSERT_NE(nullptr, typed.bits);
            // The caller's buffer now holds zeros, so both the address and the contents show the
            // engine's bits are a copy.
            EXPECT_NE(static_cast<void*>(bits.data()), typed.bits);
            EXPECT_EQ(given, std::vector<uint8_t>(static_cast<uint8_t*>(typed.bits),
                                                  static_cast<uint8_t*>(typed.bits) + given.size()));
            typed.bits = bits.data();
            out = AsRecord(typed);
        }
        // Every byte outside the pointer fields must come back exactly as given.
        EXPECT_EQ(0, std::memcmp(&in, &out, sizeof in));
    }
    EXPECT_EQ(14, ZUriGetElmNum(t.db()));
}

TEST(Element, ReadModesWalkTheChain)
{
    TestDb t;
    ElementRecord l1 = MakeLine(0, 0, 1, 1), l2 = MakeLine(1, 1, 2, 2), l3 = MakeLine(2, 2, 3, 3);
    void* e1 = ZUriAppendElement(&l1, t.db());
    void* e2 = ZUriAppendElement(&l2, t.db());
    void* e3 = ZUriAppendElement(&l3, t.db());
    // A null handle with mode 0 yields the first element; mode 1 steps to the next and gives null
    // past the last, and mode 7 gives null.
    EXPECT_EQ(e1, ZUriReadElement(nullptr, 0, nullptr, t.db()));
    EXPECT_EQ(e2, ZUriReadElement(e2, 0, nullptr, t.db()));
    EXPECT_EQ(e3, ZUriReadElement(e2, 1, nullptr, t.db()));
    EXPECT_EQ(nullptr, ZUriReadElement(e3, 1, nullptr, t.db()));
    EXPECT_EQ(nullptr, ZUriReadElement(e1, 7, nullptr, t.db()));
    // The node links and the record's first-element word follow the same chain.
    EXPECT_EQ(e1, t.record.firstElement);
    EXPECT_EQ(Node(e2), Node(e1)->nextElement);
    EXPECT_EQ(Node(e3), Node(e2)->nextElement);
    EXPECT_EQ(nullptr, Node(e3)->nextElement);
    // The info block's count follows the three appends.
    EXPECT_EQ(3, static_cast<DbInfoBlock*>(t.record.info)->elementCount);
}

TEST(Element, ChangeKeepsLinksAndDeleteUnlinks)
{
    TestDb t;
    ElementRecord a = MakeLine(0, 0, 1, 0), b = MakeLine(0, 0, 0, 1), c = MakeCircle(5, 5, 2);
    void* e1 = ZUriAppendElement(&a, t.db());
    void* e2 = ZUriAppendElement(&b, t.db());
    void* e3 = ZUriAppendElement(&c, t.db());

    // The change image is the node's own 238 bytes with a new record in front.
    uint8_t image[kEngineNodeSize];
    // The read returns the node's address, so its bytes can be copied whole into the change image.
    std::memcpy(image, ZUriReadElement(e2, 0, nullptr, t.db()), sizeof image);
    ElementRecord moved = MakeLine(10, 10, 20, 20);
    // Only the leading record is replaced; the link bytes after it are left as the node had them.
    std::memcpy(image, &moved, sizeof moved);
    EXPECT_EQ(e2, ZUriChangeElement(e2, image, t.db()));
    ElementRecord out;
    ZUriReadElement(e2, 0, &out, t.db());
    EXPECT_DOUBLE_EQ(20.0, Typed<LineRecord>(out).x2);
    // The change leaves the chain untouched: e2 still links to e3.
    EXPECT_EQ(Node(e3), Node(e2)->nextElement);

    moved = MakeLine(7, 7, 8, 8);
    // This form takes a bare record rather than a whole node image.
    EXPECT_EQ(e2, ZUriMemChangeElement(e2, &moved, t.db()));
    ZUriReadElement(e2, 0, &out, t.db());
    EXPECT_DOUBLE_EQ(7.0, Typed<LineRecord>(out).x1);

    // Delete returns 1 and joins e1 straight to e3; deleting the same handle again returns 0.
    EXPECT_EQ(1, ZUriDeleteElement(e2, t.db()));
    EXPECT_EQ(2, ZUriGetElmNum(t.db()));
    EXPECT_EQ(Node(e3), Node(e1)->nextElement);
    EXPECT_EQ(nullptr, ZUriReadElement(e2, 0, nullptr, t.db()));
    EXPECT_EQ(0, ZUriDeleteElement(e2, t.db()));

    // Deleting all empties the chain, so the count is 0 and the first-element word is null.
    EXPECT_EQ(1, ZUriAllDeleteElement(t.db()));
    EXPECT_EQ(0, ZUriGetElmNum(t.db()));
    EXPECT_EQ(nullptr, t.record.firstElement);
}

TEST(Element, RefusedRecordsAndHandles)
{
    TestDb t, other;
    ElementRecord good = MakeLine(0, 0, 1, 1);
    struct Case {
        const char* what;
        ElementRecord record;
    };
    std::vector<Case> cases;
    // Each case changes one field of a good line; page -1, page 512, layer 1024 and a NaN end
    // point must each be refused.
    ElementRecord r = good;
    r.page = -1;
    cases.push_back({"page -1", r});
    r = good;
    r.page = 512;
    cases.push_back({"page 512", r});
    r = good;
    r.layer = 1024;
    cases.push_back({"layer 1024", r});
    LineRecord nan = Typed<LineRecord>(good);
    nan.x2 = std::nan("");
    cases.push_back({"NaN coordinate", AsRecord(nan)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nullptr, ZUriAppendElement(&c.record, t.db()));
    }
    r = good;
    // Page 511 and, below, layer 1023 are kept, so these are the highest accepted values. kept
    // also carries page 511, which is checked after a refused change.
    r.page = 511;
    EXPECT_NE(nullptr, ZUriAppendElement(&r, t.db()));
    r.layer = 1023;
    void* kept = ZUriAppendElement(&r, t.db());
    ASSERT_NE(nullptr, kept);

    // A zero-initialised database record is refused by append, and its element count reads -1.
    EngineDbRecord zeroed{};
    EXPECT_EQ(nullptr, ZUriAppendElement(&good, &zeroed));
    EXPECT_EQ(nullptr, ZUriAppendElement(nullptr, t.db()));
    EXPECT_EQ(nullptr, ZUriAppendElement(&good, nullptr));
    EXPECT_EQ(-1, ZUriGetElmNum(&zeroed));
    // An element of another database, a stray pointer and null are refused.
    EXPECT_EQ(nullptr, ZUriReadElement(kept, 0, nullptr, other.db()));
    EXPECT_EQ(0, ZUriDeleteElement(kept, other.db()));
    int stray = 0;
    // The address of a local int is not a node of this database and is refused.
    EXPECT_EQ(nullptr, ZUriReadElement(&stray, 0, nullptr, t.db()));
    EXPECT_EQ(nullptr, ZUriChangeElement(&stray, &good, t.db()));
    EXPECT_EQ(0, ZUriGetTag(&stray, 210));
    EXPECT_EQ(0, ZUriSetTagString(nullptr, "x"));
    // A change to a refused page leaves the element as it was.
    r.page = 600;
    // Page 600 is out of range, so the change fails and the read below still finds page 511.
    EXPECT_EQ(nullptr, ZUriChangeElement(kept, &r, t.db()));
    ElementRecord out;
    ZUriReadElement(kept, 0, &out, t.db());
    EXPECT_EQ(511, out.page);
    // A second create on a live record is refused; the database stays.
    EXPECT_EQ(0, ZUriCreateDB(t.db()));
    EXPECT_EQ(2, ZUriGetElmNum(t.db()));
}

// Each coordinate the engine keeps is checked alone: infinities and NaNs of either sign are
// refused, and with a maximum coordinate set, a magnitude one step beyond it is refused while
// the maximum itself, its negative, minus zero and the smallest values are kept.
TEST(Element, EveryCoordinateOfACheckedTypeIsChecked)
{
    TestDb t;
    // Returns the earlier mode, which the last line restores.
    const int previousMode = ZUriSetElementCheckMode(1);
    struct Checked {
        uint16_t type;
        std::vector<size_t> fields;
    };
    const std::vector<Checked> checked = {
        {kElementLine, {offsetof(LineRecord, x1), offsetof(LineRecord, y1), offsetof(LineRecord, z1),
                        offsetof(LineRecord, x2), offsetof(LineRecord, y2), offsetof(LineRecord, z2)}},
        {kElementImage, {offsetof(LineRecord, x1), offsetof(LineRecord, y1), offsetof(LineRecord, z1),
                         offsetof(LineRecord, x2), offsetof(LineRecord, y2), offsetof(LineRecord, z2)}},
        {kElementPoint, {offsetof(PointRecord, x), offsetof(PointRecord, y), offsetof(PointRecord, z)}},
        {kElementCircle,
         {offsetof(CircleRecord, cx), offsetof(CircleRecord, cy), offsetof(CircleRecord, cz), offsetof(CircleRecord, radius)}},
        {kElementArc,
         {offsetof(ArcRecord, cx), offsetof(ArcRecord, cy), offsetof(ArcRecord, cz), offsetof(ArcRecord, radius),
          offsetof(ArcRecord, startAngle), offsetof(ArcRecord, endAngle)}},
        {kElementText,
         {offsetof(TextRecord, x), offsetof(TextRecord, y), offsetof(TextRecord, z), offsetof(TextRecord, height),
          offsetof(TextRecord, angle)}},
        {kElementEllipse,
         {offsetof(EllipseRecord, cx), offsetof(EllipseRecord, cy), offsetof(EllipseRecord, cz), offsetof(EllipseRecord, ax),
          offsetof(EllipseRecord, ay), offsetof(EllipseRecord, az), offsetof(EllipseRecord, ratio)}},
        {kElementEllipticArc,
         {offsetof(EllipticArcRecord, cx), offsetof(EllipticArcRecord, cy), offsetof(EllipticArcRecord, cz),
          offsetof(EllipticArcRecord, ax), offsetof(EllipticArcRecord, ay), offsetof(EllipticArcRecord, az),
          offsetof(EllipticArcRecord, ratio), offsetof(EllipticArcRecord, startAngle),
          offsetof(EllipticArcRecord, endAngle)}},
        {kElementFigureReference,
         {offsetof(FigureReferenceRecord, scaleX), offsetof(FigureReferenceRecord, scaleY),
          offsetof(FigureReferenceRecord, angle), offsetof(FigureReferenceRecord, x), offsetof(FigureReferenceRecord, y),
          offsetof(FigureReferenceRecord, z)}},
        {kElementViewport,
         {offsetof(ViewportRecord, x1), offsetof(ViewportRecord, y1), offsetof(ViewportRecord, x2),
          offsetof(ViewportRecord, y2), offsetof(ViewportRecord, scale), offsetof(ViewportRecord, rotation)}},
    };
    const double limit = 1000.0;
    const double refused[] = {std::nan(""), -std::nan(""), INFINITY, -INFINITY};
    // nextafter(1000, INFINITY) is the smallest double above 1000, one step beyond the limit.
    const double refusedBeyondLimit[] = {std::nextafter(limit, INFINITY), -std::nextafter(limit, INFINITY), 1.0e300};
    // 4.9e-324 is the smallest positive subnormal double; minus zero and the value just below the
    // limit must also be kept.
    const double keptWithinLimit[] = {limit, -limit, -0.0, std::nextafter(limit, 0.0), 4.9e-324, -4.9e-324};
    const char* text = "寸法";
    // Builds a pattern record of the type with exactly one field replaced. A text record also gets
    // a real string, so only the value under test can cause a refusal.
    auto withValue = [&](uint16_t type, size_t field, double v) {
        ElementRecord r = PatternRecord(type);
        if (type == kElementText)
            std::memcpy(reinterpret_cast<uint8_t*>(&r) + offsetof(TextRecord, text), &text, sizeof text);
        std::memcpy(reinterpret_cast<uint8_t*>(&r) + field, &v, sizeof v);
        return r;
    };
    for (const Checked& c : checked) {
        for (size_t field : c.fields) {
            SCOPED_TRACE(::testing::Message() << "type " << c.type << ", field at " << field);
            for (double v : refused) {
                ElementRecord r = withValue(c.type, field, v);
                EXPECT_EQ(nullptr, ZUriAppendElement(&r, t.db())) << v;
            }
            // With no maximum set, a finite 1e300 is kept, so only infinities and NaNs are refused
            // by default.
            ElementRecord large = withValue(c.type, field, 1.0e300);
            EXPECT_NE(nullptr, ZUriAppendElement(&large, t.db())) << "no maximum set";
            ZUriSetMaxCoord(1, limit);
            for (double v : refusedBeyondLimit) {
                ElementRecord r = withValue(c.type, field, v);
                EXPECT_EQ(nullptr, ZUriAppendElement(&r, t.db())) << v;
            }
            for (double v : keptWithinLimit) {
                ElementRecord r = withValue(c.type, field, v);
                EXPECT_NE(nullptr, ZUriAppendElement(&r, t.db())) << v;
            }
            // Turns the maximum off again before the next field, or the "no maximum set" check
            // above would fail on the next pass.
            ZUriSetMaxCoord(0, 1.0e100);
        }
    }
    ZUriSetElementCheckMode(previousMode);
}

TEST(Element, OnlyHandlesOfLiveElementsAreTaken)
{
    // Held by pointer so the database can be destroyed at the end while the handles stay in the
    // vector.
    auto t = std::make_unique<TestDb>();
    std::vector<void*> handles;
    for (int i = 0; i < 500; ++i) {
        ElementRecord line = MakeLine(i, 0, i + 1, 1);
        handles.push_back(ZUriAppendElement(&line, t->db()));
        ASSERT_NE(nullptr, handles.back());
    }
    for (void* handle : handles) EXPECT_NE(nullptr, ZUriReadElement(handle, 0, nullptr, t->db()));
    // An address inside an element is no handle.
    for (size_t offset : {1u, 4u, 174u, 237u}) {
        SCOPED_TRACE(offset);
        void* inside = static_cast<char*>(handles[77]) + offset;
        EXPECT_EQ(nullptr, ZUriReadElement(inside, 0, nullptr, t->db()));
        EXPECT_EQ(0, ZUriSetTag(inside, 210, 1));
    }
    // A deleted element's handle is refused; the element appended next comes last in the chain
    // wherever it is kept.
    void* gone = handles[100];
    // Element 100 is deleted, so its handle is stale from here on.
    ASSERT_EQ(1, ZUriDeleteElement(gone, t->db()));
    EXPECT_EQ(nullptr, ZUriReadElement(gone, 0, nullptr, t->db()));
    EXPECT_EQ(0, ZUriSetTag(gone, 210, 1));
    ElementRecord last = MakeLine(-5, 0, -4, 1);
    void* added = ZUriAppendElement(&last, t->db());
    ASSERT_NE(nullptr, added);
    void* walkedLast = nullptr;
    // Walks the chain from the first element; the last one visited must be the element appended
    // after the delete.
    for (void* e = ZUriReadElement(nullptr, 0, nullptr, t->db()); e != nullptr; e = ZUriReadElement(e, 1, nullptr, t->db()))
        walkedLast = e;
    EXPECT_EQ(added, walkedLast);
    // 500 appended, one deleted, one added: 500.
    EXPECT_EQ(500, ZUriGetElmNum(t->db()));
    // Once the database is gone, none of its handles is read.
    t.reset();
    for (void* handle : {handles[0], handles[499], added}) {
        EXPECT_EQ(0, ZUriSetTag(handle, 210, 1));
        EXPECT_EQ(0, ZUriGetTag(handle, 210));
    }
}

TEST(Element, TagsUserDataAndExtraData)
{
    TestDb t;
    ElementRecord a = MakeLine(0, 0, 1, 1);
    void* e = ZUriAppendElement(&a, t.db());
    void* f = ZUriAppendElement(&a, t.db());

    // Tag 210 reads 0 until it is set.
    EXPECT_EQ(0, ZUriGetTag(e, 210));
    EXPECT_EQ(1, ZUriSetTag(e, 210, 1));
    EXPECT_EQ(1, ZUriGetTag(e, 210));

    char buffer[604];
    EXPECT_EQ(0, ZUriGetTagString(e, buffer));
    EXPECT_EQ(1, ZUriSetTagString(e, "Korva20000"));
    // A null buffer asks only for the length, which counts the terminator: 10 characters give 11.
    EXPECT_EQ(11, ZUriGetTagString(e, nullptr));
    EXPECT_EQ(11, ZUriGetTagString(e, buffer));
    EXPECT_STREQ("Korva20000", buffer);
    std::string tooLong(604, 'x');
    // 604 characters would need 605 bytes, so the string is refused and the earlier one is kept.
    EXPECT_EQ(0, ZUriSetTagString(e, tooLong.c_str()));
    EXPECT_STREQ("Korva20000", (ZUriGetTagString(e, buffer), buffer));
    std::string longest(603, 'y');
    EXPECT_EQ(1, ZUriSetTagString(f, longest.c_str()));
    // 603 characters plus the terminator give 604, exactly the buffer's size.
    EXPECT_EQ(604, ZUriGetTagString(f, buffer));
    // A null string clears the tag string, after which its length reads 0.
    EXPECT_EQ(1, ZUriSetTagString(f, nullptr));
    EXPECT_EQ(0, ZUriGetTagString(f, buffer));

    uint8_t user[256], back[256];
    for (int i = 0; i < 256; ++i) user[i] = static_cast<uint8_t>(255 - i);
    // Reads 0 until user data has been set.
    EXPECT_EQ(0, ZUriGet256UserData(e, back));
    EXPECT_EQ(1, ZUriSet256UserData(e, user));
    EXPECT_EQ(1, ZUriGet256UserData(e, back));
    EXPECT_EQ(0, std::memcmp(user, back, 256));

    const char slotText[] = "extra";
    // Stores the six bytes of "extra" with its terminator in slot 38, index 0; the get returns the
    // size stored.
    EXPECT_EQ(1, ZUriSetExtrData(e, 38, 0, sizeof slotText, slotText));
    char slot[16];
    EXPECT_EQ(static_cast<int>(sizeof slotText), ZUriGetExtrData(e, 38, 0, sizeof slot, slot));
    EXPECT_STREQ("extra", slot);
    // Null data clears the slot, so the next get returns 0.
    EXPECT_EQ(1, ZUriSetExtrData(e, 38, 0, 1, nullptr));
    EXPECT_EQ(0, ZUriGetExtrData(e, 38, 0, sizeof slot, slot));
    // Slot 256 and index -1 are refused.
    EXPECT_EQ(0, ZUriSetExtrData(e, 256, 0, 1, slotText));
    EXPECT_EQ(0, ZUriSetExtrData(e, 39, -1, 1, slotText));
    EXPECT_EQ(1, ZUriSetExtrData(e, 39, 0, sizeof slotText, slotText));

    int ffData = 0;
    EXPECT_EQ(1, ZUriFFTagElement(e, &ffData, t.db()));

    // The parameters go over to another element.
    EXPECT_EQ(1, ZUriElementParamCopy(e, f));
    EXPECT_EQ(1, ZUriGetTag(f, 210));
    EXPECT_EQ(11, ZUriGetTagString(f, buffer));
    EXPECT_EQ(1, ZUriGet256UserData(f, back));
    EXPECT_EQ(static_cast<int>(sizeof slotText), ZUriGetExtrData(f, 39, 0, sizeof slot, slot));
}

TEST(Element, ManyElementsStayQuick)
{
    TestDb t;
    ZUriUndoFgSet(t.db(), 5);
    const int count = 50000;
    for (int i = 0; i < count; ++i) {
        // The fifth argument cycles through 0 to 1023.
        ElementRecord line = MakeLine(i, 0, i + 1, 1, static_cast<uint16_t>(i % 1024));
        ASSERT_NE(nullptr, ZUriAppendElement(&line, t.db()));
    }
    EXPECT_EQ(count, ZUriGetElmNum(t.db()));
    void* mark = ZUriCreateMark(t.db());
    int walked = 0;
    for (void* e = ZUriReadElement(nullptr, 0, nullptr, t.db()); e != nullptr; e = ZUriReadElement(e, 1, nullptr, t.db())) {
        // Marks elements 0, 2, 4 and so on, 25000 in all.
        if (walked++ % 2 == 0) ZUriSetMark(e, mark);
    }
    EXPECT_EQ(count, walked);
    // Deleting through the mark, fetching the next element first as the program does.
    for (void* e = ZUriGetNextMark(nullptr, mark); e != nullptr;) {
        // The next marked element is taken while e is still live, before e is deleted.
        void* next = ZUriGetNextMark(e, mark);
        ASSERT_EQ(1, ZUriDeleteElement(e, t.db()));
        e = next;
    }
    // Half the elements remain, and deleting them also removed each from the mark.
    EXPECT_EQ(count / 2, ZUriGetElmNum(t.db()));
    EXPECT_EQ(0, ZUriGetMarkNum(mark));
    ZUriDestroyMark(mark);
}

TEST(Element, AnOverlongTextIsCutOnACharacterBoundary)
{
    TestDb t;
    // 65534 single bytes, then "表" (95 5C) across the 65535-byte bound.
    const std::string text = std::string(65534, 'a') + "表" + "b";
    const char* pointer = text.c_str();
    ElementRecord in = PatternRecord(kElementText);
    // The string pointer is written at the text field's offset, as in EveryTypeRoundTrips.
    std::memcpy(reinterpret_cast<uint8_t*>(&in) + offsetof(TextRecord, text), &pointer, sizeof pointer);
    void* element = ZUriAppendElement(&in, t.db());
    ASSERT_NE(nullptr, element);
    ElementRecord out;
    ASSERT_EQ(element, ZUriReadElement(element, 0, &out, t.db()));
    auto typed = Typed<TextRecord>(out);
    ASSERT_NE(nullptr, typed.text);
    EXPECT_EQ(std::string(65534, 'a'), std::string(typed.text));

    // A text that fits whole is kept whole.
    const std::string shorter = std::string(65533, 'a') + "表";
    pointer = shorter.c_str();
    std::memcpy(reinterpret_cast<uint8_t*>(&in) + offsetof(TextRecord, text), &pointer, sizeof pointer);
    element = ZUriAppendElement(&in, t.db());
    ASSERT_NE(nullptr, element);
    ASSERT_EQ(element, ZUriReadElement(element, 0, &out, t.db()));
    EXPECT_EQ(shorter, std::string(Typed<TextRecord>(out).text));
}

namespace {

// A raster element record of w x h pixels with its bits pointer.
ElementRecord MakeRaster(int32_t w, int32_t h, const void* bits)
{
    // Value-initialised, so every field not set below is zero.
    RasterRecord raster{};
    SetHeader(raster.header, kElementRaster, 0, 0);
    raster.cx = 10;
    raster.cy = 20;
    raster.width = 30;
    raster.height = 40;
    raster.cosAngle = 1;
    raster.pixelsX = w;
    raster.pixelsY = h;
    // The engine reads the bits at append time; a null pointer gives an element without bits.
    raster.bits = const_cast<void*>(bits);
    raster.expanded = 1;
    return AsRecord(raster);
}

std::vector<uint8_t> RasterBits(void* element, TestDb& t, size_t size)
{
    ElementRecord out;
    // Returns an empty vector when the read fails or the element has no bits, so a comparison
    // fails rather than reading through null.
    if (ZUriReadElement(element, 0, &out, t.db()) != element) return {};
    auto* bits = static_cast<const uint8_t*>(Typed<RasterRecord>(out).bits);
    if (bits == nullptr) return {};
    return std::vector<uint8_t>(bits, bits + size);
}

}  // namespace

TEST(Element, RasterBitsAreTheEnginesOwnCopy)
{
    TestDb t;
    // 17 x 2 pixels: rows of 4 bytes. The caller's buffer is gone right after the append.
    auto* given = new uint8_t[8]{1, 2, 3, 4, 5, 6, 7, 8};
    ElementRecord in = MakeRaster(17, 2, given);
    void* element = ZUriAppendElement(&in, t.db());
    ASSERT_NE(nullptr, element);
    // The buffer is overwritten and freed before the read, so the bytes read back can only be the
    // engine's copy.
    std::memset(given, 0xEE, 8);
    delete[] given;
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}), RasterBits(element, t, 8));

    // A change hands the engine's own bits back with more rows: the old rows are kept, the
    // new ones start blank, nothing is read past the old copy.
    ElementRecord out;
    ASSERT_EQ(element, ZUriReadElement(element, 0, &out, t.db()));
    auto grown = Typed<RasterRecord>(out);
    // One more row makes 12 bytes; the engine must keep the 8 old bytes and start the new 4 at
    // zero.
    grown.pixelsY = 3;
    out = AsRecord(grown);
    ASSERT_NE(nullptr, ZUriChangeElement(element, &out, t.db()));
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}), RasterBits(element, t, 12));

    // Without bits the element has none.
    ElementRecord bare = MakeRaster(17, 2, nullptr);
    void* plain = ZUriAppendElement(&bare, t.db());
    ASSERT_NE(nullptr, plain);
    ASSERT_EQ(plain, ZUriReadElement(plain, 0, &out, t.db()));
    // The element made from null bits reads back with a null bits pointer.
    EXPECT_EQ(nullptr, Typed<RasterRecord>(out).bits);
}

TEST(Element, RasterBitsOfAnImpossibleSizeAreRefused)
{
    TestDb t;
    uint8_t bits[16] = {};
    struct Case {
        int32_t w, h;
    } cases[] = {{0, 4}, {4, 0}, {-8, 4}, {4, -1}, {0x7FFFFFFF, 0x7FFFFFFF}, {65536, 65536}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        ElementRecord in = MakeRaster(c.w, c.h, bits);
        EXPECT_EQ(nullptr, ZUriAppendElement(&in, t.db()));
    }
    // No refused raster was added.
    EXPECT_EQ(0, ZUriGetElmNum(t.db()));
    // A change to such a size is refused and keeps the old bits.
    ElementRecord good = MakeRaster(8, 2, bits);
    void* element = ZUriAppendElement(&good, t.db());
    ASSERT_NE(nullptr, element);
    ElementRecord bad = MakeRaster(65536, 65536, bits);
    EXPECT_EQ(nullptr, ZUriChangeElement(element, &bad, t.db()));
    // After the refused change the element still holds its original 4 zero bytes.
    EXPECT_EQ(std::vector<uint8_t>(4, 0), RasterBits(element, t, 4));
}
