// Plug-in command libraries: loading by name, the slots, the entries, the messages of a missing
// command, library or entry, and the guard around StartCmd.
#include "GTest.h"

#include <string>

#include <psapi.h>

#include "EngineBinding.h"
#include "PlatformFaultCode.h"
#include "RecordingCommandHost.h"
#include "TempFolder.h"
#include "commands/CommandCatalog.h"
#include "commands/PluginModules.h"

namespace {

// Returns the folder reported by GetProgramFolder. The test plug-ins and the engine library are
// built there.
std::string BuildFolder()
{
    char folder[MAX_PATH] = {};
    GetProgramFolder(folder, sizeof folder);
    return folder;
}

// Whether a module of the process has the file name (with or without ".so"), in any folder.
bool IsModuleLoaded(const char* name)
{
    // The list holds up to 512 module handles. needed is counted in bytes, so it is divided by the
    // handle size and capped at 512, because it can report more than the buffer holds.
    HMODULE modules[512];
    DWORD needed = 0;
    if (!K32EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &needed)) return false;
    // The leading backslash makes only a whole file name match, so "Transient.dll" does not match
    // "XTransient.dll".
    const std::string wanted = std::string("\\") + name;
    for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 512; ++i) {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(modules[i], path, sizeof path);
        std::string file = path;
        // The end of each path is compared case-insensitively with the name and with the name plus
        // ".so".
        for (const std::string& suffix : {wanted, wanted + ".so"}) {
            if (file.size() >= suffix.size() &&
                lstrcmpiA(file.c_str() + file.size() - suffix.size(), suffix.c_str()) == 0) {
                return true;
            }
        }
    }
    return false;
}

UINT CurrentErrorMode()
{
    // SetErrorMode returns the old mode while setting a new one. The mode is set to 0 and then
    // restored, which reads it without changing it.
    UINT mode = SetErrorMode(0);
    SetErrorMode(mode);
    return mode;
}

const char kNotRegistered[] = "Error コマンドが登録されていません";
const char kCannotRun[] = "Error コマンドが実行できません";
const char kBadModule[] = "Error コマンドモジュールが異常です";

// A program folder of its own holding copies of the test plug-in: one under the name of the
// slot library "LumbraDenki.dll" (slot 4), one as a library of its own group.
class PluginModulesTest : public ::testing::Test {
protected:
    // Puts copies of the test plug-in under LumbraDenki and Transient, and a copy of the image
    // library under LumbraArch, into a folder of the test's own. It writes a LumbraCmd.def there
    // and has the catalogue read it, which is expected to return 0.
    void SetUp() override
    {
        const std::string plugin = BuildFolder() + "TestPlugin.dll.so";
        ASSERT_TRUE(CopyFileA(plugin.c_str(), folder.File("LumbraDenki.dll.so").c_str(), FALSE))
            << "the test plug-in is built beside the tests: " << plugin;
        ASSERT_TRUE(CopyFileA(plugin.c_str(), folder.File("Transient.dll.so").c_str(), FALSE));
        // A slot library without StartCmd: the image library under a slot's name.
        const std::string image = BuildFolder() + "LumbraImage.dll.so";
        ASSERT_TRUE(CopyFileA(image.c_str(), folder.File("LumbraArch.dll.so").c_str(), FALSE));
        // Each item gives a name (with an optional ";label"), a command id, a library and optional
        // argument text. LumbraKikai.dll and Missing.dll are never copied. Short has no library,
        // and DravikDb.dll serves as a library that loads but has no StartCmd.
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><Root><CmdGroup>"
            "<Slot><dir></dir><data>"
            "<item>Echo;電気,6500,LumbraDenki.dll</item>"
            "<item>Fault,6501,LumbraDenki.dll</item>"
            "<item>Kikai,6502,LumbraKikai.dll</item>"
            "<item>Arch,6503,LumbraArch.dll</item>"
            "</data></Slot>"
            "<Own><dir>%EXECDIR%</dir><data>"
            "<item>Echo,5500,Transient.dll /C:Echo</item>"
            "<item>Fault,5501,Transient.dll /C:Fault</item>"
            "<item>Plain,5502,Transient.dll</item>"
            "<item>Import,5103,Transient.dll</item>"
            "<item>Jwc,5104,Transient.dll</item>"
            "<item>Missing,5503,Missing.dll /C:Echo</item>"
            "<item>Short,5504</item>"
            "</data></Own>"
            "<Engine><dir>" + BuildFolder() + "</dir><data>"
            "<item>NoEntry,5600,DravikDb.dll /C:Echo</item>"
            "</data></Engine>"
            "</CmdGroup></Root>";
        ASSERT_TRUE(folder.Write("LumbraCmd.def", xml));
        catalog.SetProgramFolder(folder.Path());
        ASSERT_EQ(catalog.ReadCommandDefinitions(), 0);
    }

