/*
 * Tests the painting of a drawing in several ways. The engine draws a line into a memory bitmap
 * through a filled draw block. A shown view window paints its drawing, the installed colour
 * settings, and its temporary and bound databases. Pure helpers pick the grid pitch and colours
 * and fill the draw block. The pixel tests draw lines along a constant world y, convert a point on
 * them with WorldToClient and look for the expected colour a few pixels around it, since rounding
 * can move a line by one.
 */
#include "GTest.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "commands/TempDatabase.h"
#include "core/LocalSettings.h"
#include "drawing/CadDatabase.h"
#include "view/ViewCoordinates.h"
#include "view/ViewPaint.h"
#include "view/ViewTable.h"

namespace {

// A black 32-bit bitmap of the given size in a memory device context.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    // The whole bitmap, used for the fill and as the client area handed to FillDrawParamBlock.
    RECT rect;
    Canvas(int width, int height) : rect{0, 0, width, height}
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A positive height makes a bottom-up section. GetPixel works in device coordinates, so
        // the row order does not matter to the tests.
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        // Starts black, so a coloured pixel can only come from drawing.
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    ~Canvas()
    {
        // The earlier object goes back in before the bitmap is deleted, since GDI does not delete
        // a bitmap still selected into a DC.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    bool HasNear(POINT p, COLORREF colour) const
    {
        // Looks in the 3x3 block around p, so a line that lands one pixel off still counts.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((GetPixel(dc, p.x + dx, p.y + dy) & 0xFFFFFF) == colour) return true;
        return false;
    }
};

void AppendLine(void* db, double x1, double y1, double x2, double y2, int colour)
{
    LineRecord line;
    // Zeroes every field the test does not set, then writes type and colour through the
    // ElementRecord header at the start of the record.
    std::memset(&line, 0, sizeof line);
    auto* header = reinterpret_cast<ElementRecord*>(&line);
    header->type = kElementLine;
    header->colour = static_cast<uint16_t>(colour);
    line.x1 = x1, line.y1 = y1, line.x2 = x2, line.y2 = y2;
    ASSERT_NE(ZUriAppendElement(&line, db), nullptr);
}

TEST(ViewPaint, EngineDrawsTheBlocksWorldWindowIntoTheDeviceContext)
{
    CCadDatabase database;
    database.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(database.engineDb, nullptr);
    // A line along world y 0 from x -100 to 100 in colour 2, which the checks expect to show as
    // pure red.
    AppendLine(database.engineDb, -100, 0, 100, 0, 2);
    database.mode0 = ViewModeInfo{0, 0, 1.5};
    Canvas canvas(400, 300);
    DbInfoRecord info;
    ASSERT_EQ(ZUriGetDBInfo(&info, database.engineDb), 1);
    ViewPaintSettings settings;
    static DrawParamBlock block;
    // The block is filled from the database's mode0 and the canvas, then handed to the engine's
    // pre-draw and draw calls, each expected to return 1.
    FillDrawParamBlock(block, database, info, canvas.rect, nullptr, canvas.dc, settings);
    EXPECT_EQ(ZUriDrawPre(database.engineDb, &block), 1);
    EXPECT_EQ(ZUriDrawAll(database.engineDb, &block, nullptr), 1);
    // With the origin at the canvas centre (200, 150), x -80 lies on the line. At y 20, scale 1.5
    // puts the probe 30 pixels off the line, well outside HasNear's 3x3 block.
    POINT p = WorldToClient(database.mode0, 200, 150, -80, 0);
    EXPECT_TRUE(canvas.HasNear(p, RGB(255, 0, 0)));
    EXPECT_FALSE(canvas.HasNear(WorldToClient(database.mode0, 200, 150, -80, 20), RGB(255, 0, 0)));
}

}  // namespace

#include "view/RiririView.h"

