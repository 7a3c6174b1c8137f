// The memo file choice of service command 1313: the open dialog "メモの読込" over memo files
// and all files. The chosen name goes nowhere further.
#pragma once

#include <windows.h>

// The file filter of the dialog, pairs of texts ending in an empty one.
extern const char kMemoFileFilter[];

// Shows the dialog owned by owner; 1 when a file was chosen, 0 when the dialog was cancelled.
int ChooseMemoFile(HWND owner);
