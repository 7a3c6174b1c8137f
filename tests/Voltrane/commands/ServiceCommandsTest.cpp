/*
 * Tests the service commands by the lines a recording site collects. Each listed id must log
 * itself, then take exactly its listed actions and give its answer; unlisted ids only log and
 * answer 0; the right-menu picks 1260 to 1299 skip the log; and each interactive id ends when the
 * site's scripted wait answers quit. Further groups test the memo-file helpers, the box of all
 * elements that zoom to all uses, and what the program's own site leaves in the input event
 * record, the settings and the help launcher. Each fixture empties the shared input event record
 * before and after, so no test reads another's event.
 */
#include "GTest.h"

#include "../../Engine/EngineFixture.h"

#include <cmath>

#include <set>
#include <string>
#include <vector>

#include "HostMessages.h"
#include "InputCodes.h"
#include "RecordingServiceSite.h"
#include "TempFolder.h"
#include "commands/CommandRunState.h"
#include "commands/HelpFiles.h"
#include "commands/InputEvent.h"
#include "commands/ServiceCommands.h"
#include "core/CadSystem.h"
#include "core/ConfigIo.h"
#include "panels/ParameterPanelModel.h"
#include "panels/RightMenuPickList.h"
#include "view/ViewCommands.h"

namespace {

// One table row: the id passed to ExecuteServiceCommand, the lines the site must hold after that
// command's own log line, and the value the call must return.
struct ServiceCase {
    int id;
    std::vector<std::string> actions;  // after the log line
    int answer;
};

// The listed service commands that take no input of their own.
const std::vector<ServiceCase> kServiceTable = {
    {1200, {"EraseRubberBand", "Arrange " + std::to_string(WM_MDICASCADE)}, 1},
    {1201, {"EraseRubberBand", "Arrange " + std::to_string(WM_MDITILE)}, 1},
    {1203, {"FurtherView A"}, 1},
    {1204, {"Send 2378 0 0"}, 1},
    {1208, {"Post 2516 0 0"}, 1},
    {1209, {"Post 2515 0 0"}, 1},
    {1211, {"Event 2"}, 1},
    {1212, {"Help 77"}, 1},
    {1213, {"FurtherView B"}, 1},
    {1214, {}, 1},
    {1215, {"SnapBits 8"}, 1},
    {1216, {"SnapBits 1"}, 1},
    {1217, {"SnapBits 255"}, 1},
    {1218, {}, 1},
    {1219, {}, 1},
    {1225, {"EraseRubberBand", "Post 2584 0 0"}, 1},
    {1227, {"HandOver 77"}, 1},
    {1228, {"HandOverEmpty"}, 1},
    {1229, {"SettingsSheet"}, 1},
    {1230, {"PageLayoutView"}, 7},
    {1234, {"EraseRubberBand", "Post 2602 0 0"}, 1},
    {1302, {"StatusCommand 1010"}, 1},
    {1303, {"Send 5 0 0"}, 1},
    {1305, {"Send 2044 0 0"}, 1},
    {1306, {"Event 2097152"}, 1},
    {1307, {"PatternSave"}, 1},
    {1311, {"DeleteMemo"}, 0},
    {1313, {"ChooseMemoFile"}, 1},
    {1314, {"Event 32", "Repaint 1"}, 0},
    {1315, {"DisplaySelector 1"}, 1},
    {1316, {"DisplaySelector 2"}, 1},
    {1317, {"DisplaySelector 3"}, 1},
    {1318, {"MemoDialog"}, 1},
    {1320, {"RotateRaster"}, 1},
    {1331, {}, 1},
    {1333, {"PreviousView"}, 1},
    {1334, {"ZoomToAll"}, 1},
    {1335, {"InputScale"}, 0},
    {1337, {"ToolbarSettings"}, 0},
    {1351, {"ToolPanel 3516"}, 1},
};

// Ids that wait for input through the site. They are left out of the unlisted-id sweep and are run
// against a script of quit answers instead.
const std::set<int> kInteractive = {1205, 1206, 1210, 1235, 1300, 1304, 1332, 1336, 1350};

// The input event record is shared program state that the commands write into. Resetting it in
// both SetUp and TearDown keeps a leftover code from showing up in the next test.
class ServiceCommands : public ::testing::Test {
protected:
    void SetUp() override { GetInputEventRecord() = InputEventRecord{}; }
    void TearDown() override { GetInputEventRecord() = InputEventRecord{}; }
    // Collects each step the commands take as one text line; tests clear its lines before every
    // call they check.
    RecordingServiceSite site;
};

// The long parameter is 77 for every row, which is why 1212 shows "Help 77" and 1227 shows
// "HandOver 77".
TEST_F(ServiceCommands, EveryListedIdHasItsActionAndAnswer)
{
    for (const ServiceCase& c : kServiceTable) {
        site.lines.clear();
        // Reset for each row, so an event raised by the previous id cannot be taken as this id's
        // event.
        GetInputEventRecord() = InputEventRecord{};
        const int answer = ExecuteServiceCommand(c.id, 77, nullptr);
        // The expected list always starts with the command's own log line and then the row's
        // actions in order. An empty actions list means the command logs and does nothing more.
        std::vector<std::string> expected = {"Log " + std::to_string(c.id)};
        expected.insert(expected.end(), c.actions.begin(), c.actions.end());
        EXPECT_EQ(answer, c.answer) << c.id;
        EXPECT_EQ(site.lines, expected) << c.id;
    }
}

// Sweeps 1200 to 1500 and skips the table ids, the interactive ids and the pick range 1260 to
// 1299, which is tested on its own.
TEST_F(ServiceCommands, UnlistedIdsAnswerZeroAndGoNowhere)
{
    std::set<int> listed = kInteractive;
    for (const ServiceCase& c : kServiceTable) listed.insert(c.id);
    for (int id = 1200; id <= 1500; ++id) {
        if (listed.count(id) || (id >= 1260 && id <= 1299)) continue;
        site.lines.clear();
        EXPECT_EQ(ExecuteServiceCommand(id, 0, nullptr), 0) << id;
        EXPECT_EQ(site.lines, std::vector<std::string>{"Log " + std::to_string(id)}) << id;
        // From the view dispatcher the id passes to the service commands once and comes back.
        site.lines.clear();
        // The view dispatcher answers 1 for these ids, although the service command itself
        // answered 0 above.
        EXPECT_EQ(ExecuteViewCommand(0, id), 1) << id;
        EXPECT_EQ(site.Count("Log " + std::to_string(id)), 1u) << id;
    }
}

TEST_F(ServiceCommands, RightMenuPicksRaiseNoLogLine)
{
    // The 40 pick ids map to pick index id - 1260, so 1260 is pick 0 and 1299 is pick 39. Each one
    // answers 1 and records only the pick.
    for (int id = 1260; id <= 1299; ++id) {
        site.lines.clear();
        EXPECT_EQ(ExecuteServiceCommand(id, 0, nullptr), 1);
        EXPECT_EQ(site.lines, std::vector<std::string>{"RightMenuPick " + std::to_string(id - 1260)});
    }
}

TEST_F(ServiceCommands, NotifiedRunIsBracketedByTheCommandNotice)
{
    // The notified variant runs the plain command (its log line and its own send). It puts a send
    // carrying the id and 1 before it, and the same send with 0 after it.
    EXPECT_EQ(ExecuteServiceCommandNotified(nullptr, 1305, 0), 1);
    const std::vector<std::string> expected = {"Send 33769 1305 1", "Log 1305", "Send 2044 0 0", "Send 33769 1305 0"};
    EXPECT_EQ(site.lines, expected);
}

TEST_F(ServiceCommands, FinishInputPressesTheRememberedOkButton)
{
    // With button 1 remembered, finish input (1219) passes that button on as a panel event. In the
    // table, where no button is set, 1219 records only its log line.
    site.okButton = 1;
    ExecuteServiceCommand(1219, 0, nullptr);
    EXPECT_TRUE(site.Has("PanelEvent 1 1"));
}

TEST_F(ServiceCommands, EveryInteractiveIdEndsOnTheQuitAnswer)
{
    for (int id : kInteractive) {
        site.lines.clear();
        site.waits = 0;
        // Three quit answers are scripted, but each id must wait exactly once; a command that went
        // back to its wait after quit would raise the count.
        site.script = {{kWaitQuit}, {kWaitQuit}, {kWaitQuit}};
        EXPECT_EQ(ExecuteServiceCommand(id, 0, nullptr), 1) << id;
        EXPECT_EQ(site.waits, 1) << id;
        // The running mark must also be cleared on the quit path, before the next id runs.
        EXPECT_EQ(IsHostCommandRunning(), 0) << id;
        site.script.clear();
    }
}

}  // namespace

