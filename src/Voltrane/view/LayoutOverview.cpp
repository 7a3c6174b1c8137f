/*
 * Runs the overview popup: a cached picture of the active drawing's page fitted into the client
 * area, with the active view's visible world rectangle drawn over it in red. A rectangle dragged
 * there with XOR drawing makes the active view zoom to that area when the button is released.
 * Paper size and origin come from the engine's drawing info, and FitScale turns paper units into
 * pixels for both the red rectangle and the drag. One OverviewState lasts for the run. The window
 * hides rather than closes; its handle and the loupe's are stored here, next to the registration
 * of the cell, overview and loupe classes.
 */
#include "view/LayoutOverview.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DravikDb.h"
#include "HostRecords.h"
#include "InputCodes.h"
#include "commands/HostServiceFamilies.h"
#include "commands/HostServiceSite.h"
#include "commands/InputEvent.h"
#include "core/CadSystem.h"
#include "core/ProgramPaths.h"
#include "core/SystemLog.h"
#include "dialogs/Calculator.h"
#include "mainframe/MainFrame.h"
#include "view/ElementDrawing.h"
#include "view/FloatingViewPicture.h"
#include "view/LayoutCells.h"
#include "view/LoupeView.h"
#include "view/RubberBand.h"
#include "view/TypedKeys.h"
#include "view/ViewCoordinates.h"
#include "view/ViewPaint.h"
#include "view/ViewTable.h"

namespace {

// Shared by the window procedure and ApplyDrag: the cached picture, the drag in client pixels,
// whether a drag rectangle is on screen, and the last applied rectangle with the scale it was
// dragged at.
struct OverviewState {
    CFloatingViewPicture picture;
    bool dragging = false;
    POINT start = {0, 0}, end = {0, 0};
    // True while an XOR rectangle is on screen; drawing it once more erases it.
    bool drawn = false;
    int last[4] = {0, 0, 0, 0};  // the last applied rectangle: left, top, right, bottom
    // Pixels per world unit when last was recorded; 0 until the first applied rectangle.
    double lastScale = 0;
};

// Built on first use and kept for the rest of the run.
OverviewState& Overview()
{
    static OverviewState state;
    return state;
}

// Dropped when the window is destroyed.
void DropCache() { Overview().picture.Drop(); }

// The active view as the zoom to an area finds it.
HWND ActiveView() { return GetHostServiceSite().ActiveView(); }

// The paper of the active drawing: its size and where its centre lies in world units.
bool ActivePaper(double* width, double* height, double* shiftX, double* shiftY)
{
    HWND view = ActiveView();
    PDBINFO* block = view ? GetViewBlock(view) : nullptr;
    // false without a view, block or engine drawing, or when the paper's width or height is not
    // above 0; NaN fails that test too.
    if (block == nullptr || block->engineDb == nullptr) return false;
    DbInfoRecord info;
    std::memset(&info, 0, sizeof info);
    ZUriGetDBInfo(&info, block->engineDb);
    if (!(info.drawingWidth > 0) || !(info.drawingHeight > 0)) return false;
    *width = info.drawingWidth;
    *height = info.drawingHeight;
    *shiftX = info.originMode ? info.drawingWidth / 2 : 0.0;
    *shiftY = info.originMode ? info.drawingHeight / 2 : 0.0;
    return true;
}

// Pixels per world unit of the paper fitted into the client area; 0 when it does not fit.
double FitScale(const RECT& client, double width, double height)
{
    // 5 pixels of height and 10 of width stay free, and the smaller ratio makes the whole paper
    // fit. Example: client 300 by 270, paper 420 by 297: 265/297 is about 0.892 and 290/420 about
    // 0.690, so u is 0.690. A client that is too small gives 0 or less, which becomes 0.
    const double u = std::fmin((client.bottom - 5) / height, (client.right - 10) / width);
    return std::isfinite(u) && u > 0 ? u : 0.0;
}

void EraseActiveRubberBand()
{
    if (HWND view = GetActiveView()) UpdateRubberBand(view, 0, 0, 1);
}

void EraseIfAccepted()
{
    // Only when the running input accepts a rubber band.
    if (GetInputEventRecord().acceptMask & kAcceptRubberBand) EraseActiveRubberBand();
}

void DrawVisibleArea(HDC dc, const RECT& client)
{
    HWND view = ActiveView();
    double width = 0, height = 0, shiftX = 0, shiftY = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    // Nothing is drawn without a view, paper, visible rectangle and usable scale.
    if (!view || !ActivePaper(&width, &height, &shiftX, &shiftY)) return;
    if (!GetViewWorldRect(view, &left, &top, &right, &bottom)) return;
    const double u = FitScale(client, width, height);
    if (u == 0) return;
    const int cx = client.right / 2, cy = client.bottom / 2;
    // World to client: the paper centre lands on the client centre, and because world y grows
    // upward it is subtracted from cy.
    auto px = [&](double x) { return static_cast<int>(std::lround(cx + (x - shiftX) * u)); };
    auto py = [&](double y) { return static_cast<int>(std::lround(cy - (y - shiftY) * u)); };
    const POINT corners[5] = {{px(left), py(top)}, {px(right), py(top)}, {px(right), py(bottom)},
                              {px(left), py(bottom)}, {px(left), py(top)}};
    // The clip is narrowed inside a saved DC state and restored afterwards, so the DC leaves as it
    // came.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, 0, 0, client.right, client.bottom);
    HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::Polyline(dc, corners, 5);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
    ::RestoreDC(dc, saved);
}

void Paint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    RECT client;
    ::GetClientRect(window, &client);
    OverviewState& s = Overview();
    FrameFlags& flags = GetFrameFlags();
    // The refresh flag and the fitted-page drawer go to the cached picture; the red rectangle is
    // drawn afterwards, straight onto the window DC.
    s.picture.Paint(dc, client, flags.auxViewRefresh != 0,
                    [&](HDC memory) { DrawActivePageFitted(memory, 0, 0, client.right, client.bottom); });
    DrawVisibleArea(dc, client);
    ::EndPaint(window, &ps);
}