namespace {

// A view window over a new drawing, shown on the screen.
struct ShownView {
    CCadDatabase database;
    CRiririView view;
    HWND window = nullptr;
    ShownView()
    {
        view.SetDatabase(&database);
        RECT rect = {0, 0, 500, 400};
        // WS_EX_CLIENTEDGE makes the client area smaller than the 500x400 window, so ToClient
        // reads the client rectangle instead of assuming it.
        window = view.Create(nullptr, &rect, nullptr, WS_POPUP | WS_VISIBLE, WS_EX_CLIENTEDGE);
    }
    ~ShownView()
    {
        // Only a window that was created is destroyed.
        if (window != nullptr) DestroyWindow(window);
    }
    // Paints the drawing at the scale (pixels per unit) with the world origin in the middle.
    void PaintAtScale(double scale)
    {
        database.mode0 = ViewModeInfo{0, 0, scale};
        // Invalidates with erase, then UpdateWindow sends the paint at once, so the window is
        // painted when this returns.
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
    POINT ToClient(double x, double y) const
    {
        RECT client;
        GetClientRect(window, &client);
        // The centre comes from integer halving of the client size.
        return WorldToClient(database.mode0, client.right / 2, client.bottom / 2, x, y);
    }
    // The first row from `rows` above the point to `rows` below it where the point's column
    // shows the colour; -1 when none does.
    int RowShowing(POINT p, int rows, COLORREF colour) const
    {
        HDC dc = GetDC(window);
        int found = -1;
        // Scans from top to bottom and stops at the first match: for p.y 200 and rows 8 it reads
        // rows 192 to 208.
        for (int y = p.y - rows; y <= p.y + rows && found < 0; ++y)
            if ((GetPixel(dc, p.x, y) & 0xFFFFFF) == colour) found = y;
        ReleaseDC(window, dc);
        return found;
    }
};

TEST(ViewPaint, ViewWindowPaintsItsDrawingAtTheConvertedPixels)
{
    ShownView shown;
    ASSERT_NE(shown.window, nullptr);
    ASSERT_NE(shown.database.engineDb, nullptr);
    AppendLine(shown.database.engineDb, -100, 0, 100, 0, 2);
    shown.PaintAtScale(1.5);
    const POINT p = shown.ToClient(-80, 0);
    const int foundY = shown.RowShowing(p, 8, RGB(255, 0, 0));
    EXPECT_NE(foundY, -1);
    // The line must show within one row of the converted point.
    EXPECT_NEAR(foundY, p.y, 1);
}

// A new drawing on the black canvas with the installed settings (colours equal to the
// background inverted): colour 7 is the palette's white, and black (colour 16, what an import
// gives "0 g") shows inverted instead of vanishing.
TEST(ViewPaint, ViewWindowShowsWhiteAndBlackOnTheBlackCanvas)
{
    // Sets colour mode 2 and background 0 for the test and puts the earlier values back on exit,
    // also when an assert ends the test early.
    struct InstalledColourSettings {
        LocalSettingsSetup& setup = GetLocalSettingsLive().setup;
        const int mode = setup.bColorMode, background = setup.bBkColor;
        InstalledColourSettings() { setup.bColorMode = 2, setup.bBkColor = 0; }
        ~InstalledColourSettings() { setup.bColorMode = mode, setup.bBkColor = background; }
    } installed;
    ShownView shown;
    ASSERT_NE(shown.window, nullptr);
    const struct {
        double y;
        int colour;
        COLORREF shown;
    } lines[] = {{40, 7, RGB(255, 255, 255)}, {-40, 16, RGB(255, 255, 255)}, {0, 3, RGB(255, 0, 255)}};
    for (const auto& line : lines) AppendLine(shown.database.engineDb, -100, line.y, 100, line.y, line.colour);
    shown.PaintAtScale(1.5);
    for (const auto& line : lines)
        EXPECT_NE(shown.RowShowing(shown.ToClient(-80, line.y), 2, line.shown), -1) << "colour " << line.colour;
}

// What plug-in commands draw into the temporary database of a view, or into a database of their
// own bound to it, is painted over the drawing, and goes with the database.
TEST(ViewPaint, TheTemporaryAndBoundDatabasesArePaintedOverTheDrawing)
{
    ShownView shown;
    ASSERT_NE(shown.window, nullptr);
    ASSERT_NE(shown.database.engineDb, nullptr);
    AppendLine(shown.database.engineDb, -100, 0, 100, 0, 2);
    // Starts from an empty view table holding only this window, for which the temporary database
    // is then made.
    ClearViewTable();
    ASSERT_EQ(AddViewToTable(shown.window), 1);
    ASSERT_EQ(CreateTempDb(shown.window), 1);
    AppendLine(GetTempDb(), -100, 50, 100, 50, 2);
    EngineDbRecord own{};
    ASSERT_NE(ZUriCreateDB(&own), 0);
    // A database of the test's own, bound to the window rather than made through CreateTempDb.
    AppendLine(&own, -100, -50, 100, -50, 2);
    AddTempDbBinding(&own, shown.window);

    // Lines at y 0, 50 and -50 are 75 pixels apart at scale 1.5, so an 8-row search sees only the
    // one asked for.
    const auto redShownAt = [&](double y) { return shown.RowShowing(shown.ToClient(-80, y), 8, RGB(255, 0, 0)) != -1; };
    shown.PaintAtScale(1.5);
    EXPECT_TRUE(redShownAt(0)) << "the drawing";
    EXPECT_TRUE(redShownAt(50)) << "the temporary database";
    EXPECT_TRUE(redShownAt(-50)) << "the bound database";

    // Once the temporary database and the bindings are gone, a repaint must show only the
    // drawing's line.
    DeleteTempDb();
    ClearTempDbBindings();
    shown.PaintAtScale(1.5);
    EXPECT_TRUE(redShownAt(0));
    EXPECT_FALSE(redShownAt(50)) << "gone with the temporary database";
    EXPECT_FALSE(redShownAt(-50)) << "gone with the binding";
    // The test's own database is deleted after its binding is cleared, and the view table is left
    // empty for later tests.
    ZUriDeleteDB(&own);
    ClearViewTable();
}

}  // namespace

namespace {

TEST(ViewGrid, PitchIsDoubledUntilLinesAreTenPixelsApart)
{
    // A pitch of 1 world unit at 2 pixels per unit is drawn with pitch 8 in colour 6 on black.
    double x = 0, y = 0;
    bool doubled = false;
    // A 1-unit pitch at 2 pixels per unit is 2 pixels apart. Doubling gives 4, 8, then 16 pixels
    // at pitch 8, the first spacing of at least ten.
    ASSERT_TRUE(ComputeGridPitch(1, 1, ViewModeInfo{0, 0, 2.0}, 400, 300, 420, 297, &x, &y, &doubled));
    EXPECT_DOUBLE_EQ(x, 8);
    EXPECT_DOUBLE_EQ(y, 8);
    EXPECT_TRUE(doubled);
    ViewPaintSettings settings;
    settings.backgroundMode = 0;
    // With the pitch doubled, the expected normal colour is 6 on background mode 0 and 13 on mode
    // 1.
    EXPECT_EQ(ChooseGridColours(settings, doubled).normal, 6);
    settings.backgroundMode = 1;
    EXPECT_EQ(ChooseGridColours(settings, doubled).normal, 13);
}

TEST(ViewGrid, WidePitchIsKept)
{
    double x = 0, y = 0;
    // Starts true so the test sees the call write false.
    bool doubled = true;
    // Pitches 10 and 20 are 20 and 40 pixels apart at scale 2, already ten or more, so they come
    // back unchanged.
    ASSERT_TRUE(ComputeGridPitch(10, 20, ViewModeInfo{0, 0, 2.0}, 400, 300, 420, 297, &x, &y, &doubled));
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, 20);
    EXPECT_FALSE(doubled);
}

TEST(ViewGrid, NoGridForAPitchOrScaleThatCannotBeDrawn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double x = 0, y = 0;
    // A zero or negative pitch and a zero or NaN scale give no grid, and a null pointer for the
    // doubled flag is accepted.
    EXPECT_FALSE(ComputeGridPitch(0, 1, ViewModeInfo{0, 0, 2.0}, 400, 300, 420, 297, &x, &y, nullptr));
    EXPECT_FALSE(ComputeGridPitch(1, -1, ViewModeInfo{0, 0, 2.0}, 400, 300, 420, 297, &x, &y, nullptr));
    EXPECT_FALSE(ComputeGridPitch(1, 1, ViewModeInfo{0, 0, 0.0}, 400, 300, 420, 297, &x, &y, nullptr));
    EXPECT_FALSE(ComputeGridPitch(1, 1, ViewModeInfo{0, 0, nan}, 400, 300, 420, 297, &x, &y, nullptr));
    // A scale so small that every line truncates onto one pixel ends too.
    bool doubled = false;
    const bool drawn = ComputeGridPitch(1, 1, ViewModeInfo{0, 0, 1e-300}, 400, 300, 420, 297, &x, &y, &doubled);
    // Either outcome passes, but a grid that is drawn must report a doubled pitch.
    if (drawn) {
        EXPECT_TRUE(doubled);
    }
}

TEST(ViewGrid, ColourFixUpsWorkOnCopies)
{
    ViewPaintSettings settings;
    settings.backgroundMode = 1;
    settings.gridColourW = 7;
    settings.gridColourW5 = 7;
    // Colour 7 on background mode 1 comes back as 16, and 16 on mode 0 as 7, while the settings
    // keep their own values.
    GridColours colours = ChooseGridColours(settings, false);
    EXPECT_EQ(colours.normal, 16);
    EXPECT_EQ(colours.fifth, 16);
    EXPECT_EQ(settings.gridColourW, 7);
    settings.backgroundMode = 0;
    settings.gridColourB = 16;
    settings.gridColourB5 = 16;
    colours = ChooseGridColours(settings, false);
    EXPECT_EQ(colours.normal, 7);
    EXPECT_EQ(colours.fifth, 7);
}

TEST(ViewPaintBlock, FieldsOfTheDrawBlock)
{
    // viewMode 1 selects mode1's origin and scale, and the block is expected to report paper
    // space.
    PDBINFO block = {};
    block.viewMode = 1;
    block.mode1 = ViewModeInfo{10, -20, 2.0};
    DbInfoRecord info = {};
    info.drawingWidth = 420;
    info.drawingHeight = 297;
    info.scale = 0.0;  // a stored drawing scale of 0 counts as 1
    ViewPaintSettings settings;
    settings.background = RGB(1, 2, 3);
    settings.paperFrameColour = 5;
    settings.marginFrameColour = 6;
    settings.marginLeft = 10, settings.marginRight = 20, settings.marginTop = 30, settings.marginBottom = 40;
    settings.errorFont = "ＭＳ ゴシック";
    settings.colourMode = 2;
    // 801x601 halves with integer division to the centre (400, 300).
    const RECT client = {0, 0, 801, 601};
    static DrawParamBlock out;
    FillDrawParamBlock(out, block, info, client, nullptr, nullptr, settings);
    EXPECT_EQ(out.size, 2372);
    EXPECT_EQ(out.paperSpace, 1);
    EXPECT_EQ(out.colourMode, 2);
    EXPECT_EQ(out.outputKind, 2);
    EXPECT_EQ(out.centreX, 400);
    EXPECT_EQ(out.centreY, 300);
    EXPECT_DOUBLE_EQ(out.scale, 2.0);
    EXPECT_DOUBLE_EQ(out.drawingScale, 1.0);
    EXPECT_DOUBLE_EQ(out.offsetX, 10);
    // World edges from the centre at 2 pixels per unit: left is -400 / 2 - 10 = -210 with mode1's
    // x of 10, and top is 20 + 300 / 2 = 170 with mode1's y of -20 taken with its sign turned.
    EXPECT_DOUBLE_EQ(out.worldLeft, -400 / 2.0 - 10);
    EXPECT_DOUBLE_EQ(out.worldTop, 20 + 300 / 2.0);
    EXPECT_DOUBLE_EQ(out.world3Right, out.worldRight);
    EXPECT_EQ(out.backgroundRgb, static_cast<int32_t>(RGB(1, 2, 3)));
    EXPECT_EQ(out.paperFrame, 1);
    EXPECT_EQ(out.paperFrameColour, 5);
    // The 420x297 paper is centred on the origin, so left is -210 and top 148.5. The margins move
    // inward: left 10 gives -200, top 30 gives 118.5.
    EXPECT_DOUBLE_EQ(out.paperLeft, -210);
    EXPECT_DOUBLE_EQ(out.paperTop, 148.5);
    EXPECT_EQ(out.marginFrame, 1);
    EXPECT_DOUBLE_EQ(out.marginLeft, -200);   // landscape margins
    EXPECT_DOUBLE_EQ(out.marginTop, 118.5);
    // The face name is copied into the block unchanged.
    EXPECT_STREQ(out.faceName, "ＭＳ ゴシック");

    // The origin mode puts the paper at (0, 0) - (W, H); PAPERLINEDSPOFF leaves the frames out.
    info.originMode = 1;
    settings.paperFramesOff = 1;
    FillDrawParamBlock(out, block, info, client, nullptr, nullptr, settings);
    // Origin mode 1 puts the paper's left at 0 and its top at the height 297, and paperFramesOff
    // clears both frame flags.
    EXPECT_DOUBLE_EQ(out.paperLeft, 0);
    EXPECT_DOUBLE_EQ(out.paperTop, 297);
    EXPECT_EQ(out.paperFrame, 0);
    EXPECT_EQ(out.marginFrame, 0);
}

}  // namespace
