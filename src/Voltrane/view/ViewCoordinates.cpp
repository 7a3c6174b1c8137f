/*
 * Converts between view client pixels and world coordinates and keeps the state behind them: the
 * last mouse point, the keyboard cursor, the grid snap settings and a view-moved flag. A view
 * mode's scale and offsets map world to client as centre + (world + offset) x scale, with y
 * inverted; ClientToWorld undoes this. The keyboard cursor is a world point that replaces the
 * mouse when the system's keyCursorMode is set and it is not suspended. Mode switches change the
 * view's class cursor, move the system cursor and notify the status bar and main window. Grid
 * functions snap points to a pitch shifted by an origin. The movement functions fit, scroll and
 * drag the active view's mode, then repaint.
 */
#include "view/ViewCoordinates.h"

#include <cmath>
#include <cstring>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "commands/InputEvent.h"
#include "core/CadSystem.h"
#include "core/ConfigData.h"
#include "core/LocalSettings.h"
#include "mainframe/MainFrame.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"

namespace {

// Client coordinates of the last mouse position in the active view. GetCursorWorldPoint and Zoom
// read it.
POINT g_lastMouse = {0, 0};
POINT g_dragStart = {0, 0};
// World position of the keyboard cursor; z is stored but used by no conversion here.
double g_keyX = 0.0, g_keyY = 0.0, g_keyZ = 0.0;
// Whether the blinking marker is currently drawn, so that erasing only draws when something is
// shown.
int g_keyMarkerShown = 0;
int g_keySuspended = 0;
// Fallback key cursor step, used when the configured step is not accepted and no step has been
// set.
double g_keyStep = 50.0;
bool g_keyStepSet = false;
double g_drawnPitchX = 0.0, g_drawnPitchY = 0.0;
// Set by scrolling or dragging, and read and cleared by TakeViewMovedFlag.
int g_viewMoved = 0;
ViewGridSnap g_viewGrid;

HCURSOR g_keyModeCursor = nullptr;
HCURSOR g_mouseModeCursor = nullptr;
HCURSOR g_arrowCursor = nullptr;
HCURSOR g_arrowCursors[2] = {nullptr, nullptr};

struct ClientGeometry {
    int width = 0, height = 0, cx = 0, cy = 0;
};

// A null window gives all zeros. The centre is rounded down, so a 301 px wide client has cx 150.
ClientGeometry Geometry(HWND window)
{
    ClientGeometry g;
    RECT rect = {};
    if (window != nullptr) GetClientRect(window, &rect);
    g.width = rect.right - rect.left;
    g.height = rect.bottom - rect.top;
    g.cx = g.width / 2;
    g.cy = g.height / 2;
    return g;
}

void SetClassCursor(HWND view, HCURSOR cursor)
{
    if (view != nullptr && cursor != nullptr) SetClassLongPtrA(view, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

void MarkViewMoved()
{
    g_viewMoved = 1;
    GetFrameFlags().auxViewRefresh = 1;
}

}  // namespace

// ---- conversions ----

bool IsUsableScale(double scale) { return std::isfinite(scale) && scale > 0.0; }
bool IsUsableGridPitch(double pitch) { return std::isfinite(pitch) && pitch > 0.0; }

POINT WorldToClient(const ViewModeInfo& mode, int centreX, int centreY, double x, double y)
{
    // Out-of-range or non-finite products are clamped to ±1e9 or 0 before conversion to LONG.
    auto truncated = [](double v) -> LONG {
        if (!std::isfinite(v)) return 0;
        if (v > 1.0e9) return 1000000000;
        if (v < -1.0e9) return -1000000000;
        return static_cast<LONG>(std::trunc(v));
    };
    POINT p;
    // With offset 0, scale 2 and centre (200,150), world point (10,5) maps to client (220,140).
    p.x = centreX + truncated((x + mode.offsetX) * mode.scale);
    p.y = centreY - truncated((y + mode.offsetY) * mode.scale);
    return p;
}

void ClientToWorld(const ViewModeInfo& mode, int centreX, int centreY, int px, int py, double* x, double* y)
{
    // The inverse of WorldToClient: client (220,140) in the same mode gives back (10,5). An
    // unusable scale counts as 1.
    double scale = IsUsableScale(mode.scale) ? mode.scale : 1.0;
    if (x) *x = (px - centreX) / scale - mode.offsetX;
    if (y) *y = -mode.offsetY - (py - centreY) / scale;
}

// Rounds to the nearest grid line shifted by shift, with halves going away from zero. For pitch 10
// and shift 3: 17 gives 13, 19 gives 23 and -4 gives -7. The branch depends on the sign of v, not
// of v - shift. An unusable pitch or a non-finite v is returned unchanged.
double SnapToGrid(double v, double pitch, double shift)
{
    if (!IsUsableGridPitch(pitch) || !std::isfinite(v)) return v;
    if (!std::isfinite(shift)) shift = 0.0;
    if (v >= 0.0) return shift + pitch * std::trunc((v - shift + pitch / 2) / pitch);
    return shift + pitch * std::trunc((v - shift - pitch / 2) / pitch);
}

// The coordinates pass through short, so values outside ±32767 wrap.
void SetLastViewMousePoint(int x, int y) { g_lastMouse = {static_cast<short>(x), static_cast<short>(y)}; }
POINT GetLastViewMousePoint() { return g_lastMouse; }

// Returns the keyboard cursor point while it is active; otherwise it converts the last mouse point
// through the active view's current mode. It returns 0 only when there is no view block.
int GetCursorWorldPoint(double* x, double* y)
{
    HWND view = GetActiveView();
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr) return 0;
    if (IsKeyCursorActive()) {
        if (x) *x = g_keyX;
        if (y) *y = g_keyY;
        return 1;
    }
    ClientGeometry g = Geometry(view);
    ClientToWorld(CurrentViewMode(*block), g.cx, g.cy, g_lastMouse.x, g_lastMouse.y, x, y);
    return 1;
}

int GetViewWorldRect(HWND view, double* left, double* top, double* right, double* bottom)
{
    if (view == nullptr) view = GetActiveView();
    PDBINFO* block = GetViewBlock(view);
    // Falls back to the window's own block when the view table has none.
    if (block == nullptr) block = GetOwnViewBlock(view);
    if (block == nullptr) {
        if (left) *left = 0;
        if (top) *top = 0;
        if (right) *right = 0;
        if (bottom) *bottom = 0;
        return 0;
    }
    ClientGeometry g = Geometry(view);
    const ViewModeInfo& mode = CurrentViewMode(*block);
    // Client (0,0) gives left and top and the far client corner gives right and bottom. With a
    // positive scale, top is therefore the larger y.
    ClientToWorld(mode, g.cx, g.cy, 0, 0, left, top);
    ClientToWorld(mode, g.cx, g.cy, g.width, g.height, right, bottom);
    return 1;
}

// World units per pixel: scale 4 gives 0.25. Without a view or with an unusable scale it gives 1.
double GetActiveViewPixelSize()
{
    PDBINFO* block = GetViewBlock(GetActiveView());
    if (block == nullptr) return 1.0;
    double scale = CurrentViewMode(*block).scale;
    return IsUsableScale(scale) ? 1.0 / scale : 1.0;
}

// The smaller of (w-34)/w and (h-34)/h. A 340x200 client gives min(0.9, 0.83) = 0.83. Returns 1
// when a side is under 1 px or within 1 px of 34.
double GetViewShrinkRatio(HWND view)
{
    if (view == nullptr) view = GetActiveView();
    if (view == nullptr) return 1.0;
    ClientGeometry g = Geometry(view);
    double w = g.width, h = g.height;
    if (std::fabs(w) < 1 || std::fabs(h) < 1 || std::fabs(w - 34) < 1 || std::fabs(h - 34) < 1) return 1.0;
    double rx = (w - 34) / w, ry = (h - 34) / h;
    return rx < ry ? rx : ry;
}

// ---- the keyboard cursor ----

int IsKeyCursorMode() { return GetCadSystem().keyCursorMode; }
// Keyboard mode counts as active only when the system flag is on and it is not suspended.
int IsKeyCursorActive() { return GetCadSystem().keyCursorMode && !g_keySuspended ? 1 : 0; }
void SetKeyCursorSuspended(int suspended) { g_keySuspended = suspended; }
int IsKeyCursorSuspended() { return g_keySuspended; }

// Until SetKeyCursorStep is called, the configured step is used when IsKeyCursorStep accepts it,
// and 50 otherwise. Once a step has been set, the configuration is no longer read.
double GetKeyCursorStep()
{
    if (!g_keyStepSet) {
        double configured = GetConfigDataRuntime().keyCursorStep;
        return IsKeyCursorStep(configured) ? configured : g_keyStep;
    }
    return g_keyStep;
}

int SetKeyCursorStep(double step)
{
    // The step is stored as given. A later zero distance in MoveKeyCursor then moves by this
    // value.
    g_keyStep = step;
    g_keyStepSet = true;
    return 1;
}

void GetKeyCursorPoint(double* x, double* y, double* z)
{
    if (x) *x = g_keyX;
    if (y) *y = g_keyY;
    if (z) *z = g_keyZ;
}

// Each call flips the marker between drawn and erased, but only while the keyboard cursor is
// active.
void BlinkKeyCursor()
{
    if (!IsKeyCursorActive()) return;
    g_keyMarkerShown = !g_keyMarkerShown;
    DrawKeyCursorMarker(g_keyX, g_keyY, g_keyMarkerShown);
}

namespace {

// Hides the marker before the key point changes, so no marker stays behind at the old position.
void EraseKeyMarker()
{
    if (g_keyMarkerShown) DrawKeyCursorMarker(g_keyX, g_keyY, 0);
    g_keyMarkerShown = 0;
}

// The key point is taken from the mouse before the mode flag is set, so the keyboard cursor starts
// where the mouse was.
void EnterMode(HWND view)
{
    SetClassCursor(view, g_keyModeCursor);
    MouseToKeyPoint();
    GetCadSystem().keyCursorMode = 1;
}

}  // namespace

// Needs an active view, but does not switch modes; callers in the command file call
// EnsureKeyCursorMode first.
int SetKeyCursorPoint(double x, double y, double z)
{
    if (GetActiveView() == nullptr) return 0;
    EraseKeyMarker();
    g_keyX = x, g_keyY = y, g_keyZ = z;
    RaiseInputEvent(kEventCursorMoved);
    return 1;
}

// Only g_keyX and g_keyY are taken from the mouse; z keeps its last value.
int MouseToKeyPoint()
{
    HWND view = GetActiveView();
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr) return 0;
    ClientGeometry g = Geometry(view);
    ClientToWorld(CurrentViewMode(*block), g.cx, g.cy, g_lastMouse.x, g_lastMouse.y, &g_keyX, &g_keyY);
    return 1;
}