namespace {

TEST(MemoFiles, SecondFileNameReplacesTheExtensionOfTheLastPart)
{
    // Only the extension of the last part is swapped for .mem: in "plan.v1.dvm" just ".dvm" goes.
    EXPECT_EQ(MemoCompanionName("C:\\data\\plan.dvm"), "C:\\data\\plan.mem");
    EXPECT_EQ(MemoCompanionName("C:\\data\\plan.v1.dvm"), "C:\\data\\plan.v1.mem");
    // The dot in the folder name "da.ta" does not count as an extension, so this path, like one
    // with no folder, gets an empty companion name.
    EXPECT_EQ(MemoCompanionName("C:\\da.ta\\plan"), "");  // no extension: only the named file goes
    EXPECT_EQ(MemoCompanionName("plan"), "");
    EXPECT_EQ(MemoCompanionName(nullptr), "");
    // "表" ends with 0x5C: it is no separator, the dot before it belongs to the last part.
    EXPECT_EQ(MemoCompanionName("C:\\x\\a.\x95\x5C"), "C:\\x\\a.mem");
}

TEST(MemoFiles, BothFilesAreDeletedAndMissingOnesCountAsDeleted)
{
    TempFolder folder;
    const std::string memo = folder.File("plan.dvm");
    const std::string second = folder.File("plan.mem");
    const std::string lone = folder.File("plan");
    // Three empty files: the memo, its companion, and a file with no extension that must survive
    // the deletion of the memo.
    for (const std::string& path : {memo, second, lone}) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    }
    // One call removes both the memo and its companion, and answers 1.
    EXPECT_EQ(DeleteMemoFiles(memo.c_str()), 1);
    EXPECT_EQ(GetFileAttributesA(memo.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(second.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(lone.c_str()), INVALID_FILE_ATTRIBUTES);  // untouched
    EXPECT_EQ(DeleteMemoFiles(memo.c_str()), 1);                            // nothing left: deleted
    // A file held open without sharing cannot be deleted: reported, not hidden.
    HANDLE held = CreateFileA(lone.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Opened with share mode 0, the file cannot be deleted, so the call answers 0. After the
    // handle is closed, the same call answers 1.
    EXPECT_EQ(DeleteMemoFiles(lone.c_str()), 0);
    CloseHandle(held);
    EXPECT_EQ(DeleteMemoFiles(lone.c_str()), 1);
}

}  // namespace

namespace {

// Extent callback for AllElementsBox. It answers 0 for anything but a line, so such elements add
// nothing to the box. For a line it sets left and right to the smaller and larger x, and top and
// bottom to the larger and smaller y, whichever end comes first.
int LineExtent(void* database, void* element, SearchBox* box)
{
    ElementRecord record{};
    ZUriReadElement(element, 0, &record, database);
    if (record.type != kElementLine) return 0;
    const LineRecord line = Typed<LineRecord>(record);
    *box = SearchBox{std::fmin(line.x1, line.x2), std::fmax(line.y1, line.y2), std::fmax(line.x1, line.x2),
                     std::fmin(line.y1, line.y2)};
    return 1;
}

// Worked numbers: the first line spans x -5..10 and y 2..4, and the second spans x 1..3 and y
// -7..20. Their union is left -5, right 10, bottom -7, top 20; the point at 100,100 would widen it
// if it were counted.
TEST(ZoomToAll, BoxOfEveryElementWithExtents)
{
    TestDb db;
    ASSERT_TRUE(db.created);
    SearchBox box{};
    EXPECT_EQ(AllElementsBox(db.db(), LineExtent, &box), 0);  // no element: no zoom
    const ElementRecord lines[2] = {MakeLine(-5, 2, 10, 4), MakeLine(3, -7, 1, 20)};
    for (const ElementRecord& line : lines) ZUriAppendElement(&line, db.db());
    const ElementRecord point = MakePoint(100, 100);  // no extents here: left out
    ZUriAppendElement(&point, db.db());
    ASSERT_EQ(AllElementsBox(db.db(), LineExtent, &box), 1);
    EXPECT_DOUBLE_EQ(box.left, -5);
    EXPECT_DOUBLE_EQ(box.right, 10);
    EXPECT_DOUBLE_EQ(box.bottom, -7);
    EXPECT_DOUBLE_EQ(box.top, 20);
    // With a null callback the call answers 0, even though the database holds elements.
    EXPECT_EQ(AllElementsBox(db.db(), nullptr, &box), 0);
}

}  // namespace

namespace {

// The program's own site (no recording site installed): what the service commands that need no
// main window leave in the input event record, the settings and the help launcher.
class ProgramSiteServiceCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetServiceCommandSite(nullptr);
        GetInputEventRecord() = InputEventRecord{};
    }
    // Clears the three pieces of shared state these tests fill: the event record, the right-menu
    // pick list and the remembered default button.
    void TearDown() override
    {
        GetInputEventRecord() = InputEventRecord{};
        ClearRightMenuPickList();
        PboxDefaultButton() = PboxDefaultButtonMark{};
    }
};

TEST_F(ProgramSiteServiceCommands, EventsReachTheInputEventRecord)
{
    // Picks 0 to 38 carry the values 100 to 138; 1299 stands for no entry.
    for (int n = 0; n < kRightMenuPickCount; ++n) AddRightMenuPickItem("entry", kPickEntry, 100 + n);
    // The remembered mark {1, 4} is what the 1219 row expects to find as kind 1 and item 4.
    PboxDefaultButton() = PboxDefaultButtonMark{1, 4};
    const struct {
        int id;
        int answer;
        int32_t code, kind, item;
    } cases[] = {
        {1260, 1, kEventPanelItem, 1, 100},  // the first pick
        {1298, 1, kEventPanelItem, 1, 138},  // the last pick
        {1299, 1, kEventNone, 0, 0},
        {1219, 1, kEventPanelItem, 1, 4},  // finish input: the parameter panel's OK button
        {1211, 1, kEventEscape, 0, 0},
        {1306, 1, kEventSaveState, 0, 0},
        {1314, 0, kEventPictureChanged, 0, 0},
        {1214, 1, kEventNone, 0, 0},  // 1214, 1218 and 1331 do nothing
        {1218, 1, kEventNone, 0, 0},
        {1331, 1, kEventNone, 0, 0},
    };
    // Each id starts from an empty record, so kEventNone in a row shows that the command wrote
    // nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        GetInputEventRecord() = InputEventRecord{};
        EXPECT_EQ(ExecuteServiceCommand(c.id, 0, nullptr), c.answer);
        const InputEventRecord& record = GetInputEventRecord();
        EXPECT_EQ(record.code, c.code);
        EXPECT_EQ(record.kind, c.kind);
        EXPECT_EQ(record.item, c.item);
    }
    // Without a remembered OK button finish input raises nothing.
    PboxDefaultButton() = PboxDefaultButtonMark{};
    GetInputEventRecord() = InputEventRecord{};
    EXPECT_EQ(ExecuteServiceCommand(1219, 0, nullptr), 1);
    EXPECT_EQ(GetInputEventRecord().code, kEventNone);
}

