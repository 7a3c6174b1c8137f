/*
 * Runs the loupe popup: a magnified picture of a small world window centred on the cursor's world
 * point in the active view. The window's size comes from the view's visible width and the loupe's
 * client aspect. Mouse moves and clicks in the loupe become world points that are raised as input
 * events and read back through the accessors at the end. SetLoupeState hides, shows or toggles the
 * loupe, sending command 2222 so the world window is recomputed around the current cursor before
 * it shows.
 */
#include "view/LoupeView.h"

#include <cmath>

#include "commands/InputEvent.h"
#include "core/CadSystem.h"
#include "dialogs/Calculator.h"
#include "mainframe/MainFrame.h"
#include "view/ElementDrawing.h"
#include "view/FloatingViewPicture.h"
#include "view/LayoutOverview.h"
#include "view/RubberBand.h"
#include "view/TypedKeys.h"
#include "view/ViewCoordinates.h"
#include "view/ViewPaint.h"
#include "view/ViewTable.h"

namespace {

// One state for the run: the world window, the cached picture, and the last point read in the
// loupe with its screen position and pick tolerance.
struct LoupeState {
    double world[4] = {0, 0, 0, 0};  // left, top, right, bottom
    CFloatingViewPicture picture;
    bool painting = false;
    // Set by each point read in the loupe; only ClearOverLoupe clears it.
    bool pointValid = false;
    double x = 0, y = 0;
    POINT screen = {0, 0};  // where the move or click that gave the point was
    double tolerance = 0;
};

LoupeState& Loupe()
{
    static LoupeState state;
    return state;
}

void DropCache() { Loupe().picture.Drop(); }

void ComputeWorldWindow(HWND window)
{
    HWND view = GetActiveView();
    double left = 0, top = 0, right = 0, bottom = 0;
    if (!view || !GetViewWorldRect(view, &left, &top, &right, &bottom)) return;
    double cx = 0, cy = 0;
    if (!GetCursorWorldPoint(&cx, &cy)) return;
    RECT client;
    ::GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    // The loupe spans 5% of the view's visible width (2.5% on each side of the cursor), with a
    // height in the client's aspect. Example: a view 1000 wide and a client of 200 by 100 give e
    // 25 and e2 12.5. Nothing changes without an active view, its rectangle, a cursor point and a
    // non-empty client.
    const double e = std::fabs(right - left) * 0.5 * 0.05;
    const double e2 = e * client.bottom / client.right;
    LoupeState& s = Loupe();
    s.world[0] = cx - e, s.world[2] = cx + e;
    // World y grows upward, so the top lies above the cursor.
    s.world[1] = cy + e2, s.world[3] = cy - e2;
}

// The world point of a client point of the loupe.
bool PointAt(HWND window, LPARAM lParam)
{
    RECT client;
    ::GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0) return false;
    LoupeState& s = Loupe();
    const int mx = static_cast<short>(LOWORD(lParam)), my = static_cast<short>(HIWORD(lParam));
    // Linear map from client pixels into the world window: a 50-unit-wide window in 200 pixels
    // turns mx 40 into left + 10.
    s.x = s.world[0] + std::fabs(s.world[2] - s.world[0]) / client.right * mx;
    s.y = s.world[1] - std::fabs(s.world[1] - s.world[3]) / client.bottom * my;
    // Kept in screen coordinates for GetLoupePointPosition.
    s.screen = POINT{mx, my};
    ::ClientToScreen(window, &s.screen);
    s.pointValid = true;
    // Eight pixels in world units: a 25-unit-high window in 100 pixels gives 2.
    s.tolerance = 8 * (std::fabs(s.world[1] - s.world[3]) / client.bottom);
    return true;
}

void Paint(HWND window)
{
    LoupeState& s = Loupe();
    // True only while Paint runs.
    s.painting = true;
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    RECT client;
    ::GetClientRect(window, &client);
    FrameFlags& flags = GetFrameFlags();
    // The frame's timer clears the refresh switch after it has repainted the loupe.
    s.picture.Paint(dc, client, flags.auxViewRefresh != 0, [&](HDC memory) {
        DrawLoupeView(window, memory, s.world[0], s.world[1], s.world[2], s.world[3]);
    });
    ::EndPaint(window, &ps);
    s.painting = false;
}

