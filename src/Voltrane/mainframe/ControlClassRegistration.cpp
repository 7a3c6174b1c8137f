/*
 * Registers and unregisters the program's custom window classes. Registration first gives the
 * pickers their view of the program through the picker host table. It then runs the steps held in
 * the one ControlClassRegistrations table, logging each failure with a class name and carrying on.
 * Finally it puts the right-click menu's close function into the frame services. Unregistering
 * calls the kit's functions directly rather than through the table.
 */
#include "mainframe/ControlClassRegistration.h"

#include "commands/CommandRunState.h"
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
#include "core/SystemLog.h"
#include "mainframe/FrameServices.h"
#include "panels/CustomRightMenu.h"
#include "panels/PanelFonts.h"
#include "panels/RightMenu.h"
#include "view/ViewCoordinates.h"
#include "view/ViewTable.h"

namespace {

// What the pickers read of the program: the active drawing view, its database and its
// current colour.
void InstallPickerHostCalls()
{
    PickerHostCalls& calls = GetPickerHostCalls();
    // The leading :: calls the global-namespace functions of these names.
    calls.activeView = [] { return ::GetActiveView(); };
    calls.activeDb = [] { return ::GetActiveDb(); };
    calls.viewColorNumber = [](HWND view) {
        const PDBINFO* block = GetViewBlock(view);
        // -1 when the view has no data block.
        return block != nullptr ? static_cast<int>(block->colour) : -1;
    };
    calls.visibleAgainstBackground = VisibleAgainstBackground;
    calls.restoreInputFocus = FrameRestoreInputFocus;
    calls.mainFrame = GetMainFrameWnd;
    calls.layerPickMode = [] { return GetCommandRunState().layerPickMode; };
}

}  // namespace

// Each step starts as the real registration function. A test may overwrite these pointers after
// construction, and RegisterControlClasses calls whatever the table then holds.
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
    // Built on the first call and shared after it, so replacements made through this reference are
    // the ones registration uses.
    static ControlClassRegistrations registrations;
    return registrations;
}

// A failed registration is logged and start-up goes on: windows of that class cannot be made.
void RegisterControlClasses(HINSTANCE instance)
{
    // Runs before any picker class is registered, so the pickers' host calls are set before any
    // picker window can be made.
    InstallPickerHostCalls();
    const ControlClassRegistrations& r = GetControlClassRegistrations();
    if (r.kitButtons(instance) == 0) WriteSystemLog(0, "Error", "コントロールクラスの登録に失敗しました (ボタン)");
    if (r.panelClasses(instance) == 0) WriteSystemLog(0, "Error", "コントロールクラスの登録に失敗しました (パネル)");
    // The names serve only the log lines; each entry pairs a step with the class name it reports.
    const struct {
        int (*registration)(HINSTANCE);
        const char* name;
    } pickers[] = {
        {r.layerPicker, "cmdlayerclass"},      {r.colorPicker, "cmdcolorclass"},
        {r.lineTypePicker, "cmdltypeclass"},   {r.pointMarkPicker, "cmdpointclass"},
        {r.lineWidthPicker, "cmdlwidclass"},   {r.startMarkPicker, "cmdltermsclass"},
        {r.endMarkPicker, "cmdltermeclass"},
    };
    for (const auto& picker : pickers)
        if (picker.registration(instance) == 0)
            WriteSystemLog(0, "Error", "コントロールクラスの登録に失敗しました (%s)", picker.name);
    if (r.rightMenuPopup(instance) == 0)
        WriteSystemLog(0, "Error", "コントロールクラスの登録に失敗しました (MyRPitem)");
    // Fills the frame services' closeRightMenu entry, which FirstMissingFrameService would
    // otherwise report as missing.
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
    // The popup window goes first, because a window class cannot be unregistered while a window of
    // it still exists.
    DestroyRightMenuPopup();
    UnregisterRightMenuPopupClasses(instance);
}
