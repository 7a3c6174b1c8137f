// StepBack pumps the host's messages itself, as a command that tracks the pointer on its own does,
// and hears the host's cancel (WM_CAD_CANCEL_COMMAND on the host window) through a subclass of
// that window. It traces "StepBack waiting" in the host window's caption; the first cancel is a
// step back ("StepBack back") after which it waits again; the second ends it (0). Without a
// second cancel it gives up after a minute.
#include "StepBackCommand.h"

#include "HostMessages.h"

namespace {

constexpr DWORD kGiveUpAfterMs = 60000;

WNDPROC g_hostProcedure = nullptr;
int g_cancelsHeard = 0;

LRESULT CALLBACK HearCancels(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CAD_CANCEL_COMMAND) ++g_cancelsHeard;
    return CallWindowProcA(g_hostProcedure, window, message, wParam, lParam);
}

// Dispatches what is queued; false when the application is quitting (the quit is queued again
// for the host's own loop).
bool PumpQueued()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

}  // namespace

int StepBackOnFirstCancel(HWND host)
{
    g_cancelsHeard = 0;
    g_hostProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HearCancels)));
    SetWindowTextA(host, "StepBack waiting");
    bool steppedBack = false;
    const DWORD start = GetTickCount();
    while (g_cancelsHeard < 2 && GetTickCount() - start < kGiveUpAfterMs) {
        if (!PumpQueued()) break;
        if (g_cancelsHeard == 1 && !steppedBack) {
            steppedBack = true;
            SetWindowTextA(host, "StepBack back");
        }
        if (g_cancelsHeard < 2) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_hostProcedure));
    g_hostProcedure = nullptr;
    SetWindowTextA(host, g_cancelsHeard >= 2 ? "StepBack end" : "StepBack gave up");
    return 0;
}

