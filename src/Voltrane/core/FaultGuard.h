// The program's one exception guard, around code that may fault for reasons outside it: a call
// into a plug-in, a painter that reads the engine's records. g++ has no __try/__except; under
// Winelib the platform's frame-based handling catches every exception code the same way. A
// Windows compiler would use __try/__except in this one place instead.
#pragma once

#include <windows.h>

// Runs body(context) inside the guard. 1 when it returned; 0 when an exception ended it, with
// its code in *exceptionCode when that is given. No object with a destructor may live inside
// the body: a fault leaves it by a long jump.
int RunFaultGuarded(void (*body)(void* context), void* context, DWORD* exceptionCode = nullptr);
