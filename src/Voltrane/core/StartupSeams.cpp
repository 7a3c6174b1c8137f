/*
 * Forwards the start-up and shutdown stages' calls to the subsystems' global functions of the same
 * name. It also keeps the few things no subsystem holds: the two layout-view popup handles, the
 * view window-class table, the control-class registration steps and the parameter-panel handles.
 * Control classes are registered through a table of function pointers that the
 * ControlClassRegistrations constructor fills, and RegisterControlClasses runs them in order after
 * installing the picker host calls. Every object a getter hands out is a function-local static,
 * made on its first call and shared for the whole run.
 */
#include "core/StartupSeams.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands/CommandCatalog.h"
#include "commands/CommandRunState.h"
#include "commands/DdeClient.h"
#include "commands/DdeServer.h"
#include "commands/HelpFiles.h"
#include "commands/InputHistory.h"
#include "commands/InterruptCommands.h"
#include "commands/MarkServices.h"
#include "commands/RecentCommands.h"
#include "commands/VisibleAgainstBackground.h"
#include "controls/ColorPicker.h"
#include "controls/KitButtons.h"
#include "controls/LayerPicker.h"
#include "controls/LineEndPickers.h"
#include "controls/LineTypePicker.h"
#include "controls/LineWidthPicker.h"
#include "controls/PickerHost.h"
#include "controls/PointMarkerPicker.h"
#include "core/CadSystem.h"
#include "core/ProgramPaths.h"
#include "core/SystemLog.h"
#include "dialogs/Calculator.h"
#include "drawing/CadFileBackup.h"
#include "drawing/DrawingFileType.h"
#include "drawing/PageDialogRecords.h"
#include "drawing/PaperTable.h"
#include "drawing/PasteDatabase.h"
#include "mainframe/FrameServices.h"
#include "panels/CustomRightMenu.h"
#include "panels/DrawingAttributes.h"
#include "panels/RightMenu.h"
#include "panels/RightMenuFile.h"
#include "panels/SnapModes.h"
#include "panels/PanelFonts.h"
#include "panels/ButtonImageSets.h"
#include "panels/CmdPanelContent.h"
#include "view/InputScale.h"
#include "view/LayoutCells.h"
#include "view/LayoutOverview.h"
#include "view/LoupeView.h"
#include "view/RasterRotation.h"
#include "view/RubberBand.h"
#include "view/ViewCoordinates.h"
#include "view/ViewTable.h"

namespace seam {

namespace {

// Both handles stay null until SetLayoutViewWindows stores the popups.
HWND g_layoutView = nullptr;
HWND g_loupeView = nullptr;

}  // namespace

StartupSubsystems& ProgramSubsystems()
{
    // The program's default subsystems object, made on first use; stages that are given no test
    // double use this one.
    static StartupSubsystems subsystems;
    return subsystems;
}

// ---- drawing views: nothing to hold until the views exist ----
void ClearViewTable() { ::ClearViewTable(); }
// The leading :: selects the global function; without it the call would resolve to this seam
// function of the same name and recurse.
void LoadViewCursors(HINSTANCE instance) { ::LoadViewCursors(instance); }
void LoadViewArrowCursor() { ::LoadViewArrowCursor(); }
int RegisterInputScaleWindowClass(HINSTANCE instance, HWND mainFrame)
{
    return ::RegisterInputScaleWindowClass(instance, mainFrame);
}
void DestroyInputScaleWindow() { ::DestroyInputScaleWindow(); }
int AllocRasterBuffers() { return ::AllocRasterBuffers(); }
void FreeRasterBuffers() { ::FreeRasterBuffers(); }
int CreateRubberBandDbs() { return ::CreateRubberBandDbs(); }
void DeleteRubberBandDbs() { ::DeleteRubberBandDbs(); }
int IsKeyCursorMode() { return ::IsKeyCursorMode(); }
HWND GetActiveView() { return ::GetActiveView(); }

void SetLayoutViewWindows(HWND layoutView, HWND loupeView)
{
    g_layoutView = layoutView;
    g_loupeView = loupeView;
}
HWND GetLayoutViewWindow() { return g_layoutView; }
HWND GetLoupeViewWindow() { return g_loupeView; }

int RegisterLayoutWindowClasses(HINSTANCE instance)
{
    const struct {
        const char* name;
        WNDPROC proc;
        int extra;
        HBRUSH brush;
    } classes[] = {
        {"LAY_WND", LayoutCellWndProc, 8, nullptr},
        {"#LAYOUTVIEW#", LayoutViewWndProc, 4, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))},
        {"#ROUPEVIEW#", LoupeViewWndProc, 4, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))},
    };
    for (const auto& c : classes) {
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = c.proc;
        // Extra window bytes per window: 8 for each layout cell and 4 for each of the two views.
        wc.cbWndExtra = c.extra;
        wc.hInstance = instance;
        // IDC_ARROW is an integer resource id, so it is cast to the string type LoadCursorA takes.
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        // The two views get the stock black brush; the cell class gets none.
        wc.hbrBackground = c.brush;
        wc.lpszClassName = c.name;
        // The function stops at the first failure, and the classes registered before it stay
        // registered.
        if (RegisterClassA(&wc) == 0) return 0;
    }
    return 1;
}

