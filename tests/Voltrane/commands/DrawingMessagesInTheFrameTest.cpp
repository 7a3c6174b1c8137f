// The host messages of drawing windows and drawing files as a plug-in sends them to the main
// frame, answered by the program's own services on a real frame with a real drawing window: a
// new window with its database, the open of a file by name, and the element services' switches.
#include "GTest.h"

#include "WiredDrawingInMainFrame.h"

#include <string>
#include <vector>

#include "AnsweredBoxes.h"
#include "Dravik.h"
#include "HostMessages.h"
#include "TempFolder.h"
#include "commands/ElementServices.h"
#include "core/SettingsMessage.h"
#include "drawing/DrawingOpen.h"
#include "mainframe/MainFrame.h"
#include "view/ViewServices.h"

namespace {

std::vector<std::string> g_asked;
int g_answer = IDOK;

// The program's own boxes of the open: recorded and answered with g_answer.
int Answer(HWND, const char* text, const char*, UINT)
{
    g_asked.push_back(text ? text : "");
    return g_answer;
}

class DrawingMessagesInTheFrame : public WiredDrawingInMainFrame {
protected:
    void SetUp() override
    {
        WiredDrawingInMainFrame::SetUp();
        if (HasFatalFailure()) return;
        m_previousHook = SetSettingsMessageHook(Answer);
        g_asked.clear();
        g_answer = IDOK;
    }
    void TearDown() override
    {
        SetSettingsMessageHook(m_previousHook);
        SetDrawingOpenSwitch(2, 0);
        WiredDrawingInMainFrame::TearDown();
    }

    static LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return SendMessageA(GetMainFrameWnd(), message, wParam, lParam);
    }
    static LRESULT Open(const std::string& path)
    {
        return Send(WM_CADDB_OPEN_FILE, 0, reinterpret_cast<LPARAM>(path.c_str()));
    }

private:
    SettingsMessageHook m_previousHook = nullptr;
};

}  // namespace

// A plug-in asking for a new window with its database gets the new drawing's database, marked
// modified; when no window can be made it gets 0, never the drawing the user has open.
TEST_F(DrawingMessagesInTheFrame, NewWindowDatabaseIsTheNewDrawingsOrNone)
{
    block->modified = 0;
    FillViewTable();
    EXPECT_EQ(Send(WM_CADDB_NEW_WINDOW_DB, 0, 0), 0) << "no window could be made";
    EXPECT_EQ(block->modified, 0) << "the user's drawing was handed out";
    EmptyViewTable();

    const LRESULT answer = Send(WM_CADDB_NEW_WINDOW_DB, 0, 0);
    ASSERT_NE(answer, 0);
    HWND made = FindViewByDb(reinterpret_cast<void*>(answer));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, window);
    EXPECT_EQ(ViewCount(), 2);
    EXPECT_EQ(GetViewBlock(made)->modified, 1);
    EXPECT_EQ(block->modified, 0);
}

// The element services' switches answer 0, whether they changed or not.
TEST_F(DrawingMessagesInTheFrame, KeepSwitchesOfTheElementServicesAnswerZero)
{
    const ElementServiceState saved = GetElementServiceState();
    for (WPARAM keep : {1, 0}) {
        EXPECT_EQ(Send(WM_CAD_SET_APPEND_KEEP_FIELDS, keep, 0), 0) << keep;
        EXPECT_EQ(GetElementServiceState().keepFields, static_cast<int>(keep));
    }
    SetKeepCommandOnClose(1);
    EXPECT_EQ(Send(WM_CAD_CLEAR_KEEP_CMD_ON_CLOSE, 0, 0), 0);
    EXPECT_EQ(IsKeepCommandOnClose(), 0);
    GetElementServiceState() = saved;
}