int KeyPointToScreen(POINT* screen)
{
    HWND view = GetActiveView();
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr || screen == nullptr) return 0;
    ClientGeometry g = Geometry(view);
    *screen = WorldToClient(CurrentViewMode(*block), g.cx, g.cy, g_keyX, g_keyY);
    ClientToScreen(view, screen);
    return 1;
}

// Puts the key point at the world origin. When the cursor is not active it also turns keyboard
// mode on and sets the class cursor. The suspension flag is left as it is.
int ResetKeyCursor()
{
    if (IsKeyCursorActive()) {
        EraseKeyMarker();
        g_keyX = g_keyY = 0.0;
        return 1;
    }
    g_keyX = g_keyY = 0.0;
    GetCadSystem().keyCursorMode = 1;
    SetClassCursor(GetActiveView(), g_keyModeCursor);
    return 1;
}

// Directions 1 to 4 move +x, -x, +y and -y. Any other value still enters keyboard mode and raises
// the cursor-moved event without moving.
int MoveKeyCursor(int direction, double distance)
{
    if (distance == 0.0) distance = GetKeyCursorStep();
    if (IsKeyCursorActive()) EraseKeyMarker();
    else EnterMode(GetActiveView());
    switch (direction) {
    case 1: g_keyX += distance; break;
    case 2: g_keyX -= distance; break;
    case 3: g_keyY += distance; break;
    case 4: g_keyY -= distance; break;
    default: break;
    }
    RaiseInputEvent(kEventCursorMoved);
    return 1;
}

