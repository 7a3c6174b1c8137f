/*
 * Shows small topmost pop-ups that follow the cursor over a view: a message window and a two-line
 * grid-offset window per view, plus one process-wide snap-name tip. The view's WM_COMMAND 8000 and
 * 8001 reach OnCommand, which writes the shared MessageState and the grid-snap settings; mouse
 * moves then call Update or Hide on each CCursorMsgWin by mode and snap key. Each popup keeps its
 * C++ owner in GWLP_USERDATA, and WM_NCDESTROY clears the owner's handle so a later call creates a
 * fresh window.
 */
#include "view/CursorMessageWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "view/ViewCoordinates.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"
#include "MemoryProbe.h"

namespace {

const char kCursorMsgClass[] = "VoltraneCursorMsg";
const char kSnapTipClass[] = "VoltraneSnapTip";
const UINT_PTR kSnapTimer = 10;

// One state for every view, reached through Messages(); OnCommand writes it, and the mouse
// handlers and Update read it, so the last command's text shows in whichever view the cursor is
// over.
struct MessageState {
    std::string text;
    int mode = 0;  // 0 off, 1 with the command grid, 10 plain
    int gridMessage = 0;
};

MessageState& Messages()
{
    static MessageState state;
    return state;
}

// GetClassInfoA succeeding means the class already exists, so later calls return without
// registering again.
void RegisterClassOnce(const char* name, WNDPROC proc)
{
    WNDCLASSA wc = {};
    if (::GetClassInfoA(::GetModuleHandleA(nullptr), name, &wc)) return;
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    ::RegisterClassA(&wc);
}

// The 10 by 10 size at the origin lasts until Update or ShowSnapName sizes and moves the window;
// owner travels as lpCreateParams for OwnerOf.
HWND CreatePopup(const char* className, HWND parent, void* owner)
{
    return ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, className, "", WS_POPUP | WS_BORDER, 0, 0, 10, 10,
                             parent, nullptr, ::GetModuleHandleA(nullptr), owner);
}

// Messages that arrive before WM_NCCREATE find no stored owner and get null, so the window
// procedures pass them straight to DefWindowProcA.
template <typename T>
T* OwnerOf(HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<T*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
}

// The font is selected only when given and the old one restored before the DC is released; a null
// font measures with the DC's default.
SIZE MeasureText(HWND window, HFONT font, const std::string& text)
{
    SIZE size = {0, 0};
    HDC dc = ::GetDC(window);
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return size;
}

}  // namespace

// Example: dx 1234.4 and dy -5.6 give "1234" and "-6", width 4, so the lines are " X:1234 " and "
// Y:  -6 ".
void FormatGridMessageLines(double dx, double dy, std::string* line1, std::string* line2)
{
    char x[64], y[64];
    std::snprintf(x, sizeof x, "%.0lf", dx);
    std::snprintf(y, sizeof y, "%.0lf", dy);
    const int width = static_cast<int>(std::max(std::strlen(x), std::strlen(y)));
    char out[160];
    std::snprintf(out, sizeof out, " X:%*s ", width, x);
    *line1 = out;
    std::snprintf(out, sizeof out, " Y:%*s ", width, y);
    *line2 = out;
}

const char* SnapPointName(int index)
{
    static const char* const names[] = {nullptr, "端点", "交点", "線上", "中点", "中心"};
    return index >= 1 && index <= 5 ? names[index] : nullptr;
}

// Texts narrower than 32 pixels get a fixed 37; wider ones get 5 pixels of margin, so 40 gives 45.
int SnapTipWidth(int textWidth) { return textWidth < 32 ? 37 : textWidth + 5; }

// ---- CCursorMsgWin ----

CCursorMsgWin::~CCursorMsgWin()
{
    if (m_window && ::IsWindow(m_window)) ::DestroyWindow(m_window);
    if (m_font) ::DeleteObject(m_font);
}

