/*
 * Loads command plug-in libraries named in the command catalogue and calls their StartCmd or
 * file-loading entries, inside the fault guard when the host's setting asks for it. A catalogue
 * entry with an in-range slot uses the catalogue's slot module; any other entry names a library
 * loaded by path. LoadCommandModule records the choice in the catalogue's currentModule and
 * currentSlot, and CCurrentModuleScope puts the earlier values back when a command ends. After a
 * guarded fault, the wait state marked before the call is restored and OnPluginCommandFault logs
 * the code, warns the user, backs up modified drawings and closes parameter panels.
 */
#include "commands/PluginModules.h"

#include <cstdio>

#include "commands/CommandCatalog.h"
#include "commands/CommandHost.h"
#include "commands/InputWaitLoop.h"
#include "commands/PluginGuard.h"

namespace {

const char kForcedEndText[] =
    "コマンドの動作中にエラーを検出した為、コマンドを強制終了します。\n"
    "エラーは自動的に回復されますが、念の為図面を保存しておくことをお勧めします。";

void ShowCatalogMessage(int id) { GetCommandHost().ShowErrorMessage(GetCommandHost().MessageText(id)); }

// The catalogue is read at start-up; a caller that comes before that reads it here once.
void EnsureCatalogRead(CLumbraCmd& catalog)
{
    if (!catalog.IsRead()) catalog.ReadCommandDefinitions();
}

}  // namespace

// Saves the catalogue's current module and slot, so whatever LoadCommandModule sets in between,
// the values in force before the scope are back when it ends.
CCurrentModuleScope::CCurrentModuleScope(CLumbraCmd& catalog)
    : m_catalog(catalog), m_module(catalog.currentModule), m_slot(catalog.currentSlot)
{
}

CCurrentModuleScope::~CCurrentModuleScope()
{
    m_catalog.currentModule = m_module;
    m_catalog.currentSlot = m_slot;
}

// Tries the path as given, then with ".so" appended; a null or empty path loads nothing.
HMODULE LoadLibraryByName(const char* path)
{
    if (path == nullptr || *path == '\0') return nullptr;
    HMODULE module = LoadLibraryA(path);
    if (module != nullptr) return module;
    std::string elf = path;
    elf += ".so";
    return LoadLibraryA(elf.c_str());
}

// On success the error mode stays at SEM_NOOPENFILEERRORBOX and the caller must restore it from
// *previousErrorMode; on a load failure it is restored here. When previousErrorMode is null, the
// mode is never changed.
HMODULE LoadCommandModule(CLumbraCmd& catalog, int id, std::string& module, std::string& arguments,
                          UINT* previousErrorMode)
{
    EnsureCatalogRead(catalog);
    // The slot is cleared first, so a catalogue miss leaves currentSlot at -1 while currentModule
    // keeps its earlier value.
    catalog.currentSlot = -1;
    std::string line;
    int slot = -1;
    if (catalog.FindCommand(id, line, &slot) < 0) {
        ShowCatalogMessage(5118);
        return nullptr;
    }
    SplitCommandLine(line, module, arguments);

    if (previousErrorMode != nullptr) *previousErrorMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);

    // Slots 0 to kLibrarySlotCount - 1 come from the catalogue's own slot loading; any other
    // value, including -1 for no slot, is loaded by name.
    if (slot >= 0 && slot < kLibrarySlotCount) {
        catalog.LoadSlotModule(slot);
        catalog.currentModule = catalog.Slot(slot).module;
        catalog.currentSlot = slot;
    } else {
        catalog.currentModule = LoadLibraryByName(module.c_str());
        catalog.currentSlot = -1;
    }
    if (catalog.currentModule == nullptr) {
        catalog.currentSlot = -1;
        ShowCatalogMessage(5119);
        if (previousErrorMode != nullptr) SetErrorMode(*previousErrorMode);
        return nullptr;
    }
    return catalog.currentModule;
}

// The code is printed as a signed long, so a code with the top bit set appears as a negative
// number.
void OnPluginCommandFault(DWORD exceptionCode)
{
    CCommandHost& host = GetCommandHost();
    char text[128];
    std::snprintf(text, sizeof text, "%ld コマンド実行中に例外が発生しました",
                  static_cast<long>(exceptionCode));
    host.WriteLog(0, "Error", text);
    host.ShowErrorMessage(kForcedEndText);
    host.BackupModifiedDrawings();
    host.CloseAllParameterPanels();
}

