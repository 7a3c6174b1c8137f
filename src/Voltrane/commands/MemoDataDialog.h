// The memo data dialog "MEMODATA" of service command 1318: the title and element count of the
// memo database attached to the active drawing, and the colour the memo is shown in, chosen
// among the first fourteen colours of the drawing palette.
#pragma once

#include <windows.h>

#include "EngineRecords.h"

constexpr int kMemoColourCount = 14;
constexpr int kMemoDefaultSelection = 6;

// The combo selection (colour number - 1) kept at the start of the memo's information text;
// -1 when the text holds no colour number of the fourteen.
int MemoColourSelection(const DbInfoRecord& memoInfo);
// Writes the colour of the selection ("%ld," with selection + 1) into the information text.
void WriteMemoColourSelection(DbInfoRecord& memoInfo, int selection);

// Runs the dialog owned by owner for the memo of view's drawing; 1. Without a memo the user is
// told that the drawing has none.
int RunMemoDataDialog(HWND owner, HWND view);
