/*
 * Page and layer operations on the engine database of the active drawing, or of a given view. They
 * read and set the current page and its display and detect masks, each page's information and
 * placement, and add or delete pages with their elements. They also switch the view between model
 * space, paper space and a viewport, and collect which layers each page uses. Most calls resolve
 * the view to its block and database through DrawingOf and return 0 when none is found. Page
 * records are read whole into a heap buffer, changed, and written back with ZUriChgPage.
 * RunPageService maps host service sub-codes to these calls.
 */
#include "drawing/PageOperations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "DravikDb.h"
#include "HostMessages.h"
#include "HostRecords.h"
#include "commands/CommandHost.h"
#include "commands/HostServiceSite.h"
#include "core/CadSystem.h"
#include "core/Dbcs.h"
#include "core/LocalSettings.h"
#include "drawing/PaperTable.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"

namespace {

// The view, its block and the block's engine database. It tests true only when the database was
// found.
struct ActiveDrawing {
    HWND view = nullptr;
    PDBINFO* block = nullptr;
    EngineDbRecord* record = nullptr;
    explicit operator bool() const { return record != nullptr; }
};

// A null view, or a view with no block, gives a drawing that tests false.
ActiveDrawing DrawingOf(HWND view)
{
    ActiveDrawing d;
    CHostServiceSite& site = GetHostServiceSite();
    d.view = view;
    d.block = view ? site.ViewBlock(view) : nullptr;
    d.record = d.block ? static_cast<EngineDbRecord*>(d.block->engineDb) : nullptr;
    return d;
}

ActiveDrawing Active() { return DrawingOf(GetHostServiceSite().ActiveView()); }

// Any nonzero language setting selects the English texts.
bool English() { return GetCadSystem().config.LANGUAGE != 0; }

// A whole engine page record, read from the engine; empty when the page does not exist.
std::unique_ptr<EnginePageRecord> ReadPage(int page, void* db)
{
    // Pages outside 1 to kMaxPage return null without asking the engine. Callers handle page 0,
    // the drawing itself, on their own.
    if (page < 1 || page > kMaxPage) return nullptr;
    auto buffer = std::make_unique<EnginePageRecord>();
    if (!ZUriGetPage(page, buffer.get(), db)) return nullptr;
    return buffer;
}

// Page n sets bit n % 32 of word n / 32; for example, page 33 is bit 1 of word 1. The page number
// is not checked here.
void SetMaskBit(uint32_t* mask, int page, bool on)
{
    const uint32_t bit = 1u << (page % 32);
    if (on)
        mask[page / 32] |= bit;
    else
        mask[page / 32] &= ~bit;
}

// Layer n sets bit n % 16 of 16-bit word n / 16; for example, layer 37 is bit 5 of word 2. Numbers
// that are not layer numbers are ignored.
void SetLayerBit(uint16_t* mask, int layer)
{
    if (IsLayerNumber(layer)) mask[layer / 16] |= static_cast<uint16_t>(1u << (layer % 16));
}

bool IsPlainType(int type) { return (type >= 1 && type <= 7) || type == kElementImage; }

// The page of a group: its first member that is not itself a group; -1 when there is none.
int GroupPage(void* db, void* element)
{
    ElementRecord member;
    for (void* m = ZUriReadFirstMember(element, &member, db); m != nullptr;
         m = ZUriReadNextMember(m, &member, db)) {
        // Nested groups and composites are skipped, not searched.
        if (member.type != kElementGroup && member.type != kElementComposite) return member.page;
    }
    return -1;
}

// Clearing transformActive and both viewport edit fields leaves no viewport transform in force.
// The main window is asked to redraw.
void SetViewMode(ActiveDrawing& d, int mode)
{
    d.record->transformActive = 0;
    d.block->viewMode = mode;
    d.block->viewportEditA = d.block->viewportEditB = 0;
    if (HWND main = GetHostServiceSite().MainWindow()) SendMessageA(main, WM_CAD_REDRAW_VIEW, 0, 0);
}

// Calls the action with the layer and page of every element and composite member that counts
// as a use of a layer: the plain kinds, images, rasters and page frames; composites by their
// plain members; figure references by their own layer, or by their first member when the layer
// word marks a figure group.
template <class Action>
void WalkLayerUses(void* db, Action action)
{
    ElementRecord r;
    for (void* e = ZUriReadElement(nullptr, 0, &r, db); e != nullptr; e = ZUriReadElement(e, 1, &r, db)) {
        if (IsPlainType(r.type) || r.type == kElementRaster || r.type == kElementViewport) {
            // The second page argument is the owner's page. For elements that stand alone, it is
            // their own page.
            action(r.layer, r.page, r.page);
        } else if (IsCompositeType(r.type)) {
            ElementRecord m;
            for (void* member = ZUriReadFirstMember(e, &m, db); member != nullptr;
                 member = ZUriReadNextMember(member, &m, db)) {
                // Each member reports its own page, with the composite's page passed as the owner.
                if (IsPlainType(m.type)) action(m.layer, m.page, r.page);
            }
        } else if (r.type == kElementFigureReference) {
            // Layer numbers above 1024 mark a figure group; 1024 itself names no layer of the
            // mask and is passed on only to be dropped by the bit setter.
            if (r.layer <= kLayerCount) {
                action(r.layer, r.page, r.page);
            } else if (ZUriGetFgroupHeaderIdx(e, db) == nullptr) {
                ElementRecord m;
                if (ZUriReadFirstMember(e, &m, db) != nullptr && IsPlainType(m.type)) action(m.layer, r.page, r.page);
            }
        }
    }
}

}  // namespace

