/*
 * Carries out the service command ids that the host handles itself. ExecuteServiceCommand turns a
 * right-click menu pick (1260 to 1299) into a pick index, logs every other id and hands it to
 * Dispatch. Dispatch calls one action of the current CServiceCommandSite per id, passes the
 * interactive ids on, and answers 0 for ids it does not know so that the frame handles them. Every
 * action goes through the site from GetServiceCommandSite: the program's default unless a test
 * installed its own. ExecuteServiceCommandNotified brackets each run with WM_CAD_CMD_NOTIFY, and
 * InstallServiceCommands puts that entry into the frame services.
 */
#include "commands/ServiceCommands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DravikDb.h"
#include "HostMessages.h"
#include "commands/ElementExtents.h"
#include "commands/CommandHost.h"
#include "commands/HelpFiles.h"
#include "commands/HostServiceFamilies.h"
#include "commands/InputEvent.h"
#include "commands/InterruptCommands.h"
#include "commands/MemoDataDialog.h"
#include "commands/SystemCommandDispatcher.h"
#include "core/CadSystem.h"
#include "core/ConfigIo.h"
#include "core/Dbcs.h"
#include "core/LocalSettings.h"
#include "core/MessageCatalog.h"
#include "core/SecondStart.h"
#include "core/SystemLog.h"
#include "dialogs/SetConfigDlg.h"
#include "dialogs/SetToolBarDlg.h"
#include "drawing/MemoFile.h"
#include "mainframe/FrameServices.h"
#include "mainframe/MainFrame.h"
#include "panels/RightMenuPickList.h"
#include "panels/ParameterPanelModel.h"
#include "panels/SnapModes.h"
#include "view/DisplaySetting.h"
#include "view/DrawingWindowCreation.h"
#include "view/InputScale.h"
#include "view/LayoutCells.h"
#include "view/RasterRotation.h"
#include "view/TypedKeys.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"

namespace {

// The base class's own implementations act on the real program; g_site starts here and is never
// null, because SetServiceCommandSite puts a null back to this object.
CServiceCommandSite g_defaultSite;
CServiceCommandSite* g_site = &g_defaultSite;

}  // namespace

CServiceCommandSite& GetServiceCommandSite() { return *g_site; }
void SetServiceCommandSite(CServiceCommandSite* site) { g_site = site ? site : &g_defaultSite; }

// ---- the program's site ----

