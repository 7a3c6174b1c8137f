// Making drawing windows: an empty drawing window in the main frame's MDI client, the empty
// drawing window of message 2424, and a further view of the active drawing (command 4025).
#pragma once

#include <windows.h>

// The untitled-drawing counter (the number behind "無題" in the titles of untitled drawings).
int& UntitledDrawingCounter();
// 1 while CreateRovOdidov runs.
int IsCreatingDrawingWindow();

// A new drawing window; its view window, or null when the view table is full or the window
// could not be made. noTitle 1 leaves the frame's caption alone; the window takes rectB, else
// rectA, else the MDI client's client area.
HWND CreateRovOdidov(HWND window, int noTitle, const RECT* rectA, const RECT* rectB);
// An empty drawing window fitted to its paper: its view window, or null when none was made (a
// full view table is logged) or when its view came out without a drawing (that window is
// discarded again).
HWND MakeEmptyDrawingWindow(HWND mainWindow);
// Takes a window that CreateRovOdidov made back before it was used: out of the view table and
// destroyed, with no save question and no running command ended.
void DiscardNewDrawingWindow(HWND view);
// Message 2424: an empty drawing window fitted to its paper; 1 when made, else 0.
int OpenEmptyDrawingWindow(HWND mainWindow);
// Command 4025: a further view of the active drawing beside the active one; 1 when made.
int OpenFurtherDrawingView(HWND mainWindow);
// Service commands 1203 (variant 'A': the new view's page layout off) and 1213 ('B': the new
// window captioned without the file name and the reference mark, and, when no window could be
// made, the source captioned, the view fitted and its element count shown all the same): the
// same further view without a minimum frame size and without rearranging the frames; 1 when made.
int OpenFurtherDrawingViewVariant(HWND mainWindow, char variant);
