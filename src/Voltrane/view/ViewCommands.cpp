/*
 * Carries out the numbered view commands 3000 to 3054 and routes other command ids to the main
 * window or the service commands. ExecuteViewCommand is the entry point: ids 3000-3054 go to
 * RunViewCommand, which moves the keyboard cursor, scrolls, zooms, repaints or changes the active
 * view's drawing attributes. Zoom is shared by zoom in, zoom out and centring. It saves the
 * current view mode as a backup, computes the next one with ZoomedViewMode, repaints the view or
 * each layout cell and raises a picture-changed event. The file-level jump mode flag lives here:
 * command 3054 arms it and the next direction command uses and clears it.
 */
#include "view/ViewCommands.h"

#include <cmath>

#include "HostMessages.h"
#include "commands/InputEvent.h"
#include "core/CadSystem.h"
#include "core/LineEndTypes.h"
#include "core/SystemLog.h"
#include "mainframe/CadStatusBar.h"
#include "mainframe/MainFrame.h"
#include "view/ViewCoordinates.h"
#include "view/DirectionSearch.h"
#include "view/RubberBand.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"
#include "commands/HostServiceSite.h"
#include "commands/PointSearch.h"
#include "commands/ServiceCommands.h"
#include "view/LayoutOverview.h"

// One dispatcher for the whole program, built on first use, so that the zoom step it holds is
// shared by every zoom call.
CCadCmdDisp& GetCadCmdDisp()
{
    static CCadCmdDisp disp;
    return disp;
}

// A count n from 1 to 9 multiplies the step; any other count uses the step once. With step 1.5: n
// 2 gives 3.0, while n 0 or n 12 gives 1.5. A zero result becomes 1.0, so a zero step zooms by
// nothing rather than scaling the view to zero.
double ZoomFactor(double step, double n)
{
    double factor = n > 0.0 && n <= 9.0 ? n * step : step;
    return factor == 0.0 ? 1.0 : factor;
}

// Moves the view so the mouse point, or the key point when given, comes to the client centre, then
// multiplies or divides the scale and clamps it. At scale 2, a mouse 100 px right of centre lowers
// offsetX by 50 world units. The y term has the opposite sign because client y grows downward.
ViewModeInfo ZoomedViewMode(const ViewModeInfo& mode, int centreX, int centreY, int mouseX, int mouseY, double factor,
                            bool zoomIn, double lowLimit, double highLimit, const double* keyPoint)
{
    ViewModeInfo next = mode;
    // An unusable scale is treated as 1 so the pixel-to-world division stays finite.
    const double s = IsUsableScale(mode.scale) ? mode.scale : 1.0;
    if (keyPoint != nullptr) {
        next.offsetX = -keyPoint[0];
        next.offsetY = -keyPoint[1];
    } else {
        next.offsetX = mode.offsetX - (mouseX - centreX) / s;
        next.offsetY = mode.offsetY + (mouseY - centreY) / s;
    }
    double scale = zoomIn ? s * factor : s / factor;
    // Written as a negated comparison so that a NaN scale also falls to the low limit.
    if (!(scale >= lowLimit)) scale = lowLimit;
    if (scale > highLimit) scale = highLimit;
    next.scale = scale;
    return next;
}