// Pattern save (1307) switches the running plug-in command's entry in the settings, and only
// while a plug-in command runs.
TEST_F(ProgramSiteServiceCommands, PatternSaveSwitchesTheRunningCommandsEntry)
{
    // The key is the command id 987 as text, the same id that is set as current just below; 1307
    // switches the entry of the current command.
    const char* key = "987";
    WriteSonotaString("PTNSAVE", key, nullptr);
    GetCadSystem().currentCommandId = 987;
    char value[64] = {};
    GetCommandRunState().pluginCommandRunning = false;
    EXPECT_EQ(ExecuteServiceCommand(1307, 0, nullptr), 1);
    ReadSonotaString("PTNSAVE", key, "none", value);
    EXPECT_STREQ(value, "none") << "no plug-in command runs";

    // While a plug-in command runs, the first call writes "0" and the next writes "1", so each
    // call switches the value.
    GetCommandRunState().pluginCommandRunning = true;
    for (const char* expected : {"0", "1"}) {
        EXPECT_EQ(ExecuteServiceCommand(1307, 0, nullptr), 1);
        ReadSonotaString("PTNSAVE", key, "none", value);
        EXPECT_STREQ(value, expected);
    }
    // Puts the run flag, the current id and the settings entry back as they were, for the tests
    // that follow.
    GetCommandRunState().pluginCommandRunning = false;
    GetCadSystem().currentCommandId = 0;
    WriteSonotaString("PTNSAVE", key, nullptr);
}

