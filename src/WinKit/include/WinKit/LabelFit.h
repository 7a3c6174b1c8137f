// One-line labels that show their whole text. A dialog laid out for one face cuts its labels
// when another, wider face stands in for it (the system's file dialogs under the Japanese
// replacement fonts cut "ファイルの場所" to "ファイルの場").
#pragma once

#include <windows.h>

#include <string>

namespace WinKit {

// The text a static control shows: its window text without the mnemonic marks ("&&" shows one
// "&") unless the control has SS_NOPREFIX.
std::string ShownLabelText(HWND label);

// The width in pixels the label's shown text takes in the label's font.
int LabelTextWidth(HWND label);

// Whether the child is a one-line text static with the visible style (left, centred or right aligned, not
// taller than two lines of its font) with a text.
bool IsOneLineLabel(HWND child);

// Widens every one-line label among the dialog's direct children whose text does not fit its
// client width; a control that starts to the right of a widened label on the same row gives way
// (its left edge moves right, its right edge stays). The number of labels widened.
int FitLabelsToTexts(HWND dialog);

// The labels of an Explorer-style file dialog, given its hook dialog: the system dialog's own
// (on the hook's parent) and those of the hook's template. Call it on CDN_INITDONE, when the
// system dialog has placed its controls.
void FitFileDialogLabels(HWND hook);

// A file dialog hook that only fits the labels, for dialogs that need no hook of their own.
UINT_PTR CALLBACK FileDialogLabelHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace WinKit