void EraseActiveRubberBand()
{
    if (HWND view = GetActiveView()) UpdateRubberBand(view, 0, 0, 1);
}

}  // namespace

LRESULT CALLBACK LoupeViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        PlaceFloatingViewWindow(window);
        break;
    case WM_DESTROY:
        DropCache();
        break;
    case WM_CLOSE:
        ::ShowWindow(window, SW_HIDE);
        return 0;
    case WM_ACTIVATE:
        return 0;
    case WM_MOUSEACTIVATE:
        // An open calculator keeps the focus: the click neither activates nor counts here.
        if (IsCalculatorOpen()) return MA_NOACTIVATEANDEAT;
        break;
    case WM_NCMOUSEMOVE:
        EraseActiveRubberBand();
        break;
    case WM_KEYDOWN:
        // Keys typed while a floating view has the focus count as typed at the drawing.
        AppendTypedKeyName(window, static_cast<int>(wParam));
        return 0;
    case WM_CHAR:
        AppendTypedChar(window, static_cast<int>(wParam));
        return 0;
    case WM_SIZE:
        GetFrameFlags().auxViewRefresh = 1;
        ComputeWorldWindow(window);
        break;
    case WM_COMMAND:
        // Recomputes the world window around the cursor, only while there is an active view.
        if (LOWORD(wParam) == 2222 && GetActiveView()) ComputeWorldWindow(window);
        break;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_MOUSEMOVE:
        // A click nobody has read yet keeps its point and its event: a move right after it
        // must not turn it into a move.
        if (PendingInputEvent() != kEventNone) return 0;
        if (PointAt(window, lParam)) RaiseInputEvent(kEventCursorMoved);
        return 0;
    case WM_LBUTTONDOWN:
        // With the calculator open, a click reads no point and raises nothing.
        if (!IsCalculatorOpen() && PointAt(window, lParam)) RaiseInputEvent(kEventPoint);
        return 0;
    case WM_LBUTTONUP:
        if (IsCalculatorOpen()) return 0;
        // Activation goes back to the main frame after a click, unless the calculator is open.
        if (HWND frame = GetMainFrameWnd()) ::SetActiveWindow(frame);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

void SetLoupeState(int state)
{
    HWND loupe = GetLoupeViewWindow();
    if (!loupe) return;
    // Centring puts the loupe's middle on the cursor. Each show then recomputes the world window,
    // sets the refresh flag, shows without activating and gives activation back to the main frame.
    auto show = [loupe](bool centred) {
        if (centred) {
            POINT cursor;
            RECT rect;
            ::GetCursorPos(&cursor);
            ::GetWindowRect(loupe, &rect);
            ::SetWindowPos(loupe, nullptr, cursor.x - (rect.right - rect.left) / 2,
                           cursor.y - (rect.bottom - rect.top) / 2, 0, 0,
                           SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        ::SendMessageA(loupe, WM_COMMAND, 2222, 0);
        GetFrameFlags().auxViewRefresh = 1;
        ::ShowWindow(loupe, SW_SHOWNOACTIVATE);
        if (HWND frame = GetMainFrameWnd()) ::SetActiveWindow(frame);
    };
    // 0 hides, 2 shows in place, 3 shows centred on the cursor; any other value toggles, erasing
    // the rubber band first and showing centred.
    if (state == 0) {
        ::ShowWindow(loupe, SW_HIDE);
    } else if (state == 2 || state == 3) {
        show(state == 3);
    } else {
        EraseActiveRubberBand();
        if (::IsWindowVisible(loupe)) {
            ::ShowWindow(loupe, SW_HIDE);
        } else {
            show(true);
        }
    }
    ::InvalidateRect(loupe, nullptr, FALSE);
}

// 1 from the first point read in the loupe until ClearOverLoupe.
int IsCursorOverLoupe() { return Loupe().pointValid ? 1 : 0; }
void ClearOverLoupe() { Loupe().pointValid = false; }
void GetLoupePoint(double* x, double* y)
{
    *x = Loupe().x;
    *y = Loupe().y;
}
void GetLoupePointPosition(POINT* screen) { *screen = Loupe().screen; }
double GetLoupeTolerance() { return Loupe().tolerance; }
// out needs room for four doubles: left, top, right, bottom.
void GetLoupeWorldWindow(double* out)
{
    for (int i = 0; i < 4; ++i) out[i] = Loupe().world[i];
}
