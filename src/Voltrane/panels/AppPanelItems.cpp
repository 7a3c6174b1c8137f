/*
 * Paints and drives the panel's item windows: shared helpers pick a face font, centre cut-down
 * text, map colour numbers and draw frames, and the button classes build on them. A push button's
 * mouse press sets state 1 and repaints. On a mouse release from state 1 it fills the event record
 * through RaiseEvent, sends WM_COMMAND to the parent and closes the right-click menu. Check and
 * radio items override the state and click handlers: the check button keeps its state in the
 * item's value2, and the radio item picks a segment from the last press point and writes the
 * item's value. Both copy the result to the twin item and repaint it, while the text item only
 * paints its window text centred.
 */
#include "panels/AppPanelItems.h"

#include <cstring>

#include "HostMessages.h"
#include "controls/KitFaces.h"
#include "core/CadSystem.h"
#include "core/ConfigData.h"
#include "core/CsvParser.h"
#include "core/LocalSettings.h"
#include "dialogs/Calculator.h"
#include "mainframe/FrameServices.h"
#include "core/Dbcs.h"
#include "panels/PanelFonts.h"
#include "panels/PanelSettings.h"
#include "panels/RightMenuPickList.h"

namespace {

// Fill for every part of a disabled face, in place of the four normal face colours.
constexpr COLORREF kDisabledFace = 0xE7E7E7;

// The font of a face h pixels high.
HFONT CreateFaceFont(const std::string& faceName, int h)
{
    // Faces under 14 high get a font two pixels shorter with any weight, 14 to 22 get 12 medium,
    // 24 to 26 get 12 plain, and 23 or over 26 keep 14 bold; for example h = 10 gives height 8.
    int height = 14;
    int weight = FW_BOLD;
    if (h < 14) {
        height = h - 2;
        weight = FW_DONTCARE;
    } else if (h >= 24 && h <= 26) {
        height = 12;
        weight = FW_DONTCARE;
    } else if (h >= 14 && h <= 22) {
        height = 12;
        weight = FW_MEDIUM;
    }
    // A screen taller than 1024 pixels, or a low-resolution setting of zero or less, forces bold
    // whatever the height chosen above.
    if (GetSystemMetrics(SM_CYSCREEN) > 1024 || GetLocalSettingsLive().iCmdPanelTypeLowResoH <= 0) weight = FW_BOLD;
    // The caller owns the returned font and must delete it after use, as PaintFace does.
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, faceName.c_str());
}

// Centred text cut to the characters that fit the face.
void DrawCentredText(HDC dc, const RECT& face, const char* text, int xOffset)
{
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    // A zero average width is taken as 1 so the divisions below never divide by zero.
    const int average = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 1;
    const int width = face.right - face.left;
    const int h = face.bottom - face.top;
    std::string shown = text != nullptr ? text : "";
    // The fit is estimated from the average character width, not real glyph widths: a face 60 wide
    // with average 6 passes 10 as the limit to DbcsFitLength, whose result becomes the new length.
    const size_t fit = static_cast<size_t>(width > 0 ? width / average : 0);
    if (shown.size() > fit) shown.resize(DbcsFitLength(shown.c_str(), shown.size(), fit));
    // Centres by the estimated width: a face 60 wide at left 0, 4 characters of average 6 and
    // offset 2 give x = (60 - 24) / 2 + 0 + 2 = 20.
    const int x = (width - average * static_cast<int>(shown.size())) / 2 + face.left + xOffset;
    // Centres the line height: a face 20 high with tmHeight 12 puts y at bottom - 16, which is top
    // + 4.
    const int y = face.bottom - (h + metrics.tmHeight) / 2;
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
}

}  // namespace

COLORREF PanelItemTextColor(int number, COLORREF defaultColor)
{
    // Numbers outside 0 to 256 fall back to the caller's default, so -1 selects it; 0 is black and
    // 1 to 256 index the runtime palette.
    if (number < 0 || number > 256) return defaultColor;
    if (number == 0) return RGB(0, 0, 0);
    return GetConfigDataRuntime().palette[number];
}

void CloseRightMenuAfterItem() { FrameCloseRightMenu(); }