HWND CServiceCommandSite::MainWindow() { return GetMainFrameWnd(); }
// The scope operator reaches the program-wide function of the same name; without it the call would
// recurse into this virtual member. The same holds for the other qualified calls below.
HWND CServiceCommandSite::ActiveView() { return ::GetActiveView(); }
void CServiceCommandSite::Log(const char* text) { WriteSystemLog(2, "Service Cmd", "%s", text); }
void CServiceCommandSite::PostRightMenuPick(int index)
{
    // A zero answer means the index had no pick-list entry; it is only logged, and the command
    // still counts as handled.
    if (::PostRightMenuPick(index) == 0) Log("right-click menu pick without an entry");
}
void CServiceCommandSite::EraseRubberBand()
{
    if (!(GetInputEventRecord().acceptMask & kAcceptRubberBand)) return;
    if (HWND view = ActiveView()) UpdateRubberBand(view, 0, 0, 1);
}
void CServiceCommandSite::ArrangeWindows(UINT mdiMessage)
{
    // The same flag is valid for WM_MDICASCADE and WM_MDITILE, so disabled drawing windows are
    // left where they are in both arrangements.
    if (HWND client = GetMdiClientWnd()) SendMessageA(client, mdiMessage, MDITILE_SKIPDISABLED, 0);
}
void CServiceCommandSite::OpenFurtherView(char variant) { OpenFurtherDrawingViewVariant(MainWindow(), variant); }
LRESULT CServiceCommandSite::SendMain(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND main = MainWindow();
    // Without a main window nothing is sent and the answer is 0.
    return main ? SendMessageA(main, message, wParam, lParam) : 0;
}
void CServiceCommandSite::PostMain(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HWND main = MainWindow()) PostMessageA(main, message, wParam, lParam);
}
void CServiceCommandSite::RaiseEvent(int32_t code) { RaiseInputEvent(code); }
void CServiceCommandSite::RaisePanelEvent(int32_t kind, int32_t item, int32_t value)
{
    ::RaisePanelEvent(kind, item, value);
}
void CServiceCommandSite::OpenHelp(LPARAM fileName)
{
    // The long parameter carries the help file name as a text pointer. The owner is the command
    // host's main window, not this site's MainWindow, so a test site's override does not reach
    // this call.
    RunHelpCommand(GetCommandHost().MainWindow(), reinterpret_cast<const char*>(fileName));
}
void CServiceCommandSite::SetSnapBits(long bits)
{
    // The bits replace the whole LMsFg word of the live settings: 1215 writes 8, 1216 writes 1 and
    // 1217 writes 255. The snap buttons are then synced so they show the new word.
    GetLocalSettingsLive().setup.LMsFg = bits;
    SyncSnapButtons();
}
int CServiceCommandSite::ParameterPanelOkButton()
{
    const PboxDefaultButtonMark& mark = PboxDefaultButton();
    return mark.set ? mark.id : 0;
}
void CServiceCommandSite::ReceiveHandedOverCommandLine(LPARAM atom)
{
    // The buffer is zero-filled, so an atom of 0 hands over an empty line. The name read from the
    // atom is cut to 1024 bytes.
    char text[1024] = {};
    if (atom != 0) GlobalGetAtomNameA(static_cast<ATOM>(atom), text, sizeof text);
    ::ReceiveHandedOverCommandLine(MainWindow(), text);
}
void CServiceCommandSite::ReceiveHandedOverEmptyLine() { ::ReceiveHandedOverEmptyLine(MainWindow()); }
void CServiceCommandSite::RunSettingsSheet() { ::RunSettingsSheet(); }
int CServiceCommandSite::TogglePageLayoutView() { return ::TogglePageLayoutView(ActiveView()); }
LRESULT CServiceCommandSite::SendStatusBar(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND bar = GetStatusBarWnd();
    return bar ? SendMessageA(bar, message, wParam, lParam) : 0;
}
void CServiceCommandSite::TogglePatternSave()
{
    // Only acts while a plug-in command runs. The key is the current command id in decimal. A
    // missing entry reads as "1", so the first toggle of id 7805 writes "0" under key "7805", and
    // the next one writes "1".
    if (!IsPluginCommandRunning()) return;
    char key[32];
    std::snprintf(key, sizeof key, "%ld", static_cast<long>(GetCadSystem().currentCommandId));
    char value[64] = {};
    ReadSonotaString("PTNSAVE", key, "1", value);
    WriteSonotaString("PTNSAVE", key, std::atol(value) != 0 ? "0" : "1");
}
int CServiceCommandSite::DeleteMemo()
{
    HWND view = ActiveView();
    // The memo hangs off view, then database record, then raster attachment, then attachedDb; a
    // break anywhere in that chain counts as no memo data, and the answer is 1 after the notice.
    auto* record = static_cast<EngineDbRecord*>(view ? GetViewDb(view) : nullptr);
    auto* attachment = record ? static_cast<RasterAttachment*>(record->rasterAttachment) : nullptr;
    HWND main = MainWindow();
    if (attachment == nullptr || attachment->attachedDb == nullptr) {
        MessageBoxA(main, "この図面にメモ情報は含まれていません", "確認", MB_OK);
        return 1;
    }
    void* memo = attachment->attachedDb;
    // The record is static and zeroed on every call before ZUriGetDBInfo fills it, so nothing from
    // an earlier memo survives.
    static DbInfoRecord info;
    std::memset(&info, 0, sizeof info);
    ZUriGetDBInfo(&info, memo);
    // One byte longer than the record's name field, leaving room for the terminating zero when the
    // name fills the whole field.
    char name[sizeof info.fileName + 1];
    DbcsCopyN(name, sizeof name, info.fileName, sizeof info.fileName);
    if (MessageBoxA(main, "この図面のメモ情報を削除します。よろしいですか？", "削除の確認", MB_YESNO) != IDYES) return 1;
    // A name shorter than four bytes deletes no file; the memo is then only dropped from the
    // drawing. When a file deletion fails, the memo stays attached and the answer is 1.
    if (std::strlen(name) >= 4 && !DeleteMemoFiles(name)) {
        MessageBoxA(main,
                    "この図面のメモ情報ファイルの削除に失敗しました\nこのドライブへ書き込みできないか、ファイルが"
                    "使用中の場合があります\nメモは削除されません",
                    "確認", MB_OK);
        return 1;
    }
    // The pointer is cleared after the engine deletes the memo database, so the attachment no
    // longer refers to it; the repaint erases the memo from the view.
    ZUriDeleteDB(memo);
    attachment->attachedDb = nullptr;
    RepaintActiveView(TRUE);
    return 0;
}
void CServiceCommandSite::ChooseMemoFile() { ::ChooseMemoFile(MainWindow()); }
void CServiceCommandSite::RepaintActiveView(BOOL erase)
{
    if (HWND view = ActiveView()) {
        InvalidateRect(view, nullptr, erase);
        UpdateWindow(view);
    }
}
void CServiceCommandSite::SetDisplaySelector(int selector) { SetViewDisplaySetting(ActiveView(), selector); }
void CServiceCommandSite::RunMemoDialog(HWND owner) { RunMemoDataDialog(owner, ActiveView()); }
void CServiceCommandSite::RotateRasterElement() { RotateRasterAttachment(MainWindow()); }
void CServiceCommandSite::PreviousView()
{
    HWND view = ActiveView();
    PDBINFO* block = view ? GetViewBlock(view) : nullptr;
    if (block == nullptr) return;
    // Swapping the current view mode with its backup means a second call returns to the view
    // before the first. The rubber band is updated with mode 1 before the repaint and mode 2 after
    // it.
    ViewModeInfo& mode = CurrentViewMode(*block);
    ViewModeInfo& backup = CurrentViewModeBackup(*block);
    const ViewModeInfo kept = mode;
    mode = backup;
    backup = kept;
    UpdateRubberBand(view, 0, 0, 1);
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    UpdateRubberBand(view, 0, 0, 2);
}
// The first read passes a null element and 0, and each next read passes the previous element and
// 1, until the engine answers null. Elements whose extent function answers 0 are skipped. The
// first box that counts is copied whole; later ones only widen it. For example, boxes (left 0,
// bottom 0, right 10, top 5) and (-2, 3, 4, 8) give (-2, 0, 10, 8).
int AllElementsBox(void* database, ElementExtentFn extent, SearchBox* out)
{
    if (database == nullptr || extent == nullptr || out == nullptr) return 0;
    int count = 0;
    for (void* element = ZUriReadElement(nullptr, 0, nullptr, database); element != nullptr;
         element = ZUriReadElement(element, 1, nullptr, database)) {
        SearchBox box{};
        if (!extent(database, element, &box)) continue;
        if (count++ == 0) {
            *out = box;
            continue;
        }
        out->left = std::fmin(out->left, box.left);
        out->bottom = std::fmin(out->bottom, box.bottom);
        out->right = std::fmax(out->right, box.right);
        out->top = std::fmax(out->top, box.top);
    }
    return count > 0 ? 1 : 0;
}

