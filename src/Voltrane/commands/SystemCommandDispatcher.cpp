/*
 * Routes a run request to a plug-in command library or to a built-in command. ExecuteSystemCommand
 * decides whether the run waits for a cancelled command, ends the running command and re-posts
 * itself, is refused on a read-only drawing, or runs now. Plug-in ids go through RunPluginCommand,
 * which loads the library through the catalogue, calls StartCmd and then restores the shared
 * CommandRunState in ResetAfterPluginCommand. Other ids go through BeginBuiltInCommand's table and
 * RunBuiltInCommand's switch. Texts of delayed runs are copied into m_reposted and found again by
 * address when their message returns.
 */
#include "commands/SystemCommandDispatcher.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "PluginEntry.h"
#include "commands/CommandCatalog.h"
#include "commands/CommandHost.h"
#include "commands/InputWaitLoop.h"
#include "commands/PluginModules.h"
#include "core/CadSystem.h"
#include "core/Dbcs.h"
#include "dialogs/SettingDialogs.h"
#include "drawing/DrawingFileCommands.h"
#include "drawing/PageCommands.h"
#include "drawing/MarginSettings.h"
#include "drawing/NewDrawingDialog.h"
#include "view/DrawingWindowCreation.h"

CommandRunState& GetCommandRunState()
{
    // One state shared by the service commands, the dispatcher and everything that asks whether a
    // command runs.
    static CommandRunState state;
    return state;
}

int IsCommandRunning()
{
    const CommandRunState& state = GetCommandRunState();
    return (state.hostCommandRunning || state.pluginCommandRunning) ? 1 : 0;
}

int IsPluginCommandRunning() { return GetCommandRunState().pluginCommandRunning ? 1 : 0; }

CSystemCommandDispatcher& GetSystemCommandDispatcher()
{
    static CSystemCommandDispatcher dispatcher;
    return dispatcher;
}

int ExecuteSystemCommandNotified(HWND context, WPARAM wParam, LPARAM lParam)
{
    return GetSystemCommandDispatcher().ExecuteSystemCommandNotified(context, wParam, lParam);
}

CSystemCommandDispatcher::CSystemCommandDispatcher(CLumbraCmd* catalog)
    : m_catalog(catalog ? catalog : &GetLumbraCmd())
{
}

CSystemCommandDispatcher::~CSystemCommandDispatcher() = default;

LRESULT CSystemCommandDispatcher::OnRunCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // A command re-posted by the dispatcher carries its own copy of the text; it is freed once
    // the command has run.
    std::unique_ptr<char[]> owned = TakeRepostedText(lParam);
    return HandleRunCommandMessage(wParam, lParam);
}

LRESULT CSystemCommandDispatcher::HandleRunCommandMessage(WPARAM wParam, LPARAM lParam)
{
    CCommandHost& host = GetCommandHost();
    HWND mainWindow = host.MainWindow();
    host.CloseRightMenu();
    return ExecuteSystemCommandNotified(mainWindow, wParam, lParam);
}

int CSystemCommandDispatcher::ExecuteSystemCommandNotified(HWND context, WPARAM wParam, LPARAM lParam)
{
    HWND mainWindow = GetCommandHost().MainWindow();
    // Only the low word is the id. The whole wParam still goes on to ExecuteSystemCommand, where
    // 4050 uses it.
    const WPARAM id = LOWORD(wParam);
    SendMessageA(mainWindow, WM_CAD_CMD_NOTIFY, id, 1);
    int result = ExecuteSystemCommand(context, wParam, lParam);
    SendMessageA(mainWindow, WM_CAD_CMD_NOTIFY, id, 0);
    return result;
}