    // Whether the module is still loaded: a freed module no longer has a file name.
    static bool IsLoaded(HMODULE module)
    {
        char path[MAX_PATH];
        return module != nullptr && GetModuleFileNameA(module, path, sizeof path) != 0;
    }
    static bool IsLoaded(const char* name) { return IsModuleLoaded(name); }

    // The test plug-in's entries write what they receive into the host window's caption, so the
    // tests compare the caption with the expected argument text.
    std::string Caption() const
    {
        char text[512] = {};
        GetWindowTextA(host.window, text, sizeof text);
        return text;
    }

    RecordingCommandHost host;
    TempFolder folder;
    CLumbraCmd catalog;
};

// Only ".so" copies exist in the folder, so this load succeeds only through the second name tried.
// A missing file, an empty name and a null name all give nullptr.
TEST_F(PluginModulesTest, LoadLibraryByNameTriesThePeNameThenTheWinelibName)
{
    HMODULE module = LoadLibraryByName(folder.File("Transient.dll").c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "StartCmd"), nullptr);
    FreeLibrary(module);
    EXPECT_EQ(LoadLibraryByName(folder.File("Missing.dll").c_str()), nullptr);
    EXPECT_EQ(LoadLibraryByName(""), nullptr);
    EXPECT_EQ(LoadLibraryByName(nullptr), nullptr);
}

