// The system command dispatcher: the bracket around a command, the plug-in run and the reset
// after it, the busy cancel and re-post, reference drawings and the built-in ids.
#include "GTest.h"

#include <cstring>
#include <string>
#include <vector>

#include <shlwapi.h>

#include <psapi.h>

#include "EngineBinding.h"
#include "PlatformFaultCode.h"
#include "RecordingCommandHost.h"
#include "TempFolder.h"
#include "commands/CommandCatalog.h"
#include "commands/MarkServices.h"
#include "commands/PluginModules.h"
#include "core/CadSystem.h"
#include "drawing/CadDatabase.h"

namespace {

// Folder of the running test program, where the test plug-in and the engine library are built.
// Callers append file names directly to this text.
std::string BuildFolder()
{
    char folder[MAX_PATH] = {};
    GetProgramFolder(folder, sizeof folder);
    return folder;
}

// Each test gets a fresh recording host with its hidden window, a temporary folder holding a copy
// of the test plug-in and a definition file, and a catalog read from that folder. The dispatcher
// is chained into the host window, so sending WM_CAD_RUN_COMMAND to that window runs a command
// through it.
class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The run state and the current command id are shared program state; resetting them keeps
        // one test's leftover flags out of the next.
        GetCommandRunState() = CommandRunState();
        GetCadSystem().currentCommandId = 0;
        // The plug-in is copied under a name used only here, so IsLoaded finds exactly this copy
        // among the process modules.
        const std::string plugin = BuildFolder() + "TestPlugin.dll.so";
        ASSERT_TRUE(CopyFileA(plugin.c_str(), folder.File("Transient.dll.so").c_str(), FALSE))
            << "the test plug-in is built beside the tests: " << plugin;
        // Ids 5500 and 5505 are allowed on a reference drawing. The text after a semicolon is the
        // display name used in the status and history lines. 5500, 5501, 5502 and 5505 run the
        // plug-in copy in the folder with /C:Echo, /C:Fault, /C:Unknown and /C:Wait, and 5104 also
        // runs Echo. 5503 names a library that does not exist, and 5510 names the engine library
        // in the build folder.
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><Root>"
            "<ReadOnlyCmd><id>5500,5505</id></ReadOnlyCmd><CmdGroup>"
            "<Own><dir>%EXECDIR%</dir><data>"
            "<item>Echo;エコー,5500,Transient.dll /C:Echo</item>"
            "<item>Fault,5501,Transient.dll /C:Fault</item>"
            "<item>Unknown,5502,Transient.dll /C:Unknown</item>"
            "<item>Wait;待機,5505,Transient.dll /C:Wait</item>"
            "<item>Jwc,5104,Transient.dll /C:Echo</item>"
            "<item>Missing,5503,Missing.dll /C:Echo</item>"
            "</data></Own>"
            "<Engine><dir>" + BuildFolder() + "</dir><data>"
            "<item>NoEntry,5510,DravikDb.dll /C:Echo</item>"
            "</data></Engine>"
            "</CmdGroup></Root>";
        ASSERT_TRUE(folder.Write("LumbraCmd.def", xml));
        // The catalog reads LumbraCmd.def from the folder it is given, and a return of 0 is taken
        // as success here.
        catalog.SetProgramFolder(folder.Path());
        ASSERT_EQ(catalog.ReadCommandDefinitions(), 0);
        host.dispatcher = &dispatcher;
    }

    void TearDown() override { GetCommandRunState() = CommandRunState(); }

    // Runs a command synchronously through the host window, with the optional extra argument text
    // as the long parameter, and returns the dispatcher's answer.
    LRESULT Run(int id, const char* text = nullptr)
    {
        return SendMessageA(host.window, WM_CAD_RUN_COMMAND, id, reinterpret_cast<LPARAM>(text));
    }

    // After a run, the host window's caption holds the plug-in command's argument line, which
    // shows which command ran and with which arguments.
    std::string Caption() const
    {
        char text[512] = {};
        GetWindowTextA(host.window, text, sizeof text);
        return text;
    }

    // Whether the test plug-in's copy is loaded, found by its file name.
    static bool IsLoaded()
    {
        // At most 512 handles are looked at. needed is a byte count, so it is divided by the
        // handle size to get the number of modules.
        HMODULE modules[512];
        DWORD needed = 0;
        if (!K32EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &needed)) return false;
        for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 512; ++i) {
            char path[MAX_PATH] = {};
            GetModuleFileNameA(modules[i], path, sizeof path);
            if (StrStrIA(path, "Transient.dll") != nullptr) return true;
        }
        return false;
    }

    // Members are built in this order and destroyed in reverse, so the dispatcher goes before the
    // catalog it points to.
    RecordingCommandHost host;
    TempFolder folder;
    CLumbraCmd catalog;
    CSystemCommandDispatcher dispatcher{&catalog};
};

