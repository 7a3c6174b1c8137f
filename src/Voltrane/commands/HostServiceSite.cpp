/*
 * Implements the default host-service site, which answers plug-in host services by forwarding to
 * the program's view table, drawing files, page operations, settings and parameter-panel
 * functions. A file-scope default object is always present, and a replaceable pointer decides
 * which site GetHostServiceSite returns, so a test can install its own subclass and passing null
 * restores the default. Most methods are thin forwards. The few with logic find the views that
 * share a drawing by comparing engine databases, walk from a view's block to an attached database,
 * or route a panel call by its function code.
 */
#include "commands/HostServiceSite.h"

#include "DravikDb.h"
#include "commands/CommandCatalog.h"
#include "commands/CommandHost.h"
#include "commands/ElementServices.h"
#include "commands/PluginModules.h"
#include "commands/UndoServices.h"
#include "core/CadSystem.h"
#include "core/LocalSettings.h"
#include "drawing/DrawingOpen.h"
#include "drawing/DrawingSave.h"
#include "drawing/PageOperations.h"
#include "panels/ParameterPanelDisplay.h"
#include "panels/ParameterPanelModel.h"
#include "view/ViewServices.h"
#include "view/ElementDrawing.h"
#include "view/ViewTable.h"

namespace {

CHostServiceSite g_programSite;
// g_site never holds null, because SetHostServiceSite maps null back to &g_programSite, so
// GetHostServiceSite can always dereference it.
CHostServiceSite* g_site = &g_programSite;

}  // namespace

CHostServiceSite& GetHostServiceSite() { return *g_site; }

void SetHostServiceSite(CHostServiceSite* site) { g_site = site ? site : &g_programSite; }

PDBINFO* ActiveDrawingBlock(CHostServiceSite& site)
{
    HWND view = site.ActiveView();
    // ActiveView is checked first so ViewBlock is never asked about a null window; a view without
    // a block also yields null.
    return view != nullptr ? site.ViewBlock(view) : nullptr;
}

HWND CHostServiceSite::MainWindow() { return GetCommandHost().MainWindow(); }

HWND CHostServiceSite::ActiveView() { return GetActiveView(); }

PDBINFO* CHostServiceSite::ViewBlock(HWND view) { return GetViewBlock(view); }

int CHostServiceSite::ViewsOfDrawing(HWND view, HWND* out, int capacity)
{
    // Two views show the same drawing when their blocks point at the same engineDb. The given view
    // takes slot 0 before the table scan, and the scan skips it so it is not listed twice.
    // Example: capacity 3 with four views sharing the database returns 3, the given view plus the
    // first two found in slot order.
    PDBINFO* block = ViewBlock(view);
    // A window without a block, or no room in out, returns 0 and writes nothing.
    if (block == nullptr || capacity <= 0) return 0;
    int count = 0;
    out[count++] = view;
    for (int slot = 0; slot < kViewTableSize && count < capacity; ++slot) {
        HWND other = GetViewInSlot(slot);
        if (other == nullptr || other == view) continue;
        PDBINFO* otherBlock = ViewBlock(other);
        if (otherBlock != nullptr && otherBlock->engineDb == block->engineDb) out[count++] = other;
    }
    return count;
}

void CHostServiceSite::RepaintView(HWND view)
{
    if (view == nullptr) return;
    // Invalidating with erase and then calling UpdateWindow makes the paint run now rather than
    // when the queue is idle.
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
}

void CHostServiceSite::RefreshDrawingViews(HWND view) { ::RefreshDrawingViews(view); }
void CHostServiceSite::SetDrawingModified(HWND view) { ::SetDrawingModified(view); }
void CHostServiceSite::ClearDrawingModified(HWND view)
{
    // Only the block's flag is cleared, with no refresh; a window without a block is ignored.
    if (PDBINFO* block = ViewBlock(view)) block->modified = 0;
}
void CHostServiceSite::NotifyDrawingAttributesChanged() { RefreshToolPanelAttributes(); }
LRESULT CHostServiceSite::RedrawElementInViews(HWND view, int colour, void* element)
{
    return ::RedrawElementInViews(view, colour, element);
}

int CHostServiceSite::MarginFrameColour() { return GetCadSystem().setup.paper_margin.color; }

void CHostServiceSite::Margins(bool landscape, double* left, double* right, double* top, double* bottom)
{
    // landscape picks the first set of margins and portrait the set ending in 2. All four outputs
    // are always written, so no pointer may be null.
    const PaperMarginEx& m = GetCadSystem().setup.paper_margin;
    *left = landscape ? m.left : m.left2;
    *right = landscape ? m.right : m.right2;
    *top = landscape ? m.top : m.top2;
    *bottom = landscape ? m.bottom : m.bottom2;
}

// The views' edge buttons (bScTestBtn) take a border of the client area: a zoom leaves it free.
int CHostServiceSite::ViewMarginOn() { return GetLocalSettingsLive().setup.bScTestBtn != 0 ? 1 : 0; }

void CHostServiceSite::RefreshToolPanel() { RefreshToolPanelDrawingInfo(); }

void CHostServiceSite::SendToolPanelCommand(WPARAM command)
{
    // Without a tool panel window nothing is sent; the command travels in wParam with lParam 0.
    if (HWND panel = GetToolPanelWindow()) SendMessageA(panel, WM_COMMAND, command, 0);
}

LRESULT CHostServiceSite::ReadAttachedDbElement(CmdParamRecord* p)
{
    // The record's element value is passed as a pointer and its record index is narrowed to int;
    // the pointer result comes back as the LRESULT.
    return reinterpret_cast<LRESULT>(::ReadAttachedDbElement(p->view, reinterpret_cast<void*>(p->element),
                                                             static_cast<int>(p->record), p->elementRecord));
}