void DrawDragRectangle(HWND window, POINT a, POINT b)
{
    HDC dc = ::GetDC(window);
    if (!dc) return;
    HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    // XOR drawing: the same rectangle drawn twice erases itself, which the mouse-move handling
    // relies on; the null brush leaves the inside unfilled.
    const int oldRop = ::SetROP2(dc, R2_XORPEN);
    ::Rectangle(dc, a.x, a.y, b.x, b.y);
    ::SetROP2(dc, oldRop);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::ReleaseDC(window, dc);
}

void ApplyDrag(HWND window)
{
    OverviewState& s = Overview();
    double width = 0, height = 0, shiftX = 0, shiftY = 0;
    if (!ActivePaper(&width, &height, &shiftX, &shiftY)) return;
    RECT client;
    ::GetClientRect(window, &client);
    double o = FitScale(client, width, height);
    if (o == 0) return;
    int rect[4] = {s.start.x, s.start.y, s.end.x, s.end.y};
    // A release within 1 pixel of the press on both axes counts as a click.
    const bool click = std::abs(s.start.x - s.end.x) < 2 && std::abs(s.start.y - s.end.y) < 2;
    // last[0] being nonzero is taken as the sign that a rectangle was applied before.
    if (s.last[0] != 0 && click && s.lastScale > 0) {
        // A click re-centres the view at the zoom of the last dragged rectangle.
        const int halfWidth = std::abs(s.last[0] - s.last[2]) / 2, halfHeight = std::abs(s.last[1] - s.last[3]) / 2;
        const int mx = (s.start.x + s.end.x) / 2, my = (s.start.y + s.end.y) / 2;
        rect[0] = mx - halfWidth, rect[2] = mx + halfWidth;
        rect[1] = my - halfHeight, rect[3] = my + halfHeight;
        o = s.lastScale;
    } else {
        // A drag, or a click with nothing remembered, becomes the remembered rectangle and scale.
        std::memcpy(s.last, rect, sizeof rect);
        s.lastScale = o;
    }
    const int cx = client.right / 2, cy = client.bottom / 2;
    HostPoint a = {}, b = {};
    // Pixels to world around the client centre with y inverted, so a gets the smaller x and the
    // larger y. Example: client 300 wide, o 0.5, shiftX 0, rect x 100 to 200 gives a.x -100 and
    // b.x 100.
    a.x = (std::min(rect[0], rect[2]) - cx) / o + shiftX;
    b.x = (std::max(rect[0], rect[2]) - cx) / o + shiftX;
    a.y = (cy - std::min(rect[1], rect[3])) / o + shiftY;
    b.y = (cy - std::max(rect[1], rect[3])) / o + shiftY;
    ZoomViewToArea(a, b);
}

// Level 2 under "Layoutview"; value says which path logged it.
void LogLayoutView(const char* format, long value) { WriteSystemLog(2, "Layoutview", format, value); }

// Shown without activation; the main frame is then made active so keyboard input stays with it.
void ShowAndActivateMain(HWND window)
{
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    if (HWND main = GetMainFrameWnd()) ::SetActiveWindow(main);
}

}  // namespace