namespace {

// CallStartCmd that also tells whether a fault ended the call.
int CallStartCmdChecked(StartCmdProc entry, const char* text, int guard, bool* faulted)
{
    CCommandHost& host = GetCommandHost();
    HWND mainWindow = host.MainWindow();
    *faulted = false;
    // With guard 0 the entry is called directly, so a fault is not caught here and *faulted stays
    // false.
    if (!guard) return entry(mainWindow, text);

    int result = -1;
    DWORD code = 0;
    // The wait state is marked before the call so that, after a fault, it can be rolled back with
    // RestoreWaitState before the fault is reported; a faulted call returns -1.
    const WaitStateMark waits = MarkWaitState();
    if (CallStartCmdGuarded(entry, mainWindow, text, &result, &code)) {
        host.FocusActiveView();
        return result;
    }
    RestoreWaitState(waits);
    *faulted = true;
    OnPluginCommandFault(code);
    return -1;
}

}  // namespace

namespace {

// Calls the command's StartCmd once with the text. A slot library is taken from its slot (loaded
// from the program folder at its first use) and stays there; any other library is loaded for
// this call and freed after it. 1 called (*result its answer), 0 when the catalogue, the library
// or StartCmd failed; with report set the failure is shown (5118 command not in the catalogue,
// 5119 library not loaded, 5120 no StartCmd).
int CallCommandLibraryOnce(CLumbraCmd& catalog, int id, const char* text, bool report, int* result)
{
    CCommandHost& host = GetCommandHost();
    EnsureCatalogRead(catalog);
    std::string line, module, arguments;
    int slot = -1;
    if (catalog.FindCommand(id, line, &slot) < 0) {
        if (report) ShowCatalogMessage(5118);
        return 0;
    }
    SplitCommandLine(line, module, arguments);
    const bool inSlot = slot >= 0 && slot < kLibrarySlotCount;
    // The error box is suppressed only while the library loads, and the old mode comes back at
    // once; LoadCommandModule instead leaves the restoring to its caller.
    const UINT previousMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    HMODULE library = nullptr;
    if (inSlot) {
        catalog.LoadSlotModule(slot);
        library = catalog.Slot(slot).module;
    } else {
        library = LoadLibraryByName(module.c_str());
    }
    SetErrorMode(previousMode);
    if (library == nullptr) {
        if (report) ShowCatalogMessage(5119);
        return 0;
    }
    auto entry = reinterpret_cast<StartCmdProc>(GetProcAddress(library, kStartCmdEntry));
    if (entry == nullptr) {
        if (report) ShowCatalogMessage(5120);
    } else {
        const int answer = CallStartCmd(entry, text, host.SafeGuardSetting());
        if (result != nullptr) *result = answer;
    }
    // Only a library loaded by name is freed; a slot library stays loaded. The return is 1
    // whenever StartCmd was found, whatever it answered and even if it faulted.
    if (!inSlot) FreeLibrary(library);
    return entry != nullptr ? 1 : 0;
}

}  // namespace

int RunEventCommandQuietly(int id, const char* text)
{
    return CallCommandLibraryOnce(GetLumbraCmd(), id, text, false, nullptr);
}

int RunCommandLibraryOnce(CLumbraCmd& catalog, int id, const char* text)
{
    return CallCommandLibraryOnce(catalog, id, text, true, nullptr);
}

int RunCommandLibraryOnce(int id, const char* text) { return RunCommandLibraryOnce(GetLumbraCmd(), id, text); }

// Returns 0 when the call could not be made; otherwise the plug-in's answer, which may itself be
// 0, or -1 after a fault.
int RunExportPlugin(const char* text)
{
    int answer = 0;
    if (CallCommandLibraryOnce(GetLumbraCmd(), kExportCommand, text, true, &answer) == 0) return 0;
    return answer;
}

int CallStartCmd(StartCmdProc entry, const char* text, int guard)
{
    bool faulted = false;
    return CallStartCmdChecked(entry, text, guard, &faulted);
}

