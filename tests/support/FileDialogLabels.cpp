/*
 * Runs caller code that shows a file dialog and inspects that dialog once it is visible.
 * CheckFileDialogLabels points g_run at a Run on its own stack and starts a 50 ms thread timer.
 * The timer messages reach Tick through whatever message loop runs during the call, such as the
 * dialog's own modal loop. Tick waits until the titled dialog is visible, records its labels into
 * the Run once, and posts a cancel so the call can return. g_run is cleared before the Run goes
 * out of scope.
 */
#include "FileDialogLabels.h"

#include <cstdio>

#include "OwnWindows.h"
#include "WinKit/LabelFit.h"

namespace {

struct Run {
    std::string title;
    FileDialogLabelCheck result;
};

Run* g_run = nullptr;

// The class of a shown control of the dialog (not a template dialog laid over it) that lies over
// the screen rectangle; null when none does.
const char* CoveringControl(HWND dialog, HWND label, const RECT& area)
{
    // Static so the returned class name outlives the call; each call overwrites the text the
    // previous one returned.
    static char className[32];
    for (HWND other = GetWindow(dialog, GW_CHILD); other != nullptr; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == label || !IsWindowVisible(other)) continue;
        GetClassNameA(other, className, sizeof className);
        // A template dialog is skipped as a whole; its own children are compared when
        // CheckLabelsOf walks into it.
        if (lstrcmpA(className, "#32770") == 0) continue;
        RECT r = {}, common = {};
        GetWindowRect(other, &r);
        if (IntersectRect(&common, &r, &area)) return className;
    }
    return nullptr;
}

void CheckLabelsOf(HWND dialog, FileDialogLabelCheck& result)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = {};
        GetClassNameA(child, className, sizeof className);
        if (lstrcmpA(className, "#32770") == 0) {  // the template the program added
            CheckLabelsOf(child, result);
            continue;
        }
        if (lstrcmpiA(className, "Static") != 0 || !IsWindowVisible(child)) continue;
        const LONG type = GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
            continue;
        const std::string text = WinKit::ShownLabelText(child);
        if (text.empty()) continue;
        HDC dc = GetDC(child);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)));
        SIZE size = {};
        GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        RECT client = {};
        GetClientRect(child, &client);
        result.shown.push_back(text);
        char line[600];
        // The client rectangle starts at 0, so its right edge is the label's width: a text 120
        // wide in a label 100 wide is reported as cut.
        if (size.cx > client.right) {
            std::snprintf(line, sizeof line, "%s: %ld > %ld", text.c_str(), size.cx, client.right);
            result.cut.push_back(line);
        }
        // Nor may another control lie over the text.
        RECT textRect = {};
        GetWindowRect(child, &textRect);
        // Only the span the text actually covers counts, so a control lying beside the label's
        // empty tail is not reported.
        textRect.right = textRect.left + size.cx;
        if (const char* over = CoveringControl(dialog, child, textRect)) {
            std::snprintf(line, sizeof line, "%s: under a %s", text.c_str(), over);
            result.cut.push_back(line);
        }
    }
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    // Once the dialog has been seen, later ticks do nothing until the timer is killed.
    if (g_run == nullptr || g_run->result.seen) return;
    HWND frame = FindOwnWindow("#32770", g_run->title.c_str());
    if (frame == nullptr || !IsWindowVisible(frame)) return;
    g_run->result.seen = true;
    CheckLabelsOf(frame, g_run->result);
    PostMessageA(frame, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

FileDialogLabelCheck CheckFileDialogLabels(const std::string& title, const std::function<void()>& call)
{
    Run run;
    run.title = title;
    g_run = &run;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, Tick);
    call();
    KillTimer(nullptr, timer);
    g_run = nullptr;
    return run.result;
}