int CCadCmdDisp::Zoom(int moveCursor, double n, bool zoomIn, bool centreOnly)
{
    // The factor is computed before the view checks, from the stored step and the caller's count.
    const double factor = ZoomFactor(m_zoomStep, n);
    POINT mouse = GetLastViewMousePoint();
    HWND view = GetActiveView();
    if (view == nullptr) return 0;
    // Erases the rubber band before the picture changes, so it is not left drawn at old
    // coordinates.
    UpdateRubberBand(view, 0, 0, 1);
    HWND firstCell = nullptr;
    if (PDBINFO* viewBlock = GetViewBlock(view)) {
        if (viewBlock->pageLayout) firstCell = GetFirstLayoutCell(view);
    }
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr) return 0;
    HWND target = firstCell ? firstCell : view;
    RECT client;
    GetClientRect(target, &client);
    const int cx = client.right / 2, cy = client.bottom / 2;
    // The system cursor is moved to the client centre only for a real zoom in a single view. After
    // the zoom, the point that was under the mouse sits at the centre, so the cursor stays on it.
    if (!centreOnly && moveCursor == 1 && firstCell == nullptr) {
        POINT screen = {cx, cy};
        ClientToScreen(view, &screen);
        SetCursorPos(screen.x, screen.y);
        SetLastViewMousePoint(cx, cy);
    }
    if (centreOnly || !block->viewportEditB) {
        ViewModeInfo& mode = CurrentViewMode(*block);
        // Keeps the mode before the change as the backup, so the previous view can be restored.
        CurrentViewModeBackup(*block) = mode;
        double keyPoint[3];
        const bool keyMode = IsKeyCursorMode() != 0;
        if (keyMode) GetKeyCursorPoint(&keyPoint[0], &keyPoint[1], &keyPoint[2]);
        if (centreOnly) {
            mouse = GetLastViewMousePoint();
            // Low and high limits equal to the current scale with factor 1 leave the scale
            // unchanged. Only the offsets are copied back, so centring never alters the zoom.
            const ViewModeInfo next = ZoomedViewMode(mode, cx, cy, mouse.x, mouse.y, 1.0, true, mode.scale, mode.scale,
                                                     keyMode ? keyPoint : nullptr);
            mode.offsetX = next.offsetX;
            mode.offsetY = next.offsetY;
        } else {
            // The limits work out to the drawing scale times 1e-9 and 1e9, since GetDbUnitFactor
            // gives scale x 1e-4 and scale x 1e6. FitViewToPaperOf clamps to the same range.
            mode = ZoomedViewMode(mode, cx, cy, mouse.x, mouse.y, factor, zoomIn, GetDbUnitFactor(block, 0) * 0.00001,
                                  GetDbUnitFactor(block, 1) * 1000.0, keyMode ? keyPoint : nullptr);
        }
    }
    // A view whose viewport switch is set keeps its setting: what a zoom should change inside
    // a viewport frame is decided with the page services.
    if (firstCell != nullptr) {
        int index = 0;
        for (HWND cell = firstCell; cell != nullptr; cell = GetNextLayoutCell(cell)) {
            InvalidateRect(cell, nullptr, TRUE);
            UpdateWindow(cell);
            // Each layout cell gets its position in the chain stored at window extra offset 4,
            // counting from 0.
            SetWindowLongPtrA(cell, 4, index++);
        }
    } else {
        InvalidateRect(view, nullptr, TRUE);
        UpdateWindow(view);
        CenterViewScrollBars(view);
    }
    RaiseInputEvent(kEventPictureChanged);
    // The auxiliary view is flagged so that it redraws to follow the new picture.
    GetFrameFlags().auxViewRefresh = 1;
    return 1;
}

// ZoomIn, ZoomOut and CenterAtCursor are thin entry points over Zoom. Centring ignores its
// argument and never moves the cursor.
int CCadCmdDisp::ZoomIn(int moveCursor, double n) { return Zoom(moveCursor, n, true, false); }
int CCadCmdDisp::ZoomOut(int moveCursor, double n) { return Zoom(moveCursor, n, false, false); }
int CCadCmdDisp::CenterAtCursor(int) { return Zoom(0, 0, true, true); }

int ZoomActiveViewIn(int moveCursor, double n) { return GetCadCmdDisp().ZoomIn(moveCursor, n); }
int ZoomActiveViewOut(int moveCursor, double n) { return GetCadCmdDisp().ZoomOut(moveCursor, n); }
int CenterActiveViewAtCursor(int value) { return GetCadCmdDisp().CenterAtCursor(value); }

