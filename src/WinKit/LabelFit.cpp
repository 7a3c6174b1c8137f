#include "WinKit/LabelFit.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace WinKit {

namespace {

// Pixels kept between a widened label and a control that gives way to it, when they touched.
constexpr int kMinimumGap = 3;
// A control that gives way keeps at least this width.
constexpr int kMinimumWidth = 16;

bool HasClass(HWND window, const char* name)
{
    char actual[32] = {};
    GetClassNameA(window, actual, sizeof actual);
    return lstrcmpiA(actual, name) == 0;
}

RECT RectInParent(HWND child, HWND parent)
{
    RECT r = {};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The height a control is given by SetWindowPos: a combo box's includes its dropped list.
int PlacedHeight(HWND control, const RECT& shown)
{
    if (HasClass(control, "ComboBox")) {
        RECT dropped = {};
        if (SendMessageA(control, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)) &&
            dropped.bottom - dropped.top > shown.bottom - shown.top)
            return dropped.bottom - dropped.top;
    }
    return shown.bottom - shown.top;
}

// The font's height and the text's width in the label's own font.
SIZE MeasureLabel(HWND label, const std::string& text)
{
    SIZE size = {0, 0};
    HDC dc = GetDC(label);
    if (dc == nullptr) return size;
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0));
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    if (!text.empty()) GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    size.cy = metrics.tmHeight;
    if (old != nullptr) SelectObject(dc, old);
    ReleaseDC(label, dc);
    return size;
}

// Moves the left edge of every control on the label's row that starts right of the label's left
// edge and before the new right edge (the system's file dialogs lay their look-in box over the
// end of its label), so that it starts after the new right edge.
void MakeWayRightOf(HWND dialog, HWND label, const RECT& oldRect, int newRight)
{
    for (HWND other = GetWindow(dialog, GW_CHILD); other != nullptr; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == label) continue;
        const RECT r = RectInParent(other, dialog);
        const bool sameRow = r.top < oldRect.bottom && r.bottom > oldRect.top;
        if (!sameRow || r.left <= oldRect.left) continue;
        const int gap = std::max(kMinimumGap, static_cast<int>(r.left - oldRect.right));
        const int left = newRight + gap;
        if (left <= r.left) continue;
        const int width = std::max(kMinimumWidth, static_cast<int>(r.right - left));
        SetWindowPos(other, nullptr, left, r.top, width, PlacedHeight(other, r), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace

std::string ShownLabelText(HWND label)
{
    const int length = GetWindowTextLengthA(label);
    std::vector<char> buffer(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    GetWindowTextA(label, buffer.data(), static_cast<int>(buffer.size()));
    const std::string text(buffer.data());
    if (GetWindowLongA(label, GWL_STYLE) & SS_NOPREFIX) return text;
    // "&" is never the trail byte of a double-byte character, so a byte scan is safe here.
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') shown += '&', ++i;
            continue;
        }
        shown += text[i];
    }
    return shown;
}

int LabelTextWidth(HWND label) { return MeasureLabel(label, ShownLabelText(label)).cx; }

bool IsOneLineLabel(HWND child)
{
    // The control's own visible style: a dialog being set up is not shown yet.
    if (!HasClass(child, "Static") || !(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)) return false;
    const LONG type = GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
        return false;
    const std::string text = ShownLabelText(child);
    if (text.empty()) return false;
    RECT client = {};
    GetClientRect(child, &client);
    const SIZE size = MeasureLabel(child, text);
    return size.cy > 0 && client.bottom < 2 * size.cy;
}

int FitLabelsToTexts(HWND dialog)
{
    int widened = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsOneLineLabel(child)) continue;
        RECT client = {};
        GetClientRect(child, &client);
        const int missing = LabelTextWidth(child) - client.right;
        if (missing <= 0) continue;
        const RECT r = RectInParent(child, dialog);
        MakeWayRightOf(dialog, child, r, r.right + missing);
        SetWindowPos(child, nullptr, 0, 0, r.right - r.left + missing, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(child, nullptr, TRUE);
        ++widened;
    }
    return widened;
}

void FitFileDialogLabels(HWND hook)
{
    FitLabelsToTexts(GetParent(hook));
    FitLabelsToTexts(hook);
}

UINT_PTR CALLBACK FileDialogLabelHook(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE)
        FitFileDialogLabels(hook);
    return 0;
}

}  // namespace WinKit