// A grid window always starts at placement 1; the font is made once and kept across window
// recreation, height 14 for the message window and 12 for the grid.
void CCursorMsgWin::Create(HWND parent)
{
    if (m_disabled || m_window) return;
    if (m_kind == kGrid) m_placement = 1;
    RegisterClassOnce(kCursorMsgClass, WndProc);
    m_window = CreatePopup(kCursorMsgClass, parent, this);
    if (!m_font)
        m_font = ::CreateFontA(m_kind == kMessage ? 14 : 12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                               PROOF_QUALITY, FIXED_PITCH, "ＭＳ ゴシック");
}

// Returns 0 without showing when disabled, when a grid window finds grid snap inactive, when no
// window can be made or when the text to measure is empty.
int CCursorMsgWin::Update(const POINT* anchor)
{
    if (m_disabled || (m_kind != kMessage && m_kind != kGrid)) return 0;
    if (m_kind == kGrid && !GetViewGridSnap().active) return 0;
    if (!m_window) Create(GetActiveView());
    if (!m_window) return 0;
    std::string measured;
    if (m_kind == kGrid) {
        double point[3] = {0, 0, 0};
        GetCursorWorldPoint(&point[0], &point[1]);
        int done = 0;
        // The offsets are taken from the snapped point, not the raw cursor, relative to the grid
        // origin.
        SnapCursorToViewGrid(point, &done);
        const ViewGridSnap& grid = GetViewGridSnap();
        FormatGridMessageLines(point[0] - grid.originX, point[1] - grid.originY, &m_line1, &m_line2);
        // The longer line sets the width for both; the height is doubled below to hold the two
        // lines.
        measured = m_line1.size() >= m_line2.size() ? m_line1 : m_line2;
    } else {
        m_text = Messages().text;
        measured = m_text;
    }
    if (measured.empty()) return 0;
    SIZE size = MeasureText(m_window, m_font, measured);
    if (m_kind == kGrid) size.cy *= 2;
    if (anchor) {
        m_anchor = *anchor;
    } else {
        ::GetCursorPos(&m_anchor);
    }
    // Example: a text 60 by 14 pixels gives a 65 by 18 window; with anchor (100, 100), placement 0
    // puts it at (27, 108) and placement 1 at (108, 108).
    const int width = std::max<int>(size.cx, m_kind == kGrid ? 20 : 10) + 5;
    const int height = std::max<int>(size.cy, 2) + 4;
    // Placement 1, or any value other than 0, 2 and 3, keeps this below-right position.
    int x = m_anchor.x + 8, y = m_anchor.y + 8;
    if (m_placement == 0) x = m_anchor.x - width - 8;
    if (m_placement == 2) y = m_anchor.y - height - 8;
    if (m_placement == 3) x = m_anchor.x - width - 8, y = m_anchor.y - height - 8;
    ::SetWindowPos(m_window, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_shown = 1;
    ::InvalidateRect(m_window, nullptr, TRUE);
    ::UpdateWindow(m_window);
    return 1;
}

void CCursorMsgWin::Hide()
{
    if (m_window && ::IsWindow(m_window)) ::ShowWindow(m_window, SW_HIDE);
    m_shown = 0;
}

void CCursorMsgWin::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_window, &ps);
    RECT client;
    ::GetClientRect(m_window, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ old = m_font ? ::SelectObject(dc, m_font) : nullptr;
    // Update doubled the height for the grid, so the second line starts halfway down the client
    // area.
    if (m_kind == kGrid) {
        ::TextOutA(dc, 2, 1, m_line1.c_str(), static_cast<int>(m_line1.size()));
        ::TextOutA(dc, 2, client.bottom / 2 + 1, m_line2.c_str(), static_cast<int>(m_line2.size()));
    } else {
        ::TextOutA(dc, 2, 1, m_text.c_str(), static_cast<int>(m_text.size()));
    }
    if (old) ::SelectObject(dc, old);
    ::EndPaint(m_window, &ps);
}