int UnregisterLayoutWindowClasses(HINSTANCE instance)
{
    // Failures to unregister are ignored, and the result is always 1.
    UnregisterClassA("LAY_WND", instance);
    UnregisterClassA("#LAYOUTVIEW#", instance);
    UnregisterClassA("#ROUPEVIEW#", instance);
    return 1;
}

// ---- panels, pickers and the control kit ----
void SetNoDrawingToolColor(int color) { DefaultDrawingAttributes().colour = color; }
int CreatePanelFonts() { return ::CreatePanelFonts(); }
void DeletePanelFont() { ::DeletePanelFont(); }
int AllocRightMenuBuffer() { return ::AllocRightMenuBuffer(); }
void FreeRightMenuBuffer() { ::FreeRightMenuBuffer(); }
int LoadRightMenuFile(const char* path) { return ::LoadRightMenuFile(path); }
int CreateRightMenuPopup(HWND mainFrame, HINSTANCE instance) { return ::CreateRightMenuPopup(mainFrame, instance); }
void SyncSnapButtons() { ::SyncSnapButtons(); }
int RegisterCalculatorClass(HINSTANCE instance) { return ::RegisterCalculatorClass(instance); }
int UnregisterCalculatorClass(HINSTANCE instance) { return ::UnregisterCalculatorClass(instance); }
void LoadButtonImageSets() { ::LoadButtonImageSets(); }
void FreeButtonImageSets() { ::FreeButtonImageSets(); }
void FreeCommandPanelCatalogues() { ::FreeCommandPanelCatalogues(); }

namespace {

// What the pickers read of the program: the active drawing view, its database and its
// current colour.
void InstallPickerHostCalls()
{
    PickerHostCalls& calls = GetPickerHostCalls();
    calls.activeView = [] { return ::GetActiveView(); };
    calls.activeDb = [] { return ::GetActiveDb(); };
    calls.viewColorNumber = [](HWND view) {
        const PDBINFO* block = GetViewBlock(view);
        // -1 stands for a view that has no block.
        return block != nullptr ? static_cast<int>(block->colour) : -1;
    };
    calls.visibleAgainstBackground = VisibleAgainstBackground;
    calls.restoreInputFocus = FrameRestoreInputFocus;
    calls.mainFrame = GetMainFrameWnd;
    // The lambda reads the command run state on every call, so the pickers see the current mode.
    calls.layerPickMode = [] { return GetCommandRunState().layerPickMode; };
}

}  // namespace

// Fills in the program's own registration functions; a test can overwrite the fields of the shared
// object before RegisterControlClasses runs.
ControlClassRegistrations::ControlClassRegistrations()
    : kitButtons(RegisterKitButtonClasses),
      panelClasses(RegisterPanelWindowClasses),
      layerPicker(RegisterLayerPickerClasses),
      colorPicker(RegisterColorPickerClasses),
      lineTypePicker(RegisterLineTypePickerClasses),
      pointMarkPicker(RegisterPointMarkPickerClasses),
      lineWidthPicker(RegisterLineWidthPickerClasses),
      startMarkPicker(RegisterLineStartMarkPickerClasses),
      endMarkPicker(RegisterLineEndMarkPickerClasses),
      rightMenuPopup(RegisterRightMenuPopupClasses)
{
}

ControlClassRegistrations& GetControlClassRegistrations()
{
    // One shared table, so a test's changes are the ones RegisterControlClasses later uses.
    static ControlClassRegistrations registrations;
    return registrations;
}