namespace {

// From the mouse to the keyboard cursor: the mouse image goes, the keyboard point takes the
// mouse's place and the system cursor moves onto it.
void SwitchToKeyCursor(HWND view)
{
    // The display count is lowered and raised again around clearing the cursor image, so it ends
    // where it started.
    ShowCursor(FALSE);
    SetCursor(nullptr);
    ShowCursor(TRUE);
    EnterMode(view);
    POINT screen;
    // Puts the system cursor on the keyboard point so that it lines up with the marker.
    if (KeyPointToScreen(&screen)) SetCursorPos(screen.x, screen.y);
}

}  // namespace

int EnterKeyCursorMode()
{
    if (IsKeyCursorActive()) return 1;
    SwitchToKeyCursor(GetActiveView());
    return 1;
}

namespace {

// Back to the mouse; it continues where the keyboard cursor was, unless it was in charge
// already (the keyboard cursor suspended by a command).
void SwitchToMouse(HWND view, bool moveMouse)
{
    EraseKeyMarker();
    GetCadSystem().keyCursorMode = 0;
    if (view != nullptr) SetClassCursor(view, g_mouseModeCursor);
    POINT screen;
    if (moveMouse && KeyPointToScreen(&screen)) SetCursorPos(screen.x, screen.y);
    // Restores the cursor the mouse setting calls for, since SwitchToKeyCursor cleared the image.
    SetCursor(ViewCursorForMouseSetting());
}

void NotifyCursorModeChanged()
{
    if (HWND bar = GetStatusBarWnd()) {
        // Sends the status bar command ids 2001 and 2002 with notification code 2 and lParam 1 and
        // 0, then main window command 1314.
        SendMessageA(bar, WM_COMMAND, MAKEWPARAM(2001, 2), 1);
        SendMessageA(bar, WM_COMMAND, MAKEWPARAM(2002, 2), 0);
    }
    if (HWND main = GetMainFrameWnd()) SendMessageA(main, WM_COMMAND, 1314, 0);
}

}  // namespace