void CServiceCommandSite::ZoomToAllElements()
{
    HWND view = ActiveView();
    PDBINFO* block = view ? GetViewBlock(view) : nullptr;
    if (block == nullptr || block->engineDb == nullptr) return;
    // The lambda captures nothing, so it converts to the plain ElementExtentFn pointer. It
    // therefore looks up the active view again through the program's function rather than through
    // the site.
    auto extent = [](void* database, void* element, SearchBox* box) {
        return GetElementExtent(::GetActiveView(), database, element, box);
    };
    SearchBox box{};
    if (!AllElementsBox(block->engineDb, extent, &box)) return;
    HostPoint a{}, b{};
    // The bottom-left and top-right corners of the box span the zoom area.
    a.x = box.left, a.y = box.bottom;
    b.x = box.right, b.y = box.top;
    ::ZoomViewToArea(a, b);
}
void CServiceCommandSite::ToggleInputScaleWindow()
{
    if (IsInputScaleActive()) CloseInputScaleWindow();
    else ShowInputScaleWindow();
}
void CServiceCommandSite::RunToolbarSettings() { RunToolbarDialog(); }
void CServiceCommandSite::ToolPanelCommand(WPARAM command, LPARAM lParam)
{
    if (HWND panel = GetToolPanelWindow()) SendMessageA(panel, WM_COMMAND, command, lParam);
}

