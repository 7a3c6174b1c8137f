/*
 * Runs a callback under the Winelib catch-all guard and reports whether it completed or which
 * exception code ended it.
 */
#include "core/FaultGuard.h"

#include <wine/exception.h>

int RunFaultGuarded(void (*body)(void* context), void* context, DWORD* exceptionCode)
{
    // These are volatile so that writes made inside the guard survive the jump to the handler.
    volatile int completed = 0;
    volatile DWORD code = 0;
    __TRY
    {
        body(context);
        completed = 1;
    }
    __EXCEPT_ALL
    {
        code = GetExceptionCode();
    }
    __ENDTRY
    if (!completed && exceptionCode != nullptr) *exceptionCode = code;
    return completed;
}