// Colours cycle through 1..256: 257 becomes 1 and 0 becomes 256. Line types cycle 0..31 and widths
// 0..15. The real value 2 must be in (0, 10] and a layer in [0, 256).
int WrapColour(int colour) { return colour > 256 ? 1 : colour <= 0 ? 256 : colour; }
int WrapLineType(int type) { return type >= 32 ? 0 : type < 0 ? 31 : type; }
int WrapLineWidth(int width) { return width >= 16 ? 0 : width < 0 ? 15 : width; }
bool IsRealValue2InRange(double value) { return value > 0.0 && value <= 10.0; }
bool IsLayerInRange(double value) { return value >= 0.0 && value < 256.0; }

namespace {

// Nonzero after command 3054; the next direction command consumes it.
int g_jumpMode = 0;

// Posted, not sent, so the scroll or command runs after the current command returns. Nothing
// happens without a target window.
void PostToActiveView(UINT message, WPARAM code)
{
    if (HWND view = GetActiveView()) PostMessageA(view, message, code, 0);
}

void PostToMain(UINT message, WPARAM wParam)
{
    if (HWND main = GetMainFrameWnd()) PostMessageA(main, message, wParam, 0);
}

// The direction commands 3001-3004: with jump mode armed the nearest element point in the
// direction (found or not, jump mode ends); else the keyboard cursor in keyboard mode, else
// the scroll bar.
void DirectionCommand(int keyDirection, const char* name, UINT scrollMessage, WPARAM scrollCode, int* jumpMode)
{
    if (*jumpMode) {
        double x = 0, y = 0;
        if (FindPointInDirection(name, &x, &y)) {
            EnsureKeyCursorMode();
            SetKeyCursorPoint(x, y, 0.0);
        }
        *jumpMode = 0;
        return;
    }
    // The distance comes from the status bar input; zero there makes MoveKeyCursor use the key
    // cursor step.
    if (IsKeyCursorMode()) MoveKeyCursor(keyDirection, GetStatusBarInputDouble());
    else PostToActiveView(scrollMessage, scrollCode);
}

void EraseActiveRubberBand()
{
    if (HWND view = GetActiveView()) UpdateRubberBand(view, 0, 0, 1);
}

// 3014-3016: the keyboard cursor onto the point found at the cursor.
void SnapKeyCursor(int (*search)(const SearchPointRecord&, SearchPointRecord*, void*))
{
    SearchPointRecord point{};
    // Without an active view block there is no cursor point, and the command does nothing.
    if (!GetCursorWorldPoint(&point.x, &point.y)) return;
    SearchPointRecord found = point;
    // If the search finds nothing, the keyboard cursor and its mode stay as they were.
    if (!search(point, &found, nullptr)) return;
    EnsureKeyCursorMode();
    SetKeyCursorPoint(found.x, found.y, 0.0);
}

// The attributes changed: the tool panel shows them, and a waiting command hears of it unless
// another event is pending.
void NotifyAttributes()
{
    RaiseInputStateChange(kEventAttributesChanged);
    GetHostServiceSite().NotifyDrawingAttributesChanged();
}

// 3023-3046 on the active view's current drawing attributes; nothing without a view.
void AttributeCommand(PDBINFO& block, int id)
{
    switch (id) {
    // Direction codes for the steppers are +1 and -1, wrapped into the attribute's range. For
    // example, colour 256 + 1 becomes 1.
    case 3023: block.colour = WrapColour(block.colour + 1); NotifyAttributes(); break;
    case 3027: block.colour = WrapColour(block.colour - 1); NotifyAttributes(); break;
    case 3024: block.lineType = WrapLineType(block.lineType + 1); NotifyAttributes(); break;
    case 3028: block.lineType = WrapLineType(block.lineType - 1); NotifyAttributes(); break;
    case 3025: block.lineWidth = WrapLineWidth(block.lineWidth + 1); NotifyAttributes(); break;
    case 3029: block.lineWidth = WrapLineWidth(block.lineWidth - 1); NotifyAttributes(); break;
    case 3031: case 3032: case 3033: {
        const long number = GetStatusBarInputLong();
        // A negative status bar number changes nothing, but the change notification is still sent.
        if (number >= 0) {
            // A huge number must not overflow the wrap: anything above the range wraps to 0/1.
            const int value = number > 100000 ? 100000 : static_cast<int>(number);
            if (id == 3031) block.colour = WrapColour(value);
            else if (id == 3032) block.lineType = WrapLineType(value);
            else block.lineWidth = WrapLineWidth(value);
        }
        NotifyAttributes();
        break;
    }
    // Line-end marks step by their row in the list of end types, not by their stored value.
    case 3034: block.startMark = ListRowToLineEndType(LineEndTypeToListRow(block.startMark) + 1); NotifyAttributes(); break;
    case 3035: block.endMark = ListRowToLineEndType(LineEndTypeToListRow(block.endMark) + 1); NotifyAttributes(); break;
    case 3036: {
        const double value = GetStatusBarInputDouble();
        // Text height must be positive and finite. The interval accepts any finite value,
        // including zero and negatives.
        if (value > 0.0 && std::isfinite(value)) {
            block.textStyle.height = value;
            RaiseInputEvent(kEventAttributesChanged);
        }
        break;
    }
    case 3044: {
        const double value = GetStatusBarInputDouble();
        if (std::isfinite(value)) {
            block.textStyle.interval = value;
            RaiseInputEvent(kEventAttributesChanged);
        }
        break;
    }
    case 3045: {
        const double value = GetStatusBarInputDouble();
        if (IsRealValue2InRange(value)) {
            block.textStyle.charRatio = value;
            RaiseInputEvent(kEventAttributesChanged);
        }
        break;
    }
    case 3046: {
        const double value = GetStatusBarInputDouble();
        if (IsLayerInRange(value)) {
            // The range check keeps the value in [0, 256), so the conversion to int16_t truncates
            // toward zero without overflow. For example, 12.7 becomes 12.
            block.currentLayer = static_cast<int16_t>(value);
            // Only the layer command refreshes the tool panel directly; the other text settings
            // only raise the attributes event.
            RefreshToolPanelAttributes();
            RaiseInputEvent(kEventAttributesChanged);
        }
        break;
    }
    default: break;  // 3026, 3030: nothing
    }
}

}  // namespace

