// The drawing view as the program's active view, in a real main frame: what its activation
// tells the running command and the plug-ins, the focus while a command's floating panel is in
// use, its own cursor-message windows, and a click.
#include "DrawingInMainFrame.h"

#include "DravikDb.h"
#include "EngineRecords.h"
#include "HostMessages.h"
#include "commands/HostServiceFamilies.h"
#include "commands/InputEvent.h"
#include "panels/ParameterPanelModel.h"
#include "view/ViewCoordinates.h"

namespace {

// A command's floating panel in use for the scope: a window of its own stands for its dialog.
struct FloatingPanelInUse {
    FloatingPanelInUse()
        : dialog(CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 900, 0, 50, 50, nullptr, nullptr, nullptr, nullptr)),
          panel(PboxGetPanel(0)), saved(panel->dialog)
    {
        panel->dialog = dialog;
    }
    ~FloatingPanelInUse()
    {
        panel->dialog = saved;
        if (dialog != nullptr) DestroyWindow(dialog);
    }
    HWND dialog;
    PboxPanel* panel;
    HWND saved;
};

// Activation: a waiting command learns that the drawing attributes in force changed, and the
// drawing's placement flag (which plug-ins read for view mode 2) follows the view's mode, as
// the page message's view test also makes it. While a command's floating panel is in use, an
// activation changes nothing and the focus goes to the panel.
TEST_F(DrawingInMainFrame, ActivationRaisesTheAttributeEventAndRefreshesThePlacementFlag)
{
    auto* record = static_cast<EngineDbRecord*>(block->engineDb);
    HWND frame = GetParent(window);
    CCadSysCmdPage pages;
    for (int mode : {2, 0, 1, 2}) {
        block->viewMode = mode;
        record->transformActive = 7;
        ConsumeInputEvent();
        EXPECT_EQ(view->OnMdiActivate(nullptr, frame), 0);
        EXPECT_EQ(PendingInputEvent(), kEventAttributesChanged) << mode;
        EXPECT_EQ(record->transformActive, mode == 2 ? 1 : 0) << "activated in view mode " << mode;
        // The view named, or none for the active one.
        for (LPARAM asked : {reinterpret_cast<LPARAM>(window), LPARAM{0}}) {
            record->transformActive = 7;
            LRESULT answer = 0;
            ASSERT_TRUE(pages.ProcessWindowMessage(nullptr, WM_CADPAGE, CADPAGE_TEST_VIEW_WINDOW, asked, answer));
            EXPECT_EQ(answer, 1);
            EXPECT_EQ(record->transformActive, mode == 2 ? 1 : 0) << "view test in view mode " << mode;
        }
    }

    {
        FloatingPanelInUse inUse;
        ASSERT_NE(inUse.dialog, nullptr);
        block->viewMode = 2;
        record->transformActive = 7;
        ConsumeInputEvent();
        EXPECT_EQ(view->OnMdiActivate(nullptr, frame), 0);
        EXPECT_EQ(PendingInputEvent(), kEventNone) << "ignored while the panel is in use";
        EXPECT_EQ(record->transformActive, 7);
        SendMessageA(window, WM_SETFOCUS, 0, 0);
        EXPECT_EQ(GetFocus(), inUse.dialog) << "the panel takes the keys";
    }
    block->viewMode = 0;
}

// The page message's view test takes a window handle, which is no record: its value is an
// address nobody owns, below 64 KB none at all.
TEST_F(DrawingInMainFrame, ThePageViewTestTakesAnyHandleAsAHandle)
{
    CCadSysCmdPage pages;
    struct Row {
        HWND asked;
        LRESULT answer;
    };
    for (const Row& row : {Row{window, 1}, Row{GetParent(window), 0}, Row{reinterpret_cast<HWND>(0xFFF0), 0}}) {
        LRESULT answer = -1;
        ASSERT_TRUE(pages.ProcessWindowMessage(nullptr, WM_CADPAGE, CADPAGE_TEST_VIEW_WINDOW,
                                               reinterpret_cast<LPARAM>(row.asked), answer));
        EXPECT_EQ(answer, row.answer) << row.asked;
    }
}

// The same when the user brings a drawing window forward: the MDI client activates its frame,
// which tells its view; the view of the other drawing is left as it was. While the floating
// panel is in use, the window comes forward but its view changes nothing.
TEST_F(DrawingInMainFrame, BringingTheWindowForwardRefreshesItsDrawingsPlacementFlag)
{
    CRiririFrame* second = MakeDrawingFrame(GetMdiClientWnd(), RECT{100, 100, 500, 400}, "図面2");
    ASSERT_NE(second, nullptr);
    HWND secondFrame = second->m_hWnd;
    if (FindViewSlot(second->View()) < 0) AddViewToTable(second->View());
    ASSERT_EQ(GetActiveView(), second->View());
    PDBINFO* secondBlock = GetViewBlock(second->View());
    ASSERT_NE(secondBlock, nullptr);
    auto* record = static_cast<EngineDbRecord*>(block->engineDb);
    auto* secondRecord = static_cast<EngineDbRecord*>(secondBlock->engineDb);
    ASSERT_NE(record, secondRecord);
    HWND client = GetMdiClientWnd();
    const auto bringForward = [&](HWND frame) {
        SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame), 0);
        return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) == frame;
    };

    block->viewMode = 2;
    record->transformActive = 7;
    secondRecord->transformActive = 5;
    ConsumeInputEvent();
    ASSERT_TRUE(bringForward(GetParent(window)));
    EXPECT_EQ(GetActiveView(), window);
    EXPECT_EQ(record->transformActive, 1);
    EXPECT_EQ(secondRecord->transformActive, 5) << "the other drawing's flag";
    EXPECT_EQ(PendingInputEvent(), kEventAttributesChanged);

    {
        FloatingPanelInUse inUse;
        ASSERT_NE(inUse.dialog, nullptr);
        secondBlock->viewMode = 2;
        ConsumeInputEvent();
        EXPECT_TRUE(bringForward(secondFrame));
        EXPECT_EQ(secondRecord->transformActive, 5) << "ignored while the panel is in use";
        EXPECT_EQ(PendingInputEvent(), kEventNone);
    }
    block->viewMode = 0;
    DestroyWindow(secondFrame);
}

