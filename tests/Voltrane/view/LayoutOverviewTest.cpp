// The overview ("#LAYOUTVIEW#") and the loupe as a user meets them: a rectangle dragged in the
// overview is shown by the active view, a click re-centres it at the zoom of that rectangle,
// and while a calculator is open neither window takes a click or the activation.
#include "DrawingInMainFrame.h"

#include <cmath>
#include <cstring>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "OwnWindows.h"
#include "commands/InputEvent.h"
#include "dialogs/Calculator.h"
#include "dialogs/CalculatorState.h"
#include "view/LayoutOverview.h"
#include "view/LoupeView.h"

namespace {

constexpr int kPaperWidth = 420, kPaperHeight = 297;

HWND MakeFloating(WNDPROC proc, const char* className)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(WS_EX_TOOLWINDOW, className, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 270, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

// The active drawing view of an A3 paper, the overview and the loupe.
class FloatingViews : public DrawingInMainFrame {
protected:
    void SetUp() override
    {
        DrawingInMainFrame::SetUp();
        if (HasFatalFailure()) return;
        DbInfoRecord info;
        ASSERT_EQ(ZUriGetDBInfo(&info, block->engineDb), 1);
        info.originMode = 0;
        info.drawingWidth = kPaperWidth;
        info.drawingHeight = kPaperHeight;
        ASSERT_EQ(ZUriSetDBInfo(&info, block->engineDb), 1);
        block->viewMode = 0;
        block->mode0 = ViewModeInfo{0, 0, 1.0};
        overview = MakeFloating(LayoutViewWndProc, "OverviewOfTest");
        loupe = MakeFloating(LoupeViewWndProc, "LoupeOfOverviewTest");
        ASSERT_NE(overview, nullptr);
        ASSERT_NE(loupe, nullptr);
        GetClientRect(overview, &client);
        // Pixels per world unit of the paper fitted into the overview, and its centre.
        fit = std::fmin((client.bottom - 5.0) / kPaperHeight, (client.right - 10.0) / kPaperWidth);
        centre = {client.right / 2, client.bottom / 2};
    }
    void TearDown() override
    {
        if (overview) DestroyWindow(overview);
        if (loupe) DestroyWindow(loupe);
        UnregisterClassA("OverviewOfTest", GetModuleHandleA(nullptr));
        UnregisterClassA("LoupeOfOverviewTest", GetModuleHandleA(nullptr));
        DrawingInMainFrame::TearDown();
    }

    void Drag(HWND target, POINT from, POINT to)
    {
        SendMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        SendMessageA(target, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        SendMessageA(target, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }
    // The world point of an overview pixel.
    double WorldX(double x) const { return (x - centre.x) / fit; }
    double WorldY(double y) const { return (centre.y - y) / fit; }

    HWND overview = nullptr, loupe = nullptr;
    RECT client = {};
    double fit = 0;
    POINT centre = {};
};

TEST_F(FloatingViews, ADraggedRectangleIsShownAndAClickRecentresAtItsZoom)
{
    // The rectangle's centre becomes the view's; its size decides the scale.
    Drag(overview, {centre.x - 40, centre.y - 30}, {centre.x + 20, centre.y + 10});
    const double midX = WorldX(centre.x - 10), midY = WorldY(centre.y - 10);
    EXPECT_NEAR(block->mode0.offsetX, -midX, 1e-9);
    EXPECT_NEAR(block->mode0.offsetY, -midY, 1e-9);
    const double dragged = block->mode0.scale;
    EXPECT_GT(dragged, 1.0) << "60 overview pixels of paper fill the view";

    // A click (less than 2 pixels of movement) keeps that zoom and centres on the click.
    Drag(overview, {centre.x + 50, centre.y + 40}, {centre.x + 51, centre.y + 40});
    EXPECT_NEAR(block->mode0.scale, dragged, dragged * 1e-12);
    EXPECT_NEAR(block->mode0.offsetX, -WorldX(centre.x + 50), 1.0 / fit);
    EXPECT_NEAR(block->mode0.offsetY, -WorldY(centre.y + 40), 1.0 / fit);

    // Closing only hides it.
    SendMessageA(overview, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(overview));
    EXPECT_FALSE(IsWindowVisible(overview));
}

// What the windows answered while the calculator was open, played by a timer in its loop.
struct WhileCalculatorOpen {
    HWND overview = nullptr, loupe = nullptr;
    POINT from = {}, to = {};
    LRESULT overviewActivation = -1, loupeActivation = -1;
    int loupeEvent = -1;
    bool played = false;
};
WhileCalculatorOpen* g_open = nullptr;

void CALLBACK PlayWhileCalculatorOpen(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (g_open == nullptr || g_open->played || !IsCalculatorOpen()) return;
    g_open->played = true;
    KillTimer(nullptr, timer);
    const LPARAM asked = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);
    g_open->overviewActivation = SendMessageA(g_open->overview, WM_MOUSEACTIVATE, 0, asked);
    g_open->loupeActivation = SendMessageA(g_open->loupe, WM_MOUSEACTIVATE, 0, asked);
    SendMessageA(g_open->overview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(g_open->from.x, g_open->from.y));
    SendMessageA(g_open->overview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(g_open->to.x, g_open->to.y));
    SendMessageA(g_open->overview, WM_LBUTTONUP, 0, MAKELPARAM(g_open->to.x, g_open->to.y));
    ConsumeInputEvent();
    SendMessageA(g_open->loupe, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    g_open->loupeEvent = PendingInputEvent();
    if (HWND calculator = FindOwnWindow("DENTAKU", nullptr)) PostMessageA(calculator, WM_COMMAND, kCalcKeyCancel, 0);
}

TEST_F(FloatingViews, WhileACalculatorIsOpenNeitherTakesAClickNorTheActivation)
{
    const LPARAM asked = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);
    EXPECT_EQ(SendMessageA(overview, WM_MOUSEACTIVATE, 0, asked), MA_ACTIVATE) << "no calculator: as any window";
    EXPECT_EQ(SendMessageA(loupe, WM_MOUSEACTIVATE, 0, asked), MA_ACTIVATE);

    RegisterCalculatorClass(GetModuleHandleA(nullptr));
    const ViewModeInfo before = block->mode0;
    WhileCalculatorOpen open;
    open.overview = overview, open.loupe = loupe;
    open.from = {centre.x - 40, centre.y - 30}, open.to = {centre.x + 20, centre.y + 10};
    g_open = &open;
    SetTimer(nullptr, 0, 50, PlayWhileCalculatorOpen);
    char output[32] = {};
    ShowCalculator(window, 1, nullptr, output);
    g_open = nullptr;
    ASSERT_TRUE(open.played);
    EXPECT_EQ(open.overviewActivation, MA_NOACTIVATEANDEAT);
    EXPECT_EQ(open.loupeActivation, MA_NOACTIVATEANDEAT);
    EXPECT_EQ(open.loupeEvent, kEventNone) << "no point from the loupe";
    EXPECT_DOUBLE_EQ(block->mode0.scale, before.scale) << "the drag in the overview was not taken";
    EXPECT_DOUBLE_EQ(block->mode0.offsetX, before.offsetX);
    EXPECT_DOUBLE_EQ(block->mode0.offsetY, before.offsetY);

    // Closed again, the same drag is taken.
    Drag(overview, open.from, open.to);
    EXPECT_NE(block->mode0.scale, before.scale);
}

// The release of a drag begun before a calculator opened, played by a timer in its loop.
struct ReleaseWhileCalculatorOpen {
    HWND overview = nullptr;
    POINT to = {};
    HWND captureBefore = nullptr, captureAfter = nullptr;
    bool played = false;
};
ReleaseWhileCalculatorOpen* g_release = nullptr;

void CALLBACK PlayReleaseWhileCalculatorOpen(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (g_release == nullptr || g_release->played || !IsCalculatorOpen()) return;
    g_release->played = true;
    KillTimer(nullptr, timer);
    g_release->captureBefore = GetCapture();
    SendMessageA(g_release->overview, WM_LBUTTONUP, 0, MAKELPARAM(g_release->to.x, g_release->to.y));
    g_release->captureAfter = GetCapture();
    if (HWND calculator = FindOwnWindow("DENTAKU", nullptr)) PostMessageA(calculator, WM_COMMAND, kCalcKeyCancel, 0);
}

// Such a drag ends at its release without being taken, and lets the mouse go: the calculator
// and every other window get their clicks again.
TEST_F(FloatingViews, ADragGoingOnWhenACalculatorOpensEndsAtItsReleaseUntaken)
{
    RegisterCalculatorClass(GetModuleHandleA(nullptr));
    const ViewModeInfo before = block->mode0;
    const POINT from = {centre.x - 40, centre.y - 30}, to = {centre.x + 20, centre.y + 10};
    SendMessageA(overview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    SendMessageA(overview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ASSERT_EQ(GetCapture(), overview);

    ReleaseWhileCalculatorOpen release;
    release.overview = overview, release.to = to;
    g_release = &release;
    SetTimer(nullptr, 0, 50, PlayReleaseWhileCalculatorOpen);
    char output[32] = {};
    ShowCalculator(window, 1, nullptr, output);
    g_release = nullptr;
    ASSERT_TRUE(release.played);
    EXPECT_NE(release.captureAfter, overview) << "the overview still holds the mouse (held before: "
                                               << (release.captureBefore == overview) << ")";
    EXPECT_DOUBLE_EQ(block->mode0.scale, before.scale) << "the drag was taken";
    EXPECT_DOUBLE_EQ(block->mode0.offsetX, before.offsetX);

    // The drag is over: a later release alone takes nothing.
    SendMessageA(overview, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    EXPECT_DOUBLE_EQ(block->mode0.scale, before.scale) << "the drag stayed on";
    EXPECT_DOUBLE_EQ(block->mode0.offsetX, before.offsetX);
    if (GetCapture() == overview) ReleaseCapture();
}

}  // namespace
