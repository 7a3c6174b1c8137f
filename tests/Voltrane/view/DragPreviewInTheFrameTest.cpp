// The transform preview of a plug-in (message 2385) as the main frame answers it, on real
// drawing windows: whatever a preview call draws in XOR, the next rubber-band step (message
// 2384) takes away again, so that no ghost of the selection stays on the screen.
#include "../commands/WiredDrawingInMainFrame.h"

#include <cstring>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "HostMessages.h"
#include "HostRecords.h"
#include "ScreenPicture.h"
#include "core/ConfigData.h"
#include "view/DrawingWindowCreation.h"
#include "view/DragPreview.h"

namespace {

class PreviewInTheFrame : public WiredDrawingInMainFrame {
protected:
    void SetUp() override
    {
        WiredDrawingInMainFrame::SetUp();
        if (HasFatalFailure()) return;
        ParkPointerAway();
        savedRubberColour = GetConfigDataRuntime().rubberBandColor;
        GetConfigDataRuntime().rubberBandColor = 3;  // one that shows on the background
        db = block->engineDb;
        ASSERT_NE(db, nullptr);
        LineRecord line;
        std::memset(&line, 0, sizeof line);
        auto* header = reinterpret_cast<ElementRecord*>(&line);
        header->type = kElementLine;
        header->colour = 2;
        line.x1 = -80, line.y1 = -40, line.x2 = 80, line.y2 = 40;
        void* element = ZUriAppendElement(&line, db);
        ASSERT_NE(element, nullptr);
        mark = ZUriCreateMark(db);
        ASSERT_NE(mark, nullptr);
        ZUriSetMark(element, mark);
    }
    void TearDown() override
    {
        // Nothing of this drawing may stay pending for the tests after it.
        ErasePendingTransformPreview();
        if (mark != nullptr) ZUriDestroyMark(mark);
        GetConfigDataRuntime().rubberBandColor = savedRubberColour;
        WiredDrawingInMainFrame::TearDown();
    }

    // Message 2385 to the main frame: the mark moved by (20, 10), drawn (erase 0) or erased.
    void Preview(int erase)
    {
        double angle = 0, scale = 1;
        CmdParamRecord param;
        std::memset(&param, 0, sizeof param);
        param.view = window;
        param.mode = erase;
        param.double1 = &angle;
        param.double2 = &scale;
        param.transform = reinterpret_cast<INT_PTR>(mark);
        param.point2.x = 20, param.point2.y = 10;
        EXPECT_EQ(SendMessageA(GetMainFrameWnd(), WM_CAD_DRAG_PREVIEW, 0, reinterpret_cast<LPARAM>(&param)), 1);
    }
    // Message 2384, the rubber-band step a command takes next.
    void Step()
    {
        CmdParamRecord param;
        std::memset(&param, 0, sizeof param);
        param.view = window;
        EXPECT_EQ(SendMessageA(GetMainFrameWnd(), WM_CAD_DRAW_TEMP, 0, reinterpret_cast<LPARAM>(&param)), 1);
    }

    void* db = nullptr;
    void* mark = nullptr;
    int savedRubberColour = 0;
};

// An erase sent while no preview is pending draws the selection as a preview does, and that
// picture is pending: the next step erases it.
TEST_F(PreviewInTheFrame, AnEraseWithNothingPendingIsErasedByTheNextStep)
{
    ASSERT_EQ(GetTransformPreviewCount(), 0);
    const ScreenPicture before = SettledPicture(window);
    ASSERT_FALSE(before.empty());
    Preview(1);
    EXPECT_GT(PictureDifferences(before, PictureWhen(window, DiffersFrom(before, 50))), 50u)
        << "the selection is drawn";
    EXPECT_EQ(GetTransformPreviewCount(), 1);
    Step();
    EXPECT_EQ(GetTransformPreviewCount(), 0);
    EXPECT_TRUE(PictureShows(window, before)) << "no ghost of the selection stays";
}

// A message hook that, when the preview looks for a key waiting for the status bar and finds
// it, makes another window the status bar: the later views of the pass find no key waiting.
HWND g_keyWindow = nullptr, g_nextStatusBar = nullptr;

LRESULT CALLBACK SwitchStatusBarOnPeek(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && !(wParam & PM_REMOVE) && msg->hwnd == g_keyWindow && msg->message == WM_KEYDOWN)
        SetStatusBarWnd(g_nextStatusBar);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// With two views of the drawing every view draws as many elements as the first one did: after
// an erase with nothing pending both show the selection and the step erases it in both; and
// when the first view's pass stops before its first element, because the user pressed a key,
// the other view draws nothing either.
TEST_F(PreviewInTheFrame, EveryViewOfTheDrawingDrawsAsManyAsTheFirst)
{
    ASSERT_EQ(OpenFurtherDrawingView(GetMainFrameWnd()), 1);
    HWND other = nullptr;
    for (int slot = 0; slot < kViewTableSize && other == nullptr; ++slot) {
        HWND v = GetViewInSlot(slot);
        if (v != nullptr && v != window) other = v;
    }
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(GetViewDb(other), db);
    ScreenPicture before = SettledPicture(window), otherBefore = SettledPicture(other);
    ASSERT_FALSE(otherBefore.empty());

    Preview(1);
    EXPECT_GT(PictureDifferences(before, PictureWhen(window, DiffersFrom(before, 50))), 50u);
    EXPECT_GT(PictureDifferences(otherBefore, PictureWhen(other, DiffersFrom(otherBefore, 50))), 50u);
    Step();
    EXPECT_TRUE(PictureShows(window, before));
    EXPECT_TRUE(PictureShows(other, otherBefore));

    before = SettledPicture(window), otherBefore = SettledPicture(other);
    const HWND savedStatusBar = GetStatusBarWnd();
    g_keyWindow = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    g_nextStatusBar = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(g_keyWindow, nullptr);
    ASSERT_NE(g_nextStatusBar, nullptr);
    SetStatusBarWnd(g_keyWindow);
    PostMessageA(g_keyWindow, WM_KEYDOWN, VK_SPACE, 0);
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, SwitchStatusBarOnPeek, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    Preview(0);
    UnhookWindowsHookEx(hook);
    const HWND switched = GetStatusBarWnd();
    SetStatusBarWnd(savedStatusBar);
    MSG msg;
    while (PeekMessageA(&msg, g_keyWindow, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
    }
    DestroyWindow(g_keyWindow);
    DestroyWindow(g_nextStatusBar);
    EXPECT_EQ(switched, g_nextStatusBar) << "the first pass found the key";
    EXPECT_EQ(GetTransformPreviewCount(), 0);
    EXPECT_TRUE(PictureShows(window, before));
    EXPECT_TRUE(PictureShows(other, otherBefore)) << "the other view draws none either";
}

}  // namespace
