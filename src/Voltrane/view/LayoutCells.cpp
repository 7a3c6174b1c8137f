/*
 * Switches a drawing view between its normal picture and a page-layout grid of "LAY_WND" child
 * cells. Each cell paints a third-scale picture of one page (pageLayout 1) or of one layer of the
 * chosen layoutPage (pageLayout 2). The view block's pageLayout, layoutGroup and layoutPage fields
 * hold the mode. Entering builds the cells and the page table; leaving destroys the cells and
 * restores the scroll bars. Right clicks step between the page and layer grids, the vertical
 * scroll range counts the groups of cells, and a left click in the layer grid stores the layer and
 * raises an input event.
 */
#include "view/LayoutCells.h"

#include <cstring>

#include "DravikDb.h"
#include "HostMessages.h"
#include "InputCodes.h"
#include "commands/InputEvent.h"
#include "core/CadSystem.h"
#include "core/LocalSettings.h"
#include "core/SystemLog.h"
#include "drawing/LayoutPageTable.h"
#include "drawing/PageOperations.h"
#include "view/RubberBand.h"
#include "view/ViewCoordinates.h"
#include "view/ViewPaint.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"

namespace {

// The layer of the last left-clicked layer cell, handed out by GetPickedLayoutLayer once
// kEventLayoutCell is raised.
int g_pickedLayer = 0;
// The page of the last page cell that was right-clicked into its layers; GetPickedLayoutPage
// returns it.
int g_pickedPage = 0;
// Set by SetPageLayoutView when layout is to be left; only ClearLayoutRecheckRequest resets it.
int g_recheck = 0;

// Fill of a cell with nothing valid to show; kCaptionBack backs the caption text and the outer
// frame.
constexpr COLORREF kInvalidCell = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kCaptionBack = RGB(0x60, 0x60, 0x60);

// A cell's block is its parent view's block; null for a cell without a parent.
PDBINFO* ParentBlock(HWND cell)
{
    HWND view = ::GetParent(cell);
    return view ? GetViewBlock(view) : nullptr;
}

// Each cell keeps its grid index in its window extra bytes at offset 4, written when
// EnterPageLayout makes it; offset 0 receives the block on each paint.
int CellIndex(HWND cell) { return static_cast<int>(::GetWindowLongPtrA(cell, 4)); }

// Erases and repaints every existing cell after a mode or page change, without rebuilding the
// cells.
void InvalidateCells(HWND view)
{
    for (HWND cell = GetFirstLayoutCell(view); cell; cell = GetNextLayoutCell(cell)) ::InvalidateRect(cell, nullptr, TRUE);
}

// Vertical range from 1 to the number of groups, at position 1; the horizontal bar is left alone.
void SetGroupRange(HWND view, int items)
{
    ::SetScrollRange(view, SB_VERT, 1, LayoutGroupCount(items), FALSE);
    ::SetScrollPos(view, SB_VERT, 1, TRUE);
}

// SWP_FRAMECHANGED makes the changed scroll-bar style bits take effect on the frame at once.
void SetStyleBits(HWND view, LONG_PTR add, LONG_PTR remove)
{
    LONG_PTR style = ::GetWindowLongPtrA(view, GWL_STYLE);
    ::SetWindowLongPtrA(view, GWL_STYLE, (style | add) & ~remove);
    ::SetWindowPos(view, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

// Sends the wParam to the tool panel as a WM_COMMAND when there is a panel; the reply is not used.
void NotifyToolPanel(WPARAM wParam)
{
    if (HWND panel = GetToolPanelWindow()) ::SendMessageA(panel, WM_COMMAND, wParam, 0);
}

// The mode is cleared before the cells go, so any cell message on the way finds inLayout false;
// cells are destroyed by taking the first one until none is left.
void LeavePageLayout(HWND view, PDBINFO* block)
{
    block->pageLayout = 0;
    while (HWND cell = GetFirstLayoutCell(view)) {
        ::ShowWindow(cell, SW_HIDE);
        ::DestroyWindow(cell);
    }
    // With bScTestBtn set the view loses both scroll bars; otherwise both come back with a 0 to
    // 100 range, centred at 50.
    if (GetLocalSettingsLive().setup.bScTestBtn != 0) {
        SetStyleBits(view, 0, WS_HSCROLL | WS_VSCROLL);
    } else {
        SetStyleBits(view, WS_HSCROLL | WS_VSCROLL, 0);
        ::SetScrollRange(view, SB_HORZ, 0, 100, FALSE);
        ::SetScrollRange(view, SB_VERT, 0, 100, FALSE);
        ::SetScrollPos(view, SB_HORZ, 50, TRUE);
        ::SetScrollPos(view, SB_VERT, 50, TRUE);
    }
    // Low word 100 with high word 0 on leaving; EnterPageLayout sends the same low word with high
    // word 1.
    NotifyToolPanel(100);
    ::InvalidateRect(view, nullptr, TRUE);
    ::UpdateWindow(view);
    // Only when the running input accepts a rubber band: it is erased and the command is told that
    // the picture changed.
    if (GetInputEventRecord().acceptMask & kAcceptRubberBand) {
        UpdateRubberBand(view, 0, 0, 1);
        RaiseInputEvent(kEventPictureChanged);
    }
}

// The cells in their 3 x 3 grid, each a third of the client area and `extraWidth` pixels
// wider (1 when the cells are made, 2 when a resized view places them again) and one taller.
void PlaceCells(HWND view, int width, int height, int extraWidth)
{
    for (HWND cell = GetFirstLayoutCell(view); cell; cell = GetNextLayoutCell(cell)) {
        // Multiplication comes before division. Example: width 301, index 5 gives x = 2 * 301 / 3
        // = 200, y = height / 3, and a width of 100 plus extraWidth.
        const int index = CellIndex(cell);
        ::MoveWindow(cell, index % 3 * width / 3, index / 3 * height / 3, width / 3 + extraWidth, height / 3 + 1, TRUE);
    }
}

void EnterPageLayout(HWND view, PDBINFO* block)
{
    // Only the vertical bar stays: it selects the group of cells.
    SetStyleBits(view, WS_VSCROLL, WS_HSCROLL);
    RECT client;
    ::GetClientRect(view, &client);
    auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(view, GWLP_HINSTANCE));
    // A cell that cannot be created is skipped; the others keep their own indices, so its place in
    // the grid stays empty.
    for (int index = 0; index < kLayoutCellCount; ++index) {
        HWND cell = ::CreateWindowExA(0, "LAY_WND", "TEST", WS_CHILD, 0, 0, 0, 0, view, nullptr, instance, nullptr);
        if (cell == nullptr) continue;
        ::SetWindowLongPtrA(cell, 4, index);
    }
    // Cells are placed and shown only after all exist, since both loops walk the cell list.
    PlaceCells(view, client.right, client.bottom, 1);
    for (HWND cell = GetFirstLayoutCell(view); cell; cell = GetNextLayoutCell(cell)) ::ShowWindow(cell, SW_SHOW);
    // Starts in the page grid, at the first group, with no chosen page.
    block->pageLayout = 1;
    block->layoutGroup = 0;
    block->layoutPage = 0;
    // The cells may paint in any order: the table is ready before the first of them.
    BuildLayoutPageTable(block);
    // One group for each kLayoutCellCount pages of the drawing.
    SetGroupRange(view, CountDrawingPages(block->engineDb));
    NotifyToolPanel(MAKEWPARAM(100, 1));
}

void OnRightClick(HWND cell, PDBINFO* block)
{
    HWND view = ::GetParent(cell);
    // n is the item the clicked cell shows in the current group.
    const int n = LayoutCellNumber(CellIndex(cell), block->layoutGroup);
    // From the layer grid, any right click goes back to the page grid at its first group, with the
    // page table rebuilt.
    if (block->pageLayout == 2) {
        block->pageLayout = 1;
        block->layoutPage = 0;
        block->layoutGroup = 0;
        BuildLayoutPageTable(block);
        InvalidateCells(view);
        SetGroupRange(view, CountDrawingPages(block->engineDb));
    } else if (block->pageLayout == 1) {
        // A cell without a page only posts command 3314 to the tool panel and leaves the mode
        // unchanged.
        if (!IsLayoutCellValid(block, n)) {
            if (HWND panel = GetToolPanelWindow()) ::PostMessageA(panel, WM_COMMAND, 3314, 0);
            return;
        }
        g_pickedPage = 0;
        // The cell's page becomes both the picked page and layoutPage, which the layer grid
        // filters on; from here the groups count that page's layers.
        g_pickedPage = GetLayoutCellPage(block, n);
        block->layoutPage = g_pickedPage;
        block->pageLayout = 2;
        block->layoutGroup = 0;
        InvalidateCells(view);
        SetGroupRange(view, CountLayoutCellLayers(block, n));
    }
}

// Caption in white on kCaptionBack, 20 pixels above the bottom, then a one-pixel outer frame in
// kCaptionBack with a white one inside it; every GDI object made here is deleted before return.
void DrawCaptionAndFrame(HDC dc, const RECT& client, const char* caption)
{
    HFONT font = ::CreateFontA(12, 6, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "System");
    HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::SetBkColor(dc, kCaptionBack);
    ::SetBkMode(dc, OPAQUE);
    ::TextOutA(dc, 5, client.bottom - 20, caption, static_cast<int>(std::strlen(caption)));
    if (oldFont) ::SelectObject(dc, oldFont);
    if (font) ::DeleteObject(font);
    HBRUSH outer = ::CreateSolidBrush(kCaptionBack);
    HBRUSH inner = ::CreateSolidBrush(RGB(255, 255, 255));
    RECT r = client;
    ::FrameRect(dc, &r, outer);
    ::InflateRect(&r, -1, -1);
    ::FrameRect(dc, &r, inner);
    ::DeleteObject(outer);
    ::DeleteObject(inner);
}

}  // namespace

// Groups rounded up, never below 1: with kLayoutCellCount 9, 9 items give 1 group, 10 give 2, and
// 0 items still give 1.
int LayoutGroupCount(int items) { return items < 1 ? 1 : (items - 1) / kLayoutCellCount + 1; }

// Groups 0 and 1 both show the first items, so group 2 starts at kLayoutCellCount; with 9 cells,
// index 4 in group 3 gives 4 + 18 = 22.
int LayoutCellNumber(int index, int group) { return group < 2 ? index : index + kLayoutCellCount * (group - 1); }

int GetPickedLayoutLayer() { return g_pickedLayer; }
int GetPickedLayoutPage() { return g_pickedPage; }

void RequestLayoutRecheck() { g_recheck = 1; }
int IsLayoutRecheckRequested() { return g_recheck; }
void ClearLayoutRecheckRequest() { g_recheck = 0; }

// For a resized view: each cell is two pixels wider than a third, where new cells are one wider.
void PlaceLayoutCells(HWND view, int width, int height) { PlaceCells(view, width, height, 2); }

int TogglePageLayoutView(HWND view)
{
    // 0 without a view or block; otherwise the mode flips and the result is 1.
    PDBINFO* block = view ? GetViewBlock(view) : nullptr;
    if (block == nullptr) return 0;
    // The frame's edge buttons are enabled when page layout is left, disabled when entered.
    if (HWND frame = ::GetParent(view)) ::SendMessageA(frame, WM_COMMAND, MAKEWPARAM(1050, block->pageLayout), 0);
    if (block->pageLayout != 0) {
        LeavePageLayout(view, block);
    } else {
        EnterPageLayout(view, block);
    }
    return 1;
}

void CellPaint(HWND cell, PDBINFO* block, int n)
{
    // The paint is timed with the performance counter and logged in seconds at the end; a zero
    // frequency logs 0.
    LARGE_INTEGER frequency = {}, start = {}, end = {};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(cell, &paint);
    // Without a DC the function returns early and nothing is logged.
    if (dc == nullptr) return;
    RECT client;
    ::GetClientRect(cell, &client);
    void* db = block->engineDb;
    // A copy, so clearing lastPointShown leaves the view's own settings as they were.
    ViewPaintSettings settings = CurrentViewPaintSettings();
    settings.lastPointShown = 0;
    // Static and cleared on every paint, so nothing from the previous cell's drawing information
    // is carried over.
    static DbInfoRecord info;
    std::memset(&info, 0, sizeof info);
    ZUriGetDBInfo(&info, db);
    // The cell shows what the whole view would show, a third as large.
    PDBINFO third = *block;
    CurrentViewMode(third).scale /= 3;
    static DrawParamBlock drawBlock;
    FillDrawParamBlock(drawBlock, third, info, client, cell, dc, settings);
    ZUriDrawPre(db, &drawBlock);
    // An invalid cell is filled grey and captioned; nothing of the drawing is drawn in it.
    const bool valid = IsLayoutCellValid(block, n) != 0;
    HBRUSH fill = ::CreateSolidBrush(valid ? settings.background : kInvalidCell);
    ::FillRect(dc, &client, fill);
    ::DeleteObject(fill);
    if (valid) {
        // Page grid: only the cell's page is drawn. Layer grid: only this cell's layer of the
        // chosen page.
        if (block->pageLayout == 1) {
            drawBlock.filterPageLayer = 1;
            drawBlock.filterPage = GetLayoutCellPage(block, n);
        } else if (block->pageLayout == 2) {
            drawBlock.optionWord = 1;
            drawBlock.filterPageLayer = 1;
            drawBlock.filterPage = block->layoutPage;
            drawBlock.filterByLayer = 1;
            drawBlock.filterLayer = GetLayoutCellLayer(block, n);
        }
        ZUriDraw(db, &drawBlock);
        DrawScratchOverlays(db, drawBlock, nullptr, false);
    }
    char caption[300];
    GetLayoutCellCaption(block, n, caption, sizeof caption);
    DrawCaptionAndFrame(dc, client, caption);
    ::EndPaint(cell, &paint);
    ::QueryPerformanceCounter(&end);
    const double seconds = frequency.QuadPart > 0 ? static_cast<double>(end.QuadPart - start.QuadPart) /
                                                        static_cast<double>(frequency.QuadPart)
                                                  : 0.0;
    // Logged at level 3 under "Drawing Time" for every cell paint.
    WriteSystemLog(3, "Drawing Time", "描画時間 %lf(sec)", seconds);
}

LRESULT CALLBACK LayoutCellWndProc(HWND cell, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The block is read from the parent view on every message; inLayout is false when that view is
    // not in layout, and then the cell handles nothing itself.
    PDBINFO* block = ParentBlock(cell);
    const bool inLayout = block != nullptr && block->pageLayout != 0;
    switch (message) {
    case WM_PAINT:
        if (!inLayout || block->engineDb == nullptr) break;
        ::SetWindowLongPtrA(cell, 0, reinterpret_cast<LONG_PTR>(block));
        // Cell 0 rebuilds the page table on each paint before drawing its own picture.
        if (CellIndex(cell) == 0) BuildLayoutPageTable(block);
        CellPaint(cell, block, LayoutCellNumber(CellIndex(cell), block->layoutGroup));
        return 0;
    case WM_MOUSEMOVE: {
        RECT r;
        ::GetClientRect(cell, &r);
        // The cell shows the view at a third of its scale around the same centre, so the point is
        // moved to three times its distance from the centre: with cx 50, x 60 becomes 80.
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        // The short casts keep negative client coordinates negative.
        const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        SetLastViewMousePoint(3 * x - 2 * cx, 3 * y - 2 * cy);
        break;
    }
    case WM_LBUTTONDOWN:
        if (inLayout && block->pageLayout == 2) {
            const int layer = GetLayoutCellLayer(block, LayoutCellNumber(CellIndex(cell), block->layoutGroup));
            // -1 means the cell has no layer; then nothing is picked and no event is raised.
            if (layer != -1) {
                g_pickedLayer = layer;
                RaiseInputEvent(kEventLayoutCell);
            }
        }
        break;
    case WM_RBUTTONDOWN:
        if (inLayout) OnRightClick(cell, block);
        break;
    default:
        break;
    }
    // Except for a cell's own paint, every message also goes to default handling.
    return ::DefWindowProcA(cell, message, wParam, lParam);
}

LRESULT SetPageLayoutView(HWND view, int wanted)
{
    // 0 without a block. Only a real change of mode sends 1230 to the main frame: leaving (wanted
    // 0 while in layout) also sets the recheck request, entering (wanted 1 while off) does not,
    // and any other pair does nothing.
    PDBINFO* block = view ? GetViewBlock(view) : nullptr;
    if (block == nullptr) return 0;
    HWND main = GetMainFrameWnd();
    if (block->pageLayout != 0 && wanted == 0) {
        if (main) ::SendMessageA(main, WM_COMMAND, 1230, 0);
        RequestLayoutRecheck();
    } else if (block->pageLayout == 0 && wanted == 1) {
        if (main) ::SendMessageA(main, WM_COMMAND, 1230, 0);
    }
    return 1;
}
