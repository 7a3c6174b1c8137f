// What a window shows on the screen, read back pixel by pixel for the view tests that compare
// pictures, and the waits such a comparison needs. A drawing reaches the screen as the window's
// messages are handled (paints, the pointer's moves with the views' cross-hair, timers), and on
// a busy machine later than the call that caused it: every read here waits for what the test
// means to see, up to a time limit, and a check that still fails then fails the test.
#pragma once

#include "GTest.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

using ScreenPicture = std::vector<DWORD>;

// Moves the pointer to the screen's far corner, away from the windows under test, and waits until
// it is seen to stay there. A drawing pass stops where the pointer moves, and a move that an
// earlier test made can still reach the program late on a busy machine: a pass stopped by it left
// part of a picture drawn or not erased.
void ParkPointerAway();

// The client area as the screen shows it, read after the messages waiting have been handled.
ScreenPicture ReadPicture(HWND window);
// The pixels whose colours differ, and the difference in size.
size_t PictureDifferences(const ScreenPicture& a, const ScreenPicture& b);
// For a failure message: the rectangle of the window's client area where two of its pictures
// differ, and the colours of the first pixel that does.
std::string WhereTheyDiffer(HWND window, const ScreenPicture& a, const ScreenPicture& b);
// The window painted whole and read once its picture holds still: two reads in a row alike.
ScreenPicture SettledPicture(HWND window);
// Reads the window until its picture passes the check or the time limit is up; the last read.
ScreenPicture PictureWhen(HWND window, const std::function<bool(const ScreenPicture&)>& check);
// Checks for PictureWhen: the picture is the one given, or differs from it in more than that
// many pixels.
std::function<bool(const ScreenPicture&)> SameAs(const ScreenPicture& expected);
std::function<bool(const ScreenPicture&)> DiffersFrom(const ScreenPicture& other, size_t moreThan);

// Waits for the window to show the picture given: a failure says where and how it differs.
::testing::AssertionResult PictureShows(HWND window, const ScreenPicture& expected);
