/*
 * Gives the docking panes their window behaviour: creating a pane and its inner panel, keeping
 * that panel filling the client area, showing or hiding the caption from a shared bit mask, and
 * answering pane commands that arrive as WM_COMMAND. The caption mask lives in the live local
 * settings and is shared by all panes, each pane reading and flipping its own bit. Freeze records
 * the docked bar width as a minimum track size, which WM_GETMINMAXINFO then applies until an
 * unfreeze command clears it.
 */
#include "mainframe/PanelDockWindows.h"

#include <cstring>

#include "CommandIds.h"

#include "core/LocalSettings.h"

// A reference, so that callers flip bits in the live settings in place.
int& PanelCaptionSetting() { return GetLocalSettingsLive().iPanelCaption; }

HWND CPanelDockWindow::CreatePane(HWND frame, const char* caption, int width, int extent)
{
    // The frame is given to the docking helper before Create, which sends WM_CREATE and so runs
    // OnCreate.
    m_dock.SetFrame(frame);
    RECT rc = {0, 0, width, extent};
    return Create(frame, &rc, caption, kStyle, WS_EX_TOOLWINDOW);
}

LRESULT CPanelDockWindow::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // The inner panel takes the pane's panel id as its control id; the caption follows the setting
    // from the start.
    m_dock.Attach(m_hWnd);
    m_inner = CreateInner(m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(m_panelId)));
    ApplyCaptionBit();
    return 0;
}

HWND CCmdPanelDockWin::CreateInner(HWND pane, HMENU id)
{
    RECT rc = {0, 0, 0, 0};
    return m_cmdPanel.Create(pane, &rc, nullptr, CCmdPanel::GetWndStyle(0), 0, id);
}

void CPanelDockWindow::ApplyCaptionBit()
{
    LONG style = GetWindowLongA(m_hWnd, GWL_STYLE);
    // SWP_FRAMECHANGED makes the non-client area recompute after the style change, and both steps
    // happen only when the style differs.
    LONG wanted = (PanelCaptionSetting() & m_captionBit) ? (style | WS_CAPTION) : (style & ~WS_CAPTION);
    if (wanted != style) {
        SetWindowLongA(m_hWnd, GWL_STYLE, wanted);
        SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

LRESULT CPanelDockWindow::OnSize(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (wParam != SIZE_MINIMIZED && m_inner != nullptr) {
        RECT rc;
        GetClientRect(&rc);
        ::SetWindowPos(m_inner, nullptr, 0, 0, rc.right, rc.bottom, SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // Left unhandled so that the chained docking map also sees WM_SIZE.
    bHandled = FALSE;
    return 0;
}

LRESULT CPanelDockWindow::OnPaint(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    // Only command panel panes fill their background with a solid brush, made and deleted on each
    // paint; the others fall through.
    if (!m_commandPanel) {
        bHandled = FALSE;
        return 0;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(&rc);
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 184));
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT CPanelDockWindow::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (info != nullptr) {
        // Bit 1 fixes the minimum width and bit 2 the minimum height, as set by Freeze.
        if (m_freezeFlags & 1) info->ptMinTrackSize.x = m_minWidth;
        if (m_freezeFlags & 2) info->ptMinTrackSize.y = m_minHeight;
    }
    return 0;
}

// -1 hidden, 0 docked and pinned, 1 with caption, 2 without.
int CPanelDockWindow::QueryState() const
{
    if (!IsVisible()) return -1;
    if (m_dock.IsDocked() && m_dock.IsPinned()) return 0;
    return (GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION ? 1 : 2;
}

void CPanelDockWindow::Freeze()
{
    // Cleared first, so a hidden or floating pane ends up unfrozen.
    m_freezeFlags = 0;
    m_minWidth = 0;
    m_minHeight = 0;
    dockwins::DockingWindowPlacement placement;
    m_dock.ReadPlacement(&placement);
    bool visible = m_dock.IsVisible();
    if (!placement.docked || !visible) placement.position = m_dock.StoredPosition();
    if (!visible || !placement.docked) return;
    int sideValue = placement.position.side & dockwins::kSideMask;
    // A pane at the left or right keeps its bar width as minimum width; at the top or bottom as
    // minimum height.
    if (sideValue == kDockRight || sideValue == kDockLeft) {
        m_freezeFlags |= 1;
        m_minWidth = placement.position.barWidth;
    } else {
        m_freezeFlags |= 2;
        m_minHeight = placement.position.barWidth;
    }
}

LRESULT CPanelDockWindow::OnCommand(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    switch (LOWORD(wParam)) {
    case kPaneToggleCaption: {
        // While pinned only the frame hears of it; otherwise the caption and its bit flip.
        UINT code = 1000;
        if (!(m_dock.IsDocked() && m_dock.IsPinned())) {
            PanelCaptionSetting() ^= m_captionBit;
            ApplyCaptionBit();
            SendMessage(WM_SETTINGCHANGE, 0, 0);
            code = (PanelCaptionSetting() & m_captionBit) ? 1002 : 1001;
        }
        NMHDR notice = {m_hWnd, static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd)), code};
        if (m_dock.Frame() != nullptr)
            ::SendMessageA(m_dock.Frame(), WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice));
        return 1;
    }
    case kPaneQueryState:
        return QueryState();
    case kPaneUnfreeze:
        m_freezeFlags = 0;
        m_minWidth = 0;
        m_minHeight = 0;
        return 1;
    case kPaneFreeze:
        Freeze();
        return 1;
    default:
        return 0;
    }
}

// Titles match exactly, except that any title starting with the command menu text matches: the
// exact title and longer ones get different colours. The mode and flags test applies to command
// panels only, and a null title answers 0.
int GetPanelCaptionColors(int mode, int flags, const char* title, COLORREF* background, COLORREF* text)
{
    if (title == nullptr) return 0;
    static const char kCommandMenu[] = "コマンドメニュー";
    COLORREF back;
    if (strcmp(title, "基本操作") == 0) {
        back = 0x808000;
    } else if (strcmp(title, "作図メニュー") == 0) {
        back = 0xFF8000;
    } else if (strncmp(title, kCommandMenu, sizeof kCommandMenu - 1) == 0) {
        if (mode == 1 && ((flags & 3) == 0 || (flags & 3) == 2)) return 0;
        back = strcmp(title, kCommandMenu) == 0 ? 0x00C8FF : 0x0080FF;
    } else {
        return 0;
    }
    if (background != nullptr) *background = back;
    if (text != nullptr) *text = 0xFFFFFF;
    return 1;
}
