// The plug-in's exported entries.
#pragma once

#include <windows.h>

#include "PluginEntry.h"

extern "C" {
int WINAPI StartCmd(HWND host, const char* commandLine);
int WINAPI StartCmdEx(HWND host, const char* commandLine, void* context);
int WINAPI StartProduct(const char* productName);
int WINAPI EndProduct(void);
int WINAPI CwCmdSaveFg(void);
}

// The program calls these through the entry types it shares with every command library. An
// entry pointer converts to its type only when the calling convention matches too, which a
// comparison of the types in a template would not see (template arguments drop it).
[[maybe_unused]] constexpr StartCmdProc kStartCmdPointer = &StartCmd;
[[maybe_unused]] constexpr CwCmdSaveFgProc kCwCmdSaveFgPointer = &CwCmdSaveFg;
