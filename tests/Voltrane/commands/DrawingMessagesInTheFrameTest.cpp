// The host messages of drawing windows and drawing files as a plug-in sends them to the main
// frame, answered by the program's own services on a real frame with a real drawing window: a
// new window with its database, the open of a file by name, and the element services' switches.
#include "GTest.h"

#include "WiredDrawingInMainFrame.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AnsweredBoxes.h"
#include "Dravik.h"
#include "HostMessages.h"
#include "TempFolder.h"
#include "commands/ElementServices.h"
#include "core/SettingsMessage.h"
#include "drawing/DrawingOpen.h"
#include "drawing/NewDrawingDialog.h"
#include "mainframe/MainFrame.h"
#include "view/ViewCoordinates.h"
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

// "dwgin.ini" of the program's data folder for one case, removed afterwards.
struct LinkLoadSetting {
    explicit LinkLoadSetting(const char* value)
    {
        Dader_GetDataPath(7, path, "dwgin.ini", 1);
        WritePrivateProfileStringA("TIFF", "LINKLOAD", value, path);
    }
    ~LinkLoadSetting() { DeleteFileA(path); }
    char path[MAX_PATH] = {};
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

// A new window made while a plug-in has captured the user's view (the capture keeps the
// activation) is fitted to its paper itself, by 2424 as by 2539: the captured view keeps the
// origin and the scale the user gave it.
TEST_F(DrawingMessagesInTheFrame, ANewWindowUnderACapturedViewIsFittedAndTheCapturedViewStays)
{
    const ViewModeInfo away{12345, 67890, 0.001};
    DbInfoRecord record{};
    ASSERT_EQ(ZUriGetDBInfo(&record, block->engineDb), 1);
    const struct {
        const char* name;
        std::function<bool()> make;
    } makers[] = {
        {"2424", [&] { return Send(WM_CADDB_NEW_WINDOW, 0, 0) != 0; }},
        {"2539", [&] { return Send(WM_CADDB_NEW_WINDOW_DB, 0, 0) != 0; }},
        {"new drawing from its record", [&] { return CreateDrawingFromRecord(GetMainFrameWnd(), record) != nullptr; }},
    };
    for (const auto& maker : makers) {
        SCOPED_TRACE(maker.name);
        block->mode0 = away;
        const std::vector<HWND> before = Views();
        ASSERT_EQ(Send(WM_CADDB_CAPTURE_VIEW, 0, 0), 1);
        EXPECT_TRUE(maker.make());
        HWND made = ViewBesides(before);
        const bool capturedViewActive = GetActiveView() == window;
        Send(WM_CADDB_RELEASE_VIEW, 0, 0);
        ASSERT_NE(made, nullptr) << "no window was made";
        EXPECT_TRUE(capturedViewActive) << "the captured view kept the activation";
        EXPECT_EQ(std::memcmp(&block->mode0, &away, sizeof away), 0) << "the captured view was refitted: "
                                                                     << block->mode0.offsetX << ", "
                                                                     << block->mode0.offsetY << ", "
                                                                     << block->mode0.scale;
        // Fitted once more, the new view stays as it is.
        PDBINFO* madeBlock = GetViewBlock(made);
        ASSERT_NE(madeBlock, nullptr);
        const ViewModeInfo shown = madeBlock->mode0;
        ASSERT_EQ(FitViewToPaperOf(made), 1);
        EXPECT_DOUBLE_EQ(shown.scale, madeBlock->mode0.scale) << "the new view was not fitted";
        EXPECT_DOUBLE_EQ(shown.offsetX, madeBlock->mode0.offsetX);
        EXPECT_DOUBLE_EQ(shown.offsetY, madeBlock->mode0.offsetY);
    }
}

// An open without a name answers 0 and says nothing; an open of a drawing file asks for a
// redraw of the overview first, even when the view table has no room for it.
TEST_F(DrawingMessagesInTheFrame, OpenWithoutANameIsSilentAndAnOpenAsksForARedraw)
{
    EXPECT_EQ(Open(""), 0);
    EXPECT_TRUE(g_asked.empty()) << g_asked.front();
    EXPECT_EQ(ViewCount(), 1);

    block->modified = 1;  // not an untouched window: the open leaves it
    FillViewTable();
    GetFrameFlags().auxViewRefresh = 0;
    EXPECT_EQ(Open("C:\\nowhere\\plan.tcf"), 0);
    EXPECT_EQ(GetFrameFlags().auxViewRefresh, 1);
    EmptyViewTable();
}

// A picture file answers 1 once handed on, whether the raster plug-in could read it or not (its
// failure is shown, and the window made for it goes again); with a drawing of the same name
// beside it the user is asked first, and "No" opens nothing and answers 0.
TEST_F(DrawingMessagesInTheFrame, PictureFilesAnswerOneOnceHandedOn)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("pic.tif", std::string("II*\0", 4)));
    ASSERT_TRUE(folder.Write("pic.dwg", "drawing"));
    ASSERT_TRUE(folder.Write("alone.tif", std::string("II*\0", 4)));
    const struct {
        const char* name;
        const char* linkLoad;
        int answer;
        LRESULT result;
        size_t questions;
        size_t failures;  // the plug-in loader's boxes
    } cases[] = {
        {"alone.tif", "0", IDOK, 1, 0, 1},
        {"pic.tif", "1", IDNO, 0, 1, 0},
        {"pic.tif", "1", IDYES, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.linkLoad + " " + std::to_string(c.answer));
        LinkLoadSetting setting(c.linkLoad);
        g_asked.clear();
        g_answer = c.answer;
        std::vector<ShownBox> failures;
        ModalScript script({AnswerBox(nullptr, &failures), AnswerBox(nullptr, &failures)});
        EXPECT_EQ(script.Run([&] { return static_cast<INT_PTR>(Open(folder.File(c.name))); }), c.result);
        EXPECT_FALSE(script.TimedOut());
        EXPECT_EQ(g_asked.size(), c.questions);
        EXPECT_EQ(failures.size(), c.failures);
        EXPECT_EQ(ViewCount(), 1) << "no window is left without its picture";
    }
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