void CSystemCommandDispatcher::NotifyCommandStart(NMHDR& header, int id)
{
    HWND mainWindow = GetCommandHost().MainWindow();
    header.hwndFrom = mainWindow;
    header.idFrom = static_cast<UINT_PTR>(id);
    header.code = kNoticeCommandStart;
    // The header is filled here, and NotifyCommandEnd only changes its code, so the end notice
    // reuses this sender and id; the start must come first.
    SendMessageA(mainWindow, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

void CSystemCommandDispatcher::NotifyCommandEnd(NMHDR& header)
{
    header.code = kNoticeCommandEnd;
    SendMessageA(GetCommandHost().MainWindow(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

int CSystemCommandDispatcher::IsCommandAllowedOnDrawing(int id)
{
    CCommandHost& host = GetCommandHost();
    // A run is allowed without an active view or on a writable drawing; only on a read-only
    // drawing does the catalogue's read-only list decide.
    if (!host.HasActiveView() || !host.IsActiveDrawingReadOnly()) return 1;
    return m_catalog->IsReadOnlyCommand(id);
}

void CSystemCommandDispatcher::CancelRunningCommand()
{
    SendMessageA(GetCommandHost().MainWindow(), WM_CAD_CANCEL_COMMAND, 0, 0);
}

LPARAM CSystemCommandDispatcher::KeepRunText(WPARAM wParam, LPARAM lParam)
{
    // The sender's text lives only for its call (and DDE hands the address of one shared
    // buffer), so the command that runs later gets its own copy.
    const int id = LOWORD(wParam);
    // Only plug-in ids with a text get a copy; a built-in id's parameter is passed through
    // untouched.
    if (lParam == 0 || id < kFirstPluginCommandId || id > kLastPluginCommandId) return lParam;
    return KeepText(reinterpret_cast<const char*>(lParam));
}

LPARAM CSystemCommandDispatcher::KeepText(const char* text)
{
    // At most kMaxExtraArgumentText bytes are read, so a longer or unterminated text is cut there.
    const size_t length = strnlen(text, kMaxExtraArgumentText);
    std::unique_ptr<char[]> copy(new char[length + 1]);
    DbcsCopyN(copy.get(), length + 1, text, length);
    m_reposted.push_back(std::move(copy));
    // The buffer's address is the key that TakeRepostedText searches for. Moving the unique_ptr
    // into the vector keeps that address stable when the vector grows.
    return reinterpret_cast<LPARAM>(m_reposted.back().get());
}

void CSystemCommandDispatcher::PostRunCommandWithText(WPARAM wParam, const char* text)
{
    PostKeptRun(wParam, KeepText(text ? text : ""));
}

void CSystemCommandDispatcher::PostKeptRun(WPARAM wParam, LPARAM kept)
{
    // When the post fails, the copy is taken back and freed at once, so m_reposted holds only
    // texts whose message is on its way.
    if (!PostMessageA(GetCommandHost().MainWindow(), WM_CAD_RUN_COMMAND, wParam, kept)) TakeRepostedText(kept);
}

void CSystemCommandDispatcher::RepostRunCommand(WPARAM wParam, LPARAM lParam)
{
    PostKeptRun(wParam, KeepRunText(wParam, lParam));
}

void CSystemCommandDispatcher::HoldRunCommand(WPARAM wParam, LPARAM lParam)
{
    // The run and its kept copy wait here until ReleaseHeldCommands posts them.
    m_held.push_back({wParam, KeepRunText(wParam, lParam)});
}

void CSystemCommandDispatcher::ReleaseHeldCommands()
{
    std::vector<HeldRun> held;
    // Swapping empties m_held before posting, so runs held from now on start a fresh list. The
    // held runs are posted in the order they arrived.
    held.swap(m_held);
    for (const HeldRun& run : held) PostKeptRun(run.wParam, run.lParam);
}

std::unique_ptr<char[]> CSystemCommandDispatcher::TakeRepostedText(LPARAM lParam)
{
    // A linear search by address; a zero or unknown parameter gives null and frees nothing.
    if (lParam == 0) return nullptr;
    for (auto it = m_reposted.begin(); it != m_reposted.end(); ++it) {
        if (reinterpret_cast<LPARAM>(it->get()) == lParam) {
            std::unique_ptr<char[]> owned = std::move(*it);
            m_reposted.erase(it);
            return owned;
        }
    }
    return nullptr;
}

int CSystemCommandDispatcher::ExecuteSystemCommand(HWND context, WPARAM wParam, LPARAM lParam)
{
    CCommandHost& host = GetCommandHost();
    CommandRunState& state = GetCommandRunState();
    const int id = LOWORD(wParam);

    // Set on every call, even for 5005 and 6203, which are answered as handled without running
    // anything.
    state.pageCheckMessage = 1;
    if (id == 5005 || id == 6203) return 1;

    // A cancelled command has not returned yet (it runs its own loop or dialog): the new one
    // waits for it.
    if (IsWaitCancelled()) {
        HoldRunCommand(wParam, lParam);
        return 1;
    }

    // A command that still runs is ended first; the new one runs after it has returned.
    if (state.hostCommandRunning) {
        CancelRunningCommand();
        RepostRunCommand(wParam, lParam);
        state.hostCommandRunning = 0;
        return 1;
    }
    if (state.pluginCommandRunning) {
        CancelRunningCommand();
        host.SendStatus(2, 0);
        RepostRunCommand(wParam, lParam);
        state.pluginCommandRunning = 0;
        return 1;
    }

    // Counted before the read-only check, so a refused run is counted as well.
    host.CountCommandForBackup();

    if (!IsCommandAllowedOnDrawing(id)) {
        // With start mode 2 the user is told the work stops and the answer is 0; otherwise a
        // milder notice is shown and the answer is 1.
        const bool linked = host.StartMode() == 2;
        host.ShowMessageBox(host.MainWindow(),
                            linked ? "対象図面は参照モードで開かれています。作業を中止します。"
                                   : "この図面は参照モードで開かれています。",
                            host.ApplicationTitle(), MB_OK | MB_ICONINFORMATION);
        return linked ? 0 : 1;
    }

    int result = 0;
    {
        // Counted for the cancels only now that the command really runs: a pick that merely
        // cancels and re-posts must not take the cancel meant for the running command.
        CommandRunScope run;
        // Plug-in runs send their start and end notices inside RunPluginCommand, once the library
        // is known to load.
        if (id >= kFirstPluginCommandId && id <= kLastPluginCommandId) {
            result = RunPluginCommand(context, id, lParam);
        } else {
            NMHDR header = {};
            NotifyCommandStart(header, id);
            result = RunBuiltInCommand(context, wParam, lParam);
            NotifyCommandEnd(header);
        }
    }
    // Held runs are posted only once no cancel is pending; otherwise they keep waiting for a later
    // run to release them.
    if (!IsWaitCancelled()) ReleaseHeldCommands();
    return result;
}

int CSystemCommandDispatcher::RunPluginCommand(HWND /*context*/, int id, LPARAM lParam)
{
    CCommandHost& host = GetCommandHost();
    CommandRunState& state = GetCommandRunState();

    // 5104 without an active view is answered as handled without loading anything.
    if (!host.HasActiveView() && id == 5104) return 1;

    // The scope puts the catalogue's current module back on every return path below.
    CCurrentModuleScope keepRunning(*m_catalog);
    std::string module, arguments;
    if (LoadCommandModule(*m_catalog, id, module, arguments, &state.savedErrorMode) == nullptr) {
        return 0;
    }
    if (lParam != 0) {
        const char* extra = reinterpret_cast<const char*>(lParam);
        // For example, arguments "-a" and an extra text "C:\x.jwc" give "-a C:\x.jwc". One byte
        // more than the limit is read, so DbcsFitLength can tell that a text is too long and cut
        // it.
        arguments += ' ';
        // A longer text is cut on a character boundary, never inside a double-byte character.
        const size_t length = strnlen(extra, kMaxExtraArgumentText + 1);
        arguments.append(extra, DbcsFitLength(extra, length, kMaxExtraArgumentText));
    }
    SetErrorMode(state.savedErrorMode);

    HMODULE library = m_catalog->currentModule;
    // The entries are looked up in the library that LoadCommandModule made current. The save-flag
    // and version entries are optional; StartCmd is not.
    auto startCmd = reinterpret_cast<StartCmdProc>(GetProcAddress(library, kStartCmdEntry));
    auto saveFg = reinterpret_cast<CwCmdSaveFgProc>(GetProcAddress(library, kCwCmdSaveFgEntry));
    auto version = reinterpret_cast<CwCmdVerProc>(GetProcAddress(library, kCwCmdVerEntry));
    if (startCmd == nullptr) {
        char log[320];
        // The module name is cut to 280 bytes so the log line fits its buffer. The library is
        // freed and the run counts as handled.
        std::snprintf(log, sizeof log, "%.280sの起動に失敗しました", module.c_str());
        host.WriteLog(0, "Error", log);
        host.ShowErrorMessage(host.MessageText(5120));
        m_catalog->FreeCommandModule();
        return 1;
    }

    // Set before StartCmd, so a run that arrives while the plug-in waits for input finds it
    // running and cancels it.
    state.pluginCommandRunning = 1;

    char statusName[256] = {};
    // The status text and the history entry are made only when the catalogue has a non-empty name.
    if (m_catalog->GetCommandStatusName(id, statusName, sizeof statusName) && statusName[0] != '\0') {
        host.SendStatus(1, reinterpret_cast<LPARAM>(statusName));
        host.AddRecentCommand(id, statusName);
    }
    char log[300];
    std::snprintf(log, sizeof log, "%d %s", id, statusName);
    host.WriteLog(2, "Cmd Start", log);

    GetCadSystem().currentCommandId = id;
    state.saveFlag = (saveFg != nullptr && saveFg() == 1) ? 1 : 0;
    // A version answer of 151 sets the newer interface; 150 or no version entry leaves it 0.
    state.newerInterface = (version != nullptr && version() > 150) ? 1 : 0;

    host.EnableInputScaleCombo(0);
    state.runningPluginId = id;

    NMHDR header = {};
    NotifyCommandStart(header, id);
    // The guard comes from the program's setting; -1 means the command faulted, which makes the
    // answer 0.
    const int result = CallStartCmd(startCmd, arguments.c_str(), host.SafeGuardSetting());
    NotifyCommandEnd(header);

    // Runs after a fault too, so the running flag, the library and the status texts never outlive
    // the command.
    ResetAfterPluginCommand();

    if (host.ActiveDrawingHasSelectionMarks()) host.WriteLog(0, "Warning", "選択要素が未開放です");
    state.newerInterface = 0;
    return result == -1 ? 0 : 1;
}

void CSystemCommandDispatcher::ResetAfterPluginCommand()
{
    CCommandHost& host = GetCommandHost();
    CommandRunState& state = GetCommandRunState();

    state.undoRecording = 1;
    host.EnableInputScaleCombo(1);
    host.SetInputScaleRefused(0);
    state.runningPluginId = 0;
    SendMessageA(host.MainWindow(), WM_CAD_CMD_STATE, 0, 1);
    state.undoBeginSuppressed = 0;
    host.CloseRightMenu();
    state.layerPickMode = 0;
    // The library is freed here, after the engine and the right menu are reset, and the running
    // flag is cleared only near the end.
    m_catalog->FreeCommandModule();
    state.saveFlag = 0;
    GetCadSystem().currentCommandId = 0;
    state.batchEdit = 1;
    host.ResetEngineAfterCommand(host.UndoSetting());
    host.SetRightClickEnterMode(0);
    state.highlightColor = 0;
    state.commandOption = 0;
    host.SendStatus(2, 0);
    host.SendStatus(1, 0);
    // Status slots 2 and 1 are cleared; slot 5 gets the active drawing's element count.
    host.SendStatus(5, host.ActiveElementCount());
    state.pluginCommandRunning = 0;
    host.ResetRightMenuPickList(0);
    host.WriteLog(2, "Cmd End", "OK");
    host.DestroyKeptElementMark();
    host.SetRightMenuHideMask(0, 0);
}

namespace {

// Whether a built-in command ends a command that still runs before it begins.
enum class BuiltInCancel { No, Yes, WithActiveView };

// How a built-in command begins: the cancel, its log line (level 2, "System Cmd", the format
// filled with the id), the text it adds to the recent-command history and the text it shows as
// the status bar's first text. A text is a catalogue id or a fixed pair (Japanese, and English
// for the setting LANGUAGE).
struct BuiltInCommandEntry {
    int id;
    BuiltInCancel cancel;
    const char* logFormat;
    int historyMessage;           // history and status from the catalogue; 0 none
    const char* historyJapanese;  // history (and status unless statusMessage) as a fixed text
    const char* historyEnglish;
    int statusMessage;            // a status text of its own; 0 none
};

// For 4013 the history gets the fixed text, while the status shows catalogue text 4009. 4006 adds
// no history but shows text 4012. 4039 and 4040 never cancel a running command.
const BuiltInCommandEntry kBuiltInCommands[] = {
    {4000, BuiltInCancel::Yes, "%ld 新規図面", 4007, nullptr, nullptr, 0},
    {4001, BuiltInCancel::Yes, "%ld 図面を開く", 4009, nullptr, nullptr, 0},
    {4002, BuiltInCancel::WithActiveView, "%ld 図面を保存", 4010, nullptr, nullptr, 0},
    {4005, BuiltInCancel::Yes, "%ld 図面を閉じる", 0, nullptr, nullptr, 0},
    {4006, BuiltInCancel::Yes, "%ld CAD終了", 0, nullptr, nullptr, 4012},
    {4012, BuiltInCancel::WithActiveView, "%ld 図面を上書き保存", 4011, nullptr, nullptr, 0},
    {4013, BuiltInCancel::Yes, "%ld 図面を削除", 0, "ﾌｧｲﾙ削除", "Delete file", 4009},
    {4021, BuiltInCancel::Yes, "%ld 図面情報変更", 4008, nullptr, nullptr, 0},
    {4037, BuiltInCancel::Yes, "%ld ページ登録", 0, "ページ登録", "Append Page", 0},
    {4038, BuiltInCancel::Yes, "%ld ページ情報", 0, "ページ情報設定", "Set Page", 0},
    {4039, BuiltInCancel::No, "%ld ペーパー空間表示", 0, nullptr, nullptr, 0},
    {4040, BuiltInCancel::No, "%ld モデル空間表示", 0, nullptr, nullptr, 0},
    {4050, BuiltInCancel::Yes, "%ld スタートアップ新規図面", 4018, nullptr, nullptr, 0},
};

const BuiltInCommandEntry* FindBuiltInCommand(int id)
{
    // A linear search; ids not in the table (4024, 4025 and others) get no cancel, log, history or
    // status.
    for (const BuiltInCommandEntry& entry : kBuiltInCommands)
        if (entry.id == id) return &entry;
    return nullptr;
}

// The end of most built-in commands: the status bar's first text cleared and the tool panel
// told that the drawing's attributes may have changed.
void FinishBuiltInCommand(CCommandHost& host)
{
    host.SendStatus(1, 0);
    host.NotifyDrawingAttributesChanged();
}

// 4000 and 4050 with every view slot taken: the user is told and no window is made.
void ReportViewTableFull(CCommandHost& host, HWND context)
{
    host.WriteLog(0, "Error", "これ以上ウィンドウを開けません");
    host.ShowMessageBox(context, host.MessageText(7237), host.MessageText(5150), MB_OK | MB_ICONWARNING);
}

}  // namespace

void CSystemCommandDispatcher::BeginBuiltInCommand(int id)
{
    const BuiltInCommandEntry* entry = FindBuiltInCommand(id);
    if (entry == nullptr) return;
    CCommandHost& host = GetCommandHost();
    // WithActiveView cancels only when a drawing window is active; No never cancels.
    if (entry->cancel == BuiltInCancel::Yes || (entry->cancel == BuiltInCancel::WithActiveView && host.HasActiveView()))
        CancelRunningCommand();
    char log[128];
    std::snprintf(log, sizeof log, entry->logFormat, static_cast<long>(id));
    host.WriteLog(2, "System Cmd", log);
    const char* history = nullptr;
    if (entry->historyMessage != 0) history = host.MessageText(entry->historyMessage);
    else if (entry->historyJapanese != nullptr) history = host.Language() != 0 ? entry->historyEnglish : entry->historyJapanese;
    if (history != nullptr) host.AddRecentCommand(id, history);
    // A status message of the entry's own wins; otherwise the status repeats the history text, and
    // an entry with neither shows nothing.
    const char* status = entry->statusMessage != 0 ? host.MessageText(entry->statusMessage) : history;
    if (status != nullptr) host.SendStatus(1, reinterpret_cast<LPARAM>(status));
}

int CSystemCommandDispatcher::RunBuiltInCommand(HWND context, WPARAM wParam, LPARAM /*lParam*/)
{
    CCommandHost& host = GetCommandHost();
    const int id = LOWORD(wParam);
    // Runs before the switch, so even an id that answers 0 has already cancelled and logged if the
    // table lists it.
    BeginBuiltInCommand(id);
    switch (id) {
    case 4000:
        if (host.IsViewTableFull()) ReportViewTableFull(host, context);
        else RunNewDrawingCommand(context);
        FinishBuiltInCommand(host);
        return 1;
    case 4050:
        if (host.IsViewTableFull()) ReportViewTableFull(host, context);
        else RunStartDrawingCommand(context, wParam);
        FinishBuiltInCommand(host);
        return 1;
    case 4001: case 4013:
        RunDrawingFileCommand(context, id);
        FinishBuiltInCommand(host);
        return 1;
    case 4002: case 4012:
        // The save clears the status text itself.
        return RunDrawingFileCommand(context, id);
    case 4021:
        if (host.HasActiveView()) {
            RunDrawingFileCommand(context, id);
            FinishBuiltInCommand(host);
        } else {
            host.SendStatus(1, 0);
        }
        return 1;
    case 4027: case 4051:
        // The paste's own answer (0: the placing command it posts does the paste) is not the
        // command's.
        RunDrawingFileCommand(context, id);
        return 1;
    case 4005:
        // The close is posted to the active drawing's frame; without one nothing happens.
        if (HWND frame = host.ActiveViewFrame()) PostMessageA(frame, WM_CLOSE, 0, 0);
        return 1;
    case 4006:
        // The whole program closes through a close of the context window; the status text is
        // cleared at once.
        PostMessageA(context, WM_CLOSE, 0, 0);
        host.SendStatus(1, 0);
        return 1;
    case 4025:
        OpenFurtherDrawingView(context);
        return 1;
    case 4024:
        ShowSetMarginDlg();
        return 1;
    case 4037: case 4038: case 4039: case 4040:
        RunPageCommand(context, id);
        FinishBuiltInCommand(host);
        return 1;
    case 4008:
        // The version dialog's answer is the command's.
        return ShowVersionInfoDlg();
    case 4023:
        ShowSetCursorDlg();
        return 1;
    case 4036:
        ShowSetCoordDispDlg();
        return 1;
    default:
        // Ids without a case answer 0 and are left to the caller.
        return 0;
    }
}
