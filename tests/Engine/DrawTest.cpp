/*
 * Tests the engine's drawing calls by painting into a small in-memory bitmap and reading single
 * pixels back. Canvas owns a 100 x 100, 32-bit DIB section selected into a memory DC. MakeBlock
 * builds a draw block for that DC at one world unit per pixel, so world (x, y) lands on pixel (50
 * + x, 50 − y). Each test appends elements to a TestDb, changes a few block fields, calls
 * ZUriDrawPre, ZUriDrawAll or ZUriDraw and compares pixels or whole canvases. Other tests check
 * the element list, the font names, packed DIBs whose headers promise more than they hold, and the
 * colour modes.
 */
#include "GTest.h"

#include "EngineFixture.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A 100 x 100 black bitmap in a memory device context.
struct Canvas {
    // The memory DC that every draw in these tests targets; the bitmap stays selected into it for
    // the Canvas's lifetime.
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    // The object the DC held before the bitmap; the destructor selects it back so the bitmap is
    // out of the DC when DeleteObject runs.
    HGDIOBJ old = nullptr;
    Canvas()
    {
        // The screen DC is only a model for the memory DC and the DIB section, and it is released
        // as soon as both exist.
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 100;
        info.bmiHeader.biHeight = 100;
        info.bmiHeader.biPlanes = 1;
        // A positive height makes a bottom-up DIB, but GetPixel works in DC coordinates, so row 0
        // is still the top row.
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        // Filled black so every untouched pixel reads 0, whatever the new bitmap held.
        Clear();
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void Clear()
    {
        RECT all = {0, 0, 100, 100};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    // Drops the top byte so a pixel compares directly with RGB() values and with 0u.
    COLORREF At(int x, int y) { return GetPixel(dc, x, y) & 0xFFFFFF; }
};

// One world unit per pixel, world origin in the middle of the canvas.
std::unique_ptr<DrawParamBlock> MakeBlock(HDC dc)
{
    // Zeroing first leaves every filter, override, XOR and kind field off; only the target, the
    // mapping and the window below are set.
    auto block = std::make_unique<DrawParamBlock>();
    std::memset(block.get(), 0, sizeof *block);
    block->size = sizeof *block;
    block->outputKind = 2;
    block->dc = dc;
    // With the centre at pixel (50, 50) and world top at 50, the line at world y = 10 in the XOR
    // test lights pixel row 40.
    block->centreX = 50;
    block->centreY = 50;
    block->scale = 1.0;
    block->drawingScale = 1.0;
    block->worldLeft = -50;
    block->worldTop = 50;
    block->worldRight = 50;
    block->worldBottom = -50;
    return block;
}

}  // namespace

TEST(Draw, DatabaseDrawsVisibleElementsOnly)
{
    TestDb t;
    Canvas canvas;
    // From world (−40, 0) to (40, 0), crossing pixel (50, 50); the 3 here is the same bit the
    // display mask loses below.
    ElementRecord line = MakeLine(-40, 0, 40, 0, 3);
    line.colour = 2;  // red in the default table
    ZUriAppendElement(&line, t.db());
    auto block = MakeBlock(canvas.dc);
    ASSERT_EQ(1, ZUriDrawPre(t.db(), block.get()));
    ASSERT_EQ(1, ZUriDrawAll(t.db(), block.get(), nullptr));
    EXPECT_EQ(RGB(255, 0, 0), canvas.At(50, 50));
    // (50, 20) is world y = 30, well off the line, so only the line's own pixels are lit.
    EXPECT_EQ(0u, canvas.At(50, 20));

    // A hidden layer is not drawn.
    canvas.Clear();
    // The pointer reaches into the database itself, so editing its mask changes the next paint
    // without any setter.
    auto* info = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(0, t.db()));
    info->layers.displayMask[0] &= ~(1u << 3);
    ZUriDrawAll(t.db(), block.get(), nullptr);
    EXPECT_EQ(0u, canvas.At(50, 50));
    // Put back so the later steps see the layer shown; the canvas is not cleared again, so the
    // filter step relies on it still being black.
    info->layers.displayMask[0] |= 1u << 3;