// Returns 1 when StartCmd ran without a fault and 0 on any failure. The wait cursor is restored on
// every path, and the scope object restores the catalogue's module and slot.
int StartPluginCommand(CLumbraCmd& catalog, int id, const char* source)
{
    CCommandHost& host = GetCommandHost();
    HCURSOR previousCursor = host.ShowWaitCursor();
    CCurrentModuleScope keepRunning(catalog);
    std::string module, arguments;
    UINT previousMode = 0;
    if (LoadCommandModule(catalog, id, module, arguments, &previousMode) == nullptr) {
        host.RestoreCursor(previousCursor);
        return 0;
    }
    // LoadCommandModule left the error mode changed on success, so it is put back before the entry
    // is looked up.
    SetErrorMode(previousMode);

    auto entry = reinterpret_cast<StartCmdProc>(GetProcAddress(catalog.currentModule, kStartCmdEntry));
    if (entry == nullptr) {
        ShowCatalogMessage(5120);
        catalog.FreeCommandModule();
        host.RestoreCursor(previousCursor);
        return 0;
    }

    // Catalogue arguments go first: arguments "-a" and source "x.dat" give "-a x.dat". Without
    // arguments the source stands alone, and a null source counts as empty.
    std::string text = source ? source : "";
    if (!arguments.empty()) text = arguments + " " + text;
    if (text.size() > kMaxFileCommandText) {
        // A cut text would name another file: the command is not started.
        char log[160];
        // %.100s keeps at most 100 characters of the module name, so the log text fits the
        // 160-byte buffer.
        std::snprintf(log, sizeof log, "%.100sの起動に失敗しました", module.c_str());
        host.WriteLog(0, "Error", log);
        ShowCatalogMessage(5119);
        catalog.FreeCommandModule();
        host.RestoreCursor(previousCursor);
        return 0;
    }

    // The command's own result is not looked at; a fault is a failure all the same.
    bool faulted = false;
    CallStartCmdChecked(entry, text.c_str(), host.SafeGuardSetting(), &faulted);

    catalog.FreeCommandModule();
    host.SendStatus(5, host.ActiveElementCount());
    host.RestoreCursor(previousCursor);
    return faulted ? 0 : 1;
}

int StartPluginCommand(int id, const char* source) { return StartPluginCommand(GetLumbraCmd(), id, source); }

// Returns 1 when the loader returned or the guard is off, and 0 when the catalogue, library or
// entry failed or a fault ended the call; the loader's own return is not used.
int LoadFileThroughPlugin(CLumbraCmd& catalog, int id, const char* path, void* database,
                          void* info1, void* info2)
{
    CCommandHost& host = GetCommandHost();
    CCurrentModuleScope keepRunning(catalog);
    std::string module, arguments;
    UINT previousMode = 0;
    if (LoadCommandModule(catalog, id, module, arguments, &previousMode) == nullptr) return 0;
    SetErrorMode(previousMode);

    const int withInfo = (info1 != nullptr || info2 != nullptr) ? 1 : 0;
    // Either info pointer selects the info entry. Otherwise an id whose low 16 bits are 5104, such
    // as 0x10000 + 5104, selects the Jwc entry, and any other id the plain one.
    const char* entryName = withInfo ? kLoadingDbInfoEntry : ((id & 0xFFFF) == 5104 ? kJwcLoadingDbEntry : kLoadingDbEntry);
    FARPROC entry = GetProcAddress(catalog.currentModule, entryName);
    if (entry == nullptr) {
        catalog.FreeCommandModule();
        ShowCatalogMessage(5120);
        return 0;
    }

    HWND mainWindow = host.MainWindow();
    int completed = 1;
    if (host.SafeGuardSetting()) {
        DWORD code = 0;
        const WaitStateMark waits = MarkWaitState();
        completed = CallLoaderGuarded(entry, withInfo, mainWindow, path, database, info1, info2, &code);
        if (!completed) {
            RestoreWaitState(waits);
            OnPluginCommandFault(code);
        }
    } else if (withInfo) {
        reinterpret_cast<LoadingDbInfoProc>(entry)(mainWindow, path, database, info1, info2);
    } else {
        reinterpret_cast<LoadingDbProc>(entry)(mainWindow, path, database);
    }

    catalog.FreeCommandModule();
    host.SendStatus(5, host.ActiveElementCount());
    return completed;
}

int LoadFileThroughPlugin(int id, const char* path, void* database, void* info1, void* info2)
{
    return LoadFileThroughPlugin(GetLumbraCmd(), id, path, database, info1, info2);
}

// Finds the module that holds address without taking a reference. Returns 1 only if that module is
// the current command module or one of the slot modules.
int IsLoadedPluginAddress(const void* address)
{
    HMODULE module = nullptr;
    if (address == nullptr ||
        !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const char*>(address), &module) ||
        module == nullptr)
        return 0;
    const CLumbraCmd& catalog = GetLumbraCmd();
    if (module == catalog.currentModule) return 1;
    for (int slot = 0; slot < kLibrarySlotCount; ++slot)
        if (catalog.Slot(slot).module == module) return 1;
    return 0;
}