// The kit's buttons first, then the panels' classes, the seven pickers and the right-click
// popup's classes. A failed registration is logged and start-up goes on: windows of that class
// cannot be made.
void RegisterControlClasses(HINSTANCE instance)
{
    // The host calls are installed before any picker class is registered.
    InstallPickerHostCalls();
    const ControlClassRegistrations& r = GetControlClassRegistrations();
    // Only panelClasses is checked for null; the kit button, picker and popup steps are called
    // directly, so they must stay set.
    if (r.kitButtons(instance) == 0) WriteSystemLog(0, "Error", "コントロールクラスの登録に失敗しました (ボタン)");
    if (r.panelClasses != nullptr && r.panelClasses(instance) == 0)
        WriteSystemLog(0, "Error", "コントロールクラスの登録に失敗しました (パネル)");
    const struct {
        int (*registration)(HINSTANCE);
        const char* name;
    } pickers[] = {
        {r.layerPicker, "cmdlayerclass"},      {r.colorPicker, "cmdcolorclass"},
        {r.lineTypePicker, "cmdltypeclass"},   {r.pointMarkPicker, "cmdpointclass"},
        {r.lineWidthPicker, "cmdlwidclass"},   {r.startMarkPicker, "cmdltermsclass"},
        {r.endMarkPicker, "cmdltermeclass"},
    };
    // Each picker is registered in table order, and a failure is logged with that picker's class
    // name.
    for (const auto& picker : pickers)
        if (picker.registration(instance) == 0)
            WriteSystemLog(0, "Error", "コントロールクラスの登録に失敗しました (%s)", picker.name);
    if (r.rightMenuPopup(instance) == 0)
        WriteSystemLog(0, "Error", "コントロールクラスの登録に失敗しました (MyRPitem)");
    // The frame's close-right-menu service is hooked up once the popup's class has been
    // registered.
    GetFrameServices().closeRightMenu = CloseRightMenu;
}

void UnregisterControlClasses(HINSTANCE instance)
{
    UnregisterKitButtonClasses(instance);
    UnregisterPanelWindowClasses(instance);
    UnregisterColorPickerClasses(instance);
    UnregisterLineStartMarkPickerClass(instance);
    UnregisterLineEndMarkPickerClass(instance);
    UnregisterLineTypePickerClass(instance);
    UnregisterLineWidthPickerClass(instance);
    UnregisterLayerPickerClasses(instance);
    UnregisterPointMarkPickerClass(instance);
    // The popup window is destroyed before its classes are unregistered, because Windows refuses
    // to unregister a class while a window of it still exists.
    DestroyRightMenuPopup();
    UnregisterRightMenuPopupClasses(instance);
}

ParameterPanelHandles& GetParameterPanelHandles()
{
    // A single record for the whole run; the panels write it and readers see the same object.
    static ParameterPanelHandles handles;
    return handles;
}

// ---- commands ----
int ReadCommandDefinitions() { return GetLumbraCmd().ReadCommandDefinitions(); }
int IsInterruptJumpModeArmed() { return ::IsInterruptJumpModeArmed(); }
void SetPickAperture(int pixels) { ::SetPickAperture(pixels); }
void SetInterruptJumpModeArmed(int armed) { ::SetInterruptJumpModeArmed(armed); }
int LoadRecentCommands() { return ::LoadRecentCommands(); }
void SaveRecentCommands() { ::SaveRecentCommands(); }
void LoadInputHistory() { ::LoadInputHistory(); }
void SaveInputHistory() { ::SaveInputHistory(); }
int StartDdeServer() { return ::StartDdeServer(); }
int InitDdeClient() { return ::InitDdeClient(); }
// The frame handle is not used by either DDE shutdown call.
void StopDdeServer(HWND) { ::StopDdeServer(); }
void TermDdeClient(HWND) { ::TermDdeClient(); }
// The help viewers are closed through DestroyCadIntHelp.
void CloseHelpViewers() { DestroyCadIntHelp(); }

// ---- drawings, files and backups ----
void InitPaperTable() { ::InitPaperTable(); }
void FreePageDialogRecords() { ::FreePageDialogRecords(); }
void FreePasteDb() { ::FreePasteDb(); }

int GetDrawingFileType(const char* path) { return ::GetDrawingFileType(path); }
int FindFirstFileExists(const char* path) { return ::FindFirstFileExists(path); }

// The backup manager keeps the running marks and the crash flag.
void StartBackupManager() { GetCadFileBackup().Start(); }
void EndBackupManager() { GetCadFileBackup().End(); }
int BackupManagerStarted() { return GetCadFileBackup().Started(); }
int PreviousRunCrashed() { return GetCadFileBackup().CrashMode(); }
// Forwards both the frame and the ask flag unchanged.
int OfferBackupRecovery(HWND mainFrame, int ask) { return GetCadFileBackup().OfferRecovery(mainFrame, ask); }

}  // namespace seam