TEST_F(DispatcherTest, PluginCommandIsBracketedAndResetAfterwards)
{
    EXPECT_EQ(Run(5500), 1);
    // The whole bracket of a successful plug-in command. The library is called between notice 1000
    // and notice 1001, with FocusActiveView between the two.
    const std::vector<std::string> expected = {
        "Run 5500",
        "CloseRightMenu",
        "CmdNotify 5500 1",
        "CountCommandForBackup",
        "Status 1 エコー",
        "AddRecentCommand 5500 エコー",
        "Log 2 Cmd Start 5500 エコー",
        "EnableInputScaleCombo 0",
        "Notify 1000 5500 main",
        "FocusActiveView",
        "Notify 1001 5500 main",
        // the reset after every plug-in command, in its order
        "EnableInputScaleCombo 1",
        "SetInputScaleRefused 0",
        "CmdState 0 1",
        "CloseRightMenu",
        "ResetEngineAfterCommand 1",
        "SetRightClickEnterMode 0",
        "Status 2 0",
        "Status 1 0",
        "Status 5 42",
        "ResetRightMenuPickList 0",
        "Log 2 Cmd End OK",
        "DestroyKeptElementMark",
        "SetRightMenuHideMask 0 0",
        "CmdNotify 5500 0",
    };
    EXPECT_EQ(host.lines, expected);
    // The caption shows the library got only its own arguments. Afterwards it is unloaded, no
    // module is current, and every run flag is back at rest, with pageCheckMessage resting at 1.
    EXPECT_EQ(Caption(), "/C:Echo");
    EXPECT_FALSE(IsLoaded());
    EXPECT_EQ(catalog.currentModule, nullptr);
    EXPECT_EQ(GetCadSystem().currentCommandId, 0);
    const CommandRunState& state = GetCommandRunState();
    EXPECT_EQ(state.pluginCommandRunning, 0);
    EXPECT_EQ(state.runningPluginId, 0);
    EXPECT_EQ(state.saveFlag, 0);
    EXPECT_EQ(state.newerInterface, 0);
    EXPECT_EQ(state.pageCheckMessage, 1);
}

TEST_F(DispatcherTest, PerCommandSwitchesAreSetWhileRunningAndPutBackAfter)
{
    CommandRunState seen;
    int seenCommand = 0;
    // The WM_APP posted before the run is handled inside the Wait command's message loop. onApp
    // therefore sees the state as it is during the command, and changes the switches there.
    host.onApp = [&] {
        seen = GetCommandRunState();
        seenCommand = GetCadSystem().currentCommandId;
        // What plug-ins change through the host messages during the command.
        CommandRunState& state = GetCommandRunState();
        state.undoRecording = 0;
        state.undoBeginSuppressed = 1;
        state.layerPickMode = 3;
        state.batchEdit = 0;
        state.highlightColor = 7;
        state.commandOption = 9;
        SetPropA(host.window, "TestPluginCancel", reinterpret_cast<HANDLE>(1));
    };
    PostMessageA(host.window, WM_APP, 0, 0);
    EXPECT_EQ(Run(5505), 1);

    EXPECT_EQ(seenCommand, 5505);
    EXPECT_EQ(seen.pluginCommandRunning, 1);
    EXPECT_EQ(seen.runningPluginId, 5505);
    EXPECT_EQ(seen.saveFlag, 1);        // the test plug-in answers CwCmdSaveFg with 1
    EXPECT_EQ(seen.newerInterface, 1);  // and CwCmdVer with 800
    EXPECT_EQ(IsPluginCommandRunning(), 0);
    EXPECT_EQ(IsCommandRunning(), 0);

    // After the run, every switch changed inside is back at its default: undo recording and batch
    // edit at 1, and the rest at 0.
    const CommandRunState& state = GetCommandRunState();
    EXPECT_EQ(state.undoRecording, 1);
    EXPECT_EQ(state.undoBeginSuppressed, 0);
    EXPECT_EQ(state.layerPickMode, 0);
    EXPECT_EQ(state.batchEdit, 1);
    EXPECT_EQ(state.highlightColor, 0);
    EXPECT_EQ(state.commandOption, 0);
}

