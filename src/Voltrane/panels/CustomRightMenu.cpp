/*
 * Builds a right-click popup menu out of plain child windows instead of a system menu.
 * ShowCustomRightMenu resets a shared layout cursor and then fills the container in order: copies
 * of the running command's parameter panel, the history entry with its own sub-popup, command
 * entries, file entries and snap buttons. AppendCustomMenuItem places each entry at that cursor,
 * advances it and starts new columns on request. Entries paint themselves, highlight by capturing
 * the mouse while the pointer is over them, and post their command to the main frame when clicked.
 * Closing hides the container, destroys its children and resets the layout, so each showing is
 * built again.
 */
#include "panels/CustomRightMenu.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "InputCodes.h"
#include "commands/InputEvent.h"
#include "commands/RecentCommands.h"
#include "commands/SystemCommandDispatcher.h"
#include "controls/KitButtons.h"
#include "core/CadSystem.h"
#include "core/Dbcs.h"
#include "core/LocalSettings.h"
#include "core/MonitorHelpers.h"
#include "core/ParameterPanelHandles.h"
#include "dialogs/Calculator.h"
#include "mainframe/FrameServices.h"
#include "panels/ParameterPanelItems.h"
#include "panels/RightMenu.h"
#include "panels/RightMenuFile.h"
#include "panels/RightMenuPickList.h"
#include "panels/SnapModes.h"
#include "view/RubberBand.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"