void* CHostServiceSite::AttachedDatabase(HWND view)
{
    // Each link of the chain (view block, engine database record, raster attachment) may be null,
    // and any null link gives null.
    PDBINFO* block = ViewBlock(view);
    auto* record = block ? static_cast<EngineDbRecord*>(block->engineDb) : nullptr;
    auto* attachment = record ? static_cast<RasterAttachment*>(record->rasterAttachment) : nullptr;
    return attachment ? attachment->attachedDb : nullptr;
}

// A save to a name saves the drawing window that shows the file of that name.
LRESULT CHostServiceSite::SaveDrawing(HWND view, int mode, const char* fileName)
{
    // Without a file name the caller's mode goes straight through. With one, the name is recorded
    // first and the save then runs in the forced-by-name mode, so the two calls keep this order.
    if (fileName == nullptr) return ::SaveDrawing(view, mode);
    SetForcedSaveFileName(fileName);
    return ::SaveDrawing(view, kSaveForcedByName);
}

// A plug-in's request loads the linked image without asking.
LRESULT CHostServiceSite::LoadLinkedTiffImage(const char* drawingPath) { return ::LoadLinkedTiffImage(drawingPath, 1); }
LRESULT CHostServiceSite::RunExportPlugin(const char* arguments) { return ::RunExportPlugin(arguments); }
LRESULT CHostServiceSite::RunDrawingEventCommand(int type)
{
    // The event command runs for the active view's block; with no active view, ViewBlock is handed
    // null.
    return ::RunDrawingEventCommand(ViewBlock(ActiveView()), type);
}
void CHostServiceSite::SetOpenSwitch(int which, int on) { SetDrawingOpenSwitch(which, on); }
int CHostServiceSite::OpenSwitch(int which) { return DrawingOpenSwitch(which); }
void CHostServiceSite::ClearUndo(void* database) { ::ClearUndo(database); }

// The command line stays in the host's buffer until the next request.
const char* CHostServiceSite::CommandLineById(int id)
{
    // One static buffer serves every call, so each call overwrites the text the previous one
    // returned; null means the lookup failed.
    static char line[MAX_PATH * 2];
    return GetLumbraCmd().GetCommandLineById(id, line, sizeof(line)) ? line : nullptr;
}
void CHostServiceSite::SetAuxiliaryViewRefresh() { RequestAuxViewRefresh(); }

LRESULT CHostServiceSite::DeletePage(HWND view, int page) { return ::DeletePageOf(view, page, 0); }

LRESULT CHostServiceSite::GetActiveLayerName(int page, int layer, char* buffer, INT_PTR out)
{
    // The integer out is reinterpreted as a second char pointer for the layer-side function.
    return ::GetActiveLayerName(page, layer, buffer, reinterpret_cast<char*>(out));
}
LRESULT CHostServiceSite::SetActiveLayerName(int page, int layer, const char* name, const char* group)
{
    return ::SetActiveLayerName(page, layer, name, group);
}
LRESULT CHostServiceSite::CollectPageLayerUsage(HWND view, WORD* table, int page)
{
    return ::CollectPageLayerUsage(view, table, page);
}
LRESULT CHostServiceSite::PageService(int subCode, LPARAM lParam) { return RunPageService(subCode, lParam); }

LRESULT CHostServiceSite::CallPanel(const PboxCall& call)
{
    // Both casts are taken from the same lParam up front. Each case uses only the one matching its
    // function: the add request for show-panel and the add cases, and the item request for the
    // get, set, value and item cases.
    const auto* add = reinterpret_cast<const PboxAddRequest*>(call.lParam);
    const auto* item = reinterpret_cast<const PboxItemRequest*>(call.lParam);
    switch (call.function) {
    case kPboxCreatePanel: return PboxCreatePanel(reinterpret_cast<const char*>(call.lParam));
    case kPboxDestroyPanel: return PboxDestroyPanel(static_cast<int>(call.lParam), call.fourth);
    case kPboxShowWindow:
    case kPboxHideWindow: {
        HWND window = reinterpret_cast<HWND>(call.lParam);
        // Show and hide act directly on the window in lParam, checked with IsWindow, and report 1
        // even when the handle was null or stale.
        if (window != nullptr && IsWindow(window)) ShowWindow(window, call.function == kPboxShowWindow ? SW_SHOW : SW_HIDE);
        return 1;
    }
    case kPboxShowPanel: return PboxShowPanel(add);
    case kPboxAddPushButton: return PboxAddPushButton(add);
    case kPboxAddRadioButton: return PboxAddRadioButton(add);
    case kPboxAddCheckButton: return PboxAddCheckButton(add);
    case kPboxAddList: return PboxAddList(add);
    case kPboxAddListEx: return PboxAddListEx(add);
    case kPboxAddEdit: return PboxAddEdit(add);
    case kPboxAddText: return PboxAddText(add);
    case kPboxAddCombo: return PboxAddCombo(add);
    case kPboxGetItemText: return PboxGetItemText(item);
    case kPboxSetItemText: return PboxSetItemText(item);
    case kPboxSetItemText2: return PboxSetItemText2(item);
    case kPboxGetItemText2: return PboxGetItemText2(item);
    case kPboxItemValue: return PboxItemValue(item);
    case kPboxItemValue2: return PboxItemValue2(item);
    case kPboxComboSelection: return PboxComboSelection(item);
    case kPboxEnableItem: return PboxEnableItem(item);
    case kPboxSetItemColors: return PboxSetItemColors(item);
    case kPboxPressItem: return PboxPressItem(item);
    case kPboxSetItemLabel: return PboxSetItemLabel(item);
    }
    // An unknown function code returns 0.
    return 0;
}
