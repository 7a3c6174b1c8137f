// Docking windows in a small docking frame: docking at the sides by requests, hiding and
// showing back in place, closing, floating and docking by double click, caption hit tests,
// splitter moves and the size freeze of the panes.
#include "GTest.h"

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "CommandIds.h"
#include "WinKit/Window.h"
#include "core/LocalSettings.h"
#include "mainframe/PanelDockWindows.h"
#include "mainframe/docking/DockingFrame.h"
#include "mainframe/docking/DockingWindow.h"
#include "mainframe/docking/LayoutPersistence.h"
#include "PointerInput.h"
#include "TempFolder.h"

using namespace dockwins;

namespace {

// A frame with a client window in the middle and the docking layer chained, as the main frame.
class TestDockFrame : public WinKit::CWindowImpl<TestDockFrame> {
public:
    // Registers the frame's window class under this name, with the system window colour as its
    // background.
    WK_DECLARE_WND_CLASS_EX("VtTestDockFrame", 0, COLOR_WINDOW)

    HWND client = nullptr;
    // The docking layer places the panes and the client window; it sees the frame's messages
    // through the chain in the message map, so splitter drags, hovers and dock requests sent to
    // the frame reach it.
    CDockingFrameImplBase docking;

    // Gives the whole client rectangle to the docking layer, which fits the panes and the client
    // window into it; tests call it again after changing the layout outside the frame's messages.
    void LayOut()
    {
        RECT rc;
        GetClientRect(&rc);
        docking.UpdateLayout(rc);
    }

    // WM_SIZE goes to OnSize; every other message goes on to the docking member.
    WK_BEGIN_MSG_MAP(TestDockFrame)
        WK_MESSAGE_HANDLER(WM_SIZE, OnSize)
        WK_CHAIN_MSG_MAP_MEMBER(docking)
    WK_END_MSG_MAP()

private:
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&)
    {
        LayOut();
        return 0;
    }
};

// Whole window rectangle, caption and borders included, in screen coordinates.
RECT ScreenRect(HWND window)
{
    RECT rc;
    GetWindowRect(window, &rc);
    return rc;
}

// The client area mapped to screen coordinates, as two POINTs of the RECT, so the frame's inner
// edges compare directly with ScreenRect of panes and client.
RECT ClientOnScreen(HWND window)
{
    RECT rc;
    GetClientRect(window, &rc);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

class DockingWindows : public testing::Test {
protected:
    void SetUp() override
    {
        // The caption setting is shared program state: it is saved here and put back in TearDown,
        // and each test runs with the same value.
        m_savedBits = PanelCaptionSetting();
        PanelCaptionSetting() = 3;
        RECT rc = {0, 0, 800, 600};
        // The frame is visible because IsWindowVisible of a child is true only when its parents
        // are visible too; WS_CLIPCHILDREN keeps the frame from painting over its panes.
        ASSERT_NE(m_frame.Create(nullptr, &rc, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN), nullptr);
        m_frame.client = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_frame.m_hWnd,
                                         nullptr, nullptr, nullptr);
        // The layer gets the frame and the address of the client handle, so it moves whichever
        // window is stored there; it must be attached before the layout is set up and laid out.
        m_frame.docking.Attach(m_frame.m_hWnd, &m_frame.client, [] { return false; });
        m_frame.docking.InitDockingLayout(0);
        m_frame.LayOut();
    }
    void TearDown() override
    {
        // Only panes a test created have a window to destroy; the casts give the initializer list
        // one element type.
        for (CPanelDockWindow* pane : {static_cast<CPanelDockWindow*>(&m_tool), static_cast<CPanelDockWindow*>(&m_app)})
            if (pane->m_hWnd != nullptr) pane->DestroyWindow();
        m_frame.DestroyWindow();
        PanelCaptionSetting() = m_savedBits;
    }

    // Creates the pane only on its first use, then asks it to dock at the side with the bar's
    // thickness and the pane's extent; false when creation fails or the dock is refused.
    bool DockPane(CPanelDockWindow& pane, const char* title, int side, int width, int extent)
    {
        if (pane.m_hWnd == nullptr && pane.CreatePane(m_frame.m_hWnd, title, width, extent) == nullptr) return false;
        DockPosition position = {};
        position.side = side;
        position.barWidth = width;
        position.extent = extent;
        return pane.Docking().DockAt(position);
    }

    TestDockFrame m_frame;
    CDrwPanelDockWin m_tool;
    CAppPanelDockWin m_app;
    // Same value SetUp writes, in case SetUp never ran far enough to save the real one.
    int m_savedBits = 3;
};

}  // namespace

TEST_F(DockingWindows, PanesDockAtTheSidesAroundTheClient)
{
    // The application panel docks first; the tool panel docked after it on the same side ends up
    // in front, at the top of the bar.
    ASSERT_TRUE(DockPane(m_app, "作図メニュー", kDockRight, 200, 60));
    ASSERT_TRUE(DockPane(m_tool, "基本操作", kDockRight, 200, 280));
    RECT frame = ClientOnScreen(m_frame.m_hWnd);
    RECT tool = ScreenRect(m_tool.m_hWnd);
    RECT app = ScreenRect(m_app.m_hWnd);
    RECT client = ScreenRect(m_frame.client);

    EXPECT_TRUE(m_tool.Docking().IsDocked());
    EXPECT_EQ(GetWindowLongA(m_tool.m_hWnd, GWL_STYLE) & (WS_CHILD | WS_POPUP), WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(m_tool.m_hWnd));
    // Both share one right bar: the tool panel in front with its extent, the other below.
    EXPECT_EQ(tool.right, frame.right);
    EXPECT_EQ(Width(tool), 200);
    EXPECT_EQ(tool.top, frame.top);
    EXPECT_EQ(Height(tool), 280);
    EXPECT_EQ(app.left, tool.left);
    // Panes sharing a bar are parted by a 5-pixel splitter, the same width as the one between the
    // bar and the client.
    EXPECT_EQ(app.top, tool.bottom + 5);
    EXPECT_EQ(app.bottom, frame.bottom);
    EXPECT_EQ(client.left, frame.left);
    EXPECT_EQ(client.right, tool.left - 5) << "the client ends at the bar's splitter";

    // The frame reports the position back as it was given.
    DockingWindowPlacement placement;
    // ReadPlacement gives back the side, bar index, thickness and extent passed to DockAt, with no
    // ratio.
    ASSERT_TRUE(m_tool.Docking().ReadPlacement(&placement));
    EXPECT_EQ(placement.docked, 1);
    EXPECT_EQ(placement.position.side & kSideMask, kSideRight);
    EXPECT_EQ(placement.position.barIndex, 0);
    EXPECT_EQ(placement.position.barWidth, 200);
    EXPECT_EQ(placement.position.extent, 280);
    EXPECT_FLOAT_EQ(placement.position.ratio, 0.0f);

    // A top pane takes the whole width above the inner package.
    CCmdPanelDockWin top;
    // In a top bar the thickness of 90 becomes the pane's height and the pane spans the frame's
    // width.
    ASSERT_NE(top.CreatePane(m_frame.m_hWnd, "コマンドメニュー２", 90, 60), nullptr);
    DockPosition position = {};
    position.side = kSideTop;
    position.barWidth = 90;
    position.extent = 60;
    ASSERT_TRUE(top.Docking().DockAt(position));
    RECT topRect = ScreenRect(top.m_hWnd);
    EXPECT_EQ(topRect.top, frame.top);
    EXPECT_EQ(Height(topRect), 90);
    EXPECT_EQ(Width(topRect), Width(frame));
    // The right bar now starts below the top bar and its 5-pixel splitter.
    EXPECT_EQ(ScreenRect(m_tool.m_hWnd).top, topRect.bottom + 5);
    // The local pane must go before the frame that the fixture destroys.
    top.DestroyWindow();
}