TEST_F(DispatcherTest, ExtraArgumentTextFollowsTheLibraryArguments)
{
    // The extra text is appended after the library's arguments, with one space between them.
    EXPECT_EQ(Run(5500, "C:\\図面\\a.dwg /X"), 1);
    EXPECT_EQ(Caption(), "/C:Echo C:\\図面\\a.dwg /X");
}

TEST_F(DispatcherTest, OverlongExtraArgumentTextIsCutOnACharacterBoundary)
{
    // The limit falls between the two bytes of the last character.
    const std::string kept(kMaxExtraArgumentText - 1, 'a');
    const std::string extra = kept + "表zz";
    EXPECT_EQ(Run(5500, extra.c_str()), 1);
    // The buffer is far larger than the limit, so the caption is read in full rather than cut by
    // the read itself.
    std::vector<char> text(4096);
    GetWindowTextA(host.window, text.data(), static_cast<int>(text.size()));
    // Only the single-byte part survives: the cut drops the whole two-byte character and
    // everything after it, rather than keep half of it.
    EXPECT_EQ(std::string(text.data()), "/C:Echo " + kept);
}

TEST_F(DispatcherTest, CommandRunInsideARunningOneLeavesTheRunningLibraryCurrent)
{
    // A command reached from a running command's own dialog loop runs inside it: the running
    // command's library must still be the one its end frees.
    std::string module, arguments;
    // Loads 5505's library so it is the current module, as during a running command. Each nested
    // run must leave it current with the slot at -1: one that succeeds (5500), one whose library
    // is missing (5503), an unknown id (5999) and one without the entry (5510).
    HMODULE running = LoadCommandModule(catalog, 5505, module, arguments, nullptr);
    ASSERT_NE(running, nullptr);
    for (int id : {5500, 5503, 5999, 5510}) {
        SCOPED_TRACE(id);
        Run(id, nullptr);
        // Clearing the flag after each run keeps the next id off the path taken for a new command
        // during a running plug-in command.
        GetCommandRunState().pluginCommandRunning = 0;
        EXPECT_EQ(catalog.currentModule, running);
        EXPECT_EQ(catalog.currentSlot, -1);
    }
    // The library stays loaded until its own free, which unloads it.
    EXPECT_TRUE(IsLoaded());
    catalog.FreeCommandModule();
    EXPECT_FALSE(IsLoaded());
}