namespace {

// Window classes of the container (also used for the history sub-popup), the column separators and
// the entries. Another part of the program may register the entry class first.
const char kContainerClass[] = "MyRPitem";
const char kColumnSeparatorClass[] = "MyRTPitem";
const char kEntryClass[] = "RPMENU";

// Geometry in pixels: entries are 14 high and advance the layout by 14, separators are 7 high but
// advance 8, captions are sized at 8 pixels per byte, and columns are parted by a 5-pixel gap.
constexpr int kEntryHeight = 14;
constexpr int kSeparatorHeight = 7;
constexpr int kSeparatorPitch = 8;
constexpr int kCharWidth = 8;
constexpr int kColumnGap = 5;
// Creation size of the container and sub-popups, replaced by the computed size before they are
// shown.
constexpr int kPopupWidth = 132;
constexpr int kPopupHeight = 155;
// Column separators are stretched to at least this height, even when the entries end higher.
constexpr int kLowestSeparatorHeight = 215;
// The popups sit above every ordinary window, as menus do. Above their owner alone is not enough:
// under wine a pointer report for the frame that the program takes in after a popup has opened
// over the pointer puts the frame back over the popup, which then vanishes, and the click meant
// for an entry reaches the drawing view.
constexpr DWORD kPopupExStyle = WS_EX_TOPMOST;

// The one container popup, made by CreateRightMenuPopup and reused for every showing.
HWND g_container = nullptr;
HINSTANCE g_instance = nullptr;
// True only when this file registered the entry class, so unregistering removes only what was
// added here.
bool g_registeredEntryClass = false;
// The sub-popup now shown, or null; entries test it to decide whether a pointer move should open
// or hide one.
HWND g_openSubPopup = nullptr;

// The layout of the popup being built; a sub-popup is built with a layout of its own while the
// container's waits in g_saved.
struct LayoutState {
    // Cursor of the popup being filled: columnX and nextY are where the next entry goes, lowestY
    // is the deepest bottom so far, and columnWidth is the current column's width.
    CustomMenuLayout layout;
    // Entries of the current column, resized together when a wider caption joins; cleared at each
    // column break and reset.
    std::vector<HWND> columnEntries;
};
LayoutState g_layout;
LayoutState g_saved;
// While set, appended entries go to the parent passed to AppendCustomMenuItem instead of the
// container.
bool g_buildingSubPopup = false;
// The container's column separators, stretched to the final height once every entry is placed.
std::vector<HWND> g_columnSeparators;

COLORREF PanelColor() { return GetCadSystem().config.color.COLOR_PANEL.value; }

HFONT EntryFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

LONG EntryCommand(HWND entry) { return GetWindowLongA(entry, kEntryCommand); }

// Draws one entry: the background, then either a separator groove or the caption, plus an arrow on
// entries that open a sub-popup. Both WM_PAINT and the highlight code call it.
void PaintEntry(HWND entry, HDC dc, bool highlighted)
{
    RECT rc;
    GetClientRect(entry, &rc);
    const COLORREF back = highlighted ? GetSysColor(COLOR_HIGHLIGHT) : PanelColor();
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    const LONG id = EntryCommand(entry);
    // A separator draws a dark line at mid-height with a light line under it, and no caption.
    if (id == kEntrySeparatorId) {
        const int y = rc.bottom / 2;
        HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
        HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
        HGDIOBJ old = SelectObject(dc, dark);
        MoveToEx(dc, rc.left, y, nullptr);
        LineTo(dc, rc.right, y);
        SelectObject(dc, light);
        MoveToEx(dc, rc.left, y + 1, nullptr);
        LineTo(dc, rc.right, y + 1);
        SelectObject(dc, old);
        DeleteObject(dark);
        DeleteObject(light);
        return;
    }
    char caption[256] = {};
    GetWindowTextA(entry, caption, sizeof caption);
    HGDIOBJ oldFont = SelectObject(dc, EntryFont());
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    // A zero average width would divide by zero below, so 1 is used instead.
    const int average = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
    const int length = static_cast<int>(std::strlen(caption));
    // Only as many bytes are drawn as average-width characters fit in the entry, and DbcsFitLength
    // keeps double-byte characters whole. For example, a 96-pixel entry with a 6-pixel average
    // allows 16.
    const int fit = static_cast<int>(DbcsFitLength(caption, length, static_cast<size_t>(rc.right / average)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    TextOutA(dc, rc.right / 2 - (length / 2) * average, rc.bottom / 2 - tm.tmHeight / 2, caption, fit);
    SelectObject(dc, oldFont);
    // Submenu entries get a small black triangle pointing right, 3 to 8 pixels in from the right
    // edge.
    if (id == kEntrySubmenuId) {
        const int h = rc.bottom / 2;
        const POINT triangle[3] = {{rc.right - 3, h - 1}, {rc.right - 8, h - 5}, {rc.right - 8, h + 3}};
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        Polygon(dc, triangle, 3);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
    }
}

// Repaints outside WM_PAINT, for highlight changes during mouse moves.
void RepaintEntry(HWND entry, bool highlighted)
{
    HDC dc = GetDC(entry);
    PaintEntry(entry, dc, highlighted);
    ReleaseDC(entry, dc);
}

// Fills with the panel colour and draws a raised edge: light on the top and left, dark on the
// right and bottom, with the right edge one pixel in.
void PaintFrame(HWND window, HDC dc)
{
    RECT rc;
    GetClientRect(window, &rc);
    HBRUSH brush = CreateSolidBrush(PanelColor());
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
    HGDIOBJ old = SelectObject(dc, dark);
    MoveToEx(dc, rc.right - 2, rc.top, nullptr);
    LineTo(dc, rc.right - 2, rc.bottom - 1);
    LineTo(dc, rc.left, rc.bottom - 1);
    SelectObject(dc, light);
    MoveToEx(dc, rc.left, rc.bottom - 2, nullptr);
    LineTo(dc, rc.left, rc.top);
    LineTo(dc, rc.right - 2, rc.top);
    SelectObject(dc, old);
    DeleteObject(dark);
    DeleteObject(light);
}

LRESULT PaintFrameMessage(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    PaintFrame(window, dc);
    EndPaint(window, &ps);
    return 0;
}

// Callback for EnumChildWindows that appends each window to the vector passed in LPARAM.
// Grandchildren are visited too, so callers filter by parent.
BOOL CALLBACK CollectChild(HWND child, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

// Hides the container first so it leaves the screen before anything is destroyed, then clears the
// shown flag. A destroyed submenu entry also destroys its sub-popup through the entry procedure.
// The layout, separator list and open sub-popup are reset for the next showing, and UpdateWindow
// repaints the frame under the popup at once.
void CloseContainer(HWND container)
{
    ShowWindow(container, SW_HIDE);
    GetRightMenuState().popupShown = 0;
    std::vector<HWND> children;
    EnumChildWindows(container, CollectChild, reinterpret_cast<LPARAM>(&children));
    // Only the direct children: grandchildren go with their parents.
    for (HWND child : children)
        if (GetParent(child) == container && IsWindow(child)) DestroyWindow(child);
    g_layout = LayoutState();
    g_columnSeparators.clear();
    g_openSubPopup = nullptr;
    if (HWND main = GetMainFrameWnd()) UpdateWindow(main);
}

// Window procedure shared by the container and the history sub-popup.
LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    RightMenuState& state = GetRightMenuState();
    switch (message) {
    case WM_PAINT:
        return PaintFrameMessage(window);
    case WM_MOUSEACTIVATE:
        // While the calculator is open, clicks on the popup neither activate it nor reach it.
        if (IsCalculatorOpen()) return MA_NOACTIVATEANDEAT;
        break;
    case WM_ACTIVATE:
        // ShowCustomRightMenu sets activation to 1 once the popup is up, and the next activation
        // of this window marks it 2. Destruction sets it back to 0.
        if (state.activation == 1) state.activation = 2;
        break;
    case WM_DESTROY:
        state.activation = 0;
        break;
    case WM_LBUTTONDOWN:
        if (!IsCalculatorOpen()) {
            POINT p;
            GetCursorPos(&p);
            RECT rc;
            GetWindowRect(window, &rc);
            // A left press closes the menu only when the pointer lies outside the window
            // rectangle, and the close is posted so it runs after this message. Presses inside are
            // swallowed.
            if (!PtInRect(&rc, p)) PostMessageA(window, kRightMenuCloseMessage, 0, 0);
        }
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDOK || id == IDCANCEL) {
            HWND edit = GetParameterPanelHandles().editField;
            // Enter and Esc are handed on to the parameter panel's edit field as WM_COMMAND with
            // 13 or 27, but only when that field holds the focus.
            if (edit != nullptr && GetFocus() == edit) PostMessageA(edit, WM_COMMAND, id == IDOK ? 13 : 27, 0);
            return 0;
        }
        // A snap button's command toggles its mode, returns the input focus to the frame and
        // brings all snap buttons in line.
        if (SnapBitOfButton(id) != 0) {
            ToggleSnapButton(id);
            FrameRestoreInputFocus();
            SyncSnapButtons();
        }
        return 0;
    }
    default:
        if (message == kRightMenuCloseMessage) {
            // Sub-popups share this procedure, but only the container closes on this message.
            if (window == g_container) CloseContainer(window);
            return 0;
        }
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Column separators only paint the raised frame; owner-draw requests are answered with 1.
LRESULT CALLBACK ColumnSeparatorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        return PaintFrameMessage(window);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        return 1;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Shows the sub-popup stored on a submenu entry beside it, measured against the monitor at the
// entry's top-right corner, without activation. An entry with no stored sub-popup does nothing.
void ShowSubPopupOf(HWND entry)
{
    HWND sub = reinterpret_cast<HWND>(GetWindowLongA(entry, kEntrySubPopup));
    if (sub == nullptr) return;
    RECT rc;
    GetWindowRect(entry, &rc);
    int right = 0;
    GetMonitorSizeAt(rc.right, rc.top, &right, nullptr);
    const POINT at = PlaceRightMenuSubPopup(rc, right);
    SetWindowPos(sub, HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    g_openSubPopup = sub;
}

// The first move over an entry captures the mouse and highlights the entry. Later moves under
// capture only watch for the pointer leaving, then release the capture and unhighlight. Entering a
// submenu entry with no sub-popup open shows its sub-popup, and entering another container entry
// hides an open one. Entries inside the sub-popup are marked -1 and leave it open.
void EntryMouseMove(HWND entry)
{
    // Separators never highlight, and nothing reacts while the calculator is open.
    if (IsCalculatorOpen() || EntryCommand(entry) == kEntrySeparatorId) return;
    if (GetCapture() != entry) {
        SetCapture(entry);
        RepaintEntry(entry, true);
        if (g_openSubPopup == nullptr && EntryCommand(entry) == kEntrySubmenuId) {
            ShowSubPopupOf(entry);
        } else if (g_openSubPopup != nullptr && EntryCommand(entry) != kEntrySubmenuId &&
                   GetWindowLongA(entry, kEntryInSubPopup) != -1) {
            ShowWindow(g_openSubPopup, SW_HIDE);
            g_openSubPopup = nullptr;
        }
        return;
    }
    POINT p;
    GetCursorPos(&p);
    RECT rc;
    GetWindowRect(entry, &rc);
    if (!PtInRect(&rc, p)) {
        ReleaseCapture();
        RepaintEntry(entry, false);
    }
}

// A left or right press on an entry. Submenu, separator and inert entries do nothing. Any other
// entry closes the whole menu and posts its stored id to the main frame as WM_COMMAND, so the
// command runs after the menu is gone.
void EntryClick(HWND entry)
{
    if (IsCalculatorOpen()) return;
    g_openSubPopup = nullptr;
    const LONG id = EntryCommand(entry);
    if (id == kEntrySubmenuId || id == kEntrySeparatorId || id == kRightMenuInertId) return;
    if (GetCapture() == entry) ReleaseCapture();
    CloseRightMenu();
    if (HWND main = GetMainFrameWnd()) PostMessageA(main, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

// Adds a separator and a 3-by-2 grid of 41-by-19 buttons at the layout cursor, then moves the
// cursor down two 20-pixel rows and widens the column to at least 123 pixels. The buttons are
// children of the container, so their commands reach ContainerProc.
void AddSnapButtons()
{
    AppendCustomMenuItem(g_container, kCustomMenuSeparator, 0, "");
    const struct {
        int id;
        const char* caption;
        int column;
        int row;
    } buttons[] = {{3410, "端点", 0, 0}, {3411, "交点", 1, 0}, {3404, "中点", 2, 0},
                   {3405, "任意", 0, 1}, {3418, "円心", 1, 1}, {3412, "線上", 2, 1}};
    CustomMenuLayout& layout = g_layout.layout;
    for (const auto& b : buttons) {
        CreateWindowExA(0, "NPush2", b.caption, WS_CHILD | WS_VISIBLE, layout.columnX + 41 * b.column,
                        layout.nextY + 20 * b.row, 41, 19, g_container,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)), g_instance, nullptr);
    }
    layout.nextY += 40;
    layout.lowestY = std::max(layout.lowestY, layout.nextY);
    layout.columnWidth = std::max(layout.columnWidth, 3 * 41);
    ShowSnapWordOnButtons(g_container, static_cast<int>(GetLocalSettingsLive().setup.LMsFg));
    InvalidateRect(g_container, nullptr, TRUE);
}

// The history sub-popup: built with a layout of its own from (2, 2), then sized to it.
void AddHistorySubPopup(HWND view, UINT pending)
{
    if (g_layout.layout.columnX == 192) g_layout.layout.columnX = 197;
    // The sub-popup is its own topmost popup owned by the view, not a child of the container, so
    // the container's close leaves it to the submenu entry that destroys it.
    HWND sub = CreateWindowExA(kPopupExStyle, kContainerClass, "", WS_POPUP, 0, 0, kPopupWidth, kPopupHeight, view,
                               nullptr, g_instance, nullptr);
    const char* caption = GetCadSystem().config.LANGUAGE ? "Stack Command" : "コマンド履歴";
    // The container's entry is appended first, while the layout is still the container's, and
    // carries the sub-popup's handle. A pending column break starts a new column with it. If
    // creation failed, the entry still appears but opens nothing.
    AppendCustomMenuItem(g_container, pending | kCustomMenuPopup, reinterpret_cast<INT_PTR>(sub), caption);
    if (sub == nullptr) return;
    // The container's layout is parked so the recent commands fill the sub-popup from a cursor of
    // its own. It is restored before the closing separator is added to the container.
    g_saved = g_layout;
    g_layout = LayoutState();
    ResetCustomMenuLayout(2, 2);
    g_buildingSubPopup = true;
    // The sub-popup's window handle travels in the HMENU parameter. While g_buildingSubPopup is
    // set, appended entries are hosted by the parent they are given.
    AppendRecentCommandsToMenu(reinterpret_cast<HMENU>(sub));
    const CustomMenuLayout& built = g_layout.layout;
    // The width covers the last column plus the gap when that column has entries, and the height
    // adds 4 pixels below the deepest entry.
    const int width = built.columnX + built.columnWidth + (built.columnWidth != 0 ? kColumnGap : 0);
    SetWindowPos(sub, nullptr, 0, 0, width, built.lowestY + 4, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    g_buildingSubPopup = false;
    g_layout = g_saved;
    AppendCustomMenuItem(g_container, kCustomMenuSeparator, 0, "");
}

// The running command's parameter panel copied into the popup; false when it made no items.
bool AddParameterPanelItems()
{
    int largestY = 0;
    std::vector<HWND> before;
    // The children already present are recorded so that only the windows the panel builder adds
    // get moved.
    EnumChildWindows(g_container, CollectChild, reinterpret_cast<LPARAM>(&before));
    // Any result other than 1 leaves the popup without panel items, and the caller then lays
    // entries out from the left edge.
    if (PboxBuildItemWindows(g_container, &largestY, 1) != 1) return false;
    std::vector<HWND> all;
    EnumChildWindows(g_container, CollectChild, reinterpret_cast<LPARAM>(&all));
    std::vector<std::pair<HWND, RECT>> copies;
    int topmost = INT_MAX;
    for (HWND item : all) {
        if (GetParent(item) != g_container || std::find(before.begin(), before.end(), item) != before.end()) continue;
        RECT rc;
        GetWindowRect(item, &rc);
        // Window rectangles are in screen coordinates; mapping both corners gives each item's
        // place inside the container.
        MapWindowPoints(nullptr, g_container, reinterpret_cast<POINT*>(&rc), 2);
        copies.emplace_back(item, rc);
        topmost = std::min(topmost, static_cast<int>(rc.top));
    }
    // The copies move up together by 15 pixels, but never past the popup's top edge: an item the
    // panel places near its top (a command's "OK") would otherwise be cut and out of reach.
    const int lift = copies.empty() ? 0 : std::max(0, std::min(15, topmost - 2));
    int rightmost = 0;
    for (const auto& [item, rc] : copies) {
        // Items keep their x and rise by the lift. A topmost item at y 10 gives a lift of 8 and
        // lands at 2; one at y 40 gives a lift of 15.
        SetWindowPos(item, nullptr, rc.left, rc.top - lift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(item, SW_SHOWNA);
        rightmost = std::max(rightmost, static_cast<int>(rc.right));
    }
    // The entries then start in a column 3 pixels right of the rightmost copy and never left of
    // 197. The popup is at least 215 pixels deep, or 32 below the builder's largest y.
    g_layout.layout.lowestY = std::max(215, largestY + 32);
    g_layout.layout.columnX = std::max(197, rightmost + 3);
    return true;
}

}  // namespace

// Nonzero while the container is shown; ShowCustomRightMenu sets it, and closing or destruction
// clears it.
int IsCustomRightMenuShown() { return GetRightMenuState().popupShown; }

// Returns the live layout, which is the sub-popup's own while a sub-popup is being filled.
CustomMenuLayout& CurrentCustomMenuLayout() { return g_layout.layout; }

// Starts a fresh column at (columnX, y) and forgets the column's entries. Column separators belong
// to the container and are kept while a sub-popup is being built.
void ResetCustomMenuLayout(int columnX, int y)
{
    g_layout.layout.columnX = columnX;
    g_layout.layout.nextY = y;
    g_layout.layout.lowestY = y;
    g_layout.layout.columnWidth = 0;
    g_layout.columnEntries.clear();
    if (!g_buildingSubPopup) g_columnSeparators.clear();
}

// Places one entry at the layout cursor and advances it. Returns 0 when there is no host or
// creation fails, else 1.
int AppendCustomMenuItem(HWND parent, UINT flags, INT_PTR value, const char* caption)
{
    HWND host = g_buildingSubPopup ? parent : g_container;
    if (host == nullptr) return 0;
    if (caption == nullptr) caption = "";
    CustomMenuLayout& layout = g_layout.layout;
    // A column break first adds a separator just right of the current column, then starts the next
    // column 5 pixels further on at y 5. For example, columnX 2 and columnWidth 96 put the
    // separator at x 98 and the next column at 103. ShowCustomRightMenu later stretches the
    // separator's provisional height.
    if (flags & kCustomMenuColumnBreak) {
        HWND separator = CreateWindowExA(0, kColumnSeparatorClass, "", WS_CHILD, layout.columnX + layout.columnWidth,
                                         2, kColumnGap, layout.nextY + 2, g_container, nullptr, g_instance, nullptr);
        if (separator != nullptr) {
            ShowWindow(separator, SW_SHOWNA);
            g_columnSeparators.push_back(separator);
        }
        layout.columnX += layout.columnWidth + kColumnGap;
        layout.columnWidth = 0;
        g_layout.columnEntries.clear();
        layout.nextY = 5;
        layout.lowestY = std::max(layout.lowestY, 5);
    }
    const bool separator = (flags & kCustomMenuSeparator) != 0;
    const bool submenu = !separator && (flags & kCustomMenuPopup) != 0;
    // A non-separator entry is 8 pixels per caption byte wide. A wider entry widens the column and
    // resizes every entry already in it. For example, "Cancel - [  ESC  ]" is 18 bytes, so 144
    // pixels. A separator takes the current width and widens with the column.
    if (!separator) {
        const int width = kCharWidth * static_cast<int>(std::strlen(caption));
        if (width > layout.columnWidth) {
            layout.columnWidth = width;
            for (HWND entry : g_layout.columnEntries) {
                RECT rc;
                GetClientRect(entry, &rc);
                SetWindowPos(entry, nullptr, 0, 0, width, rc.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    const int height = separator ? kSeparatorHeight : kEntryHeight;
    // Submenu entries are children of the container even while a sub-popup is being built.
    HWND owner = submenu ? g_container : host;
    HWND entry = CreateWindowExA(0, kEntryClass, caption, WS_CHILD | WS_CLIPSIBLINGS, layout.columnX, layout.nextY,
                                 layout.columnWidth, height, owner, nullptr, g_instance, nullptr);
    if (entry == nullptr) return 0;
    if (submenu) {
        // Window longs carry the entry's state: its command id or marker, its sub-popup if it is a
        // submenu, and whether it sits in a sub-popup (-1) or the container (0).
        SetWindowLongA(entry, kEntryInSubPopup, 0);
        SetWindowLongA(entry, kEntrySubPopup, static_cast<LONG>(value));
        SetWindowLongA(entry, kEntryCommand, kEntrySubmenuId);
    } else {
        SetWindowLongA(entry, kEntryInSubPopup, g_buildingSubPopup ? -1 : 0);
        SetWindowLongA(entry, kEntryCommand, separator ? kEntrySeparatorId : static_cast<LONG>(value));
    }
    ShowWindow(entry, SW_SHOWNA);
    // Separators are 7 high but advance 8, leaving a pixel before the next entry.
    layout.nextY += separator ? kSeparatorPitch : kEntryHeight;
    layout.lowestY = std::max(layout.lowestY, layout.nextY);
    g_layout.columnEntries.push_back(entry);
    return 1;
}

// Centres the popup on the cursor horizontally, with its top 2 pixels above the cursor. If the
// right half would pass the monitor's right edge, the popup is pushed flush right and then kept
// inside the left edge. If it would pass the bottom, it is lifted to end 2 pixels above it. For
// example, cursor x 1900, width 300 and right edge 1920 give 2050 > 1920, so x becomes 1620.
POINT PlaceRightMenuPopup(POINT cursor, SIZE size, const RECT& monitor)
{
    POINT at;
    at.x = cursor.x - size.cx / 2;
    if (cursor.x + size.cx / 2 > monitor.right) at.x = monitor.right - size.cx;
    if (at.x < monitor.left) at.x = monitor.left;
    at.y = cursor.y - 2;
    if (at.y + size.cy > monitor.bottom) at.y = monitor.bottom - size.cy - 2;
    return at;
}

// Opens 5 pixels right of the entry, or 117 pixels left of its left edge when its right plus 137
// reaches the monitor's right edge. The top sits 2 above the entry's. For example, a right edge of
// 1800 against 1920 gives 1937, so the sub-popup opens to the left.
POINT PlaceRightMenuSubPopup(const RECT& entry, int monitorRight)
{
    POINT at;
    at.x = entry.right + 137 >= monitorRight ? entry.left - 117 : entry.right + 5;
    at.y = entry.top - 2;
    return at;
}

void ShowCustomRightMenu(HWND view)
{
    // Does nothing until CreateRightMenuPopup has made the container.
    if (g_container == nullptr) return;
    if (GetInputEventRecord().acceptMask & kAcceptRubberBand) UpdateRubberBand(GetActiveView(), 0, 0, 1);
    RightMenuState& state = GetRightMenuState();
    ResetCustomMenuLayout(192, 5);
    state.popupShown = 1;
    state.activation = 0;
    CustomMenuLayout& layout = g_layout.layout;
    // Without panel copies the entries start at x 2, and the depth starts from 0.
    if (!(state.pickSwitch && AddParameterPanelItems())) {
        layout.lowestY = 0;
        layout.columnX = 2;
    }
    const bool running = IsCommandRunning() != 0;
    // While a command runs with pick switch 1 and a non-empty pick list, the history entry opens a
    // new column.
    const UINT pending = running && state.pickSwitch == 1 && RightMenuPickListHasItems() ? kCustomMenuColumnBreak : 0;
    const bool english = GetCadSystem().config.LANGUAGE != 0;
    if (!(state.hideMask & kHideHistory)) AddHistorySubPopup(view, pending);
    // While a command runs, the finish and cancel entries (each of which can be hidden) and an
    // end-of-command entry come next, followed by a separator.
    if (running) {
        if (layout.columnX == 192) layout.columnX = 197;
        if (!(state.hideMask & kHideFinish))
            AppendCustomMenuItem(g_container, 0, 1219, english ? "OK - [ ENTER ]" : "完了 - [ ENTER ]");
        if (!(state.hideMask & kHideCancel))
            AppendCustomMenuItem(g_container, 0, 1211, english ? "Cancel - [  ESC  ]" : "取消 - [  ESC  ]");
        AppendCustomMenuItem(g_container, 0, 1305, english ? "End of COMMAND" : "コマンド終了");
        AppendCustomMenuItem(g_container, kCustomMenuSeparator, 0, "");
    }
    if (!(state.hideMask & kHideFileEntries)) {
        if (layout.columnX == 192) layout.columnX = 197;
        AppendRightMenuFileEntries();
    }
    if (GetCadSystem().config.RMENU_SNAP == 1) AddSnapButtons();

    SIZE size;
    size.cx = layout.columnX + layout.columnWidth + (layout.columnWidth != 0 ? kColumnGap : 0);
    size.cy = layout.lowestY + 4;
    POINT cursor;
    GetCursorPos(&cursor);
    RECT monitor = {};
    GetMonitorAreaAt(cursor.x, cursor.y, &monitor, 0);
    const POINT at = PlaceRightMenuPopup(cursor, size, monitor);
    // Every column separator is stretched to the popup's depth, and at least 215.
    for (HWND separator : g_columnSeparators) {
        RECT rc;
        GetClientRect(separator, &rc);
        SetWindowPos(separator, nullptr, 0, 0, rc.right, std::max(layout.lowestY, kLowestSeparatorHeight),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The popup is shown on top without activation. Activation goes back to the main frame, and
    // activation 1 then marks the popup as up.
    SetWindowPos(g_container, HWND_TOP, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (HWND main = GetMainFrameWnd()) SetActiveWindow(main);
    state.activation = 1;
}

// Creating or destroying any entry forgets the open sub-popup. A submenu entry destroys its
// sub-popup with it, since that owned popup is not among the container's children.
LRESULT CALLBACK RightMenuEntryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        g_openSubPopup = nullptr;
        return 0;
    case WM_DESTROY:
        g_openSubPopup = nullptr;
        if (EntryCommand(window) == kEntrySubmenuId) {
            HWND sub = reinterpret_cast<HWND>(GetWindowLongA(window, kEntrySubPopup));
            if (sub != nullptr && IsWindow(sub)) DestroyWindow(sub);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        // WM_PAINT always draws the entry unhighlighted; highlights are drawn directly by the
        // mouse handling.
        PaintEntry(window, dc, false);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_MOUSEMOVE:
        EntryMouseMove(window);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        EntryClick(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Registers the container and separator classes and records the instance. Returns 0 if either
// registration fails. CS_SAVEBITS keeps the screen image under these popups for when they hide.
int RegisterRightMenuPopupClasses(HINSTANCE instance)
{
    g_instance = instance;
    int registered = 1;
    const struct {
        const char* name;
        WNDPROC proc;
    } classes[] = {{kContainerClass, ContainerProc}, {kColumnSeparatorClass, ColumnSeparatorProc}};
    for (const auto& c : classes) {
        WNDCLASSA wc = {};
        wc.style = CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = 8;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = c.name;
        if (RegisterClassA(&wc) == 0) registered = 0;
    }
    // The entries' class belongs with the panel classes; it is registered here when they
    // have not registered it, so that the popup works whichever starts first.
    WNDCLASSA existing = {};
    if (!GetClassInfoA(instance, kEntryClass, &existing)) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RightMenuEntryProc;
        wc.cbWndExtra = 16;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.lpszClassName = kEntryClass;
        // Recorded so that unregistering removes the entry class only when it was registered here.
        g_registeredEntryClass = RegisterClassA(&wc) != 0;
    }
    return registered;
}

// Returns 1 whatever UnregisterClassA reports.
int UnregisterRightMenuPopupClasses(HINSTANCE instance)
{
    UnregisterClassA(kContainerClass, instance);
    UnregisterClassA(kColumnSeparatorClass, instance);
    if (g_registeredEntryClass) UnregisterClassA(kEntryClass, instance);
    g_registeredEntryClass = false;
    return 1;
}

// While the container exists, returns 1 at once. Otherwise it takes the given instance, keeps the
// earlier one, or falls back to the executable's module. It then registers the classes if needed
// and creates the container owned by owner, returning 0 if creation fails.
int CreateRightMenuPopup(HWND owner, HINSTANCE instance)
{
    // A container whose owner has gone went with it.
    if (g_container != nullptr && IsWindow(g_container)) return 1;
    if (instance != nullptr) g_instance = instance;
    if (g_instance == nullptr) g_instance = GetModuleHandleA(nullptr);
    WNDCLASSA existing = {};
    if (!GetClassInfoA(g_instance, kContainerClass, &existing)) RegisterRightMenuPopupClasses(g_instance);
    g_container = CreateWindowExA(kPopupExStyle, kContainerClass, "", WS_POPUP, 0, 0, kPopupWidth, kPopupHeight,
                                  owner, nullptr, g_instance, nullptr);
    return g_container != nullptr ? 1 : 0;
}

// Destroys the container and its entries, and submenu entries take their sub-popups along. The
// shown flag is cleared even when no container existed.
void DestroyRightMenuPopup()
{
    if (g_container != nullptr && IsWindow(g_container)) DestroyWindow(g_container);
    g_container = nullptr;
    GetRightMenuState().popupShown = 0;
}

HWND GetRightMenuContainer() { return g_container; }
