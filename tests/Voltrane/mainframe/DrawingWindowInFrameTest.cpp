// Real drawing windows in a real main frame: the active drawing window sets the menu items that
// depend on its drawing when a menu opens, the window menu lists the drawing windows, a pick
// bringing one to the front, a closing window leaves no input of its drawing behind, a
// plug-in command that ignores its cancel holds a close up ten times only and stops the main
// frame's close of every window for a new try, and an edge button's scroll forgets the view's
// cross-hair.
#include "GTest.h"

#include <cstring>
#include <string>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "HostMessages.h"
#include "commands/CommandRunState.h"
#include "commands/InputEvent.h"
#include "core/CadSystem.h"
#include "view/ElementDrawing.h"
#include "mainframe/FrameServices.h"
#include "mainframe/MainFrame.h"
#include "view/DrawingWindowCreation.h"
#include "view/RiririView.h"
#include "view/ViewTable.h"

namespace {

class DrawingWindowInFrame : public testing::Test {
protected:
    void SetUp() override
    {
        ClearViewTable();
        m_saved = GetFrameServices();
        m_savedMainFrame = GetMainFrameWnd();
        // The router passes commands from 5000 on (the window list's among them) only while a
        // drawing is active; the views answer that, as in the program.
        GetFrameServices().getActiveView = GetActiveView;
        ASSERT_NE(m_frame.CreateEx(), nullptr);
        ASSERT_NE(GetMainMenu().Menu(), nullptr) << "the installed menu file";
        m_first = CreateRovOdidov(m_frame.m_hWnd, 0, nullptr, nullptr);
        m_second = CreateRovOdidov(m_frame.m_hWnd, 0, nullptr, nullptr);
        ASSERT_NE(m_first, nullptr);
        ASSERT_NE(m_second, nullptr);
    }
    void TearDown() override
    {
        if (m_frame.m_hWnd != nullptr) DestroyWindow(m_frame.m_hWnd);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        ClearViewTable();
        GetFrameServices() = m_saved;
        GetCommandRunState().pluginCommandRunning = 0;
        SetMainFrameWnd(m_savedMainFrame);
    }

    static HWND FrameOf(HWND view) { return GetParent(view); }
    HWND ActiveDrawingWindow() const { return m_frame.MDIGetActive(); }
    static UINT State(UINT id) { return GetMenuState(GetMainMenu().Menu(), id, MF_BYCOMMAND); }

