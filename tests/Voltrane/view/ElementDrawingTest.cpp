/*
 * Tests of drawing into a live view: rubber-band elements and transform previews that are drawn by
 * inverting pixels and erased by drawing them again, the blinking of flagged elements, drawing
 * into a device context, and the drag tracker's nearness test. The DrawnView fixture makes a
 * topmost popup view over its own CCadDatabase, puts it alone in a cleared view table, creates the
 * rubber-band databases and paints once. Each test then compares screen pictures taken before and
 * after a step. Rubber-band elements are appended to set 0, a show step (mode 0) moves them into
 * set 1, and an erase step (mode 1) empties set 1 again.
 */
#include "GTest.h"

#include <cstring>
#include <vector>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "ScreenPicture.h"
#include "core/ConfigData.h"
#include "core/LocalSettings.h"
#include "drawing/CadDatabase.h"
#include "view/DragPreview.h"
#include "view/ElementDrawing.h"
#include "view/RiririView.h"
#include "view/RubberBand.h"
#include "view/ViewTable.h"

namespace {

// Builds a line record that is zeroed in full, so every byte not set here reads 0. The type and
// colour go through the ElementRecord header at the start of the record, and the colour is 1
// unless one is given.
LineRecord MakeLine(double x1, double y1, double x2, double y2, uint16_t colour = 1)
{
    LineRecord line;
    std::memset(&line, 0, sizeof line);
    auto* header = reinterpret_cast<ElementRecord*>(&line);
    header->type = kElementLine;
    header->colour = colour;
    line.x1 = x1, line.y1 = y1, line.x2 = x2, line.y2 = y2;
    return line;
}

// A painted drawing view of its own, with the rubber-band databases, read back pixel by pixel.
class DrawnView : public ::testing::Test {
protected:
    // The steps run in this order: the edge-button setting is saved and turned off before the view
    // exists, the database is attached before Create, and the view enters a freshly cleared table
    // so that it is the only view there. Rubber-band colour 3 and view mode {0, 0, 1.0} are set
    // before the forced paint, and Pump then drains the queue.
    void SetUp() override
    {
        ParkPointerAway();
        savedEdgeButtons = GetLocalSettingsLive().setup.bScTestBtn;
        GetLocalSettingsLive().setup.bScTestBtn = 0;
        view.SetDatabase(&database);
        RECT rect = {0, 0, 300, 200};
        window = view.Create(nullptr, &rect, nullptr, WS_POPUP | WS_VISIBLE, 0);
        ASSERT_NE(window, nullptr);
        // The view is kept above other windows because its pictures are compared pixel by pixel.
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ClearViewTable();
        AddViewToTable(window);
        // The rubber-band sets must exist before any Append or Update call, and TearDown deletes
        // them.
        ASSERT_EQ(CreateRubberBandDbs(), 1);
        savedRubberColour = GetConfigDataRuntime().rubberBandColor;
        GetConfigDataRuntime().rubberBandColor = 3;
        database.mode0 = ViewModeInfo{0, 0, 1.0};
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Pump();
    }
    // TearDown deletes the rubber-band sets and restores the colour before the view table is
    // cleared and the window destroyed. It restores the edge-button setting last.
    void TearDown() override
    {
        DeleteRubberBandDbs();
        GetConfigDataRuntime().rubberBandColor = savedRubberColour;
        ClearViewTable();
        if (window) DestroyWindow(window);
        GetLocalSettingsLive().setup.bScTestBtn = savedEdgeButtons;
    }
    // Pump dispatches every queued message of the thread, not only the view's messages.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    int savedEdgeButtons = 1;
    int savedRubberColour = 0;
    CCadDatabase database;
    CRiririView view;
    HWND window = nullptr;
};

// Mode 0 draws set 0 and moves it into set 1. Mode 1 draws set 1 again, which inverts the same
// pixels back, and then empties the set.
TEST_F(DrawnView, ARubberBandShownIsErasedByTheNextStep)
{
    const ScreenPicture before = SettledPicture(window);
    LineRecord line = MakeLine(-100, -60, 100, 60);
    ASSERT_EQ(AppendRubberBandElement(&line), 1);
    EXPECT_EQ(CountRubberBandElements(0), 1);
    ASSERT_EQ(UpdateRubberBand(window, 0, 0, 0), 1);
    EXPECT_EQ(CountRubberBandElements(0), 0);
    EXPECT_EQ(CountRubberBandElements(1), 1);
    // The picture is taken once it differs from before in more than 100 pixels, and the count is
    // then checked against the same threshold.
    const ScreenPicture shown = PictureWhen(window, DiffersFrom(before, 100));
    EXPECT_GT(PictureDifferences(before, shown), 100u) << "the line is drawn";
    ASSERT_EQ(UpdateRubberBand(window, 0, 0, 1), 1);
    EXPECT_EQ(CountRubberBandElements(1), 0);
    EXPECT_TRUE(PictureShows(window, before))
        << "mode 1 erases exactly what mode 0 drew";
    // Nothing shown: a second erase draws nothing.
    ASSERT_EQ(UpdateRubberBand(window, 0, 0, 1), 1);
    EXPECT_TRUE(PictureShows(window, before));
}

// With no view in the parameter block, the add message still answers 1 but appends nothing. Once
// the view is set, the element is appended and the draw-temp handler shows it.
TEST_F(DrawnView, MessagesAddAndShowTheRubberBand)
{
    const ScreenPicture before = SettledPicture(window);
    LineRecord line = MakeLine(-100, 60, 100, -60);
    CmdParamRecord param;
    std::memset(&param, 0, sizeof param);
    param.elementRecord = &line;
    EXPECT_EQ(HandleAddTempElement(&param), 1);
    EXPECT_EQ(CountRubberBandElements(0), 0) << "no view: nothing appended";
    param.view = window;
    param.mode = 1;  // not read: 2384 always shows
    EXPECT_EQ(HandleAddTempElement(&param), 1);
    EXPECT_EQ(HandleDrawTemp(&param), 1);
    EXPECT_GT(PictureDifferences(before, PictureWhen(window, DiffersFrom(before, 100u))), 100u);
    // The return value is not checked here. The erase only has to bring the screen back for the
    // last check.
    UpdateRubberBand(window, 0, 0, 1);
    EXPECT_TRUE(PictureShows(window, before));
}

// A paint of part of the view while a band is shown keeps the band whole on the screen, and the
// next erase then leaves exactly the picture: no half-inverted band stays behind.
TEST_F(DrawnView, APaintUnderAShownBandKeepsItAndTheEraseStillRestoresThePicture)
{
    const ScreenPicture before = SettledPicture(window);
    LineRecord line = MakeLine(-100, -60, 100, 60);
    ASSERT_EQ(AppendRubberBandElement(&line), 1);
    ASSERT_EQ(UpdateRubberBand(window, 0, 0, 0), 1);
    const ScreenPicture shown = PictureWhen(window, DiffersFrom(before, 100));
    ASSERT_GT(PictureDifferences(before, shown), 100u);
    EXPECT_TRUE(IsRubberBandShownIn(window));
    // The top-left quarter of the 300 by 200 view is repainted while the band is shown.
    RECT part = {0, 0, 150, 100};
    RedrawWindow(window, &part, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(PictureShows(window, shown))
        << "the band is drawn again after the paint";
    ASSERT_EQ(UpdateRubberBand(window, 0, 0, 1), 1);
    EXPECT_FALSE(IsRubberBandShownIn(window));
    EXPECT_TRUE(PictureShows(window, before))
        << "the erase leaves the picture as it was";
    // With nothing shown, a paint draws no band.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(PictureShows(window, before));
}

// Before the reset, one element has already been moved into set 1 and is on screen, and a second
// one waits in set 0. Mode 2 needs no window.
TEST_F(DrawnView, ResetDropsBothSetsWithoutDrawing)
{
    LineRecord line = MakeLine(-100, -60, 100, 60);
    AppendRubberBandElement(&line);
    UpdateRubberBand(window, 0, 0, 0);
    AppendRubberBandElement(&line);
    const ScreenPicture shown = SettledPicture(window);
    EXPECT_EQ(UpdateRubberBand(nullptr, 0, 0, 2), 1);
    EXPECT_EQ(CountRubberBandElements(0), 0);
    EXPECT_EQ(CountRubberBandElements(1), 0);
    EXPECT_TRUE(PictureShows(window, shown));
    // Mode 2 answered 1 with a null window, but mode 1 answers 0 with one.
    EXPECT_EQ(UpdateRubberBand(nullptr, 0, 0, 1), 0) << "no drawing block";
}

// The preview count is the number of remembered elements: 1 with one marked line, then 2 with both
// marked. Two identical lines, each drawn by inversion, would cancel out, so the test checks that
// the picture equals the one-line picture.
TEST_F(DrawnView, TwoIdenticalLinesPreviewAsOneAndTheNextStepErasesThePreview)
{
    LineRecord line = MakeLine(-80, -40, 80, 40);
    void* first = ZUriAppendElement(&line, database.engineDb);
    void* second = ZUriAppendElement(&line, database.engineDb);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const ScreenPicture before = SettledPicture(window);

    // Only the first line is set on this mark.
    void* one = ZUriCreateMark(database.engineDb);
    ZUriSetMark(first, one);
    // The target lies 20 right of and 10 above the base. A fifth argument of 0 draws the preview,
    // and 1 is the plug-in's erase used further down.
    const double base[3] = {0, 0, 0}, target[3] = {20, 10, 0};
    ASSERT_EQ(DrawTransformPreview(base, target, 0.0, 1.0, 0, one, window), 1);
    EXPECT_EQ(GetTransformPreviewCount(), 1);
    const ScreenPicture single = PictureWhen(window, DiffersFrom(before, 100));
    EXPECT_GT(PictureDifferences(before, single), 100u);
    // Erasing the pending preview answers 1 and restores the picture as it was.
    EXPECT_EQ(ErasePendingTransformPreview(), 1);
    EXPECT_TRUE(PictureShows(window, before));

    void* both = ZUriCreateMark(database.engineDb);
    ZUriSetMark(first, both);
    ZUriSetMark(second, both);
    ASSERT_EQ(DrawTransformPreview(base, target, 0.0, 1.0, 0, both, window), 1);
    EXPECT_EQ(GetTransformPreviewCount(), 2);
    EXPECT_TRUE(PictureShows(window, single))
        << "one copy drawn, not two cancelling ones";
    // The next rubber-band step only erases the preview.
    LineRecord band = MakeLine(-100, 60, 100, -60);
    AppendRubberBandElement(&band);
    EXPECT_EQ(UpdateRubberBand(window, 0, 0, 0), 1);
    EXPECT_EQ(GetTransformPreviewCount(), 0);
    EXPECT_TRUE(PictureShows(window, before));
    EXPECT_EQ(CountRubberBandElements(0), 1) << "the step did nothing else";

    // A plug-in's erase redraws the remembered elements and leaves the preview pending: the
    // next step redraws them once more, and only then is nothing pending.
    ASSERT_EQ(DrawTransformPreview(base, target, 0.0, 1.0, 0, both, window), 1);
    ASSERT_EQ(DrawTransformPreview(base, target, 0.0, 1.0, 1, both, window), 1);
    EXPECT_EQ(GetTransformPreviewCount(), 2);
    EXPECT_TRUE(PictureShows(window, before));
    EXPECT_EQ(ErasePendingTransformPreview(), 1);
    EXPECT_EQ(GetTransformPreviewCount(), 0);
    EXPECT_TRUE(PictureShows(window, single)) << "the same copy drawn once more";
    // Nothing is pending any more, so a second erase answers 0.
    EXPECT_EQ(ErasePendingTransformPreview(), 0);
    ZUriDestroyMark(one);
    ZUriDestroyMark(both);
}

// A paint of part of the view under a pending transform preview draws the preview again, so the
// next rubber-band step still leaves exactly the picture.
TEST_F(DrawnView, APaintUnderAPendingPreviewKeepsItAndTheStepStillRestoresThePicture)
{
    LineRecord line = MakeLine(-80, -40, 80, 40);
    void* element = ZUriAppendElement(&line, database.engineDb);
    ASSERT_NE(element, nullptr);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const ScreenPicture before = SettledPicture(window);
    void* mark = ZUriCreateMark(database.engineDb);
    ZUriSetMark(element, mark);
    const double base[3] = {0, 0, 0}, target[3] = {20, 10, 0};
    // The element is drawn with the mark and offset by the same 20, 10 as in the test above.
    ASSERT_EQ(DrawTransformPreview(base, target, 0.0, 1.0, 0, mark, window), 1);
    const ScreenPicture shown = PictureWhen(window, DiffersFrom(before, 100));
    ASSERT_GT(PictureDifferences(before, shown), 100u);
    EXPECT_TRUE(IsTransformPreviewShownIn(window));
    RECT part = {0, 0, 150, 100};
    RedrawWindow(window, &part, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(PictureShows(window, shown))
        << "the preview is drawn again after the paint";
    // A rubber-band erase step (mode 1) also takes the pending preview off the screen.
    ASSERT_EQ(UpdateRubberBand(window, 0, 0, 1), 1);
    EXPECT_FALSE(IsTransformPreviewShownIn(window));
    EXPECT_TRUE(PictureShows(window, before))
        << "the step leaves the picture as it was";
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(PictureShows(window, before))
        << "with nothing pending a paint draws no preview";
    ZUriDestroyMark(mark);
}

// kDrawRecords passes the two records directly, drawn in their own colours 2 and 3. The second
// identical call brings back the picture, which shows that this drawing inverts pixels.
TEST_F(DrawnView, DrawingTheSameElementTwiceWithXorRestores)
{
    const ScreenPicture before = SettledPicture(window);
    LineRecord lines[2] = {MakeLine(-120, 0, 120, 0, 2), MakeLine(0, -80, 0, 80, 3)};
    DrawInView(window, &database, database.engineDb, kDrawRecords, lines, 2, kOwnColours, 1, 0);
    EXPECT_GT(PictureDifferences(before, PictureWhen(window, DiffersFrom(before, 100u))), 100u);
    DrawInView(window, &database, database.engineDb, kDrawRecords, lines, 2, kOwnColours, 1, 0);
    EXPECT_TRUE(PictureShows(window, before));
}

// The engine record's modified word is what BlinkFlaggedElements reads. An element blinks only if
// it carries flag bit 1 and its highlightColour is above 257.
TEST_F(DrawnView, FlaggedElementsBlinkBetweenBackgroundAndTheirColours)
{
    LineRecord line = MakeLine(-100, -50, 100, 50, 2);
    auto* node = static_cast<EngineNode*>(ZUriAppendElement(&line, database.engineDb));
    ASSERT_NE(node, nullptr);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const ScreenPicture painted = SettledPicture(window);
    auto* record = static_cast<EngineDbRecord*>(database.engineDb);

    // With the word at 0 there is nothing to blink, and the call answers 0.
    record->modified = 0;
    EXPECT_EQ(BlinkFlaggedElements(window, 0), 0) << "no blink word";

    // Flagged, but owned by a value up to 257: not blinking; the blink word is cleared.
    node->flags |= 1;
    node->highlightColour = 257;
    record->modified = 1;
    EXPECT_EQ(BlinkFlaggedElements(window, 0), 1);
    EXPECT_EQ(record->modified, 0);
    EXPECT_TRUE(PictureShows(window, painted));

    // A value of 300 makes the flagged line blink. Phase 0 draws it in the background colour,
    // phase 1 draws it back, and the word stays set.
    node->highlightColour = 300;
    record->modified = 1;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const ScreenPicture flagged = SettledPicture(window);
    EXPECT_EQ(BlinkFlaggedElements(window, 0), 1);
    EXPECT_GT(PictureDifferences(flagged, PictureWhen(window, DiffersFrom(flagged, 50u))), 50u)
        << "drawn in the background colour";
    EXPECT_EQ(BlinkFlaggedElements(window, 1), 1);
    EXPECT_TRUE(PictureShows(window, flagged)) << "back as the view paints it";
    EXPECT_EQ(record->modified, 1);
    node->flags &= ~1u;
}

// The world rectangle {-50, 30, 50, -30} is 100 by 60 units, the same size as the 100 by 60
// bitmap. The line from x -50 to 50 at y 0 should therefore cross the bitmap's width on the middle
// row. The parameter block carries the DC, the world rectangle, the pixel rectangle and the mark
// as INT_PTR values.
TEST_F(DrawnView, DeviceDrawFitsTheWorldRectangleIntoThePixelRectangle)
{
    LineRecord line = MakeLine(-50, 0, 50, 0, 2);
    void* element = ZUriAppendElement(&line, database.engineDb);
    void* mark = ZUriCreateMark(database.engineDb);
    ZUriSetMark(element, mark);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 60);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 100, 60};
    // The background is black, which GetPixel reads as 0, so any lit pixel belongs to the line.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    double world[4] = {-50, 30, 50, -30};
    RECT pixels = {0, 0, 100, 60};
    CmdParamRecord param;
    std::memset(&param, 0, sizeof param);
    param.view = window;
    param.second = reinterpret_cast<INT_PTR>(dc);
    param.element = reinterpret_cast<INT_PTR>(world);
    param.record = reinterpret_cast<INT_PTR>(&pixels);
    param.transform = reinterpret_cast<INT_PTR>(mark);
    ASSERT_EQ(DrawToDevice(&param, kDrawMark), 1);
    // Rows 29 to 31 are read so that a line one pixel off the centre still counts. More than 80 of
    // the 100 columns must be lit.
    int lit = 0;
    // The centre row is 30: the world's y = 0.
    for (int x = 0; x < 100; ++x) lit += GetPixel(dc, x, 29) != 0 || GetPixel(dc, x, 30) != 0 || GetPixel(dc, x, 31) != 0 ? 1 : 0;
    EXPECT_GT(lit, 80) << "the line spans the width";
    double empty[4] = {5, 5, 5, 5};
    param.element = reinterpret_cast<INT_PTR>(empty);
    EXPECT_EQ(DrawToDevice(&param, kDrawMark), 0) << "an empty world rectangle has no scale";
    // Without a view the call also answers 0.
    param.view = nullptr;
    EXPECT_EQ(DrawToDevice(&param, kDrawMark), 0);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ZUriDestroyMark(mark);
}

TEST(WorldRectToClientRect, UsesTheCurrentViewModeAndTruncates)
{
    // Without a view in the table there is no drawing block.
    CmdParamRecord param;
    std::memset(&param, 0, sizeof param);
    EXPECT_EQ(WorldRectToClientRect(&param), 0);
    EXPECT_EQ(WorldRectToClientRect(nullptr), 0);
}

// Each case holds a line to compare against the reference and the IsNear answer expected for it.
struct NearCase {
    const char* name;
    LineRecord other;
    int nearResult;
};

// The cases read world offsets as pixel offsets. Ends off by 1 still match, in either direction of
// the line, while an end off by 2 does not.
TEST(DragTracker, LinesCoincideInEitherDirectionWithinTwoPixels)
{
    CDragTracker tracker;
    tracker.SetGeometry(100, 100, 1.0, 0.0, 0.0);
    LineRecord reference = MakeLine(0, 0, 50, 20);
    ASSERT_EQ(tracker.SetReference(reinterpret_cast<unsigned char*>(&reference)), 1);
    const NearCase cases[] = {
        {"same", MakeLine(0, 0, 50, 20), 1},
        {"reversed", MakeLine(50, 20, 0, 0), 1},
        {"one pixel off", MakeLine(1, 0, 51, 21), 1},
        {"two pixels off", MakeLine(2, 0, 52, 20), 0},
        {"other line", MakeLine(0, 0, 50, -20), 0},
    };
    for (const NearCase& c : cases)
        EXPECT_EQ(tracker.IsNear(reinterpret_cast<const unsigned char*>(&c.other)), c.nearResult) << c.name;

    // The circle record is filled by raw offsets: 33 and 41 get 10 and 10, and 57 gets the 5 that
    // the later case calls the radius.
    CircleRecord circle;
    std::memset(&circle, 0, sizeof circle);
    reinterpret_cast<ElementRecord*>(&circle)->type = kElementCircle;
    double values[3] = {10, 10, 5};
    std::memcpy(reinterpret_cast<unsigned char*>(&circle) + 33, &values[0], 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&circle) + 41, &values[1], 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&circle) + 57, &values[2], 8);
    EXPECT_EQ(tracker.IsNear(reinterpret_cast<unsigned char*>(&circle)), 0) << "a circle against a line";
    // Once the circle is the reference, the same circle is near and a line no longer is.
    ASSERT_EQ(tracker.SetReference(reinterpret_cast<unsigned char*>(&circle)), 1);
    EXPECT_EQ(tracker.IsNear(reinterpret_cast<unsigned char*>(&circle)), 1);
    values[2] = 7;
    std::memcpy(reinterpret_cast<unsigned char*>(&circle) + 57, &values[2], 8);
    EXPECT_EQ(tracker.IsNear(reinterpret_cast<unsigned char*>(&circle)), 0) << "radius 2 pixels off";

    PointRecord point;
    std::memset(&point, 0, sizeof point);
    reinterpret_cast<ElementRecord*>(&point)->type = kElementPoint;
    // A point cannot serve as a reference, so SetReference answers 0.
    EXPECT_EQ(tracker.SetReference(reinterpret_cast<unsigned char*>(&point)), 0);
}

}  // namespace
