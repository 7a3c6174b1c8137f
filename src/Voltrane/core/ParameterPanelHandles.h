// The parameter panels' open windows that decide where a key goes: the panels set them while
// such a window is open; the frame's key filter and the input loop of a running command read
// them.
#pragma once

#include <windows.h>

// The open parameter-panel list box, the combo box whose list is dropped down and the
// in-place edit field.
struct ParameterPanelHandles {
    HWND openListBox = nullptr;
    HWND droppedComboBox = nullptr;
    HWND editField = nullptr;
};

ParameterPanelHandles& GetParameterPanelHandles();
