// Host messages for views, windows and colours.
#include <cmath>
#include <cstring>

#include "DravikDb.h"
#include "DrawingColours.h"
#include "HostMessages.h"
#include "commands/HostServiceFamilies.h"
#include "commands/HostServiceSite.h"
#include "core/ConfigData.h"
#include "core/LocalSettings.h"
#include "view/ViewCoordinates.h"

namespace {

// The current drawing attributes as plug-ins copy them: the view's attribute block and the
// byte and text-colour word kept behind it, 339 bytes from the block's colour on.
constexpr size_t kAttributesOffset = offsetof(PDBINFO, colour);
// The span runs 339 bytes from colour. The static_assert pins colour at offset 88 and requires the
// span to end exactly at modified, so a layout change in PDBINFO stops the build instead of
// letting a copy spill into the flag.
constexpr size_t kAttributesSize = 339;
static_assert(kAttributesOffset == 88 && kAttributesOffset + kAttributesSize == offsetof(PDBINFO, modified),
              "the attribute block ends before the modified flag");

// The colour mode is read from the live local settings on each call, so the same entry can map
// differently when that setting changes.
COLORREF VisibleAgainstBackground(COLORREF colour, COLORREF background)
{
    return ColourShownAgainst(colour, background, GetLocalSettingsLive().setup.bColorMode);
}

LRESULT CopyAttributes(LPARAM lParam, bool write)
{
    CHostServiceSite& site = GetHostServiceSite();
    PDBINFO* block = ActiveDrawingBlock(site);
    // Without an active drawing block or a buffer nothing is copied and 0 is returned. lParam must
    // point to at least 339 bytes, and only a write notifies the site.
    if (block == nullptr || lParam == 0) return 0;
    auto* bytes = reinterpret_cast<uint8_t*>(block) + kAttributesOffset;
    if (write) {
        std::memcpy(bytes, reinterpret_cast<const void*>(lParam), kAttributesSize);
        site.NotifyDrawingAttributesChanged();
    } else {
        std::memcpy(reinterpret_cast<void*>(lParam), bytes, kAttributesSize);
    }
    return 1;
}

LRESULT FillColourTable(WPARAM variant, COLORREF* table)
{
    if (table == nullptr) return 0;
    const COLORREF background = GetDrawingBackColor();
    const int v = static_cast<int>(variant);
    // variant is read in hundreds. A multiple of 100 takes the program palette, any other value
    // the drawing's own colours. Example: 100 gives the palette adjusted for visibility, 0 or 200
    // the raw palette, 101 the drawing's colours adjusted, and 1 or 201 them raw.
    if (v % 100 == 0) {
        const COLORREF* palette = GetConfigDataRuntime().palette;
        for (int i = 0; i < kColourCount; ++i) table[i] = palette[i];
        // Entry 0 is always the background, matching WM_CAD_GET_COLOR with lParam 0.
        table[0] = background;
        if ((variant & 0xFFFF) == 100)
            for (int i = 1; i < kColourCount; ++i) table[i] = VisibleAgainstBackground(table[i], background);
        return 1;
    }
    table[0] = background;
    PDBINFO* block = ActiveDrawingBlock(GetHostServiceSite());
    void* db = block ? block->engineDb : nullptr;
    auto* info = db ? static_cast<const DbInfoBlock*>(ZUriGetDbInfoPtr(0, db)) : nullptr;
    // Without an active view, engine database or info block the call fails after only entry 0 has
    // been written.
    if (info == nullptr) return 0;
    const bool visible = v - v % 100 == 100;
    for (int i = 1; i < kColourCount; ++i) {
        const ColourRecord& c = info->colours[i];
        // Each component is masked to its low byte before RGB packs it.
        const COLORREF colour = RGB(c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF);
        table[i] = visible ? VisibleAgainstBackground(colour, background) : colour;
    }
    return 1;
}

// A drawing scale fit to divide by.
double UsableScale(double scale)
{
    const double magnitude = std::fabs(scale);
    // Non-finite scales and magnitudes outside [1e-8, 1e8) become 1.0 so the margin divisions stay
    // finite; a negative scale inside that range keeps its sign. Example: 0 gives 1.0 and 50 stays
    // 50.
    return !std::isfinite(scale) || magnitude < 1e-8 || magnitude >= 1e8 ? 1.0 : scale;
}

LRESULT MarginFrame(double* frame)
{
    CHostServiceSite& site = GetHostServiceSite();
    PDBINFO* block = ActiveDrawingBlock(site);
    // A margin-frame colour of 0 or less means no frame, and the call reports 0.
    if (block == nullptr || block->engineDb == nullptr || site.MarginFrameColour() <= 0) return 0;
    DbInfoRecord info;
    std::memset(&info, 0, sizeof(info));
    if (!ZUriGetDBInfo(&info, block->engineDb)) return 0;
    const double scale = UsableScale(info.scale);
    double left, right, top, bottom;
    // Paper wider than it is high counts as landscape, which picks the margin set.
    site.Margins(info.paperHeightMm < info.paperWidthMm, &left, &right, &top, &bottom);
    if (frame != nullptr) {
        const double ex = info.drawingWidth, ey = info.drawingHeight;
        // The frame is the drawing extent centred on the origin, with each margin divided by the
        // scale and taken off, in the order left, top, right, bottom. Example: width 420, scale 1
        // and left margin 10 give frame[0] = 10 - 210 = -200.
        frame[0] = left / scale - ex / 2;
        frame[1] = ey / 2 - top / scale;
        frame[2] = ex / 2 - right / scale;
        frame[3] = bottom / scale - ey / 2;
    }
    return 1;
}

}  // namespace