LRESULT CALLBACK CCursorMsgWin::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CCursorMsgWin* self = OwnerOf<CCursorMsgWin>(window, message, lParam);
    if (self) {
        switch (message) {
        case WM_PAINT: self->Paint(); return 0;
        case WM_MOUSEMOVE: return 0;
        case WM_COMMAND:
            // Command 1000 re-shows the window at the cursor; 1001 hides and destroys it, and the
            // next Update creates a new one.
            if (LOWORD(wParam) == 1000) self->Update(nullptr);
            if (LOWORD(wParam) == 1001) {
                self->Hide();
                ::DestroyWindow(window);
            }
            return 0;
        // Clearing the handle here lets Create and Update build a new window after any
        // destruction, including DestroyWindow called from outside.
        case WM_NCDESTROY:
            self->m_window = nullptr;
            self->m_shown = 0;
            break;
        default: break;
        }
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// ---- CSnapWin ----

CSnapWin::~CSnapWin()
{
    if (m_window && ::IsWindow(m_window)) ::DestroyWindow(m_window);
}

void CSnapWin::Hide()
{
    if (m_window && ::IsWindow(m_window)) {
        ::KillTimer(m_window, kSnapTimer);
        ::DestroyWindow(m_window);
    }
    m_window = nullptr;
    m_shown = 0;
}

void CSnapWin::ShowSnapName(int index, const POINT* anchor)
{
    if (m_disabled) return;
    // Hide destroys rather than hides the tip, so every new name gets a freshly created window and
    // a restarted timer.
    if (m_shown) Hide();
    const char* name = SnapPointName(index);
    if (!name) return;
    RegisterClassOnce(kSnapTipClass, WndProc);
    if (!m_window) m_window = CreatePopup(kSnapTipClass, GetActiveView(), this);
    if (!m_window) return;
    if (anchor) {
        m_anchor = *anchor;
    } else {
        ::GetCursorPos(&m_anchor);
    }
    m_text = name;
    const SIZE size = MeasureText(m_window, nullptr, m_text);
    const int width = SnapTipWidth(size.cx);
    // The tip sits right of and above the anchor and is at least 20 pixels tall; an 800 ms timer
    // then keeps checking whether the cursor has moved away.
    const int height = std::max<int>(size.cy, 16) + 4;
    ::SetTimer(m_window, kSnapTimer, 800, nullptr);
    ::SetWindowPos(m_window, HWND_TOPMOST, m_anchor.x + 8, m_anchor.y - height - 8, width, height,
                   SWP_NOACTIVATE | SWP_NOREDRAW);
    ::ShowWindow(m_window, SW_SHOWNOACTIVATE);
    m_shown = 1;
}

void CSnapWin::HideIfCursorLeft()
{
    POINT now;
    if (!::GetCursorPos(&now)) return;
    // Moving more than 2 pixels on either axis closes the tip: anchor (100, 100) with cursor (103,
    // 100) hides it, (102, 98) keeps it.
    if (std::abs(now.x - m_anchor.x) > 2 || std::abs(now.y - m_anchor.y) > 2) Hide();
}

LRESULT CALLBACK CSnapWin::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CSnapWin* self = OwnerOf<CSnapWin>(window, message, lParam);
    if (self) {
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(window, &ps);
            RECT client;
            ::GetClientRect(window, &client);
            ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
            ::SetBkMode(dc, TRANSPARENT);
            ::SetTextColor(dc, RGB(0, 0, 0));
            ::TextOutA(dc, 2, 1, self->m_text.c_str(), static_cast<int>(self->m_text.size()));
            ::EndPaint(window, &ps);
            return 0;
        }
        case WM_TIMER:
        case WM_MOUSEMOVE:
            self->HideIfCursorLeft();
            return 0;
        case WM_NCDESTROY:
            // Only the window the owner still holds clears its state, so destroying an older tip
            // leaves a newer one tracked.
            if (self->m_window == window) {
                self->m_window = nullptr;
                self->m_shown = 0;
            }
            break;
        default: break;
        }
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