// Each row starts one pixel further right than the one before, so the dots alternate like a
// checkerboard.
void DrawPanelCheckeredDots(HDC dc, const RECT& rc)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left + ((y - rc.top) & 1); x < rc.right; x += 2) SetPixel(dc, x, y, face);
}

void DrawPanelItemFrame(HDC dc, const RECT& rc, bool sunken)
{
    const COLORREF light = GetSysColor(COLOR_3DHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF topLeft = sunken ? dark : light;
    const COLORREF bottomRight = sunken ? light : dark;
    // Top and left edges come first so that i < 2 takes the top-left colour; the edges overlap at
    // the corners, where later ones paint over earlier ones.
    const RECT lines[] = {{rc.left, rc.top, rc.right, rc.top + 1}, {rc.left, rc.top, rc.left + 1, rc.bottom},
                          {rc.left, rc.bottom - 1, rc.right, rc.bottom}, {rc.right - 1, rc.top, rc.right, rc.bottom}};
    for (int i = 0; i < 4; ++i) {
        // One brush per edge, deleted right after its fill so a paint leaves no brush behind.
        HBRUSH brush = CreateSolidBrush(i < 2 ? topLeft : bottomRight);
        FillRect(dc, &lines[i], brush);
        DeleteObject(brush);
    }
}

// ---- push button ----

LRESULT CAppPanelButton::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    ::SetWindowLongA(m_hWnd, 0, 0);
    ::SetWindowLongA(m_hWnd, 4, 0);
    // Sets the notification message and command parameter again on each creation, to the same
    // values the fields start with.
    notifyMessage = kPanelItemHoverMessage;
    commandParam = 0;
    return 0;
}

void CAppPanelButton::PaintFace(HDC dc, const RECT& face, const char* text, bool pressed, bool focused)
{
    const bool enabled = Enabled();
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    // Disabled and pressed faces are flat in one colour; pressedColor is changed by the radio
    // item, and only the normal face uses four different colours.
    if (!enabled) DrawPanelButtonFace(dc, face, kDisabledFace, kDisabledFace, kDisabledFace, kDisabledFace, dark, 0xFFFFFF);
    else if (pressed) DrawPanelButtonFace(dc, face, pressedColor, pressedColor, pressedColor, pressedColor, dark, 0xFFFFFF);
    else DrawPanelButtonFace(dc, face, 0xFFFFFF, 0xF5F1E9, 0xFFDCC8, 0xCFB8A6, dark, 0xFFFFFF);
    // The font is made from the face height on each paint and deleted only after the old font is
    // selected back.
    HFONT font = CreateFaceFont(faceName, face.bottom - face.top);
    HGDIOBJ old = SelectObject(dc, font);
    // The item's colour number sets the text colour with a dark grey default; a disabled item
    // always uses the system grey text colour.
    SetTextColor(dc, enabled ? PanelItemTextColor(pItem->textColor, 0x323232) : GetSysColor(COLOR_GRAYTEXT));
    DrawCentredText(dc, face, text, 2);
    SelectObject(dc, old);
    DeleteObject(font);
    if (focused) {
        // The focus marker is a grey frame inset 5 pixels on each side.
        RECT inner = {face.left + 5, face.top + 5, face.right - 5, face.bottom - 5};
        HBRUSH frame = CreateSolidBrush(0x7F7F7F);
        FrameRect(dc, &inner, frame);
        DeleteObject(frame);
    }
}

void CAppPanelButton::Paint(HDC dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // A push button looks pressed while its own state is 1, set by a mouse press or the space key.
    PaintFace(dc, rc, pItem->text, state == 1, ::GetFocus() == m_hWnd);
}

LRESULT CAppPanelButton::OnPaintMessage(UINT, WPARAM, LPARAM, BOOL&)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    Paint(dc);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

void CAppPanelButton::SendCommandNotification()
{
    HWND parent = ::GetParent(m_hWnd);
    // wParam carries the control id, and lParam carries commandParam when it is non-zero, else the
    // button's own window handle.
    if (parent != nullptr)
        ::SendMessageA(parent, WM_COMMAND, static_cast<WPARAM>(::GetDlgCtrlID(m_hWnd)),
                     commandParam != 0 ? commandParam : reinterpret_cast<LPARAM>(m_hWnd));
}