    // A layer filter for another layer draws nothing either.
    block->filterByLayer = 1;
    // The element is on layer 3, so a filter on layer 4 rejects it.
    block->filterLayer = 4;
    ZUriDrawAll(t.db(), block.get(), nullptr);
    EXPECT_EQ(0u, canvas.At(50, 50));
    block->filterByLayer = 0;

    // Colour override.
    block->colourOverride = 1;
    block->overrideColour = 1;  // blue
    ZUriDrawAll(t.db(), block.get(), nullptr);
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(50, 50));
}

TEST(Draw, XorTwiceErasesAndKindsDrawTheirSubject)
{
    TestDb t;
    Canvas canvas;
    // a lies on world y = 10 (pixel row 40), b on y = −10 (row 60).
    ElementRecord a = MakeLine(-40, 10, 40, 10), b = MakeLine(-40, -10, 40, -10);
    a.colour = b.colour = 7;  // white
    void* ea = ZUriAppendElement(&a, t.db());
    ZUriAppendElement(&b, t.db());
    auto block = MakeBlock(canvas.dc);
    block->xorDraw = 1;
    // drawKind 1 draws only drawElement, so b's row must stay unlit.
    block->drawKind = 1;
    block->drawElement = ea;
    ASSERT_EQ(1, ZUriDraw(t.db(), block.get()));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(50, 40));
    EXPECT_EQ(0u, canvas.At(50, 60));
    // A second XOR pass over the same pixels turns white back to black.
    ZUriDraw(t.db(), block.get());
    EXPECT_EQ(0u, canvas.At(50, 40));

    block->xorDraw = 0;
    void* mark = ZUriCreateMark(t.db());
    ZUriSetMark(ea, mark);
    // drawKind 2 draws the elements set in drawMark; only a is set, and the canvas is black again
    // after the second XOR.
    block->drawKind = 2;
    block->drawMark = mark;
    ZUriDraw(t.db(), block.get());
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(50, 40));
    EXPECT_EQ(0u, canvas.At(50, 60));
    ZUriDestroyMark(mark);

    // Refusals: no target, a bad scale, an unknown database.
    block->outputKind = 0;
    EXPECT_EQ(0, ZUriDraw(t.db(), block.get()));
    block->outputKind = 2;
    block->scale = 0.0;
    EXPECT_EQ(0, ZUriDrawAll(t.db(), block.get(), nullptr));
    // A record never passed to ZUriCreateDB is refused rather than drawn.
    EngineDbRecord zeroed{};
    EXPECT_EQ(0, ZUriDrawAll(&zeroed, block.get(), nullptr));
}

TEST(Draw, ElementListInDrawingOrder)
{
    TestDb t;
    ElementRecord l = MakeLine(0, 0, 1, 1);
    void* e1 = ZUriAppendElement(&l, t.db());
    void* e2 = ZUriAppendElement(&l, t.db());
    void* handles[1] = {};
    // Room for one handle while the database holds two: the call answers 0 and puts the needed
    // count, 2, in count.
    DrawElementList list = {0, 1, handles};
    EXPECT_EQ(0, QmGetDrawElementsAll(t.db(), &list));
    EXPECT_EQ(2, list.count);
    void* room[4] = {};
    list = {0, 4, room};
    // With four slots the call succeeds and the handles come back in append order.
    EXPECT_EQ(1, QmGetDrawElementsAll(t.db(), &list));
    EXPECT_EQ(e1, room[0]);
    EXPECT_EQ(e2, room[1]);
}

TEST(Draw, TextFontsAreTheSystemFamilies)
{
    int count = ZUriGetFontNum(0);
    ASSERT_GT(count, 0);
    char name[LF_FACESIZE];
    EXPECT_EQ(1, ZUriGetFontNm(0, 0, name));
    EXPECT_NE('\0', name[0]);
    EXPECT_EQ(1, ZUriGetFontNm(0, count - 1, name));
    // count is one past the last index; the refused call leaves the name empty, as the STREQ after
    // it checks.
    EXPECT_EQ(0, ZUriGetFontNm(0, count, name));
    EXPECT_STREQ("", name);
    EXPECT_EQ(0, ZUriGetFontNm(0, -1, name));
    EXPECT_EQ(0, ZUriGetFontNum(3));
}