// ---- page state and numbers ----

int CountDrawingPages(void* db)
{
    if (db == nullptr) return 0;
    // Page 0 always counts. Each existing page from 1 to kMaxPage adds one.
    int count = 1;
    for (int page = 1; page <= kMaxPage; ++page)
        if (ZUriChkPage(page, db)) ++count;
    return count;
}

int GetCurrentPage()
{
    ActiveDrawing d = Active();
    // With no drawing the result is 0, the same value as page 0.
    return d ? d.record->pageState.currentPage : 0;
}

int SetCurrentPage(int page)
{
    ActiveDrawing d = Active();
    if (!d || !IsPageNumber(page)) return 0;
    d.record->pageState.currentPage = page;
    return 1;
}

int GetPageState(PageStateInfo* out)
{
    ActiveDrawing d = Active();
    if (!d || out == nullptr) return 0;
    // Copies the whole page state, masks and current page included.
    std::memcpy(out, &d.record->pageState, sizeof *out);
    return 1;
}

int SetPageState(const PageStateInfo* in)
{
    ActiveDrawing d = Active();
    if (!d || in == nullptr) return 0;
    // A current page outside the drawing's numbers would send later page calls astray.
    if (!IsPageNumber(in->currentPage)) return 0;
    std::memcpy(&d.record->pageState, in, sizeof *in);
    return 1;
}

int IsPageDisplayed(int page)
{
    ActiveDrawing d = Active();
    // The drawing must exist and the page must be valid before the mask is read.
    return d && IsPageNumber(page) && PageMaskBit(d.record->pageState.displayMask, page) ? 1 : 0;
}

int IsPageDetectable(int page)
{
    ActiveDrawing d = Active();
    return d && IsPageNumber(page) && PageMaskBit(d.record->pageState.detectMask, page) ? 1 : 0;
}

int SetPageDisplayed(int page, int on)
{
    ActiveDrawing d = Active();
    if (!d || !IsPageNumber(page)) return 0;
    // Only on == 1 sets the bit; any other value clears it.
    SetMaskBit(d.record->pageState.displayMask, page, on == 1);
    return 1;
}

int SetPageDetectable(int page, int on)
{
    ActiveDrawing d = Active();
    if (!d || !IsPageNumber(page)) return 0;
    SetMaskBit(d.record->pageState.detectMask, page, on == 1);
    return 1;
}

// ---- page information, name and placement ----