// ---- memo files ----

std::string MemoCompanionName(const char* name)
{
    // A null name gives an empty text, so DeleteMemoFiles deletes only the named file.
    if (name == nullptr) return std::string();
    const size_t length = std::strlen(name);
    const size_t separator = DbcsFindLastSeparator(name, length);
    // The extension is searched only after the last separator, so a dot in a folder name is never
    // taken. For example, "C:\d\plan.jwc" gives "C:\d\plan.mem", while "C:\d.x\plan" gives an
    // empty text.
    const size_t start = separator == static_cast<size_t>(-1) ? 0 : separator + 1;
    // A dot cannot be the second byte of a double-byte character, so the plain search is safe.
    const char* dot = std::strrchr(name + start, '.');
    if (dot == nullptr) return std::string();
    // The copy runs up to and including the dot, then "mem" is appended.
    return std::string(name, dot + 1) + "mem";
}

int DeleteMemoFiles(const char* name)
{
    auto remove = [](const std::string& path) {
        // An empty path has nothing to delete and counts as done.
        if (path.empty()) return true;
        // A file that cannot be read counts as deleted.
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
        return DeleteFileA(path.c_str()) != 0;
    };
    // The named file goes first; when its deletion fails, the second file is not touched.
    if (!remove(name ? name : "")) return 0;
    return remove(MemoCompanionName(name)) ? 1 : 0;
}

// ---- the dispatch ----

