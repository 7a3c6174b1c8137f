// The point offset dialog over a real drawing window: a main frame with its MDI client and a
// drawing frame with its view and database, so the active view, its paper and its drawing's
// input scale are the program's own.
#include "GTest.h"

#include <windows.h>

#include <string>

#include "HostRecords.h"
#include "InputCodes.h"
#include "../view/NewDrawingFrame.h"
#include "ModalScript.h"
#include "OwnWindows.h"
#include "PanelEventSource.h"
#include "commands/InputEvent.h"
#include "commands/InputWaitLoop.h"
#include "commands/CommandRunState.h"
#include "commands/SystemCommandDispatcher.h"
#include "core/CadSystem.h"
#include "core/LocalSettings.h"
#include "dialogs/Calculator.h"
#include "dialogs/PointInput.h"
#include "mainframe/MainFrame.h"
#include "panels/PanelCheckButton.h"
#include "panels/ParameterPanelModel.h"
#include "view/InputScale.h"
#include "view/RiririFrame.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"

namespace {

class PointOffsetInAView : public testing::Test {
protected:
    // SetUp builds the main frame, then a 400 by 300 drawing frame inside its MDI client, and puts
    // that frame's view in the view table, so the dialogs under test find it as the active view.
    // The ASSERTs stop SetUp at the first window that fails to appear.
    void SetUp() override
    {
        // The live bTmpOnece value is saved here and zeroed for the test; TearDown writes the
        // saved value back.
        m_savedOnce = GetLocalSettingsLive().setup.bTmpOnece;
        GetLocalSettingsLive().setup.bTmpOnece = 0;
        // The table is emptied first, so the only view it can hold is the one created here.
        ClearViewTable();
        ASSERT_NE(m_frame.CreateEx(), nullptr);
        ASSERT_NE(GetMdiClientWnd(), nullptr);
        CRiririFrame* drawing = MakeDrawingFrame(GetMdiClientWnd(), RECT{0, 0, 400, 300}, "図面");
        ASSERT_NE(drawing, nullptr);
        m_view = drawing->View();
        ASSERT_NE(m_view, nullptr);
        // The view is added only if the frame did not already register it, so the table never
        // holds it twice.
        if (FindViewSlot(m_view) < 0) AddViewToTable(m_view);
    }
    void TearDown() override
    {
        // Destroying the main frame also destroys its child windows, the drawing frame among them.
        // The queue is then drained so that messages posted during teardown do not reach the next
        // test.
        if (m_frame.m_hWnd != nullptr) DestroyWindow(m_frame.m_hWnd);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        // The table is cleared only after the windows are gone, so it keeps no handle to a
        // destroyed view.
        ClearViewTable();
        GetLocalSettingsLive().setup.bTmpOnece = m_savedOnce;
    }

    // "#32770" is the standard dialog window class; the caption tells this dialog apart from
    // others.
    static HWND Dialog() { return FindOwnWindow("#32770", "仮点入力"); }

