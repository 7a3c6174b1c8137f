// The drop-down of a combo field: a small dialog under the field holding the field's choices in
// a list box. A pick goes into the edit buffer of the field's set and the field hears it as a
// commit. The panel's own fields and the PBox combo controls each have their drop-down.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "panels/PanelEditSet.h"

constexpr int kPanelDropDownListId = 5001;

// Where the drop-down stands while it is being made (its list box keeps this size) and where
// the field puts it afterwards, for a field whose screen rectangle is field on a screen
// screenHeight pixels high.
RECT PanelDropDownInitialRect(const RECT& field, int screenHeight);
RECT PanelDropDownFinalRect(const RECT& field, int screenHeight);

// Opens the set's drop-down for field with its choices; a drop-down of the set still open
// closes first. The pick is copied into the edit buffer (bufferSize bytes) and field receives
// commitMessage. The window of the drop-down, or null when it could not be made.
HWND OpenPanelComboDropDown(PanelEditSet set, HWND field, const std::vector<std::string>& choices, char* buffer,
                            size_t bufferSize, UINT commitMessage);
// The set's open drop-down, null when none is open.
HWND PanelComboDropDownWindow(PanelEditSet set);
// Closes the set's open drop-down without a pick.
void ClosePanelComboDropDown(PanelEditSet set);