// Help launcher that installs itself for its lifetime. Instead of starting anything, it records
// each path it is asked to open, reports process 0 and answers 42.
class LaunchRecorder : public CHelpLauncher {
public:
    LaunchRecorder() { SetHelpLauncher(this); }
    ~LaunchRecorder() override { SetHelpLauncher(nullptr); }
    INT_PTR ShellOpen(const char* path, DWORD* process) override
    {
        opened.push_back(path);
        *process = 0;
        return 42;
    }
    std::vector<std::string> opened;
};

// Help (1212) opens the file its long parameter names; a missing file opens nothing.
TEST_F(ProgramSiteServiceCommands, HelpOpensTheNamedFile)
{
    LaunchRecorder launcher;
    TempFolder folder;
    ASSERT_TRUE(folder.Write("Guide.pdf", "%PDF"));
    const std::string missing = folder.File("missing.pdf"), guide = folder.File("Guide.pdf");
    // The missing file is caught before the launcher is reached, so nothing is recorded.
    EXPECT_EQ(ExecuteServiceCommand(1212, reinterpret_cast<LPARAM>(missing.c_str()), nullptr), 1);
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_EQ(ExecuteServiceCommand(1212, reinterpret_cast<LPARAM>(guide.c_str()), nullptr), 1);
    EXPECT_EQ(launcher.opened, std::vector<std::string>{guide});
    // Releases the help state that 1212 left behind.
    DestroyCadIntHelp();
}

}  // namespace