int ToggleCursorMode()
{
    HWND view = GetActiveView();
    if (view == nullptr) return 0;
    // A suspended keyboard mode counts as inactive here, so toggling it re-enters keyboard mode
    // rather than leaving it.
    if (!IsKeyCursorActive()) SwitchToKeyCursor(view);
    else SwitchToMouse(view, true);
    NotifyCursorModeChanged();
    return 1;
}

int LeaveKeyCursorMode()
{
    if (!IsKeyCursorMode()) return 0;
    // The mouse is moved to the key point only if the keyboard cursor was active; a suspended one
    // leaves the mouse where it is.
    SwitchToMouse(GetActiveView(), IsKeyCursorActive() != 0);
    NotifyCursorModeChanged();
    return 1;
}

void LoadViewCursors(HINSTANCE instance)
{
    // Cursors come from the module's resources by these names. A missing resource leaves a null
    // handle, which the callers here check for before use.
    g_keyModeCursor = LoadCursorA(instance, "CURSOR1");
    g_mouseModeCursor = LoadCursorA(instance, "CURNUL");
    g_arrowCursors[0] = LoadCursorA(instance, "ARROW1");
    g_arrowCursors[1] = LoadCursorA(instance, "ARROW2");
}

void LoadViewArrowCursor() { g_arrowCursor = LoadCursorA(nullptr, IDC_ARROW); }

namespace {

HCURSOR ArrowOrSystemArrow(HCURSOR arrow)
{
    if (arrow != nullptr) return arrow;
    return g_arrowCursor ? g_arrowCursor : LoadCursorA(nullptr, IDC_ARROW);
}

}  // namespace