    CMainFrame m_frame;
    HWND m_view = nullptr;
    int m_savedOnce = 0;
};

TEST_F(PointOffsetInAView, OffsetsThePointByTheTypedValuesInDrawingUnits)
{
    ASSERT_EQ(GetActiveView(), m_view);
    // The factor turns typed values into drawing units, and the checks below divide by it. For
    // example, with a factor of 2, a typed X of 10 becomes 5, so the point's X goes from 100 to
    // 105.
    const double factor = GetInputToDrawingFactor();
    ASSERT_GT(factor, 0);
    bool barsEnabled = false;
    // The step returns false while the dialog is not yet shown and true once it has acted on the
    // dialog.
    ModalScript script({[&] {
        HWND d = Dialog();
        if (d == nullptr || !IsWindowVisible(d)) return false;
        // The view has a paper: the bars step through the typed values.
        barsEnabled = IsWindowEnabled(GetDlgItem(d, kPointScrollX)) && IsWindowEnabled(GetDlgItem(d, kPointScrollY));
        SetDlgItemTextA(d, kPointEditX, "10");
        SetDlgItemTextA(d, kPointEditY, "-4");
        // OK is sent while the Y field, the last field, has the focus, as when a user finishes
        // typing there.
        SetFocus(GetDlgItem(d, kPointEditY));
        SendMessageA(d, WM_COMMAND, IDOK, 0);
        return true;
    }});
    double point[2] = {100, 200};
    // InputPointOffset runs modally inside Run, and the script drives its dialog. OK gives 1.
    EXPECT_EQ(script.Run([&] { return static_cast<INT_PTR>(InputPointOffset(point)); }), 1);
    EXPECT_FALSE(script.TimedOut());
    EXPECT_TRUE(barsEnabled);
    EXPECT_DOUBLE_EQ(point[0], 100 + 10 / factor);
    EXPECT_DOUBLE_EQ(point[1], 200 - 4 / factor);

    // The next offset starts from the values typed last; Cancel leaves the point alone.
    std::string shownX, shownY;
    // This script only reads what the dialog shows before cancelling it, so the values it sees
    // come from the previous run.
    ModalScript cancel({[&] {
        HWND d = Dialog();
        if (d == nullptr || !IsWindowVisible(d)) return false;
        char text[64] = "";
        GetDlgItemTextA(d, kPointEditX, text, sizeof text);
        shownX = text;
        GetDlgItemTextA(d, kPointEditY, text, sizeof text);
        shownY = text;
        SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
        return true;
    }});
    double unchanged[2] = {1, 2};
    // Cancel gives 0 and the point keeps its values.
    EXPECT_EQ(cancel.Run([&] { return static_cast<INT_PTR>(InputPointOffset(unchanged)); }), 0);
    EXPECT_FALSE(cancel.TimedOut());
    EXPECT_EQ(shownX, "10");
    EXPECT_EQ(shownY, "-4");
    EXPECT_EQ(unchanged[0], 1);
    EXPECT_EQ(unchanged[1], 2);
}

// The coordinate input answers 1 whenever its dialog ran; whether a point waits is the pending
// flag's to say.
TEST_F(PointOffsetInAView, TypedCoordinatesAnswerOneAlsoWhenCancelled)
{
    ASSERT_EQ(GetActiveView(), m_view);
    // Each case pairs the button pressed with the pending flag expected afterwards.
    const struct {
        int button;
        int pending;
    } cases[] = {{IDOK, 1}, {IDCANCEL, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The flag is preset to the opposite of the expected value, so the check can pass only if
        // the dialog itself writes it: 0 before OK, 1 before Cancel.
        GetTemporaryPointInput().pending = 1 - c.pending;
        ModalScript script({[&] {
            HWND d = FindOwnWindow("#32770", "座標入力");
            if (d == nullptr || !IsWindowVisible(d)) return false;
            SetDlgItemTextA(d, kPointEditX, "7");
            SetDlgItemTextA(d, kPointEditY, "8");
            SetFocus(GetDlgItem(d, kPointEditY));
            SendMessageA(d, WM_COMMAND, static_cast<WPARAM>(c.button), 0);
            return true;
        }});
        // The return is 1 for both buttons, so only the pending flag tells OK from Cancel.
        EXPECT_EQ(script.Run([] { return static_cast<INT_PTR>(InputTemporaryPoint()); }), 1);
        EXPECT_FALSE(script.TimedOut());
        EXPECT_EQ(GetTemporaryPointInput().pending, c.pending);
        // The coordinates are checked only when a point is pending; after Cancel they are not
        // looked at.
        if (c.pending) {
            EXPECT_DOUBLE_EQ(GetTemporaryPointInput().pointX, 7);
            EXPECT_DOUBLE_EQ(GetTemporaryPointInput().pointY, 8);
        }
    }
    // The flag is cleared so that no pending point leaks into later tests.
    GetTemporaryPointInput().pending = 0;
}

// Because this helper returns void, a failed ASSERT here ends only the helper and not the calling
// test.
void SetPanelText(int id, const char* text)
{
    PboxItemRequest request = {};
    request.panel = 0;
    request.id = id;
    request.text = const_cast<char*>(text);
    ASSERT_EQ(PboxSetItemText(&request), 1);
}

TEST_F(PointOffsetInAView, TheTemporaryPointButtonMakesPanelEventsCarryItems333And444)
{
    ASSERT_EQ(GetActiveView(), m_view);
    // The group setting, the run state and the event record are saved here and written back at the
    // end of the test.
    const int savedGroups = GetCadSystem().localWindow.ToolPanelDispMode;
    const CommandRunState savedRun = GetCommandRunState();
    const InputEventRecord savedEvents = GetInputEventRecord();
    HWND panel = GetToolPanelWindow();
    ASSERT_NE(panel, nullptr);
    // 0xF sets the four low bits, one for each group.
    GetCadSystem().localWindow.ToolPanelDispMode = 0xF;
    SendMessageA(panel, WM_COMMAND, 10, 0);  // lay the panel out again with all four groups
    HWND button = GetDlgItem(panel, 3409);
    ASSERT_NE(button, nullptr);

    // Panel 0 (never handed out, addressed directly) holds the two offset fields a plug-in adds.
    PboxCloseAllPanels();
    // Each field is added to panel 0 as an edit 60 by 20 in size, starting with "0". Its text is
    // then replaced below.
    for (int id : {333, 444}) {
        PboxAddRequest add = {};
        add.panel = 0;
        add.id = id;
        add.text = reinterpret_cast<INT_PTR>("0");
        add.width = 60;
        add.height = 20;
        ASSERT_EQ(PboxAddEdit(&add), 1);
    }
    SetPanelText(333, "12.5");
    SetPanelText(444, "-3");

    // The source window raises a panel event for the item number it receives in wParam.
    HWND source = CreatePanelEventSource();
    ASSERT_NE(source, nullptr);
    auto click = [button] {
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    };
    // Waits for the panel event of item 7, passing over notices the program raises meanwhile.
    auto waitForPanelEvent = [&](InputWaitRecord& record) {
        // The accept mask is limited to panel items. Up to 50 waits are made, and any other result
        // is passed over; 0 means the item event never came.
        GetInputEventRecord().acceptMask = kAcceptPanelItem;
        PostMessageA(source, kRaisePanelEvent, 7, 0);
        for (int pass = 0; pass < 50; ++pass) {
            const int result = WaitUserInput(m_frame.m_hWnd, &record);
            if (result == kWaitPanelItem) return result;
        }
        return 0;
    };

    // A running command is needed for the press to switch the mode on, as the last part of this
    // test shows.
    GetCommandRunState().pluginCommandRunning = 1;
    // Both offsets are set to 99 so the checks after the click can show that the press reset them
    // to 0.
    GetInputEventRecord().temporaryOffsetX = GetInputEventRecord().temporaryOffsetY = 99;
    click();
    EXPECT_EQ(GetInputEventRecord().offsetInput, 1);
    EXPECT_EQ(GetWindowLongA(button, kPanelButtonChecked), 1);
    EXPECT_EQ(GetInputEventRecord().temporaryOffsetX, 0) << "the button starts the offsets afresh";
    EXPECT_EQ(GetInputEventRecord().temporaryOffsetY, 0);

    InputWaitRecord record = {};
    // Only the panel event reads the fields: 333 gives X = 12.5 and 444 gives Y = -3.
    ASSERT_EQ(waitForPanelEvent(record), kWaitPanelItem);
    EXPECT_EQ(record.item, 7);
    EXPECT_DOUBLE_EQ(GetInputEventRecord().temporaryOffsetX, 12.5);
    EXPECT_DOUBLE_EQ(GetInputEventRecord().temporaryOffsetY, -3);

    // The second press ends the mode: the offsets are cleared and no longer read.
    click();
    EXPECT_EQ(GetInputEventRecord().offsetInput, 0);
    EXPECT_EQ(GetWindowLongA(button, kPanelButtonChecked), 0);
    // The fields still hold 12.5 and -3, yet with the mode off the event leaves both offsets at 0.
    ASSERT_EQ(waitForPanelEvent(record), kWaitPanelItem);
    EXPECT_EQ(GetInputEventRecord().temporaryOffsetX, 0);
    EXPECT_EQ(GetInputEventRecord().temporaryOffsetY, 0);

    // Without a running command the press leaves the mode off.
    GetCommandRunState().pluginCommandRunning = 0;
    // With both run flags cleared, a press that would otherwise switch the mode on leaves
    // offsetInput at 0.
    GetCommandRunState().hostCommandRunning = 0;
    click();
    EXPECT_EQ(GetInputEventRecord().offsetInput, 0);

    // The source window and the panels are removed before the saved state is written back.
    DestroyWindow(source);
    PboxCloseAllPanels();
    GetCommandRunState() = savedRun;
    GetInputEventRecord() = savedEvents;
    GetCadSystem().localWindow.ToolPanelDispMode = savedGroups;
}

}  // namespace