void CAppPanelButton::OnLButtonDown()
{
    // The post to the main frame comes before the enabled check, so a press on a disabled button
    // still sends it.
    if (HWND frame = GetMainFrameWnd()) ::PostMessageA(frame, WM_CAD_FOCUS_INPUT, 0, 0);
    if (!Enabled()) return;
    ::SetCapture(m_hWnd);
    SetState(1);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CAppPanelButton::OnLButtonUp()
{
    if (!Enabled()) return;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // SetState returns the old state; only a release ending a press here (old state 1) goes on to
    // report and notify.
    const int previous = SetState(0);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    if (previous != 1) return;
    // The event record is filled first, then the parent is notified, then the right-click menu is
    // closed.
    RaiseEvent(kItemPushButton, 0);
    SendCommandNotification();
    CloseRightMenuAfterItem();
    // The popup with its copy of the panel has done its work once a button of it was pressed.
    GetRightMenuState().popupShown = 0;
}

LRESULT CAppPanelButton::OnLButtonDownMessage(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // While the calculator is open the press is ignored entirely, including the frame post and the
    // stored press point.
    if (IsCalculatorOpen()) return 0;
    // The press point is kept, signed through short, for the radio item to find the pressed
    // segment.
    m_lastDown = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    OnLButtonDown();
    return 0;
}

LRESULT CAppPanelButton::OnLButtonUpMessage(UINT, WPARAM, LPARAM, BOOL&)
{
    OnLButtonUp();
    return 0;
}

LRESULT CAppPanelButton::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    // Keys other than space are left to default handling.
    if (wParam != VK_SPACE) {
        bHandled = FALSE;
        return 0;
    }
    SetState(1);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 0;
}

LRESULT CAppPanelButton::OnKeyUp(UINT, WPARAM, LPARAM, BOOL&)
{
    // Any key release while state is 1 clears it and sends WM_COMMAND; unlike a mouse release it
    // neither fills the event record nor closes the menu.
    if (state == 1) {
        SetState(0);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        SendCommandNotification();
    }
    return 0;
}

LRESULT CAppPanelButton::OnFocus(UINT, WPARAM, LPARAM, BOOL&)
{
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 0;
}

LRESULT CAppPanelButton::OnRButtonDown(UINT, WPARAM, LPARAM, BOOL&)
{
    HWND frame = GetMainFrameWnd();
    // A right-click is passed to the parent only while the main frame exists and is enabled.
    if (frame != nullptr && ::IsWindowEnabled(frame)) ::SendMessageA(::GetParent(m_hWnd), WM_RBUTTONDOWN, 0, 0);
    return 0;
}

LRESULT CAppPanelButton::OnNcMouseMove(UINT, WPARAM, LPARAM, BOOL&)
{
    ::SendMessageA(::GetParent(m_hWnd), static_cast<UINT>(notifyMessage), static_cast<WPARAM>(::GetDlgCtrlID(m_hWnd)), 1);
    return 0;
}

// ---- check button ----

void CAppPanelCheckButton::Paint(HDC dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // A check button looks pressed while the item's value2 is non-zero, not while the state field
    // is 1.
    PaintFace(dc, rc, pItem->text, pItem->value2 != 0, ::GetFocus() == m_hWnd);
}

void CAppPanelCheckButton::OnLButtonDown()
{
    if (!Enabled()) return;
    ::SetCapture(m_hWnd);
    // ToggleState flips value2 through the overridden SetState, and the event carries the new
    // value.
    ToggleState();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    RaiseEvent(kItemCheckBox, pItem->value2);
    // The twin's item gets the same value and is repainted, so the panel and its right-click copy
    // agree.
    if (m_twin != nullptr && m_twin->ShownItem() != nullptr) {
        m_twin->ShownItem()->value2 = pItem->value2;
        RedrawTwin();
    }
}

void CAppPanelCheckButton::OnLButtonUp()
{
    if (!Enabled()) return;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // The menu is closed only when the item has an event record to report to.
    if (pEvent != nullptr) CloseRightMenuAfterItem();
}