namespace {

// A packed DIB whose header claims width x height at 24 bits but that carries `pixelBytes`
// bytes of white pixels.
HGLOBAL MakeWhiteDib(LONG width, LONG height, size_t pixelBytes, DWORD coloursUsed = 0)
{
    // At 24 bits each row is padded to 4 bytes, so width 2 needs 8 bytes a row and the 2 x 2 case
    // exactly 16.
    const size_t size = sizeof(BITMAPINFOHEADER) + pixelBytes;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    // The whole block goes white, then only the header is zeroed, leaving the pixel bytes at 0xFF.
    std::memset(bytes, 0xFF, size);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(bytes);
    std::memset(header, 0, sizeof *header);
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    // Each colour-table entry takes 4 bytes, so 0x40000000 entries make 2^32 bytes, which is 0 in
    // 32-bit arithmetic.
    header->biClrUsed = coloursUsed;
    GlobalUnlock(block);
    return block;
}

COLORREF DrawImageAtCentre(HGLOBAL dib)
{
    TestDb t;
    Canvas canvas;
    ImageRecord image{};
    SetHeader(image.header, kElementImage);
    // The image covers world −10..10 on both axes, so pixel (50, 50) lies inside it.
    image.x1 = -10, image.y1 = -10, image.x2 = 10, image.y2 = 10;
    image.dib = dib;
    ElementRecord record = AsRecord(image);
    void* element = ZUriAppendElement(&record, t.db());
    // Freed before the draw, so whatever is painted comes from what the engine kept at append
    // time.
    GlobalFree(dib);
    // CLR_INVALID matches neither expected result, so every case also requires the append itself
    // to succeed.
    if (element == nullptr) return CLR_INVALID;
    auto block = MakeBlock(canvas.dc);
    ZUriDrawAll(t.db(), block.get(), nullptr);
    return canvas.At(50, 50);
}

}  // namespace

TEST(Draw, ImagesAreDrawnOnlyWhenTheirBytesHoldWhatTheHeaderClaims)
{
    // A sound 2 x 2 picture (rows of 8 bytes) is drawn.
    EXPECT_EQ(RGB(255, 255, 255), DrawImageAtCentre(MakeWhiteDib(2, 2, 16)));
    // Headers that promise more than the block holds are not drawn (nothing is read past it).
    EXPECT_EQ(0u, DrawImageAtCentre(MakeWhiteDib(4000, 4000, 16)));
    // A negative height means 4000 top-down rows of 8 bytes, 32,000 bytes against the 16 held.
    EXPECT_EQ(0u, DrawImageAtCentre(MakeWhiteDib(2, -4000, 16)));
    EXPECT_EQ(0u, DrawImageAtCentre(MakeWhiteDib(2, 2, 16, 0x40000000)));  // table size wraps in 32 bits
}

namespace {

// Every pixel of two canvases the same.
bool SamePixels(Canvas& a, Canvas& b)
{
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (a.At(x, y) != b.At(x, y)) return false;
        }
    }
    return true;
}

}  // namespace

