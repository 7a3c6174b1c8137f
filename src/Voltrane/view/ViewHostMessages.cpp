/*
 * Answers the host's messages about views and drawings, and connects the view code to the frame.
 * CViewHostMessages reports or sets the active view, reports the active database, and repaints or
 * refits the active view. CDrawingHostMessages opens drawing files, makes empty drawing windows,
 * and captures or releases the active view. ConnectDrawingViews registers both handlers and the
 * view service messages with the command-service families, and fills the frame-service hooks with
 * view functions. The handlers answer only once it has registered them.
 */
#include "view/ViewHostMessages.h"

#include "commands/InterruptCommands.h"

#include "HostMessages.h"
#include "commands/HostServiceDispatch.h"
#include "drawing/DrawingOpen.h"
#include "mainframe/FrameServices.h"
#include "mainframe/MainFrame.h"
#include "view/DrawingWindowCreation.h"
#include "view/ViewCommands.h"
#include "view/ViewCoordinates.h"
#include "view/ElementDrawing.h"
#include "view/ViewServiceMessages.h"
#include "view/ViewTable.h"

namespace {

// Erases, then paints at once through UpdateWindow, so the view is redrawn before the message
// returns. Without an active view, nothing happens.
void RepaintActiveView()
{
    if (HWND view = GetActiveView()) {
        InvalidateRect(view, nullptr, TRUE);
        UpdateWindow(view);
    }
}

}  // namespace

BOOL CViewHostMessages::ProcessWindowMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM, LRESULT& lResult, DWORD mapId)
{
    // Only the default message map answers; any other map ID leaves the message unhandled.
    if (mapId != 0) return FALSE;
    switch (uMsg) {
    case WM_CAD_ACTIVE_VIEW:
        // A non-zero wParam is a view to activate, and the result is what ActivateView returns;
        // zero only asks for the active view.
        if (wParam != 0) {
            HWND view = reinterpret_cast<HWND>(wParam);
            // A handle that is no view of the table activates nothing.
            lResult = FindViewSlot(view) >= 0 ? reinterpret_cast<LRESULT>(ActivateView(view)) : 0;
        } else {
            lResult = reinterpret_cast<LRESULT>(GetActiveView());
        }
        return TRUE;
    case WM_CAD_ACTIVE_DB:
        lResult = reinterpret_cast<LRESULT>(GetActiveDb());
        return TRUE;
    case WM_CAD_REDRAW_VIEW:
        RepaintActiveView();
        lResult = 1;
        return TRUE;
    case WM_CAD_REFIT_VIEW:
        // The result is 1 whatever FitViewToPaper returns.
        FitViewToPaper();
        RepaintActiveView();
        lResult = 1;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDrawingHostMessages::ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM, LPARAM lParam, LRESULT& lResult, DWORD mapId)
{
    if (mapId != 0) return FALSE;
    switch (uMsg) {
    case WM_CADDB_OPEN_FILE:
        // lParam carries the file path as a char string; the result is OpenDrawingFile's own.
        lResult = OpenDrawingFile(hWnd, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_CADDB_NEW_WINDOW:
        lResult = OpenEmptyDrawingWindow(hWnd);
        return TRUE;
    case WM_CADDB_NEW_WINDOW_DB: {
        // Only the window made here answers: when none was made, the active view is the user's
        // drawing, which the plug-in would otherwise fill in place of an empty one.
        HWND view = MakeEmptyDrawingWindow(hWnd);
        lResult = view != nullptr && SetDrawingModified(view) ? reinterpret_cast<LRESULT>(GetViewDb(view)) : 0;
        return TRUE;
    }
    // Capture and release are a pair of lock and unlock calls; each always answers 1.
    case WM_CADDB_CAPTURE_VIEW:
        LockActiveView();
        lResult = 1;
        return TRUE;
    case WM_CADDB_RELEASE_VIEW:
        UnlockView();
        lResult = 1;
        return TRUE;
    default:
        return FALSE;
    }
}

namespace {

int IsLockedViewService(HWND view) { return IsLockedView(view); }

// Adapts the frame's window-creation hook to CreateRovOdidov, with its other arguments 0 and null.
HWND CreateEmptyDrawingWindow(HWND mainWnd) { return CreateRovOdidov(mainWnd, 0, nullptr, nullptr); }

void BlinkAllViews(int phase)
{
    // Passes the same blink phase to every view, walking from WalkStart through GetNextView.
    for (HWND view = WalkStart(); view; view = GetNextView(view)) BlinkFlaggedElements(view, phase);
}

}  // namespace

void ConnectDrawingViews(CMainFrame&)
{
    // Static, so the registered handler objects outlive this call.
    static CViewHostMessages viewMessages;
    static CDrawingHostMessages drawingMessages;
    static CViewServiceMessages serviceMessages;
    CCadSysCmd& services = GetCadSysCmd();
    services.AddFamilyEntries(CCadSysCmd::kViewMessages, &viewMessages);
    services.AddFamilyEntries(CCadSysCmd::kViewMessages, &serviceMessages);
    services.AddFamilyEntries(CCadSysCmd::kDatabaseMember, &drawingMessages);
    FrameServices& frameServices = GetFrameServices();
    frameServices.getActiveView = GetActiveView;
    frameServices.isLockedView = IsLockedViewService;
    frameServices.blinkKeyCursor = BlinkKeyCursor;
    frameServices.blinkFlaggedElements = BlinkAllViews;
    frameServices.createDrawingWindow = CreateEmptyDrawingWindow;
    frameServices.executeViewCommand = ExecuteViewCommandNotified;
}