CSnapWin& GetSnapWin()
{
    static CSnapWin window;
    return window;
}

namespace {

// The point a running command hands with 8001 (x, y, z); null when lParam holds none.
const double* CommandPoint(LPARAM lParam)
{
    const auto* point = reinterpret_cast<const double*>(lParam);
    // The point is returned only when non-null and IsBadReadMemory returns false for three doubles
    // there; otherwise null.
    return point != nullptr && !IsBadReadMemory(point, 3 * sizeof(double)) ? point : nullptr;
}

const char* CommandText(LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    // A null text, or one IsBadStringMemory rejects within 1024 bytes, becomes the empty string,
    // which Update then declines to show.
    return text != nullptr && !IsBadStringMemory(text, 1024) ? text : "";
}

}  // namespace

void CViewCursorMessages::Create(HWND view)
{
    m_message.Create(view);
    m_grid.Create(view);
}

void CViewCursorMessages::Destroy()
{
    // Hide clears each shown flag first; DestroyWindow then triggers WM_NCDESTROY, which nulls the
    // handle.
    for (CCursorMsgWin* window : {&m_message, &m_grid}) {
        window->Hide();
        if (HWND handle = window->Window()) ::DestroyWindow(handle);
    }
}

void CViewCursorMessages::HideAll()
{
    m_message.Hide();
    m_grid.Hide();
    // With the text cleared and mode 0, later mouse moves neither show nor hide any view's
    // windows.
    Messages().text.clear();
    Messages().mode = 0;
}

void CViewCursorMessages::OnMouseMove()
{
    const MessageState& m = Messages();
    // Mode 10 shows only the message, only while the grid-snap key is held; mode 1 adds the grid
    // window with the key, or shows the message alone without it when gridMessage is 1.
    if (m.mode == 10) {
        if (IsGridSnapKeyHeld()) m_message.Update(nullptr);
        else m_message.Hide();
    } else if (m.mode == 1) {
        if (IsGridSnapKeyHeld()) {
            m_message.Update(nullptr);
            m_grid.Update(nullptr);
        } else if (m.gridMessage == 1) {
            m_message.Update(nullptr);
            m_grid.Hide();
        } else {
            m_message.Hide();
            m_grid.Hide();
        }
    }
}

void CViewCursorMessages::OnMouseLeave()
{
    const int mode = Messages().mode;
    if (mode == 1) {
        m_message.Hide();
        m_grid.Hide();
    } else if (mode == 10) {
        m_message.Hide();
    }
}

void CViewCursorMessages::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == 8000) {
        // Code 1 starts a plain message at once: placement below-right, keyRequired 0, grid origin
        // cleared and grid window hidden.
        if (code == 1) {
            Messages().text = CommandText(lParam);
            Messages().mode = 10;
            m_message.SetPlacement(1);
            GetViewGridSnap().keyRequired = 0;
            SetViewGridSnapOrigin(nullptr);
            m_grid.Hide();
            m_message.Update(nullptr);
        } else if (code == 0) {
            HideAll();
        }
        return;
    }
    if (id != 8001) return;
    switch (code) {
    case 0: HideAll(); return;
    // Code 1 only records the text, sets placement left of the cursor and keyRequired to 1;
    // nothing appears until the next mouse move.
    case 1:
        Messages().text = CommandText(lParam);
        Messages().mode = 1;
        m_message.SetPlacement(0);
        GetViewGridSnap().keyRequired = 1;
        return;
    case 10:
        SetViewGridSnapOrigin(nullptr);
        m_grid.Hide();
        return;
    case 11:
        if (const double* point = CommandPoint(lParam)) SetViewGridSnapOrigin(point);
        return;
    case 20: SetViewGridSnapPitch(CommandPoint(lParam)); return;
    // lParam carries the flag itself, not a pointer; OnMouseMove compares it with 1.
    case 21: Messages().gridMessage = static_cast<int>(lParam); return;
    default: return;
    }
}