TEST_F(DispatcherTest, NewCommandDuringAPluginCommandEndsItAndRunsNextWithItsOwnCopy)
{
    LRESULT nested = -1;
    // The nested send happens inside the Wait command's wait. The buffer is overwritten as soon as
    // the send returns, so the later run can show "picked" only from a copy the dispatcher kept.
    host.onApp = [&] {
        // A menu pick inside the command's input wait; the sender's buffer is gone after the call.
        char text[32] = "picked";
        nested = SendMessageA(host.window, WM_CAD_RUN_COMMAND, 5500, reinterpret_cast<LPARAM>(text));
        std::memset(text, 'X', sizeof text - 1);
        host.Add("pick done");
    };
    PostMessageA(host.window, WM_APP, 0, 0);
    EXPECT_EQ(Run(5505), 1);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(Caption(), "/C:Wait");  // the picked command has not run inside the waiting one

    // Before the nested send returns, the dispatcher cancels, clears the status text and closes
    // the picked command's notice. The picked command is queued for a re-post, and only the
    // waiting command logged a start and an end.
    const int cancel = host.Find("Cancel");
    ASSERT_GE(cancel, 0);
    EXPECT_EQ(host.lines[cancel + 1], "Status 2 0");
    EXPECT_EQ(host.lines[cancel + 2], "CmdNotify 5500 0");
    EXPECT_EQ(host.lines[cancel + 3], "pick done");
    EXPECT_EQ(host.Count("Log 2 Cmd Start"), 1u);
    EXPECT_EQ(host.Count("Log 2 Cmd End OK"), 1u);
    EXPECT_EQ(dispatcher.PendingRepostCount(), 1u);

    host.lines.clear();
    // Pumping runs the re-posted command with the copied text, which empties the pending list.
    host.PumpMessages();
    EXPECT_EQ(Caption(), "/C:Echo picked");
    EXPECT_EQ(host.Lines("Run"), std::vector<std::string>{"Run 5500 picked"});
    EXPECT_EQ(host.Count("Log 2 Cmd Start 5500"), 1u);
    EXPECT_EQ(dispatcher.PendingRepostCount(), 0u);
}

TEST_F(DispatcherTest, NewCommandDuringAHostCommandEndsItAndRunsNext)
{
    // Marks a host command as running without starting one. The new command then takes the cancel
    // path: no start is logged, the mark is cleared, and it runs only once the re-post is pumped.
    GetCommandRunState().hostCommandRunning = 1;
    EXPECT_EQ(IsCommandRunning(), 1);
    EXPECT_EQ(Run(5500, "again"), 1);
    EXPECT_EQ(host.Count("Cancel"), 1u);
    EXPECT_EQ(host.Count("Log 2 Cmd Start"), 0u);
    EXPECT_EQ(GetCommandRunState().hostCommandRunning, 0);
    host.PumpMessages();
    EXPECT_EQ(Caption(), "/C:Echo again");
}

TEST_F(DispatcherTest, FaultUnderSafeEndsWithTheFullReset)
{
    // With the safe setting at 1, the Fault command answers 0. Its fault line comes before the end
    // notice, and drawings are backed up and panels closed once each before the usual end line.
    EXPECT_EQ(Run(5501), 0);
    const int fault = host.Find(FaultLogLinePrefix() + " コマンド実行中に例外が発生しました");
    ASSERT_GE(fault, 0);
    EXPECT_LT(fault, host.Find("Notify 1001 5501 main"));
    EXPECT_EQ(host.Count("BackupModifiedDrawings"), 1u);
    EXPECT_EQ(host.Count("CloseAllParameterPanels"), 1u);
    EXPECT_GE(host.Find("Log 2 Cmd End OK"), 0);
    EXPECT_EQ(host.lines.back(), "CmdNotify 5501 0");
    EXPECT_FALSE(IsLoaded());
    EXPECT_EQ(IsPluginCommandRunning(), 0);
    EXPECT_EQ(GetCadSystem().currentCommandId, 0);

    // The program goes on: the next command runs normally.
    EXPECT_EQ(Run(5500), 1);
    EXPECT_EQ(Caption(), "/C:Echo");
}

TEST_F(DispatcherTest, CommandThatDidNotRunGivesZero)
{
    // The command answers 0, yet its end is still logged as OK.
    EXPECT_EQ(Run(5502), 0);
    EXPECT_GE(host.Find("Log 2 Cmd End OK"), 0);
}