int GetPageDbInfo(int page, DbInfoRecord* out)
{
    ActiveDrawing d = Active();
    if (!d || out == nullptr || !IsPageNumber(page)) return 0;
    // Page 0 answers with the drawing information. Other pages copy from the engine's page record,
    // read through its pointer.
    if (page == 0) return ZUriGetDBInfo(out, d.record) ? 1 : 0;
    auto* own = static_cast<const EnginePageRecord*>(ZUriGetPtPage(page, d.record));
    if (own == nullptr) return 0;
    std::memcpy(out, &own->info.record, sizeof *out);
    return 1;
}

// The factor is the placement's scaleX times the page's scale; for example, 0.5 × 100 gives 50. It
// is 1 for a null database, page 0 or below, or a page that does not exist.
double PageSizeFactor(void* db, int page)
{
    if (db == nullptr || page <= 0) return 1.0;
    const auto record = ReadPage(page, db);
    if (record == nullptr) return 1.0;
    return record->placement.scaleX * record->info.record.scale;
}

int SetPageDbInfo(int page, const DbInfoRecord* in)
{
    ActiveDrawing d = Active();
    if (!d || in == nullptr || !IsPageNumber(page)) return 0;
    if (page == 0) return ZUriSetDBInfo(in, d.record) ? 1 : 0;
    auto record = ReadPage(page, d.record);
    if (!record) return 0;
    std::memcpy(&record->info.record, in, sizeof *in);
    // A non-empty file name marks the page as an external reference. The file type is also
    // mirrored into the page record's own field.
    record->externalReference = in->fileName[0] != '\0' ? 1 : 0;
    std::memcpy(record->fileType, in->fileType, sizeof record->fileType);
    return ZUriChgPage(page, record.get(), d.record) ? 1 : 0;
}

int GetPageName(int page, char* out)
{
    DbInfoRecord info;
    if (out == nullptr || !GetPageDbInfo(page, &info)) return 0;
    // Copies exactly kPageNameSize bytes of the title, so out must hold that many.
    std::memcpy(out, info.title, kPageNameSize);
    return 1;
}

// words receives six 32-bit words starting at originX. For page 0 with no active transform, the
// result is the identity: zero words, scale 1 and angle 0.
int GetPagePlacement(int page, int32_t* words, double* scale, double* angle)
{
    ActiveDrawing d = Active();
    if (!d || words == nullptr || scale == nullptr || angle == nullptr || !IsPageNumber(page)) return 0;
    PlacementTransform placement;
    if (page == 0) {
        if (d.record->transformActive != 1) {
            std::memset(words, 0, 6 * sizeof(int32_t));
            *scale = 1.0;
            *angle = 0.0;
            return 1;
        }
        placement = d.record->placement;
    } else {
        auto record = ReadPage(page, d.record);
        if (!record) return 0;
        placement = record->placement;
    }
    std::memcpy(words, &placement.originX, 6 * sizeof(int32_t));
    *scale = placement.scaleX;
    *angle = placement.angle;
    return 1;
}

// Only the six origin words, scaleX and angle are written; the other placement fields keep their
// values. For page 0 the write turns the drawing's transform on.
int SetPagePlacement(int page, const int32_t* words, const double* scale, const double* angle)
{
    ActiveDrawing d = Active();
    if (!d || words == nullptr || scale == nullptr || angle == nullptr || !IsPageNumber(page)) return 0;
    if (page == 0) {
        std::memcpy(&d.record->placement.originX, words, 6 * sizeof(int32_t));
        d.record->placement.scaleX = *scale;
        d.record->placement.angle = *angle;
        d.record->transformActive = 1;
        return 1;
    }
    auto record = ReadPage(page, d.record);
    if (!record) return 0;
    std::memcpy(&record->placement.originX, words, 6 * sizeof(int32_t));
    record->placement.scaleX = *scale;
    record->placement.angle = *angle;
    return ZUriChgPage(page, record.get(), d.record) ? 1 : 0;
}

// Returns the page record's kind field. It is 0 for page 0, with no drawing, or when the page is
// missing.
int GetPageRecordFlag(int page)
{
    ActiveDrawing d = Active();
    if (!d || page == 0) return 0;
    auto record = ReadPage(page, d.record);
    return record ? record->kind : 0;
}

// ---- adding and deleting ----

