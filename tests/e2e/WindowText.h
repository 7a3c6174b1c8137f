// Reading what a window shows, as a user would see it.
#pragma once

#include <windows.h>

#include <string>

// The window's caption.
std::string Caption(HWND window);
// The text a control of the program shows: a caption read from outside gives only a window's
// title, never an edit's or a combo box's contents. Empty when the program did not answer.
std::string ShownText(HWND control);
// Waits until the caption is exactly the text; false on time-out.
bool WaitForCaption(HWND window, const std::string& caption, DWORD timeoutMs);
// The texts of a message box's static controls, concatenated.
std::string StaticTexts(HWND box);
// Returns once the window's thread has taken a message again after what it was doing (a sent
// message jumps the posted ones: it says nothing about those); false on time-out.
bool WaitUntilResponsive(HWND window, DWORD timeoutMs);