TEST_F(DispatcherTest, MissingCommandLibraryOrEntryIsReportedOnceAndNothingRuns)
{
    // An unregistered id or a missing library answers 0, and a library without the entry answers
    // 1. Each case shows exactly one error message, no notices, no start line and no current
    // module.
    const struct {
        int id;
        LRESULT result;
        const char* message;
    } cases[] = {
        {5999, 0, "Error コマンドが登録されていません"},
        {5503, 0, "Error コマンドが実行できません"},
        {5510, 1, "Error コマンドモジュールが異常です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        host.lines.clear();
        EXPECT_EQ(Run(c.id), c.result);
        EXPECT_EQ(host.Lines("Error"), std::vector<std::string>{c.message});
        EXPECT_EQ(host.Count("Notify"), 0u);
        EXPECT_EQ(host.Count("Log 2 Cmd Start"), 0u);
        EXPECT_EQ(IsPluginCommandRunning(), 0);
        EXPECT_EQ(catalog.currentModule, nullptr);
    }
    // The failed start of the engine library is also logged once at level 0, with its full path.
    EXPECT_EQ(host.Count("Log 0 Error " + BuildFolder() + "DravikDb.dllの起動に失敗しました"), 1u);
}

TEST_F(DispatcherTest, ReferenceDrawingAllowsOnlyTheListedCommands)
{
    host.readOnlyDrawing = 1;
    const std::string informationBox =
        "Box main Voltrane " + std::to_string(MB_OK | MB_ICONINFORMATION) + " ";
    // 5501 is not in the ReadOnlyCmd list, so on a read-only drawing it is refused with an
    // information box and answers 1.
    EXPECT_EQ(Run(5501), 1);
    EXPECT_EQ(host.Lines("Box"), std::vector<std::string>{informationBox + "この図面は参照モードで開かれています。"});
    EXPECT_EQ(host.Count("Log 2 Cmd Start"), 0u);

    host.lines.clear();
    // In start mode 2 the refusal answers 0 and shows a different message.
    host.startMode = 2;
    EXPECT_EQ(Run(5501), 0);
    EXPECT_EQ(host.Lines("Box"),
              std::vector<std::string>{informationBox + "対象図面は参照モードで開かれています。作業を中止します。"});

    host.lines.clear();
    // 5500 is listed as allowed on a reference drawing, so it runs with no box.
    EXPECT_EQ(Run(5500), 1);
    EXPECT_TRUE(host.Lines("Box").empty());
    EXPECT_EQ(Caption(), "/C:Echo");

    // Without an active view nothing is refused.
    host.activeView = 0;
    host.lines.clear();
    EXPECT_EQ(Run(5501), 0);  // runs (and faults under the guard)
    EXPECT_TRUE(host.Lines("Box").empty());
}

TEST_F(DispatcherTest, IgnoredIdsAndTheFileImportWithoutADrawingDoNothing)
{
    // Ids 5005 and 6203 get only the run line, the right-menu close and the opening and closing
    // command notices, and answer 1.
    for (int id : {5005, 6203}) {
        host.lines.clear();
        EXPECT_EQ(Run(id), 1);
        const std::vector<std::string> expected = {"Run " + std::to_string(id), "CloseRightMenu",
                                                   "CmdNotify " + std::to_string(id) + " 1",
                                                   "CmdNotify " + std::to_string(id) + " 0"};
        EXPECT_EQ(host.lines, expected);
    }
    host.activeView = 0;
    host.lines.clear();
    SetWindowTextA(host.window, "untouched");
    // 5104 is defined to run Echo, but with no active view it does nothing: the caption stays and
    // no notice is sent.
    EXPECT_EQ(Run(5104), 1);
    EXPECT_EQ(Caption(), "untouched");
    EXPECT_EQ(host.Count("Notify"), 0u);
}

TEST_F(DispatcherTest, BuiltInIdsAreNotifiedAndUnknownOnesGiveZero)
{
    // Both ids answer 0, yet still get the start and end notices in order, with no command log
    // line and no status 2 line.
    for (int id : {4003, 4999}) {
        SCOPED_TRACE(id);
        host.lines.clear();
        EXPECT_EQ(Run(id), 0);
        const std::string start = "Notify 1000 " + std::to_string(id) + " main";
        const std::string end = "Notify 1001 " + std::to_string(id) + " main";
        ASSERT_GE(host.Find(start), 0);
        EXPECT_GT(host.Find(end), host.Find(start));
        EXPECT_EQ(host.Count("Log 2 Cmd"), 0u);
        EXPECT_EQ(host.Count("Status 2"), 0u);
    }
}

// The cursor and coordinate-display commands open their dialogs and are handled (1) whatever
// the dialog answers, so a program started in a hand-off mode is not closed by them; the
// version command answers its dialog's result. This test program has no templates for these
// dialogs: each fails to show at once.
TEST_F(DispatcherTest, SettingDialogCommandsAnswerOneAndTheVersionItsDialog)
{
    for (int id : {4008, 4023, 4036}) {
        SCOPED_TRACE(id);
        host.lines.clear();
        // Of the three, only 4008 answers 0: the result of its dialog, which failed to show.
        EXPECT_EQ(Run(id), id == 4008 ? 0 : 1);
        EXPECT_EQ(host.Count("Status 2"), 0u) << "no 'not available' any more";
        const std::string end = "Notify 1001 " + std::to_string(id) + " main";
        EXPECT_GE(host.Find(end), 0);
    }
}

// Each built-in command begins as its row says: a running command cancelled or not, its log
// line, its history entry and its status text; most end by clearing the status text and
// telling the tool panel. The rows whose action would open a window run where that action
// does nothing here (no drawing, no free view slot).
TEST_F(DispatcherTest, BuiltInCommandsBeginAndFinishAsTheirRowSays)
{
    struct Case {
        int id;
        int activeView;
        int language;
        std::vector<std::string> lines;  // between the start and end notices
    };
    // Lines recorded when no new drawing window can be made: a level-0 error log line and a
    // warning box.
    const std::string full = "Log 0 Error これ以上ウィンドウを開けません";
    const std::string box = "Box main 新規図面 " + std::to_string(MB_OK | MB_ICONWARNING) + " これ以上ウィンドウを開けません ";
    // The usual end: the status text is cleared and the attributes-changed notice is sent.
    const std::vector<std::string> finish = {"Status 1 0", "AttributesChanged"};
    // Returns a copy of a with b appended.
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Rows with activeView 0 show the variants without a drawing: 4002 runs without a cancel, and
    // 4021 ends by clearing the status but sends no attributes notice. The second 4038 row, with
    // language 1, shows the English names. 4027 and 4051 record nothing between the notices.
    const Case cases[] = {
        {4000, 1, 0, with({"Cancel", "Log 2 System Cmd 4000 新規図面", "AddRecentCommand 4000 新規図面", "Status 1 新規図面", full, box}, finish)},
        {4050, 1, 0, with({"Cancel", "Log 2 System Cmd 4050 スタートアップ新規図面", "AddRecentCommand 4050 ｽﾀｰﾄﾒﾆｭｰ", "Status 1 ｽﾀｰﾄﾒﾆｭｰ", full, box}, finish)},
        {4002, 0, 0, {"Log 2 System Cmd 4002 図面を保存", "AddRecentCommand 4002 名変保存", "Status 1 名変保存"}},
        {4012, 1, 0, {"Cancel", "Log 2 System Cmd 4012 図面を上書き保存", "AddRecentCommand 4012 上書保存", "Status 1 上書保存"}},
        {4021, 0, 0, {"Cancel", "Log 2 System Cmd 4021 図面情報変更", "AddRecentCommand 4021 図面情報変更", "Status 1 図面情報変更", "Status 1 0"}},
        {4037, 1, 0, with({"Cancel", "Log 2 System Cmd 4037 ページ登録", "AddRecentCommand 4037 ページ登録", "Status 1 ページ登録"}, finish)},
        {4038, 1, 0, with({"Cancel", "Log 2 System Cmd 4038 ページ情報", "AddRecentCommand 4038 ページ情報設定", "Status 1 ページ情報設定"}, finish)},
        {4038, 1, 1, with({"Cancel", "Log 2 System Cmd 4038 ページ情報", "AddRecentCommand 4038 Set Page", "Status 1 Set Page"}, finish)},
        {4039, 1, 0, with({"Log 2 System Cmd 4039 ペーパー空間表示"}, finish)},
        {4040, 1, 0, with({"Log 2 System Cmd 4040 モデル空間表示"}, finish)},
        {4005, 1, 0, {"Cancel", "Log 2 System Cmd 4005 図面を閉じる"}},
        {4027, 1, 0, {}},
        {4051, 1, 0, {}},
    };
    // A full view table makes 4000 and 4050 fail to open a window, so they record the error and
    // box lines instead.
    host.viewTableFull = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        host.lines.clear();
        host.activeView = c.activeView;
        host.language = c.language;
        EXPECT_EQ(Run(c.id), 1);
        const int start = host.Find("Notify 1000 " + std::to_string(c.id) + " main");
        const int end = host.Find("Notify 1001 " + std::to_string(c.id) + " main");
        ASSERT_GE(start, 0);
        ASSERT_GT(end, start);
        // Only the lines strictly between the start and end notices are compared.
        const std::vector<std::string> seen(host.lines.begin() + start + 1, host.lines.begin() + end);
        EXPECT_EQ(seen, c.lines);
    }
}