int AddPage(int page, int parent)
{
    ActiveDrawing d = Active();
    // The page must be 1 to kMaxPage. The parent must be a valid page number other than the page
    // itself and, unless it is 0, must already exist.
    if (!d || page < 1 || page > kMaxPage || !IsPageNumber(parent) || parent == page) return 0;
    if (parent != 0 && !ZUriChkPage(parent, d.record)) return 0;
    auto record = std::make_unique<EnginePageRecord>();
    std::memset(record.get(), 0, sizeof *record);
    // A zeroed record with an identity placement (scale 1, cos 1), the size of paper table row 0,
    // scale 1, and only layer 0 shown and detectable.
    PlacementTransform& t = record->placement;
    t.scaleX = 1.0;
    t.cosAngle = 1.0;
    record->composed = t;
    const PaperTableRow& paper = GetPaperTable()[0];
    DbInfoRecord& info = record->info.record;
    info.paperWidthMm = info.drawingWidth = paper.width;
    info.paperHeightMm = info.drawingHeight = paper.height;
    info.paperCode = paper.code;
    info.scale = 1.0;
    record->info.layers.displayMask[0] = 1;
    record->info.layers.detectMask[0] = 1;
    record->parentPage = parent;
    record->pageNumber = page;
    if (!ZUriAddPage(page, record.get(), d.record)) return 0;

    // Everything of the parent's information but its layers, which keep the new page's own.
    auto* source = static_cast<const DbInfoBlock*>(ZUriGetDbInfoPtr(parent, d.record));
    // The page is read back after ZUriAddPage so the copy below goes into the engine's stored
    // record.
    if (source == nullptr || !ZUriGetPage(page, record.get(), d.record)) return 0;
    auto* target = &record->info;
    // Copies the bytes before layers and the bytes from lineTypes to the end. The bytes in between
    // keep the new page's layers.
    std::memcpy(target, source, offsetof(DbInfoBlock, layers));
    std::memcpy(reinterpret_cast<char*>(target) + offsetof(DbInfoBlock, lineTypes),
                reinterpret_cast<const char*>(source) + offsetof(DbInfoBlock, lineTypes),
                sizeof(DbInfoBlock) - offsetof(DbInfoBlock, lineTypes));
    if (!ZUriChgPage(page, record.get(), d.record)) return 0;
    // A new page starts shown and detectable.
    SetMaskBit(d.record->pageState.displayMask, page, true);
    SetMaskBit(d.record->pageState.detectMask, page, true);
    return 1;
}

int DeletePage(int page, int ask) { return DeletePageOf(GetHostServiceSite().ActiveView(), page, ask); }

int DeletePageOf(HWND view, int page, int ask)
{
    ActiveDrawing d = DrawingOf(view);
    if (!d) return 0;
    auto record = ReadPage(page, d.record);
    if (!record) return 0;
    const DbInfoRecord& info = record->info.record;
    // ask 0 and ask 1 never prompt. Other values prompt only for a changed page that names a file.
    if (record->changed == 1 && ask != 0 && ask != 1 && info.fileName[0] != '\0') {
        // The changes of a referenced drawing cannot be saved from here: the user decides
        // whether they may be lost with the page.
        char text[512];
        std::snprintf(text, sizeof text,
                      English() ? "[%s] has been changed.\nThe changes are not saved. Delete the page?"
                                : "[%s]は変更されています。\n変更は保存されません。ページを削除しますか？",
                      info.fileName);
        const int answer = GetCommandHost().ShowMessageBox(view, text, English() ? "Save" : "保存",
                                                           MB_OKCANCEL | MB_ICONWARNING);
        if (answer != IDOK) return 0;
    }
    void* mark = ZUriCreateMark(d.record);
    if (mark != nullptr) {
        if (MarkPageElements(mark, page) > 0) {
            // The marked elements are gathered first because ZUriGetNextMark steps from the
            // previous element, which would already be deleted.
            std::vector<void*> marked;
            for (void* e = ZUriGetNextMark(nullptr, mark); e != nullptr; e = ZUriGetNextMark(e, mark))
                marked.push_back(e);
            for (void* e : marked) ZUriDeleteElement(e, d.record);
            GetHostServiceSite().SetDrawingModified(view);
        }
        ZUriDestroyMark(mark);
    }
    // The page record is deleted even when no mark could be created or no element was marked.
    return ZUriDelPage(page, d.record) ? 1 : 0;
}

