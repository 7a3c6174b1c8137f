/*
 * The default command host forwards each question to one of the program's own services: the main
 * frame, message catalog, system log, settings, view table, engine, panels, backup and status bar.
 * The command system reaches the host through GetCommandHost, which returns g_host. SetCommandHost
 * swaps that pointer, and a null argument puts back the built-in g_defaultHost, so callers never
 * get a null host. Most methods add only a null check or turn a pointer or flag into 0 or 1.
 */
#include "commands/CommandHost.h"

#include "DravikDb.h"
#include "EngineRecords.h"
#include "commands/HostServiceSite.h"
#include "commands/InterruptCommands.h"
#include "commands/RecentCommands.h"
#include "core/CadSystem.h"
#include "core/MessageCatalog.h"
#include "core/SystemLog.h"
#include "drawing/CadFileBackup.h"
#include "mainframe/MainFrame.h"
#include "panels/RightMenu.h"
#include "panels/RightMenuPickList.h"
#include "panels/ParameterPanelModel.h"
#include "view/InputScale.h"
#include "view/ViewTable.h"

namespace {

// g_host starts at the built-in host, so GetCommandHost works before any SetCommandHost call.
CCommandHost g_defaultHost;
CCommandHost* g_host = &g_defaultHost;

}  // namespace

CCommandHost& GetCommandHost() { return *g_host; }

void SetCommandHost(CCommandHost* host) { g_host = host ? host : &g_defaultHost; }

HWND CCommandHost::MainWindow() { return GetMainFrameWnd(); }

int CCommandHost::ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    return MessageBoxA(owner, text, caption, type);
}

int CCommandHost::ShowErrorMessage(const char* text) { return ::ShowErrorMessage(text); }

// A null text becomes the empty string, so the log never receives null.
void CCommandHost::WriteLog(int level, const char* title, const char* text)
{
    WriteSystemLogText(level, title, text ? text : "");
}

const char* CCommandHost::MessageText(int id) { return GetMessageText(id); }

// The setting is read from the loaded configuration on every call, so a changed setting takes
// effect at the next command.
int CCommandHost::SafeGuardSetting() { return GetCadSystem().config.SAFE; }
// The settings records hold no undo switch of their own: recording goes back on.
int CCommandHost::UndoSetting() { return 1; }
// The pointer belongs to the configuration string and stays valid only while that string is
// unchanged.
const char* CCommandHost::ApplicationTitle() { return GetCadSystem().config.TT.c_str(); }

int CCommandHost::StartMode() { return GetCadSystem().GetStartMode(); }
int CCommandHost::Language() { return GetCadSystem().config.LANGUAGE; }

// Null before the MDI client exists. Otherwise the client reports its active child, which is also
// null when no drawing window is open.
HWND CCommandHost::ActiveViewFrame()
{
    HWND client = GetMdiClientWnd();
    if (client == nullptr) return nullptr;
    // WM_MDIGETACTIVE returns the child window handle inside the LRESULT.
    return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
}

int CCommandHost::HasActiveView() { return ActiveViewFrame() != nullptr ? 1 : 0; }

void* CCommandHost::ActiveDatabase() { return GetActiveDb(); }
// A view without a drawing block counts as writable. Only a block opened in reference mode answers
// 1.
int CCommandHost::IsActiveDrawingReadOnly()
{
    PDBINFO* block = GetViewBlock(GetActiveView());
    return block != nullptr && block->referenceMode ? 1 : 0;
}
int CCommandHost::ActiveDrawingHasSelectionMarks()
{
    // The opaque active database is read as the engine's record to reach its marks word.
    const auto* record = static_cast<const EngineDbRecord*>(ActiveDatabase());
    return record != nullptr && record->marksExist != 0 ? 1 : 0;
}
int CCommandHost::IsViewTableFull() { return ::IsViewTableFull(); }
void CCommandHost::FocusActiveView()
{
    if (HWND view = GetActiveView()) SetFocus(view);
}
void CCommandHost::EnableInputScaleCombo(int enable) { ::EnableInputScaleCombo(enable); }
void CCommandHost::SetInputScaleRefused(int refused) { ::SetInputScaleRefused(refused); }
long CCommandHost::ActiveElementCount() { return GetViewElementCount(nullptr); }

void CCommandHost::ResetEngineAfterCommand(int undoSetting)
{
    // Undo recording is reset only when a drawing is active, but fast access is switched off in
    // every case.
    if (void* database = ActiveDatabase()) ZUriUndoFgSet(database, undoSetting);
    ZUriFastAccessOff();
}
void CCommandHost::CloseRightMenu() { ::CloseRightMenu(); }
void CCommandHost::SetRightClickEnterMode(int mode) { ::SetRightClickEnterMode(mode); }
void CCommandHost::ResetRightMenuPickList(int value) { ::ResetRightMenuPickList(value); }
// The mask travels in the long parameter of its message.
void CCommandHost::SetRightMenuHideMask(int, int mask) { ::SetRightMenuHideMask(mask); }
void CCommandHost::CloseAllParameterPanels() { PboxCloseAllPanels(); }
void CCommandHost::NotifyDrawingAttributesChanged() { GetHostServiceSite().NotifyDrawingAttributesChanged(); }
void CCommandHost::BackupModifiedDrawings() { GetCadFileBackup().BackupModifiedDrawings(); }
void CCommandHost::CountCommandForBackup() { GetCadFileBackup().CountCommand(); }
// The program's function takes the name before the id.
void CCommandHost::AddRecentCommand(int id, const char* name) { ::AddRecentCommand(name, id); }
void CCommandHost::DestroyKeptElementMark() { ReleaseKeptMark(1); }

void CCommandHost::SendStatus(int code, LPARAM value)
{
    // Without a status bar the update is dropped. The field code goes in wParam and the text or
    // value in lParam.
    if (HWND bar = GetStatusBarWnd()) SendMessageA(bar, WM_USER, static_cast<WPARAM>(code), value);
}

// SetCursor returns the cursor it replaces, and that is what RestoreCursor is later given.
HCURSOR CCommandHost::ShowWaitCursor()
{
    return SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
}

void CCommandHost::RestoreCursor(HCURSOR previous) { SetCursor(previous); }