int ViewJumpMode() { return g_jumpMode; }
void SetViewJumpMode(int on) { g_jumpMode = on; }

int RunViewCommand(int id, int* jumpMode)
{
    HWND view = GetActiveView();
    switch (id) {
    case 3000: ToggleCursorMode(); break;
    case 3001: DirectionCommand(3, "UP", WM_VSCROLL, SB_LINEUP, jumpMode); break;
    case 3002: DirectionCommand(4, "DOWN", WM_VSCROLL, SB_LINEDOWN, jumpMode); break;
    case 3003: DirectionCommand(2, "LEFT", WM_HSCROLL, SB_LINELEFT, jumpMode); break;
    case 3004: DirectionCommand(1, "RIGHT", WM_HSCROLL, SB_LINERIGHT, jumpMode); break;
    case 3005: case 3006: case 3007: case 3008: {
        // Table order is up, down, left and right. These are the key cursor direction codes 3, 4,
        // 2 and 1 that MoveKeyCursor uses for +y, -y, -x and +x.
        static const int kDirections[] = {3, 4, 2, 1};
        EnsureKeyCursorMode();
        MoveKeyCursor(kDirections[id - 3005], GetStatusBarInputDouble());
        break;
    }
    case 3009: case 3010: case 3011: case 3012: {
        static const int kDirections[] = {3, 4, 2, 1};
        EnsureKeyCursorMode();
        // Steps the key cursor by one screen pixel expressed in world units.
        MoveKeyCursor(kDirections[id - 3009], GetActiveViewPixelSize());
        break;
    }
    // Places the keyboard cursor at the world origin and turns keyboard mode on.
    case 3013:
        EnsureKeyCursorMode();
        ResetKeyCursor();
        break;
    case 3014: SnapKeyCursor(SearchPoint); break;
    case 3015: SnapKeyCursor(SearchPoint3); break;
    case 3016: SnapKeyCursor(SearchPoint2); break;
    case 3017: PostToMain(WM_COMMAND, 4011); break;
    case 3018: PostToMain(WM_CADDB_REDO, 0); break;
    case 3019: PostToMain(WM_CADDB_UNDO, 0); break;
    case 3020:
        EnsureKeyCursorMode();
        RaiseInputEvent(kEventPoint);
        break;
    case 3021:
        RaiseInputEvent(kEventEscape);
        if (HWND bar = GetStatusBarWnd()) SendMessageA(bar, WM_COMMAND, 100, 0);  // both texts cleared
        break;
    case 3022:
        if (HWND main = GetMainFrameWnd()) SendMessageA(main, WM_CAD_CANCEL_COMMAND, 0, 0);
        break;
    case 3037: SetKeyCursorStep(GetStatusBarInputDouble()); break;
    case 3038:
        EraseActiveRubberBand();
        // Fits the drawing to the window, then repaints the view and the layout overview at once,
        // because the fit only invalidates.
        FitViewToPaper();
        if (view != nullptr) UpdateWindow(view);
        GetFrameFlags().auxViewRefresh = 1;
        if (HWND layout = GetLayoutViewWindow()) {
            InvalidateRect(layout, nullptr, FALSE);
            UpdateWindow(layout);
        }
        break;
    case 3039: CenterActiveViewAtCursor(0); break;
    // The status bar number is truncated to a whole count before ZoomFactor checks it against
    // 1..9.
    case 3040: ZoomActiveViewIn(1, std::trunc(GetStatusBarInputDouble())); break;
    case 3041:
        EraseActiveRubberBand();
        RaiseInputEvent(kEventPictureChanged);
        if (view != nullptr) {
            InvalidateRect(view, nullptr, TRUE);
            UpdateWindow(view);
        }
        break;
    case 3042: PostToMain(WM_COMMAND, 1205); break;
    case 3043: ZoomActiveViewOut(1, std::trunc(GetStatusBarInputDouble())); break;
    case 3047: PostToMain(WM_CAD_LAYOUT_VIEW_TOGGLE, 0); break;
    case 3048:
        EraseActiveRubberBand();
        PostToMain(WM_COMMAND, 1219);
        break;
    case 3049: PostToMain(WM_CAD_LOUPE_TOGGLE, 0); break;
    case 3050: PostToActiveView(WM_HSCROLL, SB_LINELEFT); break;
    case 3051: PostToActiveView(WM_HSCROLL, SB_LINERIGHT); break;
    case 3052: PostToActiveView(WM_VSCROLL, SB_LINEUP); break;
    case 3053: PostToActiveView(WM_VSCROLL, SB_LINEDOWN); break;
    case 3054:
        *jumpMode = 1;
        return 0;
    default:
        // Reached only for ids 3023-3046 without a case of their own, including 3044-3046. Without
        // an active view or its block, the attribute commands do nothing.
        if (id >= 3023 && id <= 3046) {
            if (PDBINFO* block = view ? GetViewBlock(view) : nullptr) AttributeCommand(*block, id);
        }
        break;
    }
    return 1;
}

// The first argument is ignored. Ids outside the three ranges are accepted and do nothing, and
// still return 1.
int ExecuteViewCommand(int, int id)
{
    if (id >= 4000 && id <= 39999) {
        // The system command ends a running command first; it comes back through the router.
        PostToMain(WM_COMMAND, static_cast<WPARAM>(id));
        return 1;
    }
    if (id >= 1200 && id <= 1500) {
        // The service commands never hand an id back here.
        ExecuteServiceCommandNotified(GetMainFrameWnd(), static_cast<WPARAM>(id), 0);
        return 1;
    }
    if (id >= 3000 && id <= 3054) return RunViewCommand(id, &g_jumpMode);
    return 1;
}

// True for exactly the ids ExecuteViewCommand hands to RunViewCommand.
bool IsBuiltViewCommand(int id) { return id >= 3000 && id <= 3054; }