// Returns how many elements of the page ZUriSetMark accepted. Groups count by the page of their
// first plain member.
int MarkPageElements(void* mark, int page)
{
    ActiveDrawing d = Active();
    if (!d || mark == nullptr) return 0;
    int count = 0;
    for (void* e = ZUriReadElement(nullptr, 0, nullptr, d.record); e != nullptr;
         e = ZUriReadElement(e, 1, nullptr, d.record)) {
        if (ElementBelongsToPage(d.record, page, e) && ZUriSetMark(e, mark)) ++count;
    }
    return count;
}

int ElementBelongsToPage(void* db, int page, void* element)
{
    if (db == nullptr || element == nullptr) return 0;
    ElementRecord r;
    if (ZUriReadElement(element, 0, &r, db) == nullptr) return 0;
    if (r.type == kElementGroup || r.type == kElementComposite) return GroupPage(db, element) == page ? 1 : 0;
    return r.page == page ? 1 : 0;
}

// ---- spaces and viewports ----

int ShowPaperSpace()
{
    ActiveDrawing d = Active();
    if (!d) return 0;
    SetViewMode(d, 1);
    return 1;
}

int ShowModelSpace()
{
    ActiveDrawing d = Active();
    if (!d) return 0;
    SetViewMode(d, 0);
    return 1;
}

// Shows a viewport frame's contents in mode 2. The drawing placement maps the frame's model point
// to the origin at the frame's scale and rotation. The display scale fits the frame into the
// client area less the margin. Example: an 820×620 client with margin 20 gives 800×600, and a
// 400×100 frame gives min(2, 6) = 2.
int EnterViewportView(void* element)
{
    ActiveDrawing d = Active();
    if (!d || element == nullptr) return 0;
    ViewportRecord frame;
    if (ZUriReadElement(element, 0, &frame, d.record) == nullptr) return 0;
    if (reinterpret_cast<const ElementRecord&>(frame).type != kElementViewport) return 0;
    CHostServiceSite& site = GetHostServiceSite();
    RECT client = {};
    GetClientRect(d.view, &client);
    const int margin = GetLocalSettingsLive().setup.bScTestBtn ? 60 : 20;
    const double width = client.right - client.left - margin;
    const double height = client.bottom - client.top - margin;
    double dx = std::fabs(frame.x1 - frame.x2), dy = std::fabs(frame.y1 - frame.y2);
    // A frame with zero width or height uses 1×1, so the division below cannot divide by zero.
    if (dx == 0 || dy == 0) dx = dy = 1;

    DbInfoRecord info;
    ZUriGetDBInfo(&info, d.record);
    PlacementTransform& t = d.record->placement;
    d.record->transformActive = 1;
    t.angle = frame.rotation;
    t.cosAngle = std::cos(frame.rotation);
    t.sinAngle = std::sin(frame.rotation);
    t.originX = -(frame.scale * frame.modelX);
    t.originY = -(frame.modelY * frame.scale);
    // With VIEWSCALEFIX the scale stays 1, while the origin above still uses the frame's scale.
    t.scaleX = GetCadSystem().config.VIEWSCALEFIX ? 1.0 : frame.scale;
    ViewModeInfo mode{};
    // When originMode is set, the origin moves by half the drawing size and the view is offset
    // back by the same half.
    if (info.originMode) {
        t.originX += info.drawingWidth / 2;
        t.originY += info.drawingHeight / 2;
        mode.offsetX = -0.5 * info.drawingWidth;
        mode.offsetY = -0.5 * info.drawingHeight;
    }
    mode.scale = std::min(width / dx, height / dy);
    d.block->mode2 = mode;
    d.block->viewMode = 2;
    d.block->viewportEditA = d.block->viewportEditB = 0;
    site.RepaintView(d.view);
    if (d.block->severalViews) {
        HWND views[kViewTableSize];
        const int count = site.ViewsOfDrawing(d.view, views, kViewTableSize);
        // Starts at index 1, skipping the first view returned. Of the others, only views already
        // in mode 2 take the new mode.
        for (int i = 1; i < count; ++i) {
            PDBINFO* other = site.ViewBlock(views[i]);
            if (other == nullptr || other->viewMode != 2) continue;
            other->mode2 = mode;
            other->viewportEditA = other->viewportEditB = 0;
            site.RepaintView(views[i]);
        }
    }
    return 1;
}