// CURSOR02TYPE 1 selects the first resource arrow, and any other value the second. A null handle
// falls back to the system arrow.
HCURSOR ViewArrowCursor() { return ArrowOrSystemArrow(g_arrowCursors[GetCadSystem().config.CURSOR02TYPE == 1 ? 0 : 1]); }

HCURSOR ViewSecondArrowCursor() { return ArrowOrSystemArrow(g_arrowCursors[1]); }

HCURSOR ViewCursorForMouseSetting()
{
    // MOUSE setting 2 shows the arrow; otherwise the empty-named cursor or the system cross.
    if (GetCadSystem().localWindow.MOUSE == 2) return ViewArrowCursor();
    // The view draws its own cross-hair; without the empty cursor the system arrow shows.
    return g_mouseModeCursor ? g_mouseModeCursor : LoadCursorA(nullptr, IDC_CROSS);
}

// ---- grids ----

ViewGridSnap& GetViewGridSnap() { return g_viewGrid; }

// Returns whether snapping was active before. A null point turns snapping off and zeroes the
// origin; any point turns it on.
int SetViewGridSnapOrigin(const double* point)
{
    const int previous = g_viewGrid.active;
    if (point == nullptr) {
        g_viewGrid.active = 0;
        g_viewGrid.originX = g_viewGrid.originY = g_viewGrid.originZ = 0.0;
    } else {
        g_viewGrid.originX = point[0], g_viewGrid.originY = point[1], g_viewGrid.originZ = point[2];
        g_viewGrid.active = 1;
    }
    return previous;
}

void SetViewGridSnapPitch(const double* point)
{
    // A null point leaves the pitch unchanged.
    if (point == nullptr) return;
    g_viewGrid.pitchX = point[0], g_viewGrid.pitchY = point[1], g_viewGrid.pitchZ = point[2];
}

int GetViewGridSnapOrigin(double* point)
{
    if (point != nullptr) point[0] = g_viewGrid.originX, point[1] = g_viewGrid.originY, point[2] = g_viewGrid.originZ;
    return g_viewGrid.active;
}

int GetViewGridSnapPitch(double* point)
{
    if (point != nullptr) point[0] = g_viewGrid.pitchX, point[1] = g_viewGrid.pitchY, point[2] = g_viewGrid.pitchZ;
    return g_viewGrid.active;
}

int IsGridSnapKeyHeld()
{
    // With no key required, snapping always counts as held. Otherwise the high bit of GetKeyState
    // tells whether the configured key is down.
    return g_viewGrid.keyRequired == 0 || (GetKeyState(g_viewGrid.key) & 0x8000) != 0 ? 1 : 0;
}

// The pitch as last drawn, which GetGridCursorPoint snaps to.
void SetDrawnGridPitch(double x, double y) { g_drawnPitchX = x, g_drawnPitchY = y; }
void GetDrawnGridPitch(double* x, double* y)
{
    if (x) *x = g_drawnPitchX;
    if (y) *y = g_drawnPitchY;
}

namespace {

// A cut value above 1 subdivides the pitch: pitch 10 with a cut of 4 snaps every 2.5.
double CutPitch(double pitch)
{
    int cut = GetLocalSettingsLive().setup.iGridCutFg;
    return cut > 1 ? pitch / cut : pitch;
}

// The origin's remainder within one pitch, with the sign of the origin: origin 23 with pitch 10
// gives 3, and -23 gives -3.
double ShiftOf(double origin, double pitch) { return IsUsableGridPitch(pitch) ? std::fmod(origin, pitch) : 0.0; }

}  // namespace

int GetGridCursorPoint(double* x, double* y, double* z)
{
    const LocalSettingsSetup& setup = GetLocalSettingsLive().setup;
    double ox = 0, oy = 0;
    GetGridOrigin(&ox, &oy);
    // The shift comes from the configured grid pitch, but snapping uses the drawn pitch after the
    // cut.
    double sx = ShiftOf(ox, setup.grid.x), sy = ShiftOf(oy, setup.grid.y);
    double px = CutPitch(g_drawnPitchX), py = CutPitch(g_drawnPitchY);
    double wx = 0, wy = 0;
    int found = GetCursorWorldPoint(&wx, &wy);
    // Setting iGridNoDetFlg to 1 turns snapping off and returns the raw cursor point. z is never
    // written.
    if (setup.iGridNoDetFlg != 1) {
        wx = SnapToGrid(wx, px, sx);
        wy = SnapToGrid(wy, py, sy);
    }
    if (x) *x = wx;
    if (y) *y = wy;
    (void)z;
    return found;
}