namespace {

// One service command: 1 when handled, 0 leaves the id to the frame.
int Dispatch(CServiceCommandSite& site, int id, LPARAM lParam, HWND window)
{
    // Most ids answer 1 after their action. 1314, 1335 and 1337 act and still answer 0, so the
    // frame also gets those ids.
    switch (id) {
    case 1200:
        site.EraseRubberBand();
        site.ArrangeWindows(WM_MDICASCADE);
        return 1;
    case 1201:
        site.EraseRubberBand();
        site.ArrangeWindows(WM_MDITILE);
        return 1;
    case 1203: site.OpenFurtherView('A'); return 1;
    case 1204: site.SendMain(WM_CAD_REFIT_VIEW, 0, 0); return 1;
    case 1208: site.PostMain(WM_CADDB_REDO, 0, 0); return 1;
    case 1209: site.PostMain(WM_CADDB_UNDO, 0, 0); return 1;
    case 1211: site.RaiseEvent(kEventEscape); return 1;
    case 1212: site.OpenHelp(lParam); return 1;
    case 1213: site.OpenFurtherView('B'); return 1;
    // These two ids only look up the active view and have no further effect.
    case 1214: case 1218: site.ActiveView(); return 1;
    case 1215: site.SetSnapBits(8); return 1;
    case 1216: site.SetSnapBits(1); return 1;
    case 1217: site.SetSnapBits(255); return 1;
    case 1219:
        // The panel event (kind 1, the button's id) is raised only when a panel has a marked OK
        // button.
        if (int button = site.ParameterPanelOkButton()) site.RaisePanelEvent(1, button, 0);
        return 1;
    case 1225:
        site.EraseRubberBand();
        // The rubber band is erased first; the toggle is posted only when a view is active. 1234
        // works the same way.
        if (site.ActiveView()) site.PostMain(WM_CAD_LAYOUT_VIEW_TOGGLE, 0, 0);
        return 1;
    case 1227:
        // The hand-over ends the running command itself before it opens anything.
        site.ReceiveHandedOverCommandLine(lParam);
        return 1;
    case 1228: site.ReceiveHandedOverEmptyLine(); return 1;
    case 1229: site.RunSettingsSheet(); return 1;
    // The page layout toggle's own answer decides whether the frame also gets the id.
    case 1230: return site.TogglePageLayoutView();
    case 1234:
        site.EraseRubberBand();
        if (site.ActiveView()) site.PostMain(WM_CAD_LOUPE_TOGGLE, 0, 0);
        return 1;
    case 1302: site.SendStatusBar(WM_COMMAND, 1010, 0); return 1;
    case 1303: site.SendMain(WM_SIZE, 0, 0); return 1;
    case 1305: site.SendMain(WM_CAD_CANCEL_COMMAND, 0, 0); return 1;
    case 1306: site.RaiseEvent(kEventSaveState); return 1;
    case 1307: site.TogglePatternSave(); return 1;
    // A successful deletion answers 0, so the frame also sees 1311; a refusal or a failure answers
    // 1.
    case 1311: return site.DeleteMemo();
    case 1313: site.ChooseMemoFile(); return 1;
    case 1314:
        site.RaiseEvent(kEventPictureChanged);
        site.RepaintActiveView(TRUE);
        return 0;
    // The selector is the offset from 1314: 1315 gives 1, 1316 gives 2 and 1317 gives 3.
    case 1315: case 1316: case 1317: site.SetDisplaySelector(id - 1314); return 1;
    case 1318: site.RunMemoDialog(window); return 1;
    case 1320: site.RotateRasterElement(); return 1;
    // Handled without any action.
    case 1331: return 1;
    case 1333: site.PreviousView(); return 1;
    case 1334: site.ZoomToAllElements(); return 1;
    case 1335: site.ToggleInputScaleWindow(); return 0;
    case 1337: site.RunToolbarSettings(); return 0;
    case 1351: site.ToolPanelCommand(3516, 0); return 1;
    default:
        // Attribute get and element erase answer 0 on a view without a drawing block.
        if (IsInteractiveServiceCommand(id)) return RunInteractiveServiceCommand(id, lParam);
        // An id without an entry is left to the frame. It is not handed to the view command
        // dispatcher, which hands every service id back here.
        return 0;
    }
}

}  // namespace

int ExecuteServiceCommand(int id, LPARAM lParam, HWND window)
{
    CServiceCommandSite& site = GetServiceCommandSite();
    // The forty ids 1260 to 1299 become pick indexes 0 to 39. They are neither logged nor
    // dispatched.
    if (id >= 1260 && id <= 1299) {
        site.PostRightMenuPick(id - 1260);
        return 1;
    }
    char text[16];
    // Every other id is logged as decimal text, such as "1334", before it is dispatched.
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(id));
    site.Log(text);
    return Dispatch(site, id, lParam, window);
}

int ExecuteServiceCommandNotified(HWND window, WPARAM wParam, LPARAM lParam)
{
    CServiceCommandSite& site = GetServiceCommandSite();
    const int id = LOWORD(wParam);
    // The notice goes out with lParam 1 before the run and 0 after it, on every path, including
    // ids left to the frame.
    site.SendMain(WM_CAD_CMD_NOTIFY, static_cast<WPARAM>(id), 1);
    const int result = ExecuteServiceCommand(id, lParam, window);
    site.SendMain(WM_CAD_CMD_NOTIFY, static_cast<WPARAM>(id), 0);
    return result;
}

void InstallServiceCommands()
{
    // From here on the frame routes service ids through the notifying entry, which also decides
    // which site runs them.
    GetFrameServices().executeServiceCommand = ExecuteServiceCommandNotified;
    GetFrameServices().appendTypedKeyName = AppendTypedKeyName;
}