// Each view makes its own two message windows; the mouse leaving a view hides the ones that
// follow the cursor there, and they go with their view.
TEST_F(DrawingInMainFrame, EachViewHasItsOwnMessageWindowsWhichTheMouseLeavingHides)
{
    CRiririFrame* second = MakeDrawingFrame(GetMdiClientWnd(), RECT{100, 100, 500, 400}, "図面2");
    ASSERT_NE(second, nullptr);
    HWND secondFrame = second->m_hWnd;
    HWND secondView = second->View();
    auto* other = dynamic_cast<CRiririView*>(WinKit::CWindowImplRoot::FromHandle(secondView));
    ASSERT_NE(other, nullptr);
    // The first view is the active one again.
    SendMessageA(GetMdiClientWnd(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(window)), 0);
    ASSERT_EQ(GetActiveView(), window);

    HWND message = view->CursorMessages().Message().Window();
    HWND grid = view->CursorMessages().Grid().Window();
    ASSERT_NE(message, nullptr) << "made with the view";
    ASSERT_NE(grid, nullptr);
    HWND otherMessage = other->CursorMessages().Message().Window();
    ASSERT_NE(otherMessage, nullptr);
    EXPECT_NE(otherMessage, message);
    EXPECT_NE(other->CursorMessages().Grid().Window(), grid);

    // A plain message (mode 10) shows at once in the view that was told.
    char text[] = "始点を指示してください";
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(8000, 1), reinterpret_cast<LPARAM>(text));
    EXPECT_TRUE(IsWindowVisible(message));
    EXPECT_FALSE(IsWindowVisible(otherMessage));
    SendMessageA(window, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(message));

    // A message with the command grid (mode 1) that stays shown without the snap key.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(8001, 1), reinterpret_cast<LPARAM>(text));
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(8001, 21), 1);
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(200, 150));
    EXPECT_TRUE(IsWindowVisible(message));
    SendMessageA(window, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(message));
    EXPECT_FALSE(IsWindowVisible(grid));
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(8001, 21), 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(8001, 0), 0);

    DestroyWindow(secondFrame);
    EXPECT_FALSE(IsWindow(otherMessage)) << "gone with its view";
}

// A click erases the drawn cross-hair before its point goes to the command, which draws next.
TEST_F(DrawingInMainFrame, AClickErasesTheCrossHairAndGivesItsPoint)
{
    RECT client;
    GetClientRect(window, &client);
    POINT at = {client.right / 2, client.bottom / 2};
    POINT screen = at;
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    ASSERT_TRUE(view->Cursor().Drawn()) << "the cross-hair follows the mouse";
    ConsumeInputEvent();
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(view->Cursor().Drawn());
    EXPECT_EQ(PendingInputEvent(), kEventPoint);
    ConsumeInputEvent();
    if (GetCapture() == window) ReleaseCapture();
    GetViewMouseState().buttonBits = 0;
}

// Over a view that is not the active one a click only activates it: the mouse shows the second
// of the two arrows there, whichever the setting chose for the views, and nothing is raised.
TEST_F(DrawingInMainFrame, OverAViewThatIsNotActiveTheMouseShowsTheSecondArrow)
{
    LoadViewCursors(GetModuleHandleA(nullptr));
    HCURSOR second = LoadCursorA(GetModuleHandleA(nullptr), "ARROW2");
    ASSERT_NE(second, nullptr) << "the program's cursors are linked into the tests";
    CRiririFrame* other = MakeDrawingFrame(GetMdiClientWnd(), RECT{100, 100, 500, 400}, "図面2");
    ASSERT_NE(other, nullptr);
    HWND otherFrame = other->m_hWnd;
    SendMessageA(GetMdiClientWnd(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(window)), 0);
    ASSERT_EQ(GetActiveView(), window);
    const int savedChoice = GetCadSystem().config.CURSOR02TYPE, savedMouse = GetCadSystem().localWindow.MOUSE;
    GetCadSystem().localWindow.MOUSE = 0;  // the view's own image is then the empty one
    struct Row {
        const char* name;
        int choice;
        int x;
    };
    // The last row repeats the move before it, as the system does where the mouse rests, after
    // setting the view's own cursor image.
    const Row rows[] = {{"first arrow chosen", 1, 50}, {"second arrow chosen", 0, 60}, {"a move repeated", 0, 60}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GetCadSystem().config.CURSOR02TYPE = row.choice;
        SetCursor(LoadCursorA(nullptr, IDC_CROSS));
        SendMessageA(other->View(), WM_SETCURSOR, reinterpret_cast<WPARAM>(other->View()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        ConsumeInputEvent();
        SendMessageA(other->View(), WM_MOUSEMOVE, 0, MAKELPARAM(row.x, 50));
        EXPECT_EQ(GetCursor(), second);
        EXPECT_EQ(PendingInputEvent(), kEventNone);
    }
    GetCadSystem().config.CURSOR02TYPE = savedChoice;
    GetCadSystem().localWindow.MOUSE = savedMouse;
    DestroyWindow(otherFrame);
}

}  // namespace