TEST_F(DispatcherTest, EndCommandCancelsAndClosesTheContextWindow)
{
    EXPECT_EQ(Run(4006), 1);
    EXPECT_EQ(host.Count("Cancel"), 1u);
    EXPECT_EQ(host.Count("Log 2 System Cmd 4006 CAD終了"), 1u);
    EXPECT_EQ(host.Lines("Status 1"), (std::vector<std::string>{"Status 1 終了", "Status 1 0"}));
    MSG msg;
    // The close reaches the host window as a posted WM_CLOSE, not at once. Removing it here keeps
    // the window alive for the fixture's teardown.
    EXPECT_TRUE(PeekMessageA(&msg, host.window, WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

TEST_F(DispatcherTest, SelectionMarksLeftOpenAreLogged)
{
    host.selectionMarks = 1;
    EXPECT_EQ(Run(5500), 1);
    const int end = host.Find("Log 2 Cmd End OK");
    const int warning = host.Find("Log 0 Warning 選択要素が未開放です");
    ASSERT_GE(warning, 0);
    // The warning comes after the end line, so the marks are checked after the command has ended.
    EXPECT_GT(warning, end);
}

TEST_F(DispatcherTest, OtherMessagesAndMapsAreNotTaken)
{
    LRESULT result = 0;
    // With map id 1 the dispatcher declines a run message that it takes with the default map.
    EXPECT_FALSE(dispatcher.ProcessWindowMessage(host.window, WM_CAD_RUN_COMMAND, 5005, 0, result, 1));
    EXPECT_FALSE(dispatcher.ProcessWindowMessage(host.window, WM_COMMAND, 5500, 0, result));
    // With the default map it takes 5005 and sets result to 1.
    EXPECT_TRUE(dispatcher.ProcessWindowMessage(host.window, WM_CAD_RUN_COMMAND, 5005, 0, result));
    EXPECT_EQ(result, 1);
}

}  // namespace

namespace {

// The program's own host reads the marks word the engine keeps in the active drawing's record
// (here the one drawing the host is shown as active).
TEST(ProgramCommandHost, SelectionMarksOfTheActiveDrawingAreSeen)
{
    // Supplies only the active database; ActiveDrawingHasSelectionMarks is the program's own
    // implementation, reading the marks word of that database.
    class OneDrawingHost : public CCommandHost {
    public:
        void* ActiveDatabase() override { return database; }
        void* database = nullptr;
    } host;
    // A null database reads as no marks.
    EXPECT_EQ(host.ActiveDrawingHasSelectionMarks(), 0) << "no drawing";
    CCadDatabase database;
    database.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(database.engineDb, nullptr);
    host.database = database.engineDb;
    EXPECT_EQ(host.ActiveDrawingHasSelectionMarks(), 0);
    // Creating a mark makes the marks word read as 1, and destroying it brings it back to 0.
    void* mark = CadCreateMark(database.engineDb);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(host.ActiveDrawingHasSelectionMarks(), 1);
    CadDestroyMark(mark);
    EXPECT_EQ(host.ActiveDrawingHasSelectionMarks(), 0);
}

}  // namespace