int SnapCursorToViewGrid(double* point, int* done)
{
    if (done) *done = 0;
    if (point == nullptr) return 0;
    // The cursor point is written into point even when no snap follows; done and the result report
    // only whether it was snapped.
    if (!GetCursorWorldPoint(&point[0], &point[1])) return 0;
    const int snapped = SnapPointToViewGrid(point);
    if (done) *done = snapped;
    return snapped;
}

int SnapPointToViewGrid(double* point)
{
    if (point == nullptr || !IsGridSnapKeyHeld() || !g_viewGrid.active) return 0;
    // Both x and y pitches must be usable. The shift uses the uncut pitch, while the snap uses the
    // cut pitch.
    if (!IsUsableGridPitch(g_viewGrid.pitchX) || !IsUsableGridPitch(g_viewGrid.pitchY)) return 0;
    double sx = ShiftOf(g_viewGrid.originX, g_viewGrid.pitchX), sy = ShiftOf(g_viewGrid.originY, g_viewGrid.pitchY);
    point[0] = SnapToGrid(point[0], CutPitch(g_viewGrid.pitchX), sx);
    point[1] = SnapToGrid(point[1], CutPitch(g_viewGrid.pitchY), sy);
    return 1;
}

// ---- movement ----

double GetDrawingScale(void* db)
{
    if (db == nullptr) return 1.0;
    // One static record is cleared and refilled on each call. A failed read or an unusable scale
    // gives 1.
    static DbInfoRecord info;
    std::memset(&info, 0, sizeof info);
    if (!ZUriGetDBInfo(&info, db)) return 1.0;
    return IsUsableScale(info.scale) ? info.scale : 1.0;
}

double GetDbUnitFactor(const PDBINFO* block, int flag)
{
    if (block == nullptr || block->engineDb == nullptr) return 1.0;
    double scale = GetDrawingScale(block->engineDb);
    // A nonzero flag gives the upper factor (scale x 1e6) and zero the lower (scale x 1e-4). Zoom
    // multiplies these by 1000 and 1e-5.
    return flag ? scale * 1000000.0 : scale * 0.0001;
}

double FitPaperScale(double width, double height, int availableWidth, int availableHeight)
{
    // A non-positive or non-finite size is treated as a 1x1 square.
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height)) width = height = 1.0;
    double scale;
    // Fits the longer side first, then shrinks if the other side would overflow. For a 400x300
    // drawing in 780x580, 780/400 = 1.95 makes the height 585, so the scale becomes 580/300 =
    // 1.933.
    if (height >= width) {
        scale = availableHeight / height;
        if (width * scale > availableWidth) scale = availableWidth / width;
    } else {
        scale = availableWidth / width;
        if (height * scale > availableHeight) scale = availableHeight / height;
    }
    return scale;
}

int FitViewToPaper() { return FitViewToPaperOf(GetActiveView()); }