TEST_F(DockingWindows, HideAndShowComeBackInPlace)
{
    ASSERT_TRUE(DockPane(m_app, "作図メニュー", kDockRight, 200, 60));
    ASSERT_TRUE(DockPane(m_tool, "基本操作", kDockLeft, 180, 280));
    RECT before = ScreenRect(m_tool.m_hWnd);
    RECT frame = ClientOnScreen(m_frame.m_hWnd);
    EXPECT_EQ(before.left, frame.left);
    EXPECT_EQ(Width(before), 180);

    // Toggling a docked pane hides it and takes it out of its bar; kPaneQueryState then answers
    // -1.
    m_tool.Toggle();
    EXPECT_FALSE(m_tool.IsVisible());
    EXPECT_FALSE(m_tool.Docking().IsDocked());
    EXPECT_EQ(ScreenRect(m_frame.client).left, frame.left) << "the empty bar gives its room back";
    EXPECT_EQ(SendMessageA(m_tool.m_hWnd, WM_COMMAND, kPaneQueryState, 0), -1);

    // The second toggle docks it back with the same rectangle, from the position it kept while
    // hidden.
    m_tool.Toggle();
    EXPECT_TRUE(m_tool.IsVisible());
    RECT after = ScreenRect(m_tool.m_hWnd);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(Width(after), Width(before));
    EXPECT_EQ(Height(after), Height(before));

    // Closing only hides: the window stays and comes back where it was.
    EXPECT_EQ(SendMessageA(m_tool.m_hWnd, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(m_tool.m_hWnd));
    EXPECT_FALSE(m_tool.IsVisible());
    // Show on a pane hidden by WM_CLOSE reports success and uses the same kept position.
    EXPECT_TRUE(m_tool.Docking().Show());
    EXPECT_EQ(ScreenRect(m_tool.m_hWnd).left, before.left);
    EXPECT_EQ(Width(ScreenRect(m_tool.m_hWnd)), 180);
}

TEST_F(DockingWindows, DoubleClickFloatsAndDocksAgain)
{
    ASSERT_TRUE(DockPane(m_tool, "基本操作", kDockRight, 200, 280));
    // The docked rectangle is kept to check that a later double click returns to it.
    RECT docked = ScreenRect(m_tool.m_hWnd);
    // Without a floating rectangle a double click changes nothing.
    SendMessageA(m_tool.m_hWnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_TRUE(m_tool.Docking().IsDocked());

    // A placement with docked cleared and a floating rectangle floats the pane as a popup at that
    // rectangle; 320 - 120 gives the width of 200 checked below.
    DockingWindowPlacement placement;
    ASSERT_TRUE(m_tool.Docking().ReadPlacement(&placement));
    placement.docked = 0;
    placement.visible = 1;
    placement.floatRect = {120, 130, 320, 430};
    ASSERT_TRUE(m_tool.Docking().ApplyPlacement(placement));
    EXPECT_FALSE(m_tool.Docking().IsDocked());
    EXPECT_EQ(GetWindowLongA(m_tool.m_hWnd, GWL_STYLE) & (WS_CHILD | WS_POPUP), WS_POPUP);
    RECT floating = ScreenRect(m_tool.m_hWnd);
    EXPECT_EQ(floating.left, 120);
    EXPECT_EQ(floating.top, 130);
    EXPECT_EQ(Width(floating), 200);
    EXPECT_EQ(ScreenRect(m_frame.client).right, ClientOnScreen(m_frame.m_hWnd).right);

    // With both rectangles known, each double click on the caption switches: this one docks back
    // where it was, the next floats again at 120,130.
    SendMessageA(m_tool.m_hWnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_TRUE(m_tool.Docking().IsDocked());
    EXPECT_EQ(ScreenRect(m_tool.m_hWnd).left, docked.left);
    EXPECT_EQ(Width(ScreenRect(m_tool.m_hWnd)), 200);

    SendMessageA(m_tool.m_hWnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_FALSE(m_tool.Docking().IsDocked());
    EXPECT_EQ(ScreenRect(m_tool.m_hWnd).left, 120);
    EXPECT_TRUE(IsWindowVisible(m_tool.m_hWnd));
}

TEST_F(DockingWindows, CaptionHitTests)
{
    ASSERT_TRUE(DockPane(m_tool, "基本操作", kDockRight, 200, 280));
    RECT window = ScreenRect(m_tool.m_hWnd);
    const CFlatCaption& caption = m_tool.Docking().Caption();
    ASSERT_GT(caption.thickness, 8);
    // The client area starts right below the caption, so the caption's thickness is the whole
    // non-client top.
    EXPECT_EQ(ClientOnScreen(m_tool.m_hWnd).top, window.top + caption.thickness);
    const RECT& pin = caption.pin.rect;
    // The pin button ends 3 pixels in from the window's right edge.
    EXPECT_EQ(pin.right, Width(window) - 3);
    EXPECT_EQ(pin.right - pin.left, pin.bottom - pin.top) << "the pin button is square";
    // Offsets from the window's top-left corner; each is sent as screen coordinates. The last
    // point lies right of the pin button and still hits the caption.
    const struct {
        int x, y;
        LRESULT hit;
    } cases[] = {
        {20, 5, HTCAPTION},
        {(pin.left + pin.right) / 2, (pin.top + pin.bottom) / 2, kPinButtonHit},
        {20, caption.thickness + 10, HTCLIENT},
        {Width(window) - 2, 1, HTCAPTION},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageA(m_tool.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(window.left + c.x, window.top + c.y)), c.hit)
            << c.x << "," << c.y;
    // A pane without a caption is all client.
    SendMessageA(m_tool.m_hWnd, WM_COMMAND, kPaneToggleCaption, 0);
    EXPECT_EQ(SendMessageA(m_tool.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(window.left + 20, window.top + 5)), HTCLIENT);
    EXPECT_EQ(ClientOnScreen(m_tool.m_hWnd).top, window.top);
}

TEST_F(DockingWindows, SplitterMoveResizesTheBar)
{
    ASSERT_TRUE(DockPane(m_tool, "基本操作", kDockRight, 200, 280));
    RECT frame = ClientOnScreen(m_frame.m_hWnd);
    RECT tool = ScreenRect(m_tool.m_hWnd);
    // The splitter in front of the bar: grab it and drop it 60 pixels further left.
    POINT grab = {tool.left - 3 - frame.left, 100};
    // The move and the release are queued before the press is sent: the press handler runs at
    // once, and if it tracks the mouse by reading the queue it finds the move, then the release,
    // and ends without real input.
    PostMessageA(m_frame.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x - 60, grab.y));
    PostMessageA(m_frame.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(grab.x - 60, grab.y));
    SendMessageA(m_frame.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    RECT moved = ScreenRect(m_tool.m_hWnd);
    EXPECT_EQ(moved.left, tool.left - 60);
    EXPECT_EQ(moved.right, frame.right);
    EXPECT_EQ(ScreenRect(m_frame.client).right, moved.left - 5);

    DockingWindowPlacement placement;
    ASSERT_TRUE(m_tool.Docking().ReadPlacement(&placement));
    // The stored thickness follows the drag: 200 + 60 = 260.
    EXPECT_EQ(placement.position.barWidth, 260);
}

TEST_F(DockingWindows, SizeFreezeHoldsTheBarThickness)
{
    ASSERT_TRUE(DockPane(m_tool, "基本操作", kDockLeft, 180, 280));
    // Command 1011 freezes the pane's size: on a left bar flag 1 is set and the minimum track
    // width becomes the bar's 180, which WM_GETMINMAXINFO also reports; 1010 clears it.
    EXPECT_EQ(SendMessageA(m_tool.m_hWnd, WM_COMMAND, 1011, 0), 1);
    EXPECT_EQ(m_tool.FreezeFlags(), 1u);
    EXPECT_EQ(m_tool.MinTrackWidth(), 180);
    MINMAXINFO info = {};
    SendMessageA(m_tool.m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 180);
    EXPECT_EQ(SendMessageA(m_tool.m_hWnd, WM_COMMAND, 1010, 0), 1);
    EXPECT_EQ(m_tool.FreezeFlags(), 0u);

    CCmdPanelDockWin bottom;
    ASSERT_NE(bottom.CreatePane(m_frame.m_hWnd, "コマンドメニュー", 90, 60), nullptr);
    DockPosition position = {};
    position.side = kSideBottom;
    position.barWidth = 90;
    position.extent = 60;
    ASSERT_TRUE(bottom.Docking().DockAt(position));
    SendMessageA(bottom.m_hWnd, WM_COMMAND, 1011, 0);
    // The same command on a bottom bar sets flag 2 and holds the height instead, 90 here.
    EXPECT_EQ(bottom.FreezeFlags(), 2u);
    EXPECT_EQ(bottom.MinTrackHeight(), 90);
    EXPECT_EQ(SendMessageA(bottom.m_hWnd, WM_COMMAND, kPaneQueryState, 0), 2) << "command panels show no caption";

    // Once hidden, the pane is out of its bar and the freeze command sets no flag.
    bottom.Toggle();
    SendMessageA(bottom.m_hWnd, WM_COMMAND, 1011, 0);
    EXPECT_EQ(bottom.FreezeFlags(), 0u) << "a hidden pane stays released";
    bottom.DestroyWindow();
}

namespace {

// Runs the thread's messages until the condition holds or five seconds pass.
template <class Condition>
bool PumpUntil(Condition condition)
{
    // Unsigned subtraction of tick counts stays right across the counter's wrap; after 5000 ms the
    // loop gives up with false.
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > 5000) return false;
        MSG msg;
        // Every queued message is dispatched, so timers, hovers and posted messages reach their
        // windows.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Sleeps up to 50 ms or until new input arrives, so the loop does not spin while waiting
        // for a timer.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return true;
}

// Puts the real pointer on a docked pane's pin button and tells the pane of the move, as the
// system does; false when the pointer did not get there.
bool PointAtPin(HWND pane, const CFlatCaption::CPinButton& pin, POINT* onPin)
{
    // The pin's rectangle is relative to the window's top-left corner, so its centre is shifted by
    // the window's screen position.
    RECT window = ScreenRect(pane);
    *onPin = {window.left + (pin.rect.left + pin.rect.right) / 2, window.top + (pin.rect.top + pin.rect.bottom) / 2};
    if (!MovePointer(*onPin)) return false;
    // The pane gets the move with the pin's hit code, as the system would send after hit-testing
    // that point.
    SendMessageA(pane, WM_NCMOUSEMOVE, kPinButtonHit, MAKELPARAM(onPin->x, onPin->y));
    return true;
}

}  // namespace

TEST_F(DockingWindows, ThePinButtonLightsUnderThePointerAndGoesOutWhenItLeaves)
{
    ASSERT_TRUE(DockPane(m_tool, "基本操作", kDockRight, 200, 280));
    RECT window = ScreenRect(m_tool.m_hWnd);
    const CFlatCaption::CPinButton& pin = m_tool.Docking().Caption().pin;
    POINT onPin;
    ASSERT_TRUE(PointAtPin(m_tool.m_hWnd, pin, &onPin));
    EXPECT_EQ(pin.state, 1) << "hot over the button";
    // A move over the rest of the caption turns the light off at once.
    SendMessageA(m_tool.m_hWnd, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(window.left + 20, window.top + 5));
    EXPECT_EQ(pin.state, 0) << "the rest of the caption puts it out";

    // Leaving the window sends no move at all: the timer notices the pointer has gone.
    SendMessageA(m_tool.m_hWnd, WM_NCMOUSEMOVE, kPinButtonHit, MAKELPARAM(onPin.x, onPin.y));
    ASSERT_EQ(pin.state, 1);
    ASSERT_TRUE(MovePointer({window.left - 100, window.top + 200}));
    EXPECT_TRUE(PumpUntil([&] { return pin.state == 0; }));

    // A floating pane has no caption of ours and no button to light.
    DockingWindowPlacement placement;
    ASSERT_TRUE(m_tool.Docking().ReadPlacement(&placement));
    placement.docked = 0;
    placement.visible = 1;
    placement.floatRect = {120, 130, 320, 430};
    ASSERT_TRUE(m_tool.Docking().ApplyPlacement(placement));
    // Floating now, the same move with the pin's hit code leaves the state at 0.
    SendMessageA(m_tool.m_hWnd, WM_NCMOUSEMOVE, kPinButtonHit, MAKELPARAM(onPin.x, onPin.y));
    EXPECT_EQ(pin.state, 0) << "a floating pane lights nothing";
}

// Pinned while lit: the caption goes with its button, and the timer that puts the light out
// later has nothing to draw (it once drew the button's icon into the pane's corner).
TEST_F(DockingWindows, PinningALitPaneLeavesNoButtonToDraw)
{
    ASSERT_TRUE(DockPane(m_app, "作図メニュー", kDockRight, 200, 280));
    RECT window = ScreenRect(m_app.m_hWnd);
    const CFlatCaption::CPinButton& pin = m_app.Docking().Caption().pin;
    POINT onPin;
    ASSERT_TRUE(PointAtPin(m_app.m_hWnd, pin, &onPin));
    ASSERT_EQ(pin.state, 1);
    // Pinning while the button is lit clears its state and empties its rectangle.
    ASSERT_TRUE(m_app.Docking().PinToSide());
    EXPECT_EQ(pin.state, 0);
    EXPECT_TRUE(IsRectEmpty(&pin.rect));
    ASSERT_TRUE(MovePointer({window.left - 100, window.top + 200}));
    // Draining the queue lets a pending light timer run; it must find no button and leave the
    // state at 0.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(pin.state, 0);
}

namespace {

// The second half of a title drag, given once the pane's drag loop holds the pointer: the
// system's drag detection needs real input, and its own loop takes only mouse messages.
struct TitleDrag {
    // The pane whose capture shows that its drag loop is running.
    HWND pane = nullptr;
    // Screen point where the pointer is released.
    POINT to = {0, 0};
    // Whether Ctrl is pressed before the final move.
    bool ctrl = false;
    // Set once the rest of the input is sent, so the timer sends it at most once.
    bool injected = false;
};
// Global because a timer procedure gets no pointer of ours to find the drag through.
TitleDrag g_drag;

// One key press, or its release when up is true, as a keyboard INPUT record.
INPUT KeyInput(WORD key, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// Runs on each tick; it waits until the pane holds the capture, then sends Ctrl if asked, the move
// to the target and the release in one SendInput call so they arrive in that order.
void CALLBACK FinishTitleDrag(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_drag.injected || GetCapture() != g_drag.pane) return;
    g_drag.injected = true;
    std::vector<INPUT> rest;
    if (g_drag.ctrl) rest.push_back(KeyInput(VK_CONTROL, false));
    rest.push_back(PointerMoveTo(g_drag.to));
    rest.push_back(PointerButton(MOUSEEVENTF_LEFTUP));
    SendInput(static_cast<UINT>(rest.size()), rest.data(), sizeof(INPUT));
}

// Presses on the pane's caption with the real pointer, moves it out of the drag rectangle, and
// lets the drag loop take the pointer to the target and release it there.
bool DragTitle(HWND pane, POINT grab, POINT to, bool ctrl)
{
    // Cleared first, so the injected flag of an earlier drag does not stop this one.
    g_drag = {};
    g_drag.pane = pane;
    g_drag.to = to;
    g_drag.ctrl = ctrl;
    // The press must land on the caption, so the real pointer goes there first.
    if (!MovePointer(grab)) return false;
    // The frame comes to the front so the injected press reaches the pane rather than a window
    // over it.
    SetForegroundWindow(GetAncestor(pane, GA_ROOT));
    std::vector<INPUT> start;
    start.push_back(PointerButton(MOUSEEVENTF_LEFTDOWN));
    // Moving 20 and 10 pixels away takes the pointer out of the drag rectangle so the drag starts.
    start.push_back(PointerMoveTo({grab.x + 20, grab.y + 10}));
    // A thread timer with a procedure, so it fires from any loop that dispatches WM_TIMER on this
    // thread.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, FinishTitleDrag);
    bool sent = SendInput(static_cast<UINT>(start.size()), start.data(), sizeof(INPUT)) == start.size();
    // Done when the rest of the input was sent and the pane has let the capture go, that is when
    // the drag loop ended; false if not all of the start input was inserted or five seconds pass.
    bool done = sent && PumpUntil([] { return g_drag.injected && GetCapture() != g_drag.pane; });
    KillTimer(nullptr, timer);
    // Ctrl is released and waited for until its asynchronous state shows it up, the high bit clear
    // and so the value non-negative, so it is not held into later input.
    if (ctrl) {
        INPUT release = KeyInput(VK_CONTROL, true);
        SendInput(1, &release, sizeof(INPUT));
        PumpUntil([] { return GetAsyncKeyState(VK_CONTROL) >= 0; });
    }
    return done;
}

}  // namespace

TEST_F(DockingWindows, ATitleDragDocksAtTheEdgeAndCtrlKeepsItFloating)
{
    ASSERT_TRUE(DockPane(m_app, "作図メニュー", kDockRight, 200, 60));
    ASSERT_TRUE(DockPane(m_tool, "基本操作", kDockRight, 200, 280));
    RECT frame = ClientOnScreen(m_frame.m_hWnd);
    RECT tool = ScreenRect(m_tool.m_hWnd);
    // 30 pixels in and 8 down lies inside the caption, which is thicker than 8.
    POINT grab = {tool.left + 30, tool.top + 8};
    // Eight pixels inside the frame's left edge, halfway down.
    POINT leftEdge = {frame.left + 8, (frame.top + frame.bottom) / 2};

    ASSERT_TRUE(DragTitle(m_tool.m_hWnd, grab, leftEdge, false));
    EXPECT_TRUE(m_tool.Docking().IsDocked());
    DockingWindowPlacement placement;
    ASSERT_TRUE(m_tool.Docking().ReadPlacement(&placement));
    // A drop at the left edge docks the pane on the left side.
    EXPECT_EQ(placement.position.side & kSideMask, kDockLeft);
    RECT docked = ScreenRect(m_tool.m_hWnd);
    EXPECT_EQ(docked.left, frame.left);
    EXPECT_EQ(Height(docked), Height(frame)) << "alone in its bar";
    EXPECT_EQ(ScreenRect(m_frame.client).left, docked.right + 5);
    EXPECT_EQ(Height(ScreenRect(m_app.m_hWnd)), Height(frame)) << "the application panel has the right bar alone";

    // The same drag with Ctrl held drops the pane floating where the pointer let go.
    grab = {docked.left + 30, docked.top + 8};
    POINT middle = {(frame.left + frame.right) / 2, frame.top + 8};
    // The target is 8 pixels in from the left edge and frame.top + 208 down, the same spot as
    // dropped below.
    ASSERT_TRUE(DragTitle(m_tool.m_hWnd, grab, {frame.left + 8, middle.y + 200}, true));
    EXPECT_FALSE(m_tool.Docking().IsDocked()) << "Ctrl keeps it floating at the edge";
    EXPECT_TRUE(IsWindowVisible(m_tool.m_hWnd));
    EXPECT_EQ(GetWindowLongA(m_tool.m_hWnd, GWL_STYLE) & (WS_CHILD | WS_POPUP), WS_POPUP);
    RECT floating = ScreenRect(m_tool.m_hWnd);
    POINT dropped = {frame.left + 8, middle.y + 200};
    EXPECT_TRUE(PtInRect(&floating, dropped)) << "the window stays under the pointer";
    EXPECT_EQ(ScreenRect(m_frame.client).left, frame.left) << "the left bar is gone";
}

TEST(FloatingMode, RectanglesAreKeptOnTheScreen)
{
    struct Case {
        RECT in, out;
    } cases[] = {
        {{100, 100, 300, 400}, {100, 100, 300, 400}},
        {{-40, -10, 160, 290}, {0, 0, 200, 300}},        // a negative left or top becomes 0
        {{900, 700, 1100, 900}, {824, 568, 1024, 768}},   // moved back from the right and bottom
        {{-10, 100, 1100, 200}, {0, 100, 1110, 200}},     // wider than the screen: its left stays on it
    };
    for (const Case& c : cases) {
        // For the second case -40,-10 moves right by 40 and down by 10, keeping 200 by 300; for
        // the third the right 1100 passes 1024, so left becomes 1024 - 200 = 824, and top 900 -
        // 768 below gives 568.
        RECT r = KeepFloatingOnScreen(c.in, 1024, 768);
        EXPECT_TRUE(EqualRect(&r, &c.out)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST_F(DockingWindows, PinningMovesThePaneToAnAutoHideBar)
{
    ASSERT_TRUE(DockPane(m_app, "作図メニュー", kDockRight, 200, 60));
    ASSERT_TRUE(DockPane(m_tool, "基本操作", kDockRight, 200, 280));
    // The minimum size before pinning, to show that the auto-hide bar adds its thickness.
    SIZE minimumBefore = m_frame.docking.MinSize();
    const CAutoHideManager& autoHide = m_frame.docking.AutoHide();
    ASSERT_NE(autoHide.m_hWnd, nullptr);

    // Pinning makes the pane a child of the auto-hide window with no caption; it still counts as
    // visible and kPaneQueryState answers 0.
    ASSERT_TRUE(m_app.Docking().PinToSide());
    EXPECT_TRUE(m_app.Docking().IsPinned());
    EXPECT_TRUE(m_app.IsVisible());
    EXPECT_EQ(SendMessageA(m_app.m_hWnd, WM_COMMAND, kPaneQueryState, 0), 0) << "a pinned pane reports 0";
    EXPECT_EQ(GetParent(m_app.m_hWnd), autoHide.m_hWnd);
    EXPECT_EQ(GetWindowLongA(m_app.m_hWnd, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_CHILD), WS_CHILD);

    // A label on the right bar, which takes its strip from the frame's right edge.
    const CAutoHideBar& bar = autoHide.Bar(kSideRight);
    ASSERT_EQ(bar.labels.size(), 1u);
    RECT frame = ClientOnScreen(m_frame.m_hWnd);
    RECT barRect = bar.rect;
    // The bar's rectangle is kept in frame client coordinates, so it is mapped to the screen to
    // compare.
    MapWindowPoints(m_frame.m_hWnd, nullptr, reinterpret_cast<POINT*>(&barRect), 2);
    EXPECT_EQ(barRect.right, frame.right);
    EXPECT_EQ(Width(barRect), autoHide.BarThickness());
    EXPECT_EQ(Height(barRect), Height(frame));
    // A single label runs the bar's height less 6.
    EXPECT_EQ(bar.labels[0]->width, Height(barRect) - 6);
    EXPECT_EQ(bar.labels[0]->entry.title, "作図メニュー");
    EXPECT_EQ(ScreenRect(m_tool.m_hWnd).right, barRect.left) << "the docked bar moves in by the auto-hide bar";
    SIZE minimumAfter = m_frame.docking.MinSize();
    EXPECT_EQ(minimumAfter.cx, minimumBefore.cx + autoHide.BarThickness());

    // Pinned with its pane out at once: the pane lies along the bar, as wide as the bar was.
    EXPECT_EQ(autoHide.ShownWindow(), m_app.m_hWnd);
    RECT pane = ScreenRect(autoHide.m_hWnd);
    EXPECT_TRUE(IsWindowVisible(autoHide.m_hWnd));
    EXPECT_EQ(pane.right, barRect.left);
    // The auto-hide window is the pane's 200 plus a 5-pixel splitter; the pane inside keeps 200.
    EXPECT_EQ(Width(pane), 200 + 5);
    EXPECT_EQ(Width(ScreenRect(m_app.m_hWnd)), 200);
    char title[64] = {};
    GetWindowTextA(autoHide.m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "作図メニュー");

    // Its position reads as pinned: right side | 0x24, its label's index, the pane width.
    DockingWindowPlacement placement;
    ASSERT_TRUE(m_app.Docking().ReadPlacement(&placement));
    EXPECT_EQ(placement.docked, 1);
    EXPECT_EQ(placement.position.side, kSideRight | kSidePinned | kSideOwnBar);
    EXPECT_EQ(placement.position.barIndex, 0);
    EXPECT_EQ(placement.position.barWidth, 200);
    // The stored extent is 1 for a pinned pane, and the bar index is its label's index.
    EXPECT_EQ(placement.position.extent, 1);
    EXPECT_FLOAT_EQ(placement.position.ratio, 0.0f);

    // A second pin of the same window is refused.
    PinRequest again = {};
    // A pin request for a window that is already pinned: SendDockRequest answers 0 and adds no
    // label.
    again.hdr = {HandleField(m_app.m_hWnd), 0, DOCKREQ_PIN};
    again.side = kSideRight;
    again.paneWidth = 100;
    EXPECT_EQ(SendDockRequest(m_frame.m_hWnd, &again), 0);
    EXPECT_EQ(bar.labels.size(), 1u);
}

TEST_F(DockingWindows, UnpinningDocksInANewOuterBar)
{
    ASSERT_TRUE(DockPane(m_app, "作図メニュー", kDockRight, 200, 60));
    ASSERT_TRUE(DockPane(m_tool, "基本操作", kDockRight, 200, 280));
    ASSERT_TRUE(m_app.Docking().PinToSide());
    CAutoHideManager& autoHide = m_frame.docking.AutoHide();
    // The auto-hide window's size, to check that the new bar takes its width less the splitter.
    RECT pane = ScreenRect(autoHide.m_hWnd);

    // The pane's own pin button: press and release over it.
    RECT window = ScreenRect(autoHide.m_hWnd);
    ASSERT_EQ(SendMessageA(autoHide.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(window.left + 2, window.top + 40)), HTLEFT)
        << "the splitter strip of a right pane lies at its left edge";
    // Starting 12 pixels in from the right and moving left one pixel at a time, up to 30 times,
    // until the hit test reports the pin button.
    POINT pin = {window.right - 12, window.top + 4};
    for (int i = 0; i < 30; ++i, --pin.x)
        if (SendMessageA(autoHide.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(pin.x, pin.y + 4)) == kPinButtonHit) break;
    ASSERT_EQ(SendMessageA(autoHide.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(pin.x, pin.y + 4)), kPinButtonHit);
    // The release is in client coordinates, as WM_LBUTTONUP carries.
    POINT release = {pin.x, pin.y + 4};
    ScreenToClient(autoHide.m_hWnd, &release);
    // Queued before the press is sent, so whatever tracks the press finds the release over the
    // button.
    PostMessageA(autoHide.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    SendMessageA(autoHide.m_hWnd, WM_NCLBUTTONDOWN, kPinButtonHit, MAKELPARAM(pin.x, pin.y + 4));

    EXPECT_FALSE(m_app.Docking().IsPinned());
    EXPECT_TRUE(m_app.Docking().IsDocked());
    EXPECT_TRUE(autoHide.Bar(kSideRight).labels.empty());
    EXPECT_TRUE(IsRectEmpty(&autoHide.Bar(kSideRight).rect));
    EXPECT_FALSE(IsWindowVisible(autoHide.m_hWnd));
    EXPECT_EQ(GetWindowLongA(m_app.m_hWnd, GWL_STYLE) & WS_CAPTION, WS_CAPTION);

    // A bar of its own at the outer edge, as thick as its pane was; the tool panel's bar inside it.
    RECT frame = ClientOnScreen(m_frame.m_hWnd);
    RECT app = ScreenRect(m_app.m_hWnd);
    RECT tool = ScreenRect(m_tool.m_hWnd);
    EXPECT_EQ(app.right, frame.right);
    // The auto-hide window was the pane plus its 5-pixel splitter, so the docked pane is 5
    // narrower.
    EXPECT_EQ(Width(app), Width(pane) - 5);
    EXPECT_EQ(app.top, frame.top);
    EXPECT_EQ(app.bottom, frame.bottom);
    // The old shared bar moves inward, right of it the splitter and then the new outer bar.
    EXPECT_EQ(tool.right, app.left - 5);
    EXPECT_EQ(Width(tool), 200) << "the bar it shared keeps its width";
    DockingWindowPlacement placement;
    ASSERT_TRUE(m_app.Docking().ReadPlacement(&placement));
    EXPECT_EQ(placement.position.side & kSidePinned, 0);
    // Bar index 0 is the outermost bar of the side.
    EXPECT_EQ(placement.position.barIndex, 0);
}

TEST_F(DockingWindows, HoveringALabelSlidesThePaneOutAndLeavingHidesIt)
{
    ASSERT_TRUE(DockPane(m_app, "作図メニュー", kDockLeft, 160, 60));
    ASSERT_TRUE(DockPane(m_tool, "基本操作", kDockLeft, 180, 280));
    // Two panes pinned on the left; only the last one pinned is out.
    ASSERT_TRUE(m_app.Docking().PinToSide());
    ASSERT_TRUE(m_tool.Docking().PinToSide());
    CAutoHideManager& autoHide = m_frame.docking.AutoHide();
    const CAutoHideBar& bar = autoHide.Bar(kSideLeft);
    ASSERT_EQ(bar.labels.size(), 2u);
    EXPECT_EQ(autoHide.ShownWindow(), m_tool.m_hWnd) << "the last pinned pane is out, the other went in";
    EXPECT_FALSE(IsWindowVisible(m_app.m_hWnd));
    EXPECT_TRUE(m_app.IsVisible()) << "a pinned pane counts as visible";

    // The labels lie one after the other down the bar, with 5 pixels between them.
    int first = bar.labels[0]->width, second = bar.labels[1]->width;
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // Labels start 3 pixels below the bar's top and are 5 apart; the gap point is 2 pixels into
    // that gap.
    POINT onFirst = {(bar.rect.left + bar.rect.right) / 2, bar.rect.top + 3 + first / 2};
    POINT onSecond = {onFirst.x, bar.rect.top + 3 + first + 5 + second / 2};
    POINT inGap = {onFirst.x, bar.rect.top + 3 + first + 2};
    EXPECT_EQ(bar.LabelAt(onFirst), 0);
    EXPECT_EQ(bar.LabelAt(onSecond), 1);
    EXPECT_EQ(bar.LabelAt(inGap), -1);

    // Over the shown pane's own label nothing is tracked; over the other one a hover shows it.
    EXPECT_FALSE(autoHide.OnMouseMove(onSecond));
    // A hover counts only after a move over the same label; this pair brings the application panel
    // out and sends the tool panel in.
    SendMessageA(m_frame.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(onFirst.x, onFirst.y));
    SendMessageA(m_frame.m_hWnd, WM_MOUSEHOVER, 0, MAKELPARAM(onFirst.x, onFirst.y));
    EXPECT_EQ(autoHide.ShownWindow(), m_app.m_hWnd);
    EXPECT_TRUE(IsWindowVisible(m_app.m_hWnd));
    EXPECT_FALSE(IsWindowVisible(m_tool.m_hWnd));
    RECT frame = ClientOnScreen(m_frame.m_hWnd);
    RECT pane = ScreenRect(autoHide.m_hWnd);
    // The shown pane starts after the bar, its width 160 plus the 5-pixel splitter.
    EXPECT_EQ(pane.left, frame.left + autoHide.BarThickness());
    EXPECT_EQ(Width(pane), 165);

    // A hover that did not follow a move over that label changes nothing.
    SendMessageA(m_frame.m_hWnd, WM_MOUSEHOVER, 0, MAKELPARAM(onSecond.x, onSecond.y));
    EXPECT_EQ(autoHide.ShownWindow(), m_app.m_hWnd);

    // The mouse and the focus elsewhere: the pane goes within about a second.
    SetCursorPos(frame.right - 50, frame.bottom - 50);
    // With the pointer away and focus on the frame, pumping lets the auto-hide timer take the pane
    // in.
    SetFocus(m_frame.m_hWnd);
    EXPECT_TRUE(PumpUntil([&] { return autoHide.ShownWindow() == nullptr; }));
    EXPECT_FALSE(IsWindowVisible(autoHide.m_hWnd));
    EXPECT_FALSE(IsWindowVisible(m_app.m_hWnd));
    EXPECT_TRUE(m_app.Docking().IsPinned());
}

TEST_F(DockingWindows, HidingAndTogglingAPinnedPane)
{
    ASSERT_TRUE(DockPane(m_tool, "基本操作", kDockRight, 200, 280));
    ASSERT_TRUE(m_tool.Docking().PinToSide());
    CAutoHideManager& autoHide = m_frame.docking.AutoHide();

    // Toggling a pinned pane hides it: its label goes and the bar with it.
    EXPECT_TRUE(m_tool.Docking().Toggle()) << "a pinned pane was visible";
    EXPECT_FALSE(m_tool.IsVisible());
    EXPECT_FALSE(m_tool.Docking().IsDocked());
    EXPECT_TRUE(autoHide.Bar(kSideRight).labels.empty());
    EXPECT_EQ(ScreenRect(m_frame.client).right, ClientOnScreen(m_frame.m_hWnd).right);
    // While hidden by a toggle, the stored side keeps its pinned and own-bar bits.
    EXPECT_EQ(m_tool.Docking().StoredPosition().side, kSideRight | kSidePinned | kSideOwnBar);

    // Showing it again docks it in a bar of its own on that side, as wide as its pane.
    EXPECT_FALSE(m_tool.Docking().Toggle());
    EXPECT_TRUE(m_tool.Docking().IsDocked());
    EXPECT_FALSE(m_tool.Docking().IsPinned());
    RECT tool = ScreenRect(m_tool.m_hWnd);
    EXPECT_EQ(tool.right, ClientOnScreen(m_frame.m_hWnd).right);
    EXPECT_EQ(Width(tool), 200);

    // A floating pane cannot be pinned.
    DockingWindowPlacement placement;
    ASSERT_TRUE(m_tool.Docking().ReadPlacement(&placement));
    placement.docked = 0;
    placement.visible = 1;
    placement.floatRect = {100, 100, 300, 400};
    ASSERT_TRUE(m_tool.Docking().ApplyPlacement(placement));
    // PinToSide refuses a floating pane and adds no label.
    EXPECT_FALSE(m_tool.Docking().PinToSide());
    EXPECT_TRUE(autoHide.Bar(kSideRight).labels.empty());
}

namespace {

// Three panes docked left, right and bottom, with the layout file in a temporary folder.
class LayoutRoundTrip : public DockingWindows {
protected:
    void SetUp() override
    {
        DockingWindows::SetUp();
        ASSERT_TRUE(DockPane(m_app, "作図メニュー", kDockRight, 200, 60));
        ASSERT_TRUE(DockPane(m_tool, "基本操作", kDockLeft, 180, 280));
        ASSERT_NE(m_bottom.CreatePane(m_frame.m_hWnd, "コマンドメニュー", 90, 60), nullptr);
        DockPosition position = {};
        position.side = kSideBottom;
        position.barWidth = 90;
        position.extent = 60;
        ASSERT_TRUE(m_bottom.Docking().DockAt(position));
        // Four panes go to the layout, the file's DfdockPos0 to DfdockPos3 records among them.
        m_panes.panes[0] = &m_bottom.Docking();
        m_panes.panes[1] = &m_app.Docking();
        m_panes.panes[2] = &m_tool.Docking();
        m_panes.panes[3] = &m_second.Docking();
        ASSERT_NE(m_second.CreatePane(m_frame.m_hWnd, "コマンドメニュー２", 90, 60), nullptr);
        position.side = kSideTop;
        ASSERT_TRUE(m_second.Docking().DockAt(position));
        // The layout file lives in the temporary folder, so each test starts without one.
        m_path = m_folder.File("configMain.xml");
    }
    void TearDown() override
    {
        m_bottom.DestroyWindow();
        m_second.DestroyWindow();
        DockingWindows::TearDown();
    }

    // Order bottom, application, tool, second, client: index 1 is the application panel.
    std::vector<RECT> Rects()
    {
        std::vector<RECT> rects;
        for (HWND w : {m_bottom.m_hWnd, m_app.m_hWnd, m_tool.m_hWnd, m_second.m_hWnd, m_frame.client})
            rects.push_back(ScreenRect(w));
        return rects;
    }
    // After a successful restore the frame is laid out again so the panes take their restored
    // places; show gets the stored show command.
    bool Restore(int* showCommand = nullptr)
    {
        int maximized = -7, show = 0;
        bool restored = sstate::RestoreLayout(m_path.c_str(), m_frame.m_hWnd, nullptr, m_panes, &maximized, &show);
        if (restored) m_frame.LayOut();
        if (showCommand != nullptr) *showCommand = show;
        return restored;
    }

    CCmdPanelDockWin m_bottom;
    CCmdPanelDockWin m_second;
    sstate::LayoutPanes m_panes;
    TempFolder m_folder;
    std::string m_path;
};

// Each edge of each window may differ by at most one pixel.
void ExpectWithinAPixel(const std::vector<RECT>& a, const std::vector<RECT>& b, const char* what)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_LE(std::abs(a[i].left - b[i].left), 1) << what << " window " << i;
        EXPECT_LE(std::abs(a[i].top - b[i].top), 1) << what << " window " << i;
        EXPECT_LE(std::abs(a[i].right - b[i].right), 1) << what << " window " << i;
        EXPECT_LE(std::abs(a[i].bottom - b[i].bottom), 1) << what << " window " << i;
    }
}

}  // namespace

TEST_F(LayoutRoundTrip, TenSavesAndRestoresKeepEveryPane)
{
    // A changed layout: the right bar wider by a splitter drag.
    RECT frame = ClientOnScreen(m_frame.m_hWnd);
    RECT app = ScreenRect(m_app.m_hWnd);
    // Inside the right bar's splitter, in frame client coordinates; dragged 40 left, the bar
    // becomes 200 + 40 = 240 wide.
    POINT grab = {app.left - 3 - frame.left, 200};
    PostMessageA(m_frame.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x - 40, grab.y));
    PostMessageA(m_frame.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(grab.x - 40, grab.y));
    SendMessageA(m_frame.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    std::vector<RECT> before = Rects();
    EXPECT_EQ(Width(before[1]), 240);

    // Ten save and restore rounds in a row: any drift per round would add up past the one-pixel
    // tolerance.
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(sstate::SaveLayout(m_path.c_str(), m_frame.m_hWnd, nullptr, m_panes, 1)) << round;
        ASSERT_TRUE(Restore()) << round;
    }
    ExpectWithinAPixel(before, Rects(), "after ten rounds");
    EXPECT_TRUE(m_tool.Docking().IsDocked());

    std::string text = m_folder.Read("configMain.xml");
    // rfind from position 0 matches only at the start: the file must begin with the XML
    // declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>", 0), 0u) << text.substr(0, 40);
    for (const char* name : {"DfdockPos0=", "DfdockPos3=", "MDIWinMaximized=\"01 00 00 00 \"", "<General",
                             "SM_CXSCREEN=", "<MainWindow", "placement=", "<Wnd-0xfffffffe",
                             "Wnd-0xfffffffc=", "Wnd-0xffffffff"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

TEST_F(LayoutRoundTrip, AHiddenPaneStaysHiddenAndComesBackToItsBar)
{
    // Saved while the tool panel is hidden, then shown; the restore hides it again, and a toggle
    // brings it back to its left bar.
    m_tool.Toggle();
    ASSERT_FALSE(m_tool.IsVisible());
    ASSERT_TRUE(sstate::SaveLayout(m_path.c_str(), m_frame.m_hWnd, nullptr, m_panes, 0));
    m_tool.Toggle();
    ASSERT_TRUE(Restore());
    EXPECT_FALSE(m_tool.IsVisible());
    m_tool.Toggle();
    EXPECT_TRUE(m_tool.Docking().IsDocked());
    EXPECT_EQ(ScreenRect(m_tool.m_hWnd).left, ClientOnScreen(m_frame.m_hWnd).left) << "back at the left";
    EXPECT_EQ(Width(ScreenRect(m_tool.m_hWnd)), 180);
}

TEST_F(LayoutRoundTrip, DamagedFilesChangeNothing)
{
    std::vector<RECT> before = Rects();
    const struct {
        const char* name;
        const char* text;  // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"not XML", "<config DfdockPos0=\"00"},
        {"without the root", "<?xml version=\"1.0\"?><other/>"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        // Each case starts with the file deleted; the missing case writes nothing.
        DeleteFileA(m_path.c_str());
        if (c.text != nullptr) {
            ASSERT_TRUE(m_folder.Write("configMain.xml", c.text));
        }
        // Every damaged file makes Restore report false and leaves the windows where they were.
        EXPECT_FALSE(Restore()) << c.name;
        ExpectWithinAPixel(before, Rects(), c.name);
    }
}

TEST_F(LayoutRoundTrip, TheInstalledRootAloneKeepsTheDefaultLayout)
{
    std::vector<RECT> before = Rects();
    // A file with just the root restores successfully, reports -1 for the show command and keeps
    // the current layout.
    ASSERT_TRUE(m_folder.Write("configMain.xml", "<?xml version=\"1.0\"?>\r\n<config/>\r\n"));
    int show = 0;
    EXPECT_TRUE(Restore(&show));
    EXPECT_EQ(show, -1) << "no stored placement";
    ExpectWithinAPixel(before, Rects(), "root alone");
    for (CPanelDockWindow* pane : {static_cast<CPanelDockWindow*>(&m_tool), static_cast<CPanelDockWindow*>(&m_app)})
        EXPECT_TRUE(pane->Docking().IsDocked());
}

TEST_F(LayoutRoundTrip, AShortOrUnsoundValueResetsOnlyItsPane)
{
    std::vector<RECT> before = Rects();
    ASSERT_TRUE(sstate::SaveLayout(m_path.c_str(), m_frame.m_hWnd, nullptr, m_panes, 0));
    // Move the application panel elsewhere, then spoil its records and the screen size.
    std::string text = m_folder.Read("configMain.xml");
    // Replaces the quoted value of one attribute; an ASSERT inside the lambda returns from the
    // lambda only.
    auto spoil = [&text](const std::string& name, const std::string& value) {
        size_t at = text.find(name + "=\"");
        ASSERT_NE(at, std::string::npos) << name;
        // Two characters past the name skip the equals sign and the opening quote.
        size_t start = at + name.size() + 2, end = text.find('"', start);
        text.replace(start, end - start, value);
    };
    // A record too short, one not hex, and a screen width of zero: the restore still succeeds and
    // the layout stays.
    spoil("DfdockPos1", "00 01 ");
    spoil("Wnd-0xfffffffd", "zz");
    spoil("SM_CXSCREEN", "00 00 00 00 ");
    ASSERT_TRUE(m_folder.Write("configMain.xml", text));
    ASSERT_TRUE(Restore());
    ExpectWithinAPixel(before, Rects(), "short values");
    EXPECT_TRUE(m_app.Docking().IsDocked());
}

TEST_F(LayoutRoundTrip, MinimisedMainWindowsAreStoredNormalOrMaximised)
{
    // Reads the stored WINDOWPLACEMENT, which must parse to exactly 44 bytes, its size, and
    // returns its show command, or -1.
    auto storedShow = [this] {
        std::string text = m_folder.Read("configMain.xml");
        size_t at = text.find("placement=\"");
        std::vector<uint8_t> bytes;
        if (at == std::string::npos) return -1;
        // 11 is the length of placement=" up to the value.
        size_t start = at + 11;
        if (!sstate::ParseBytes(text.substr(start, text.find('"', start) - start).c_str(), &bytes) || bytes.size() != 44)
            return -1;
        WINDOWPLACEMENT wp;
        memcpy(&wp, bytes.data(), 44);
        return static_cast<int>(wp.showCmd);
    };
    // Minimised from normal size the stored command is SW_SHOWNORMAL; minimised from maximised it
    // is SW_SHOWMAXIMIZED, which Restore returns.
    m_frame.ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(sstate::SaveLayout(m_path.c_str(), m_frame.m_hWnd, nullptr, m_panes, 0));
    EXPECT_EQ(storedShow(), SW_SHOWNORMAL);
    m_frame.ShowWindow(SW_RESTORE);
    m_frame.ShowWindow(SW_MAXIMIZE);
    m_frame.ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(sstate::SaveLayout(m_path.c_str(), m_frame.m_hWnd, nullptr, m_panes, 0));
    EXPECT_EQ(storedShow(), SW_SHOWMAXIMIZED);
    int show = 0;
    ASSERT_TRUE(Restore(&show));
    EXPECT_EQ(show, SW_SHOWMAXIMIZED);
}

TEST(ShortenedText, CutsOnCharacterBoundaries)
{
    // Every byte is 10 pixels wide: "..." takes 30.
    auto measure = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
    const std::string title = "基本操作パネル";  // seven double-byte characters
    const struct {
        int extent;
        int kept;
    } cases[] = {
        {140, 14},  // fits whole
        {139, 10},  // five characters and the dots: 100 + 30
        {70, 4},
        {20, 2},    // at least one character, never half of one
    };
    // With 10 per byte: 139 keeps 10 bytes, 100 + 30 = 130, since 12 would need 150; 70 keeps 4,
    // 40 + 30; at 20 even the dots do not fit, yet one whole two-byte character is kept. For
    // abcdef at 55, 20 + 30 = 50 fits and 60 does not, so 2.
    for (const auto& c : cases)
        EXPECT_EQ(ShortenedLength(title.c_str(), static_cast<int>(title.size()), c.extent, measure), c.kept) << c.extent;
    EXPECT_EQ(ShortenedLength("abcdef", 6, 55, measure), 2);
}

TEST_F(LayoutRoundTrip, APinnedPaneComesBackPinned)
{
    ASSERT_TRUE(m_app.Docking().PinToSide());
    ASSERT_TRUE(sstate::SaveLayout(m_path.c_str(), m_frame.m_hWnd, nullptr, m_panes, 0));
    // Unpinned and moved in between: the restore pins it again on the same side.
    ASSERT_TRUE(m_frame.docking.AutoHide().RemoveWindow(m_app.m_hWnd, true));
    ASSERT_FALSE(m_app.Docking().IsPinned());
    ASSERT_TRUE(Restore());
    EXPECT_TRUE(m_app.Docking().IsPinned());
    const CAutoHideBar& bar = m_frame.docking.AutoHide().Bar(kSideRight);
    ASSERT_EQ(bar.labels.size(), 1u);
    EXPECT_EQ(bar.labels[0]->entry.window, m_app.m_hWnd);
    EXPECT_EQ(bar.labels[0]->entry.paneWidth, 200);
    EXPECT_TRUE(m_tool.Docking().IsDocked());
    EXPECT_FALSE(m_tool.Docking().IsPinned());

    // Saved again and restored again: still one label, nothing piles up.
    ASSERT_TRUE(sstate::SaveLayout(m_path.c_str(), m_frame.m_hWnd, nullptr, m_panes, 0));
    ASSERT_TRUE(Restore());
    EXPECT_TRUE(m_app.Docking().IsPinned());
    EXPECT_EQ(m_frame.docking.AutoHide().Bar(kSideRight).labels.size(), 1u);
}

TEST_F(LayoutRoundTrip, AHiddenPinnedPaneComesBackHiddenAndUnpinned)
{
    // A hidden pinned pane is restored hidden, with no label and no pinned bit, and shown it docks
    // in its own bar at the right edge.
    ASSERT_TRUE(m_app.Docking().PinToSide());
    ASSERT_TRUE(m_app.Docking().Hide());
    ASSERT_TRUE(sstate::SaveLayout(m_path.c_str(), m_frame.m_hWnd, nullptr, m_panes, 0));
    ASSERT_TRUE(Restore());
    EXPECT_FALSE(m_app.IsVisible());
    EXPECT_FALSE(m_app.Docking().IsPinned());
    EXPECT_TRUE(m_frame.docking.AutoHide().Bar(kSideRight).labels.empty());
    EXPECT_EQ(m_app.Docking().StoredPosition().side & kSidePinned, 0) << "a hidden pane's pinned bit is not kept";
    // Shown, it docks in a bar of its own on its side.
    EXPECT_TRUE(m_app.Docking().Show());
    EXPECT_TRUE(m_app.Docking().IsDocked());
    EXPECT_EQ(ScreenRect(m_app.m_hWnd).right, ClientOnScreen(m_frame.m_hWnd).right);
}

TEST_F(LayoutRoundTrip, RebarBandsComeBackInTheirOrderAndWidths)
{
    // The rebar class must be registered through the common controls before the window is created.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_COOL_CLASSES};
    InitCommonControlsEx(&icc);
    HWND rebar = CreateWindowExA(0, REBARCLASSNAMEA, nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT |
                                     RBS_BANDBORDERS | CCS_NODIVIDER,
                                 0, 0, 600, 30, m_frame.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(rebar, nullptr);
    const UINT ids[] = {0xEB00, 0xEB01, 0xEB02};
    for (UINT id : ids) {
        HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, rebar, nullptr, nullptr,
                                     nullptr);
        REBARBANDINFOA band = {};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_ID | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_STYLE;
        band.fStyle = RBBS_CHILDEDGE;
        band.wID = id;
        band.hwndChild = child;
        band.cxMinChild = 40;
        band.cyMinChild = 20;
        // Band widths 100, 150 and 200 for the three ids.
        band.cx = 100 + static_cast<int>(id - 0xEB00) * 50;
        ASSERT_NE(SendMessageA(rebar, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)), 0);
    }
    // Reads each band's id and whether it is hidden, in bar order.
    auto bands = [&] {
        std::vector<std::pair<UINT, bool>> result;
        int count = static_cast<int>(SendMessageA(rebar, RB_GETBANDCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            REBARBANDINFOA band = {};
            band.cbSize = sizeof band;
            band.fMask = RBBIM_ID | RBBIM_STYLE;
            SendMessageA(rebar, RB_GETBANDINFOA, i, reinterpret_cast<LPARAM>(&band));
            result.emplace_back(band.wID, (band.fStyle & RBBS_HIDDEN) != 0);
        }
        return result;
    };
    // Moving band 2 to the front gives EB02, EB00, EB01; index 2 is then EB01, which is hidden.
    SendMessageA(rebar, RB_MOVEBAND, 2, 0);
    SendMessageA(rebar, RB_SHOWBAND, 2, FALSE);
    auto saved = bands();
    ASSERT_EQ(saved[0].first, 0xEB02u);
    ASSERT_TRUE(sstate::SaveLayout(m_path.c_str(), m_frame.m_hWnd, rebar, m_panes, 0));
    std::string text = m_folder.Read("configMain.xml");
    // One record per band in the file.
    for (const char* name : {"band0=", "band1=", "band2="}) EXPECT_NE(text.find(name), std::string::npos) << name;

    // Shuffled and shown again: the restore puts every band back where it was, hidden or not.
    SendMessageA(rebar, RB_MOVEBAND, 0, 2);
    SendMessageA(rebar, RB_SHOWBAND, 0, TRUE);
    SendMessageA(rebar, RB_SHOWBAND, 1, TRUE);
    SendMessageA(rebar, RB_SHOWBAND, 2, TRUE);
    ASSERT_NE(bands(), saved);
    int maximized = 0, show = 0;
    ASSERT_TRUE(sstate::RestoreLayout(m_path.c_str(), m_frame.m_hWnd, rebar, m_panes, &maximized, &show));
    EXPECT_EQ(bands(), saved);
    DestroyWindow(rebar);
}
