// Test plug-in command with an input loop of its own that takes the host's first cancel as a step
// back, as drawing commands answer Esc, and ends only at the second.
#pragma once

#include <windows.h>

// Runs the command on the host window; 0.
int StepBackOnFirstCancel(HWND host);