// A paint keeps pens selected from one element to the next and takes short ways for untransformed
// and unturned curves: whatever it draws must be what each element draws on its own.
TEST(Draw, AWholePaintDrawsWhatEachElementDrawsOnItsOwn)
{
    TestDb t;
    std::vector<void*> elements;
    // Takes the record by value, so one record can be changed and appended again as a new element.
    auto append = [&](ElementRecord record, uint16_t colour, uint8_t lineType = 0) {
        record.colour = colour;
        record.lineType = lineType;
        elements.push_back(ZUriAppendElement(&record, t.db()));
    };
    append(MakeLine(-45, -40, 45, 35), 2);
    append(MakeLine(-45, 30, 40, 30), 2, 2);  // same colour, another line type
    append(MakeCircle(-10, 5, 20), 3);
    append(MakeCircle(20, -20, 12.5), 3);
    ArcRecord arc{};
    SetHeader(arc.header, kElementArc);
    arc.cx = 5, arc.cy = 5, arc.radius = 30, arc.startAngle = 0.3, arc.endAngle = 2.9, arc.nz = 1;
    append(AsRecord(arc), 4);
    arc.clockwise = 1;
    append(AsRecord(arc), 5);
    EllipseRecord ellipse{};
    SetHeader(ellipse.header, kElementEllipse);
    ellipse.cx = -5, ellipse.cy = -5, ellipse.ax = 25, ellipse.ay = 10, ellipse.ratio = 0.4, ellipse.nz = 1;
    append(AsRecord(ellipse), 6);
    append(MakePoint(30, 40), 6);
    const char text[] = "ABC漢字";
    TextRecord label{};
    SetHeader(label.header, kElementText);
    label.x = -40, label.y = -30, label.height = 9, label.widthRatio = 1, label.angle = 0.5, label.nz = 1;
    label.text = text;
    std::strcpy(label.font, "ＭＳ ゴシック");
    append(AsRecord(label), 7);
    label.angle = 0, label.x = -45, label.y = 35;
    append(AsRecord(label), 3);  // the same face in another colour
    label.y = 20, label.height = 14;
    append(AsRecord(label), 3);  // a larger font in that colour
    append(MakeLine(-45, 45, 45, -45), 2);
    for (void* e : elements) ASSERT_NE(e, nullptr);

    Canvas whole, single;
    // Taken before the paint so the checks below can tell whether ZUriDrawAll put back the DC's
    // own pen, font and text colour.
    HGDIOBJ ownPen = GetCurrentObject(whole.dc, OBJ_PEN);
    HGDIOBJ ownFont = GetCurrentObject(whole.dc, OBJ_FONT);
    const COLORREF ownColour = GetTextColor(whole.dc);
    auto block = MakeBlock(whole.dc);
    ASSERT_EQ(1, ZUriDrawAll(t.db(), block.get(), nullptr));
    EXPECT_EQ(ownPen, GetCurrentObject(whole.dc, OBJ_PEN)) << "the paint left a pen of its own selected";
    EXPECT_EQ(ownFont, GetCurrentObject(whole.dc, OBJ_FONT)) << "the paint left a font of its own selected";
    EXPECT_EQ(ownColour, GetTextColor(whole.dc));

    block = MakeBlock(single.dc);
    // Each element drawn alone, in append order, onto a second canvas.
    block->drawKind = 1;
    for (void* e : elements) {
        block->drawElement = e;
        ASSERT_EQ(1, ZUriDraw(t.db(), block.get()));
    }
    int lit = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) lit += whole.At(x, y) != 0;
    }
    // Guards against two empty canvases, which SamePixels alone would accept.
    EXPECT_GT(lit, 500) << "the elements drew next to nothing";
    EXPECT_TRUE(SamePixels(whole, single));
}

TEST(Draw, AColourEqualToTheBackgroundIsShownByTheColourMode)
{
    struct Case {
        const char* name;
        int colourMode;
        COLORREF background;  // 0 leaves the block's background to colour 0 (black)
        uint16_t colour;
        COLORREF expected;
    };
    // Colours 16 and 7 are black and white, as the names give; mode 1 moves each channel by 16, so
    // 0 becomes 16 and 255 becomes 239.
    const Case cases[] = {
        {"black on black, shown as it is", 0, 0, 16, RGB(0, 0, 0)},
        {"black on black, inverted", 2, 0, 16, RGB(255, 255, 255)},
        {"black on black, nudged", 1, 0, 16, RGB(16, 16, 16)},
        {"red differs from the background", 2, 0, 2, RGB(255, 0, 0)},
        {"white on white paper, inverted", 2, RGB(255, 255, 255), 7, RGB(0, 0, 0)},
        {"white on white paper, nudged", 1, RGB(255, 255, 255), 7, RGB(239, 239, 239)},
    };
    for (const Case& c : cases) {
        TestDb t;
        Canvas canvas;
        // A nonzero background paints the canvas that colour first, so the line is read against
        // that paper.
        if (c.background != 0) {
            HBRUSH paper = CreateSolidBrush(c.background);
            RECT all = {0, 0, 100, 100};
            FillRect(canvas.dc, &all, paper);
            DeleteObject(paper);
        }
        ElementRecord line = MakeLine(-40, 0, 40, 0);
        line.colour = c.colour;
        ZUriAppendElement(&line, t.db());
        auto block = MakeBlock(canvas.dc);
        block->colourMode = c.colourMode;
        block->backgroundRgb = static_cast<int32_t>(c.background);
        ASSERT_EQ(1, ZUriDrawAll(t.db(), block.get(), nullptr));
        EXPECT_EQ(c.expected, canvas.At(50, 50)) << c.name;
    }
}
