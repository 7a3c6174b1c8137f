// The window classes of the control kit, the panels, the pickers and the right-click popup,
// registered at start in one order and unregistered at the end.
#pragma once

#include <windows.h>

// The registration steps RegisterControlClasses runs, in order. ControlRegistrationTest
// replaces them to watch the order and a failure.
struct ControlClassRegistrations {
    int (*kitButtons)(HINSTANCE);
    int (*panelClasses)(HINSTANCE);
    int (*layerPicker)(HINSTANCE);
    int (*colorPicker)(HINSTANCE);
    int (*lineTypePicker)(HINSTANCE);
    int (*pointMarkPicker)(HINSTANCE);
    int (*lineWidthPicker)(HINSTANCE);
    int (*startMarkPicker)(HINSTANCE);
    int (*endMarkPicker)(HINSTANCE);
    int (*rightMenuPopup)(HINSTANCE);
    ControlClassRegistrations();
};
ControlClassRegistrations& GetControlClassRegistrations();

// The kit's buttons first, then the panels' classes, the seven pickers and the right-click
// popup's classes; the pickers learn what they read of the program first.
void RegisterControlClasses(HINSTANCE instance);
void UnregisterControlClasses(HINSTANCE instance);