// Command 6500 resolves to slot 4, with "/C:" plus the item name as its arguments.
// FreeCommandModule clears currentModule and sets currentSlot to −1, but the slot keeps its
// handle. The next command of that library gets the same handle without a reload.
TEST_F(PluginModulesTest, SlotLibraryLoadsOnceAndStays)
{
    std::string module, arguments;
    HMODULE first = LoadCommandModule(catalog, 6500, module, arguments, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(module, "LumbraDenki.dll");
    EXPECT_EQ(arguments, "/C:Echo");
    EXPECT_EQ(catalog.currentSlot, 4);
    EXPECT_EQ(catalog.Slot(4).module, first);
    catalog.FreeCommandModule();
    EXPECT_EQ(catalog.currentModule, nullptr);
    EXPECT_EQ(catalog.currentSlot, -1);
    EXPECT_TRUE(IsLoaded(first));

    HMODULE second = LoadCommandModule(catalog, 6501, module, arguments, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(arguments, "/C:Fault");
    catalog.FreeCommandModule();
    EXPECT_EQ(catalog.Slot(4).module, first);
    EXPECT_TRUE(host.Lines("Error").empty());
}

// In the group whose dir is %EXECDIR%, the module resolves to a full path in the program folder.
// That module takes no slot (−1) and is unloaded by FreeCommandModule.
TEST_F(PluginModulesTest, TransientLibraryIsFreedAfterItsCommand)
{
    std::string module, arguments;
    HMODULE library = LoadCommandModule(catalog, 5500, module, arguments, nullptr);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(module, folder.File("Transient.dll"));
    EXPECT_EQ(arguments, "/C:Echo");
    EXPECT_EQ(catalog.currentSlot, -1);
    EXPECT_TRUE(IsLoaded(library));
    catalog.FreeCommandModule();
    EXPECT_FALSE(IsLoaded(library));
    EXPECT_EQ(catalog.currentModule, nullptr);
}

// Each failing case must report exactly one error line with its own text. It must leave no current
// module or slot, and every wait cursor it shows must be matched by a restore.
TEST_F(PluginModulesTest, EachFailureShowsItsMessageOnce)
{
    const struct {
        const char* name;
        int id;
        const char* message;
    } cases[] = {
        {"not in the catalogue", 5999, kNotRegistered},
        {"folder library missing", 5503, kCannotRun},
        {"slot library missing", 6502, kCannotRun},
        {"no command string", 5504, kCannotRun},
        {"library without StartCmd", 5600, kBadModule},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.lines.clear();
        EXPECT_EQ(StartPluginCommand(catalog, c.id, "C:\\a.dxf"), 0);
        ASSERT_EQ(host.Lines("Error").size(), 1u);
        EXPECT_EQ(host.Lines("Error")[0], c.message);
        EXPECT_EQ(catalog.currentModule, nullptr);
        EXPECT_EQ(catalog.currentSlot, -1);
        EXPECT_EQ(host.Count("ShowWaitCursor"), host.Count("RestoreCursor"));
    }
    // A missing slot library keeps no handle and is tried again next time.
    EXPECT_EQ(catalog.Slot(5).module, nullptr);

    // A slot library without StartCmd is reported and stays loaded in its slot.
    host.lines.clear();
    EXPECT_EQ(StartPluginCommand(catalog, 6503, "C:\\a.dxf"), 0);
    // The image library loads but lacks StartCmd, so it is reported as a bad module.
    EXPECT_EQ(host.Lines("Error"), std::vector<std::string>{kBadModule});
    EXPECT_NE(catalog.Slot(3).module, nullptr);
    EXPECT_TRUE(IsLoaded(catalog.Slot(3).module));
    EXPECT_EQ(catalog.currentModule, nullptr);
    host.lines.clear();
    // A file load through the engine library with no entry reports the same bad-module line.
    EXPECT_EQ(LoadFileThroughPlugin(catalog, 5600, "C:\\a.dxf", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(host.Lines("Error"), std::vector<std::string>{kBadModule});
}

// One call of a command's StartCmd: a slot library comes from the program folder and stays in
// its slot, a transient one goes again; each failure names its own step.
TEST_F(PluginModulesTest, CommandLibraryCalledOnceTakesSlotsFromTheProgramFolder)
{
    // Runs one command through RunCommandLibraryOnce. It returns 1, and the caption shows the
    // argument text. A second call reuses the slot's handle, and the transient library is unloaded
    // afterwards.
    EXPECT_EQ(RunCommandLibraryOnce(catalog, 6500, "/C:Echo once"), 1);
    EXPECT_EQ(Caption(), "/C:Echo once");
    HMODULE slot = catalog.Slot(4).module;
    ASSERT_NE(slot, nullptr) << "the slot library is loaded from the program folder";
    EXPECT_EQ(RunCommandLibraryOnce(catalog, 6500, "/C:Echo twice"), 1);
    EXPECT_EQ(catalog.Slot(4).module, slot);
    EXPECT_TRUE(IsLoaded(slot));

    EXPECT_EQ(RunCommandLibraryOnce(catalog, 5500, "/C:Echo transient"), 1);
    EXPECT_EQ(Caption(), "/C:Echo transient");
    EXPECT_FALSE(IsLoaded("Transient.dll"));
    EXPECT_TRUE(host.Lines("Error").empty());

    const struct {
        int id;
        const char* message;
    } failures[] = {{5999, kNotRegistered}, {5503, kCannotRun}, {6502, kCannotRun}, {5600, kBadModule}};
    // Each failure returns 0 and shows only its own message. No fault is expected from the
    // fault-logging path here.
    for (const auto& c : failures) {
        SCOPED_TRACE(c.id);
        host.lines.clear();
        EXPECT_EQ(RunCommandLibraryOnce(catalog, c.id, "/C:Echo"), 0);
        EXPECT_EQ(host.Lines("Error"), std::vector<std::string>{c.message});
    }
}

// The arguments and the source are joined with one space, so "/C:Echo" and "C:\a b.dxf" give
// "/C:Echo C:\a b.dxf". An item without arguments passes the source alone. The caller's error mode
// must be the same afterwards, and each of the three runs logs "Status 5 42".
TEST_F(PluginModulesTest, StartPluginCommandHandsArgumentsAndSourceAndRestoresTheErrorMode)
{
    const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
    EXPECT_EQ(StartPluginCommand(catalog, 5500, "C:\\a b.dxf"), 1);
    EXPECT_EQ(Caption(), "/C:Echo C:\\a b.dxf");
    EXPECT_EQ(StartPluginCommand(catalog, 5502, "C:\\only.dxf"), 1);
    EXPECT_EQ(Caption(), "C:\\only.dxf");
    EXPECT_EQ(StartPluginCommand(catalog, 6500, "x"), 1);
    EXPECT_EQ(Caption(), "/C:Echo x");
    EXPECT_EQ(CurrentErrorMode(), static_cast<UINT>(SEM_FAILCRITICALERRORS));
    EXPECT_FALSE(IsLoaded("Transient.dll"));
    EXPECT_TRUE(host.Lines("Error").empty());
    EXPECT_EQ(host.Lines("Status 5"), std::vector<std::string>(3, "Status 5 42"));

    // A failed load gives the mode back as well.
    EXPECT_EQ(StartPluginCommand(catalog, 5503, "x"), 0);
    EXPECT_EQ(CurrentErrorMode(), static_cast<UINT>(SEM_FAILCRITICALERRORS));
    SetErrorMode(before);
}

TEST_F(PluginModulesTest, TooLongFileCommandTextIsRefusedNotCut)
{
    // "C:\" plus kMaxFileCommandText characters is already longer than the limit before the
    // arguments are added. The text must be refused whole: the caption stays unchanged and the
    // library is not loaded.
    std::string source = "C:\\" + std::string(kMaxFileCommandText, 'a');
    SetWindowTextA(host.window, "untouched");
    EXPECT_EQ(StartPluginCommand(catalog, 5500, source.c_str()), 0);
    EXPECT_EQ(Caption(), "untouched");
    EXPECT_EQ(host.Lines("Error"), std::vector<std::string>{kCannotRun});
    EXPECT_FALSE(IsLoaded("Transient.dll"));

    // Exactly the longest text still runs.
    source = std::string(kMaxFileCommandText - 8, 'b');  // "/C:Echo " takes 8
    EXPECT_EQ(StartPluginCommand(catalog, 5500, source.c_str()), 1);
    EXPECT_EQ(Caption(), "/C:Echo " + source);
}

TEST_F(PluginModulesTest, GuardedStartCmdRecoversFromAFault)
{
    std::string module, arguments;
    ASSERT_NE(LoadCommandModule(catalog, 6501, module, arguments, nullptr), nullptr);
    auto entry = reinterpret_cast<StartCmdProc>(GetProcAddress(catalog.currentModule, "StartCmd"));
    ASSERT_NE(entry, nullptr);
    host.lines.clear();
    // A fault inside StartCmd is expected to produce −1 and, in this order, the fault log line,
    // the forced-end message, the backup of modified drawings and the closing of parameter panels.
    EXPECT_EQ(CallStartCmd(entry, arguments.c_str(), 1), -1);
    const std::vector<std::string> expected = {
        FaultLogLinePrefix() + " コマンド実行中に例外が発生しました",
        "Error コマンドの動作中にエラーを検出した為、コマンドを強制終了します。\n"
        "エラーは自動的に回復されますが、念の為図面を保存しておくことをお勧めします。",
        "BackupModifiedDrawings",
        "CloseAllParameterPanels",
    };
    EXPECT_EQ(host.lines, expected);

    // A command that ends normally gets its result and the view gets the focus back.
    host.lines.clear();
    // A normal end returns the command's result (1) and only gives the focus back to the active
    // view.
    EXPECT_EQ(CallStartCmd(entry, "/C:Echo", 1), 1);
    EXPECT_EQ(host.lines, std::vector<std::string>{"FocusActiveView"});
    EXPECT_EQ(CallStartCmd(entry, "/C:Unknown", 0), -1);
    catalog.FreeCommandModule();
}

TEST_F(PluginModulesTest, StartPluginCommandIsGuardedToo)
{
    // The faulting command run through StartPluginCommand must return 0 and log and back up
    // exactly once, and its transient library must still be freed.
    EXPECT_EQ(StartPluginCommand(catalog, 5501, "C:\\a.dxf"), 0);
    EXPECT_EQ(host.Count(FaultLogLinePrefix()), 1u);
    EXPECT_EQ(host.Count("BackupModifiedDrawings"), 1u);
    EXPECT_FALSE(IsLoaded("Transient.dll"));
}

// Command 5103 is expected to call LoadingDB and command 5104 Jwc_LoadingDB. Either info pointer,
// when not null, is expected to switch the call to LoadingDB_Info. The caption names the entry
// that ran, followed by the path.
TEST_F(PluginModulesTest, FileLoadsUseTheLoaderEntryOfTheCommand)
{
    int info = 0;
    const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
    const struct {
        int id;
        void* info1;
        void* info2;
        const char* caption;
    } cases[] = {
        {5103, nullptr, nullptr, "LoadingDB C:\\in.dxf"},
        {5104, nullptr, nullptr, "Jwc_LoadingDB C:\\in.dxf"},
        {5104, &info, nullptr, "LoadingDB_Info C:\\in.dxf"},
        {5103, nullptr, &info, "LoadingDB_Info C:\\in.dxf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        SetWindowTextA(host.window, "");
        EXPECT_EQ(LoadFileThroughPlugin(catalog, c.id, "C:\\in.dxf", &info, c.info1, c.info2), 1);
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_FALSE(IsLoaded("Transient.dll"));
    }
    EXPECT_EQ(CurrentErrorMode(), static_cast<UINT>(SEM_FAILCRITICALERRORS));
    SetErrorMode(before);

    // A faulting loader under the guard is recovered and reported as a failure.
    host.lines.clear();
    // The source text "fault" is expected to make the test loader fault. The guard must turn that
    // fault into a 0 result and one fault log line.
    EXPECT_EQ(LoadFileThroughPlugin(catalog, 5103, "fault", &info, nullptr, nullptr), 0);
    EXPECT_EQ(host.Count(FaultLogLinePrefix()), 1u);
    EXPECT_FALSE(IsLoaded("Transient.dll"));
}

TEST_F(PluginModulesTest, FileCommandDuringARunningCommandLeavesItsLibraryCurrent)
{
    // The running command's library: a slot library, then a library of its own.
    for (int running : {6500, 5502}) {
        SCOPED_TRACE(running);
        std::string module, arguments;
        HMODULE library = LoadCommandModule(catalog, running, module, arguments, nullptr);
        ASSERT_NE(library, nullptr);
        const int slot = catalog.currentSlot;
        const struct {
            const char* name;
            int (*start)(CLumbraCmd&);
        } nested[] = {
            {"file command", [](CLumbraCmd& c) { return StartPluginCommand(c, 5500, "C:\\a.dxf"); }},
            {"unknown command", [](CLumbraCmd& c) { return StartPluginCommand(c, 5999, "C:\\a.dxf"); }},
            {"file load", [](CLumbraCmd& c) { return LoadFileThroughPlugin(c, 5103, "C:\\in.dxf", nullptr, nullptr, nullptr); }},
        };
        for (const auto& n : nested) {
            SCOPED_TRACE(n.name);
            n.start(catalog);
            EXPECT_EQ(catalog.currentModule, library);
            EXPECT_EQ(catalog.currentSlot, slot);
            EXPECT_TRUE(IsLoaded(library));
        }
        catalog.FreeCommandModule();
        // A slot library stays in its slot; a library of its own is freed with its command.
        EXPECT_EQ(IsLoaded(library), slot >= 0);
        if (slot >= 0) {
            EXPECT_EQ(catalog.Slot(slot).module, library);
        }
    }
}

}  // namespace