void PlaceFloatingViewWindow(HWND window)
{
    const MenuSettingsRuntime& menu = GetMenuSettingsRuntime();
    // Size from the menu settings when above 0, else 300 by 270; the position is always 80, 40.
    const int width = menu.layoutViewWidth > 0 ? static_cast<int>(menu.layoutViewWidth) : 300;
    const int height = menu.layoutViewHeight > 0 ? static_cast<int>(menu.layoutViewHeight) : 270;
    ::SetWindowPos(window, nullptr, 80, 40, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK LayoutViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    OverviewState& s = Overview();
    switch (message) {
    case WM_CREATE:
        PlaceFloatingViewWindow(window);
        break;
    case WM_SIZE:
        // Sets the refresh flag that Paint passes to the cached picture.
        GetFrameFlags().auxViewRefresh = 1;
        break;
    case WM_DESTROY:
        DropCache();
        break;
    case WM_CLOSE:
        ::ShowWindow(window, SW_HIDE);
        return 0;
    case WM_ACTIVATE:
        // Returning 0 skips the default activation handling.
        return 0;
    case WM_MOUSEACTIVATE:
        // An open calculator keeps the focus: the click neither activates nor counts here.
        if (IsCalculatorOpen()) return MA_NOACTIVATEANDEAT;
        break;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_NCMOUSEMOVE:
        EraseIfAccepted();
        break;
    case WM_KEYDOWN:
        // Keys typed while a floating view has the focus count as typed at the drawing.
        AppendTypedKeyName(window, static_cast<int>(wParam));
        return 0;
    case WM_CHAR:
        AppendTypedChar(window, static_cast<int>(wParam));
        return 0;
    case WM_LBUTTONDOWN: {
        if (IsCalculatorOpen()) return 0;
        EraseIfAccepted();
        ::SetCapture(window);
        const POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // A press draws nothing yet; the rectangle first appears on a move.
        s.start = s.end = p;
        s.dragging = true;
        s.drawn = false;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.dragging) {
            // The previous rectangle is drawn again to erase it before the new one is drawn.
            if (s.drawn) DrawDragRectangle(window, s.start, s.end);
            s.end = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            DrawDragRectangle(window, s.start, s.end);
            s.drawn = true;
        }
        return 0;
    case WM_LBUTTONUP:
        if (!s.dragging) return 0;
        if (IsCalculatorOpen()) {
            // A drag begun before the calculator opened ends without being applied; holding the
            // mouse on would leave the calculator and every other window without it.
            if (s.drawn) DrawDragRectangle(window, s.start, s.end);
            s.dragging = false;
            s.drawn = false;
            if (::GetCapture() == window) ::ReleaseCapture();
            return 0;
        }
        ::ReleaseCapture();
        // The main frame gets activation back before the view zooms.
        if (HWND main = GetMainFrameWnd()) ::SetActiveWindow(main);
        s.dragging = false;
        s.end = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ApplyDrag(window);
        ::InvalidateRect(window, nullptr, FALSE);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

LRESULT ToggleLayoutViewWindow()
{
    HWND window = GetLayoutViewWindow();
    // The refresh flag is set even without a window; every path answers 1.
    GetFrameFlags().auxViewRefresh = 1;
    if (window == nullptr) return 1;
    if (::IsWindowVisible(window)) {
        // The logged value tells the path: 1 for toggle, 2 for show, 0 for hide.
        LogLayoutView("%ld Off", 1);
        EraseActiveRubberBand();
        ::ShowWindow(window, SW_HIDE);
    } else {
        LogLayoutView("%ld On", 1);
        EraseActiveRubberBand();
        ShowAndActivateMain(window);
    }
    return 1;
}

LRESULT ShowLayoutViewWindow()
{
    GetFrameFlags().auxViewRefresh = 1;
    LogLayoutView("%ld On", 2);
    if (HWND window = GetLayoutViewWindow()) ShowAndActivateMain(window);
    return 1;
}

LRESULT HideLayoutViewWindow()
{
    GetFrameFlags().auxViewRefresh = 1;
    LogLayoutView("%ld Off", 0);
    if (HWND window = GetLayoutViewWindow()) ::ShowWindow(window, SW_HIDE);
    return 1;
}

namespace {

HWND g_layoutView = nullptr;
HWND g_loupeView = nullptr;

}  // namespace

void SetLayoutViewWindows(HWND layoutView, HWND loupeView)
{
    // Set once with both popups; until then both getters return null.
    g_layoutView = layoutView;
    g_loupeView = loupeView;
}

HWND GetLayoutViewWindow() { return g_layoutView; }
HWND GetLoupeViewWindow() { return g_loupeView; }

int RegisterLayoutWindowClasses(HINSTANCE instance)
{
    // Cells get 8 extra bytes (the block at offset 0, the index at 4); the two floating views get
    // 4.
    const struct {
        const char* name;
        WNDPROC proc;
        int extra;
        HBRUSH brush;
    } classes[] = {
        {"LAY_WND", LayoutCellWndProc, 8, nullptr},
        {"#LAYOUTVIEW#", LayoutViewWndProc, 4, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))},
        {"#ROUPEVIEW#", LoupeViewWndProc, 4, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))},
    };
    for (const auto& c : classes) {
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.extra;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = c.brush;
        wc.lpszClassName = c.name;
        // Stops at the first failure; classes registered before it stay registered.
        if (RegisterClassA(&wc) == 0) return 0;
    }
    return 1;
}

int UnregisterLayoutWindowClasses(HINSTANCE instance)
{
    // Results are ignored, so the answer is always 1.
    UnregisterClassA("LAY_WND", instance);
    UnregisterClassA("#LAYOUTVIEW#", instance);
    UnregisterClassA("#ROUPEVIEW#", instance);
    return 1;
}