int FitViewToPaperOf(HWND view)
{
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr) return 0;
    HWND firstCell = block->pageLayout ? GetFirstLayoutCell(view) : nullptr;
    HWND target = firstCell ? firstCell : view;
    static DbInfoRecord info;
    std::memset(&info, 0, sizeof info);
    if (block->engineDb != nullptr) ZUriGetDBInfo(&info, block->engineDb);
    const double W = info.drawingWidth, H = info.drawingHeight;

    ClientGeometry g = Geometry(target);
    int width = g.width, height = g.height;
    // A page layout fits into three times the first cell's size, and that size is stored in the
    // block.
    if (block->pageLayout) width *= 3, height *= 3;
    block->clientWidth = width;
    block->clientHeight = height;
    const int margin = GetLocalSettingsLive().setup.bScTestBtn ? 60 : 20;
    double scale = FitPaperScale(W, H, width - margin, height - margin);
    const double d = GetDrawingScale(block->engineDb);
    // The same clamp as the zoom limits, with a negated comparison so that NaN goes to the low
    // bound.
    if (!(scale >= d * 1e-9)) scale = d * 1e-9;
    if (scale > d * 1e9) scale = d * 1e9;

    ViewModeInfo& mode = CurrentViewMode(*block);
    CurrentViewModeBackup(*block) = mode;
    mode.scale = scale;
    // A nonzero originMode puts the drawing centre at the view centre; otherwise the world origin
    // goes there.
    if (info.originMode != 0) mode.offsetX = -W / 2, mode.offsetY = -H / 2;
    else mode.offsetX = mode.offsetY = 0.0;

    // Only invalidates; callers that need an immediate repaint call UpdateWindow, as command 3038
    // does.
    if (firstCell != nullptr) {
        int index = 0;
        for (HWND cell = firstCell; cell != nullptr; cell = GetNextLayoutCell(cell)) {
            InvalidateRect(cell, nullptr, TRUE);
            SetWindowLongPtrA(cell, 4, index++);
        }
    } else {
        InvalidateRect(view, nullptr, TRUE);
        CenterViewScrollBars(view);
    }
    RaiseInputEvent(kEventPictureChanged);
    return 1;
}

void ScrollViewByPercent(HWND view, double dx, double dy)
{
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr) return;
    // In a page layout only the cells are repainted; the offsets do not move.
    if (block->pageLayout) {
        for (HWND cell = GetFirstLayoutCell(view); cell != nullptr; cell = GetNextLayoutCell(cell)) {
            InvalidateRect(cell, nullptr, TRUE);
            UpdateWindow(cell);
        }
        return;
    }
    ViewModeInfo& mode = CurrentViewMode(*block);
    CurrentViewModeBackup(*block) = mode;
    double left, top, right, bottom;
    // The visible rectangle is measured before the offset changes. With 200 world units visible,
    // dx 5 moves the offset by 10.
    GetViewWorldRect(view, &left, &top, &right, &bottom);
    mode.offsetX += std::fabs(left - right) / 100.0 * dx;
    mode.offsetY += std::fabs(top - bottom) / 100.0 * dy;
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    MarkViewMoved();
}

void ScrollViewStep(int direction, HWND view)
{
    // The step is 15 percent when bScTestBtn is set and 5 percent otherwise. Directions 1 and 2
    // move along y, and 3 and 4 along x.
    const double percent = GetLocalSettingsLive().setup.bScTestBtn ? 15.0 : 5.0;
    switch (direction) {
    case 1: ScrollViewByPercent(view, 0, percent); break;
    case 2: ScrollViewByPercent(view, 0, -percent); break;
    case 3: ScrollViewByPercent(view, -percent, 0); break;
    case 4: ScrollViewByPercent(view, percent, 0); break;
    default: break;
    }
}

void SetViewDragStart(int screenX, int screenY) { g_dragStart = {screenX, screenY}; }

void ScrollViewByDrag(HWND view, int screenX, int screenY)
{
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr) return;
    ClientGeometry g = Geometry(view);
    double left, top, right, bottom;
    GetViewWorldRect(view, &left, &top, &right, &bottom);
    ViewModeInfo& mode = CurrentViewMode(*block);
    // Travel is measured from the point stored by SetViewDragStart, which this function does not
    // change. y is inverted because screen y grows downward.
    const int travelX = screenX - g_dragStart.x, travelY = g_dragStart.y - screenY;
    // Pixels convert to world units at the visible width per client pixel. A zero-sized client
    // skips that axis.
    if (travelX != 0 && g.width != 0) mode.offsetX += travelX * std::fabs(right - left) / g.width;
    if (travelY != 0 && g.height != 0) mode.offsetY += travelY * std::fabs(top - bottom) / g.height;
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    MarkViewMoved();
}

// Returns the flag and clears it, so each scroll or drag is reported once.
int TakeViewMovedFlag()
{
    int value = g_viewMoved;
    g_viewMoved = 0;
    return value;
}