// Counts the viewport frames on page 0 and stores the first one found. first is cleared even when
// there is no drawing.
int FindViewportElements(void** first)
{
    ActiveDrawing d = Active();
    if (first != nullptr) *first = nullptr;
    if (!d) return 0;
    int count = 0;
    ElementRecord r;
    for (void* e = ZUriReadElement(nullptr, 0, &r, d.record); e != nullptr; e = ZUriReadElement(e, 1, &r, d.record)) {
        if (r.type != kElementViewport || r.page != 0) continue;
        if (count++ == 0 && first != nullptr) *first = e;
    }
    return count;
}

// A null window means the active view. Only class "RiririView" with a drawing counts. As a side
// effect, the transform is made active for view modes other than 0 and 1.
int IsDrawingViewWindow(HWND window)
{
    CHostServiceSite& site = GetHostServiceSite();
    if (window == nullptr) window = site.ActiveView();
    char className[32] = "";
    if (window == nullptr || !GetClassNameA(window, className, sizeof className)) return 0;
    if (std::strcmp(className, "RiririView") != 0) return 0;
    ActiveDrawing d = DrawingOf(window);
    if (!d) return 0;
    d.record->transformActive = d.block->viewMode != 0 && d.block->viewMode != 1 ? 1 : 0;
    return 1;
}

// ---- layers per page ----

int GetActiveLayerName(int page, int layer, char* out, char* outByte)
{
    ActiveDrawing d = Active();
    if (!d || out == nullptr || !IsPageNumber(page) || !IsLayerNumber(layer)) return 0;
    if (!ZUriGetLayerName(page, layer, 1, out, d.record)) return 0;
    // ZUriGetLayerName fills out; the byte written to outByte is always 0.
    if (outByte != nullptr) *outByte = 0;
    return 1;
}

int SetActiveLayerName(int page, int layer, const char* name, const char* group)
{
    ActiveDrawing d = Active();
    if (!d || !IsPageNumber(page) || !IsLayerNumber(layer)) return 0;
    auto* info = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(page, d.record));
    if (info == nullptr) return 0;
    // A null name sets an empty name. The group is copied only when given, and the tool panel is
    // then notified.
    char buffer[260] = "";
    if (name != nullptr) DbcsCopy(buffer, sizeof buffer, name);
    if (!ZUriSetLayerName(page, layer, buffer, d.record)) return 0;
    if (group != nullptr) DbcsCopy(info->layers.groupNames[layer], kLayerGroupNameSize, group);
    if (HWND panel = GetToolPanelWindow()) SendMessageA(panel, WM_USER, 0, 1);
    return 1;
}

int CollectPageLayerUsage(HWND view, uint16_t* mask, int page)
{
    CHostServiceSite& site = GetHostServiceSite();
    ActiveDrawing d = DrawingOf(view ? view : site.ActiveView());
    if (!d || mask == nullptr) return 0;
    // Page -1 means the current page. Bits are only ever set, so the caller must clear the mask
    // first.
    if (page == -1) page = d.record->pageState.currentPage;
    WalkLayerUses(d.record, [&](int layer, int elementPage, int) {
        if (elementPage == page) SetLayerBit(mask, layer);
    });
    return 1;
}

int CollectAllPagesLayerUsage(HWND view, uint16_t (*masks)[kLayerMaskWords])
{
    CHostServiceSite& site = GetHostServiceSite();
    ActiveDrawing d = DrawingOf(view ? view : site.ActiveView());
    if (!d) return 0;
    return CollectDrawingLayerUsage(d.record, masks);
}