// The two corners give a centre and a size. A zero width or height is replaced by the drawing's
// extent, so a single point zooms to the drawing's size around that point.
int ZoomViewToArea(const HostPoint& point1, const HostPoint& point2)
{
    CHostServiceSite& site = GetHostServiceSite();
    HWND view = site.ActiveView();
    PDBINFO* block = view ? site.ViewBlock(view) : nullptr;
    if (block == nullptr) return 0;
    double width = std::fabs(point1.x - point2.x);
    double height = std::fabs(point1.y - point2.y);
    const double centreX = (point1.x + point2.x) / 2;
    const double centreY = (point1.y + point2.y) / 2;
    if (width == 0 || height == 0) {
        DbInfoRecord info;
        std::memset(&info, 0, sizeof(info));
        // Without an engine database info stays zeroed, so the replaced size is 0 and the guard
        // below returns 0.
        if (block->engineDb != nullptr) ZUriGetDBInfo(&info, block->engineDb);
        if (width == 0) width = std::fabs(info.drawingWidth);
        if (height == 0) height = std::fabs(info.drawingHeight);
    }
    RECT client = {};
    GetClientRect(view, &client);
    const int clientWidth = client.right - client.left, clientHeight = client.bottom - client.top;
    // An empty rectangle with an empty drawing, or a view without a client area, has no scale.
    if (!(width > 0) || !(height > 0) || clientWidth <= 0 || clientHeight <= 0) return 0;
    // The smaller ratio makes the whole area fit the client. Example: client 800×600 and area
    // 400×100 give min(2, 6) = 2.
    double scale = std::fabs(std::fmin(clientWidth / width, clientHeight / height));
    if (!std::isfinite(scale) || scale == 0 || !std::isfinite(centreX) || !std::isfinite(centreY)) return 0;
    // Only view modes 0 to 2 change, and the current mode is copied into its backup before it is
    // overwritten. Other modes are repainted unchanged but still report 1.
    if (block->viewMode >= 0 && block->viewMode <= 2) {
        ViewModeInfo& mode = CurrentViewMode(*block);
        CurrentViewModeBackup(*block) = mode;
        // With the edge buttons on, the scale is reduced by the view's shrink ratio so the area
        // stays clear of the border.
        if (site.ViewMarginOn()) scale *= GetViewShrinkRatio(view);
        mode.offsetX = -centreX;
        mode.offsetY = -centreY;
        mode.scale = scale;
    }
    site.RepaintView(view);
    if (HWND main = site.MainWindow()) {
        // The panel window is asked for with id 100 and sent command 100; a missing or stale
        // window is skipped.
        auto statusBar = reinterpret_cast<HWND>(SendMessageA(main, WM_CAD_GET_PANEL_WINDOW, 100, 0));
        if (statusBar != nullptr && IsWindow(statusBar)) SendMessageA(statusBar, WM_COMMAND, 100, 0);
    }
    return 1;
}

BOOL CCadSysCmdView::ProcessWindowMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                          DWORD mapId)
{
    // Only message map 0 is handled; anything else returns FALSE so other handlers see it.
    if (mapId != 0) return FALSE;
    CHostServiceSite& site = GetHostServiceSite();
    // lParam is read as a command record only by the draw and zoom cases; the others use it
    // directly.
    const auto* p = reinterpret_cast<const CmdParamRecord*>(lParam);
    switch (uMsg) {
    case WM_CAD_GET_VIEW_SETTINGS:
    case WM_CAD_GET_VIEW_SETTINGS2:
        lResult = CopyAttributes(lParam, false);
        return TRUE;
    case WM_CAD_SET_VIEW_SETTINGS:
        lResult = CopyAttributes(lParam, true);
        return TRUE;
    case WM_CAD_DRAW_ELEMENT:
        lResult = p ? site.RedrawElementInViews(p->view, p->mode, reinterpret_cast<void*>(p->element)) : 0;
        return TRUE;
    case WM_CAD_ZOOM_TO_AREA:
        lResult = p ? ZoomViewToArea(p->point1, p->point2) : 0;
        return TRUE;
    case WM_CAD_MAXIMIZE_VIEW:
        if (HWND view = site.ActiveView()) {
            // The main window is restored first, then the view's parent frame, or the view itself
            // when it has no parent, is maximised.
            ShowWindow(site.MainWindow(), SW_RESTORE);
            HWND frame = GetParent(view);
            ShowWindow(frame ? frame : view, SW_SHOWMAXIMIZED);
        }
        lResult = 1;
        return TRUE;
    case WM_CAD_MINIMIZE_MAIN:
        ShowWindow(site.MainWindow(), SW_MINIMIZE);
        lResult = 1;
        return TRUE;
    case WM_CAD_RAISE_MAIN:
        // The main window is shown and placed at the top of the Z order without moving or resizing
        // it.
        SetWindowPos(site.MainWindow(), nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
        lResult = 1;
        return TRUE;
    case WM_CAD_GET_COLOR:
        // Only the background and the 256 entries of the table exist.
        if (lParam == 0) lResult = GetDrawingBackColor();
        else if (lParam > 0 && lParam < kColourCount) lResult = GetConfigDataRuntime().palette[lParam];
        else lResult = 0;
        return TRUE;
    case WM_CAD_GET_COLOR_TABLE:
        lResult = FillColourTable(wParam, reinterpret_cast<COLORREF*>(lParam));
        return TRUE;
    case WM_CAD_GET_MARGIN_FRAME:
        lResult = MarginFrame(reinterpret_cast<double*>(lParam));
        return TRUE;
    default:
        return FALSE;
    }
}