// ---- radio group ----

CAppPanelRadioButton::CAppPanelRadioButton(InputEventRecord* event, PboxItem* item) : CAppPanelButton(event, item)
{
    pressedColor = 0x00A8FF;
    // Each comma-separated field of the item text is one choice; a null or empty text leaves no
    // choices, and Paint then draws nothing.
    CCsvParser parser(pItem->text != nullptr ? pItem->text : "");
    if (pItem->text != nullptr && pItem->text[0] != '\0') m_choices = parser.fields;
}

RECT CAppPanelRadioButton::SegmentRect(int i, int n, int width, int height)
{
    // One choice fills the whole window; otherwise width 100 with n 3 gives 32-pixel segments at
    // 0, 33 and 66, one pixel apart.
    if (n < 2) return RECT{0, 0, width, height};
    const int segment = width / n - 1;
    const int left = i * (segment + 1);
    return RECT{left, 0, left + segment, height};
}

int CAppPanelRadioButton::ChoiceAt(int x, int width, int n)
{
    if (n < 2) return 0;
    // The segments as painted: each width / n - 1 wide and one pixel apart.
    const int pitch = width / n;
    // A window narrower than n pixels gives a pitch of 0, and every press picks choice 0.
    if (pitch <= 0) return 0;
    // Uses the same pitch as SegmentRect, so a gap pixel belongs to the segment on its left: width
    // 100, n 3 and x 65 give 1, and x 99 gives 3, clamped to 2.
    int choice = x / pitch;
    if (x < 0) choice = 0;
    if (choice > n - 1) choice = n - 1;
    return choice;
}

void CAppPanelRadioButton::Paint(HDC dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const int n = static_cast<int>(m_choices.size());
    if (n == 0) return;
    m_segmentWidth = n < 2 ? rc.right : rc.right / n - 1;
    for (int i = 0; i < n; ++i) {
        RECT face = SegmentRect(i, n, rc.right, rc.bottom);
        // Only with two or more choices is the selected segment drawn pressed, and segments never
        // show focus.
        PaintFace(dc, face, m_choices[i].c_str(), n >= 2 && i == pItem->value, false);
    }
}

void CAppPanelRadioButton::OnLButtonDown()
{
    if (!Enabled()) return;
    ::SetCapture(m_hWnd);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // Uses the point that OnLButtonDownMessage stored just before calling this method.
    const int choice = ChoiceAt(m_lastDown.x, rc.right, static_cast<int>(m_choices.size()));
    // The choice is written straight into the table item before it is reported.
    pItem->value = choice;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    RaiseEvent(kItemRadioButton, choice);
    if (m_twin != nullptr && m_twin->ShownItem() != nullptr) {
        m_twin->ShownItem()->value = choice;
        RedrawTwin();
    }
}

void CAppPanelRadioButton::OnLButtonUp()
{
    if (!Enabled()) return;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (pEvent != nullptr) CloseRightMenuAfterItem();
}

// ---- text ----

LRESULT CAppPanelTextBox::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    HBRUSH back = CreateSolidBrush(PanelTextBackColor());
    FillRect(dc, &rc, back);
    DeleteObject(back);
    SetTextColor(dc, PanelItemTextColor(pItem->textColor, GetSysColor(COLOR_BTNTEXT)));
    HFONT font = PanelItemFont();
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    // GetWindowTextA cuts window text longer than 511 bytes.
    char text[512] = {};
    ::GetWindowTextA(m_hWnd, text, sizeof text);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    const int average = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 1;
    size_t length = std::strlen(text);
    const size_t fit = static_cast<size_t>(rc.right > 0 ? rc.right / average : 0);
    if (length > fit) length = DbcsFitLength(text, length, fit);
    // Centres by half the character count less half a character: width 100 and 5 characters of
    // average 6 give 50 - 12 - 3 = 35.
    const int x = rc.right / 2 - average * (static_cast<int>(length) / 2) - average / 2;
    const int y = rc.bottom / 2 - metrics.tmHeight / 2;
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, x, y, text, static_cast<int>(length));
    // The old font is restored only if a font was selected above.
    if (old != nullptr) SelectObject(dc, old);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}