int CollectDrawingLayerUsage(void* db, uint16_t (*masks)[kLayerMaskWords])
{
    if (db == nullptr || masks == nullptr) return 0;
    // masks is indexed by each element's page. A use counts only when both the element's page and
    // its owner's page are valid numbers.
    WalkLayerUses(db, [&](int layer, int elementPage, int ownerPage) {
        if (IsPageNumber(elementPage) && IsPageNumber(ownerPage)) SetLayerBit(masks[elementPage], layer);
    });
    return 1;
}

int HasNoLayerNames(void* db)
{
    // Returns 1 when no page's information holds a non-empty layer name, and also for a null
    // database. Missing pages are skipped.
    if (db == nullptr) return 1;
    for (int page = 0; page <= kMaxPage; ++page) {
        auto* info = static_cast<const DbInfoBlock*>(ZUriGetDbInfoPtr(page, db));
        if (info == nullptr) continue;
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const char* name = info->layers.names[layer];
            if (name != nullptr && name[0] != '\0') return 0;
        }
    }
    return 1;
}

// ---- the page host service ----

LRESULT RunPageService(int subCode, LPARAM lParam)
{
    // These take no record: the view test's lParam is a window handle, whose value read as a
    // record's address is memory the program does not own.
    switch (subCode) {
    case CADPAGE_TEST_VIEW_WINDOW:
        return IsDrawingViewWindow(reinterpret_cast<HWND>(lParam));
    case CADPAGE_PAPER_SPACE:
        return ShowPaperSpace();
    case CADPAGE_MODEL_SPACE:
        return ShowModelSpace();
    default:
        break;
    }
    // p may be null; the page lambda is called only in cases that have already checked p.
    auto* p = reinterpret_cast<CmdParamRecord*>(lParam);
    // The page number, read only by a service that takes a record and has one.
    auto page = [p] { return static_cast<int>(p->second); };
    // Each case below returns 0 for a null record.
    switch (subCode) {
    case CADPAGE_SET_CURRENT:
        return p ? SetCurrentPage(page()) : 0;
    case CADPAGE_GET_STATE:
        return p ? GetPageState(reinterpret_cast<PageStateInfo*>(p->text)) : 0;
    case CADPAGE_SET_STATE:
        return p ? SetPageState(reinterpret_cast<const PageStateInfo*>(p->text)) : 0;
    case CADPAGE_CREATE:
        return p ? AddPage(page(), static_cast<int>(p->element)) : 0;
    case CADPAGE_GET_INFO:
        return p ? GetPageDbInfo(page(), reinterpret_cast<DbInfoRecord*>(p->text)) : 0;
    case CADPAGE_SET_INFO:
        return p ? SetPageDbInfo(page(), reinterpret_cast<const DbInfoRecord*>(p->text)) : 0;
    case CADPAGE_COUNT_ELEMENTS:
        // value1 carries the mark handle.
        return p && IsPageNumber(page()) ? MarkPageElements(reinterpret_cast<void*>(p->value1), page()) : 0;
    case CADPAGE_SHOW_ELEMENT:
        return p ? EnterViewportView(reinterpret_cast<void*>(p->element)) : 0;
    case CADPAGE_GET_KIND:
        return p && IsPageNumber(page()) ? GetPageRecordFlag(page()) : 0;
    case CADPAGE_GET_SCALE:
        // point1 is read as the six 32-bit origin words; double1 and double2 point to the scale
        // and angle.
        return p ? GetPagePlacement(page(), reinterpret_cast<int32_t*>(&p->point1), p->double1, p->double2) : 0;
    case CADPAGE_SET_SCALE:
        return p ? SetPagePlacement(page(), reinterpret_cast<const int32_t*>(&p->point1), p->double1, p->double2)
                 : 0;
    case CADPAGE_FIND_FRAME: {
        if (p == nullptr) return 0;
        void* first = nullptr;
        const int count = FindViewportElements(&first);
        // element receives the first page-0 frame, or null; the result is the number of frames.
        p->element = reinterpret_cast<INT_PTR>(first);
        return count;
    }
    default:
        return 0;
    }
}
