// The parameter panels' open windows that decide where a key goes: the panels set them while
// such a window is open; the frame's key filter and the input loop of a running command read
// them.
#pragma once

#include <windows.h>

// The open parameter-panel list box, the combo box whose list is dropped down, the in-place
// edit field of the panel's items and that of the PBox controls in plug-in windows (each keeps
// its own, so both may be open).
struct ParameterPanelHandles {
    HWND openListBox = nullptr;
    HWND droppedComboBox = nullptr;
    HWND editField = nullptr;
    HWND pboxEditField = nullptr;
};

ParameterPanelHandles& GetParameterPanelHandles();