    FrameServices m_saved;
    HWND m_savedMainFrame = nullptr;
    CMainFrame m_frame;
    HWND m_first = nullptr, m_second = nullptr;
};

std::string ItemText(HMENU menu, int position)
{
    char text[256] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

}  // namespace

TEST_F(DrawingWindowInFrame, TheWindowMenuListsTheDrawingWindowsAndAPickActivatesOne)
{
    const CMainMenu& menu = GetMainMenu();
    EXPECT_EQ(m_frame.CommandBar().GetMenu(), menu.Menu());
    EXPECT_EQ(GetMenu(m_frame.m_hWnd), nullptr) << "the menu shows on the command bar only";
    HMENU windowMenu = GetWindowMenu(menu.Menu(), menu.WindowMenuPosition(), menu.WindowMenuCaption().c_str());
    ASSERT_NE(windowMenu, nullptr);
    // Each drawing window's entry: its command and its caption.
    UINT entryOf[2] = {0, 0};
    for (int i = 0; i < GetMenuItemCount(windowMenu); ++i) {
        const UINT id = GetMenuItemID(windowMenu, i);
        for (int w = 0; w < 2; ++w) {
            char caption[128] = {};
            GetWindowTextA(FrameOf(w == 0 ? m_first : m_second), caption, sizeof caption);
            if (ItemText(windowMenu, i).find(caption) != std::string::npos) entryOf[w] = id;
        }
    }
    ASSERT_NE(entryOf[0], 0u) << "the first drawing window is not listed";
    std::string items;
    for (int i = 0; i < GetMenuItemCount(windowMenu); ++i) items += ItemText(windowMenu, i) + "|";
    ASSERT_NE(entryOf[1], 0u) << "the second drawing window is not listed: " << items;
    ASSERT_EQ(ActiveDrawingWindow(), FrameOf(m_second));

    // The pick arrives at the frame as the menu sends it.
    SendMessageA(m_frame.m_hWnd, WM_COMMAND, entryOf[0], 0);
    EXPECT_EQ(ActiveDrawingWindow(), FrameOf(m_first));
    EXPECT_EQ(GetActiveView(), m_first);
    SendMessageA(m_frame.m_hWnd, WM_COMMAND, entryOf[1], 0);
    EXPECT_EQ(ActiveDrawingWindow(), FrameOf(m_second));
}

TEST_F(DrawingWindowInFrame, TheActiveDrawingWindowSetsTheItemsAsAMenuOpens)
{
    HMENU menu = GetMainMenu().Menu();
    auto opening = [&] { SendMessageA(ActiveDrawingWindow(), WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0); };
    PDBINFO* block = GetViewBlock(m_second);
    ASSERT_NE(block, nullptr);
    void* db = block->engineDb;
    ASSERT_NE(db, nullptr);

    opening();
    EXPECT_NE(State(1209) & MF_GRAYED, 0u) << "nothing to undo";
    EXPECT_NE(State(1208) & MF_GRAYED, 0u) << "nothing to redo";
    EXPECT_NE(State(4040) & MF_CHECKED, 0u) << "model space";
    EXPECT_EQ(State(4039) & MF_CHECKED, 0u);
    EXPECT_EQ(State(1230) & MF_CHECKED, 0u);

    // An undoable change and paper space.
    ZUriUndoFgSet(db, 10);
    ZUriMakUndoPass(db);
    LineRecord line;
    std::memset(&line, 0, sizeof line);
    reinterpret_cast<ElementRecord*>(&line)->type = kElementLine;
    line.x2 = 10;
    ASSERT_NE(ZUriAppendElement(&line, db), nullptr);
    ASSERT_NE(ZUriIsUndo(db), 0);
    block->viewMode = 1;
    block->pageLayout = 1;
    opening();
    EXPECT_EQ(State(1209) & MF_GRAYED, 0u) << "the change can be undone";
    EXPECT_NE(State(4039) & MF_CHECKED, 0u) << "paper space";
    EXPECT_EQ(State(4040) & MF_CHECKED, 0u);
    EXPECT_NE(State(1230) & MF_CHECKED, 0u) << "page layout";

    // The other drawing, brought to the front, has neither.
    SendMessageA(GetMdiClientWnd(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(FrameOf(m_first)), 0);
    ASSERT_EQ(GetActiveView(), m_first);
    opening();
    EXPECT_NE(State(1209) & MF_GRAYED, 0u);
    EXPECT_NE(State(4040) & MF_CHECKED, 0u);
    EXPECT_EQ(State(1230) & MF_CHECKED, 0u);
}

TEST_F(DrawingWindowInFrame, AClosingWindowForgetsTheLastInputPointAndTellsTheWaitingCommand)
{
    SetLastInputPoint(1, 2, 0);
    GetInputEventRecord() = InputEventRecord{};
    HWND closing = FrameOf(m_second);
    SendMessageA(closing, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(closing));
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(GetLastInputPoint(&x, &y, &z), 0) << "the point of a closed drawing is still offered";
    EXPECT_EQ(PendingInputEvent(), kEventAttributesChanged) << "the current drawing's attributes changed";
    EXPECT_EQ(GetActiveView(), m_first);
}

TEST_F(DrawingWindowInFrame, ARunningPluginCommandHoldsACloseUpTenTimesOnly)
{
    SetMainFrameWnd(m_frame.m_hWnd);  // as the second start stage makes it known
    GetCommandRunState().pluginCommandRunning = 1;
    // The close asks the command to end and tries again later, as many times as it is held.
    HWND closing = FrameOf(m_second);
    SendMessageA(closing, WM_CLOSE, 0, 0);
    int tries = 0;
    MSG msg;
    while (IsWindow(closing) && tries < 20 && PeekMessageA(&msg, closing, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
        ++tries;
        DispatchMessageA(&msg);
    }
    EXPECT_FALSE(IsWindow(closing)) << "the close waits for the command for ever";
    EXPECT_EQ(tries, 10);

    // The end of the session is asked again of the main frame, with what came with it.
    HWND other = FrameOf(m_first);
    SendMessageA(other, WM_QUERYENDSESSION, 5, 7);
    ASSERT_TRUE(IsWindow(other));
    ASSERT_TRUE(PeekMessageA(&msg, m_frame.m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_EQ(msg.lParam, 7);

    // Once the command has ended the close goes ahead at once.
    GetCommandRunState().pluginCommandRunning = 0;
    SendMessageA(other, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(other));
}

TEST_F(DrawingWindowInFrame, AnEdgeButtonsScrollForgetsTheCrossHairItMovesAway)
{
    auto* view = dynamic_cast<CRiririView*>(WinKit::CWindowImplRoot::FromHandle(m_second));
    ASSERT_NE(view, nullptr);
    const struct {
        WORD button;
        UINT scroll;
        WPARAM code;
    } cases[] = {
        {1000, WM_VSCROLL, SB_LINEUP},
        {1001, WM_VSCROLL, SB_LINEDOWN},
        {1002, WM_HSCROLL, SB_LINELEFT},
        {1003, WM_HSCROLL, SB_LINERIGHT},
    };
    for (const auto& c : cases) {
        SendMessageA(m_second, WM_CAD_BROADCAST, 1, 0);  // the full cross, drawn where the mouse is
        ASSERT_TRUE(view->Cursor().Drawn());
        SendMessageA(FrameOf(m_second), WM_COMMAND, c.button, 0);
        EXPECT_FALSE(view->Cursor().Drawn()) << "button " << c.button;
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, m_second, c.scroll, c.scroll, PM_REMOVE)) << "button " << c.button;
        EXPECT_EQ(msg.wParam, c.code) << "button " << c.button;
    }
}

TEST_F(DrawingWindowInFrame, ARunningPluginCommandStopsTheCloseOfEveryWindowForANewTry)
{
    SetMainFrameWnd(m_frame.m_hWnd);
    GetCommandRunState().pluginCommandRunning = 1;
    // A held window counts as not closed: the close of every window stops and is tried again
    // whole, rather than the frame going with the window still open.
    EXPECT_EQ(m_frame.CloseAllDrawingWindows(), 0);
    EXPECT_TRUE(IsWindow(FrameOf(m_first)));
    EXPECT_TRUE(IsWindow(FrameOf(m_second)));
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, m_frame.m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "no new try of the close";

    GetCommandRunState().pluginCommandRunning = 0;
    EXPECT_EQ(m_frame.CloseAllDrawingWindows(), 1);
    EXPECT_FALSE(IsWindow(FrameOf(m_first)));
    EXPECT_FALSE(IsWindow(FrameOf(m_second)));
}
