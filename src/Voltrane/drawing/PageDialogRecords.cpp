/*
 * Holds the rows that the page dialogs show and edit, one per page, in a module-wide list, and
 * moves them between the dialogs and the active drawing's engine database. FillPageDialogRecords
 * clears the list and rebuilds it from the engine's pages, with an optional page-0 row taken from
 * the drawing information. The dialogs then add, change or remove rows. WritePageDialogRecord
 * writes one row back, and ApplyPageManagerRecords brings the engine's page set into line with the
 * whole list. Each row's key is its index in the list. Depths and composed placements come from
 * following parent page numbers through the rows, not through the engine.
 */
#include "drawing/PageDialogRecords.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "DravikDb.h"
#include "HostMessages.h"
#include "commands/HostServiceSite.h"
#include "core/Dbcs.h"
#include "drawing/PageOperations.h"
#include "drawing/PasteDatabase.h"

namespace {

// The rows, indexed by key. Each row's key equals its index; GetPageDialogRecord and
// RemovePageDialogRecord keep it that way. Lookup by page number is a linear scan.
std::vector<PageDialogRecord> g_records;

// Null when no drawing is active or its block holds no engine database; every caller returns 0 in
// that case.
EngineDbRecord* ActiveDatabase()
{
    PDBINFO* block = ActiveDrawingBlock(GetHostServiceSite());
    return block ? static_cast<EngineDbRecord*>(block->engineDb) : nullptr;
}

// The author goes into name and the remarks into comment, matching TextsIntoInfo in the other
// direction.
void TextsFromInfo(PageDialogRecord& r, const DbInfoRecord& info)
{
    DbcsCopy(r.fileName, sizeof r.fileName, info.fileName);
    DbcsCopy(r.fileType, sizeof r.fileType, info.fileType);
    DbcsCopy(r.title, sizeof r.title, info.title);
    DbcsCopy(r.name, sizeof r.name, info.author);
    DbcsCopy(r.comment, sizeof r.comment, info.remarks);
    r.extentX = info.drawingWidth, r.extentY = info.drawingHeight;
    r.paperWidth = info.paperWidthMm, r.paperHeight = info.paperHeightMm;
    r.drawingScale = info.scale;
    r.paperCode = info.paperCode;
}

// Every call in this file passes false, so the target's file name and file type are left as they
// were.
void TextsIntoInfo(const PageDialogRecord& r, DbInfoRecord& info, bool withFile)
{
    if (withFile) {
        DbcsCopy(info.fileName, sizeof info.fileName, r.fileName);
        DbcsCopy(info.fileType, sizeof info.fileType, r.fileType);
    }
    DbcsCopy(info.title, sizeof info.title, r.title);
    DbcsCopy(info.author, sizeof info.author, r.name);
    DbcsCopy(info.remarks, sizeof info.remarks, r.comment);
    info.drawingWidth = r.extentX, info.drawingHeight = r.extentY;
    info.paperWidthMm = r.paperWidth, info.paperHeightMm = r.paperHeight;
    info.scale = r.drawingScale;
    info.paperCode = r.paperCode;
}

// Builds a row from an engine page record. Its key is left at its default, so the caller must set
// the key afterwards.
PageDialogRecord RecordOfPage(EngineDbRecord* db, const EnginePageRecord& page)
{
    PageDialogRecord r;
    r.page = page.pageNumber;
    r.parent = page.parentPage;
    r.scaleX = page.placement.scaleX;
    // Without a separate Y scale the page has one scale, so the row shows scaleX for both axes.
    r.scaleY = page.placement.separateY ? page.placement.scaleY : page.placement.scaleX;
    r.angle = page.placement.angle;
    r.word4 = page.geodeticNote;
    // Copies raw bytes from originX onward into r.origin, X first and then Y, in the layout that
    // OriginX and OriginY read.
    std::memcpy(r.origin, &page.placement.originX, sizeof r.origin);
    TextsFromInfo(r, page.info.record);
    if (page.externalReference) r.flags |= kPageExternal;
    if (PageMaskBit(db->pageState.displayMask, r.page)) r.flags |= kPageShown;
    if (PageMaskBit(db->pageState.detectMask, r.page)) r.flags |= kPageDetectable;
    return r;
}

// Returns the first row with that page number. A page-0 row, when filled, answers for page 0. With
// duplicate numbers the earlier row wins.
const PageDialogRecord* RecordOfPageNumber(int page)
{
    for (const PageDialogRecord& r : g_records)
        if (r.page == page) return &r;
    return nullptr;
}

// cos and sin are recomputed from the row's angle so they always agree with it. The reserved
// fields are zeroed.
void SetPlacement(PlacementTransform& t, const PageDialogRecord& r)
{
    t.scaleX = r.scaleX;
    t.scaleY = r.scaleY;
    t.angle = r.angle;
    t.cosAngle = std::cos(r.angle);
    t.sinAngle = std::sin(r.angle);
    t.reserved24 = t.reserved32 = 0;
    std::memcpy(&t.originX, r.origin, sizeof r.origin);
}

}  // namespace

// The origin is kept as raw words; memcpy reads the double out of them without going through a
// cast pointer.
double PageDialogRecord::OriginX() const
{
    double x;
    std::memcpy(&x, origin, sizeof x);
    return x;
}

double PageDialogRecord::OriginY() const
{
    double y;
    // Y starts two elements into the origin array, right after the bytes of X.
    std::memcpy(&y, origin + 2, sizeof y);
    return y;
}

void PageDialogRecord::SetOrigin(double x, double y)
{
    std::memcpy(origin, &x, sizeof x);
    std::memcpy(origin + 2, &y, sizeof y);
}

// A negative key is treated as 0. The list grows with default rows, each keyed with its index,
// until the key exists. Example: on an empty list, key 2 creates rows keyed 0, 1 and 2. The
// returned reference is valid only until the list next grows or shrinks.
PageDialogRecord& GetPageDialogRecord(int key)
{
    if (key < 0) key = 0;
    while (static_cast<int>(g_records.size()) <= key) {
        g_records.emplace_back();
        g_records.back().key = static_cast<int>(g_records.size()) - 1;
    }
    return g_records[key];
}

int PageDialogRecordCount() { return static_cast<int>(g_records.size()); }

void FreePageDialogRecords() { g_records.clear(); }

// Out-of-range keys are ignored. Erasing shifts later rows down one place, so they are renumbered
// from key onward to keep key equal to index.
void RemovePageDialogRecord(int key)
{
    if (key < 0 || key >= PageDialogRecordCount()) return;
    g_records.erase(g_records.begin() + key);
    for (int i = key; i < PageDialogRecordCount(); ++i) g_records[i].key = i;
}

// Only the rows are checked, not the engine. Returns the lowest number from 1 to kMaxPage that no
// row uses, or 0 when all are taken.
int FindFreePageNumber()
{
    for (int page = 1; page <= kMaxPage; ++page)
        if (RecordOfPageNumber(page) == nullptr) return page;
    return 0;
}

// A row's depth is the number of steps from its page up the parent chain until page 0 or a page
// with no row. Example: page 3 with parent 2, and page 2 with parent 0, gives page 3 depth 2. Rows
// are changed only when store is true. Returns the largest depth found.
int ComputeRecordDepths(bool store)
{
    int deepest = 0;
    for (PageDialogRecord& r : g_records) {
        int depth = 0;
        // Parent steps to page 0; a chain longer than the pages is a loop and stops.
        for (int page = r.page; page != 0 && depth <= kMaxPage; ++depth) {
            const PageDialogRecord* own = RecordOfPageNumber(page);
            if (own == nullptr) break;
            page = own->parent;
        }
        if (store) r.depth = depth;
        if (depth > deepest) deepest = depth;
    }
    return deepest;
}

// Returns the number of rows. With no active drawing the list is left empty and 0 is returned.
int FillPageDialogRecords(bool withPageZero)
{
    FreePageDialogRecords();
    EngineDbRecord* db = ActiveDatabase();
    if (db == nullptr) return 0;
    if (withPageZero) {
        PageDialogRecord& r = GetPageDialogRecord(0);
        DbInfoRecord info;
        ZUriGetDBInfo(&info, db);
        TextsFromInfo(r, info);
        if (PageMaskBit(db->pageState.displayMask, 0)) r.flags |= kPageShown;
        if (PageMaskBit(db->pageState.detectMask, 0)) r.flags |= kPageDetectable;
    }
    // One page buffer is reused for every page. ZUriGetNextPage fills it and returns the next page
    // number; a value of 0 or less ends the loop.
    auto page = std::make_unique<EnginePageRecord>();
    for (int number = ZUriGetNextPage(0, page.get(), db); number > 0; number = ZUriGetNextPage(number, page.get(), db)) {
        // The key is read before the call so that GetPageDialogRecord appends exactly one row.
        const int key = PageDialogRecordCount();
        PageDialogRecord& r = GetPageDialogRecord(key);
        // The assignment overwrites the key with RecordOfPage's default, so the key is set again
        // right after.
        r = RecordOfPage(db, *page);
        r.key = key;
        // The manager lists an external reference by its file, another page by its title.
        if (!withPageZero && !(r.flags & kPageExternal)) DbcsCopy(r.fileName, sizeof r.fileName, r.title);
    }
    // Depths are computed once every row exists, because a parent's row may come later in the list
    // than its child.
    ComputeRecordDepths(true);
    return PageDialogRecordCount();
}

// Returns 1 when the engine accepts the change and 0 otherwise. For page 0 only the texts, sizes,
// scale and paper code of the drawing information are written; its placement is not.
int WritePageDialogRecord(const PageDialogRecord& r)
{
    EngineDbRecord* db = ActiveDatabase();
    if (db == nullptr) return 0;
    if (r.page == 0) {
        DbInfoRecord info;
        if (!ZUriGetDBInfo(&info, db)) return 0;
        TextsIntoInfo(r, info, false);
        return ZUriSetDBInfo(&info, db) ? 1 : 0;
    }
    auto page = std::make_unique<EnginePageRecord>();
    if (!ZUriGetPage(r.page, page.get(), db)) return 0;
    SetPlacement(page->placement, r);
    // The composed placement relative to page 0: scales multiply, angles and origins add.
    PlacementTransform& c = page->composed;
    // The composed placement starts from the page's own placement and then walks up the parents'
    // rows, not the engine's pages. The guard ends a parent loop after kMaxPage + 1 steps.
    // Example: a parent with scaleX 2 and origin (10, 0), and a page with scaleX 0.5 and origin
    // (1, 1), give scaleX 1 and origin (11, 1).
    c = page->placement;
    int guard = 0;
    for (const PageDialogRecord* up = RecordOfPageNumber(r.parent); up != nullptr && up->page != 0 && guard <= kMaxPage;
         up = RecordOfPageNumber(up->parent), ++guard) {
        c.scaleX *= up->scaleX;
        c.angle += up->angle;
        c.originX += up->OriginX();
        c.originY += up->OriginY();
    }
    // cos and sin follow the summed angle; the loop changed only the angle.
    c.cosAngle = std::cos(c.angle);
    c.sinAngle = std::sin(c.angle);
    TextsIntoInfo(r, page->info.record, false);
    return ZUriChgPage(r.page, page.get(), db) ? 1 : 0;
}

// Creates the row's page in the engine. Only page numbers 1 to kMaxPage are taken. Returns 0 when
// there is no drawing or a step fails, and 1 otherwise.
int CreatePageFromRecord(HWND owner, const PageDialogRecord& r)
{
    EngineDbRecord* db = ActiveDatabase();
    if (db == nullptr || r.page < 1 || r.page > kMaxPage) return 0;
    if (r.flags & kPageExternal) {
        // The file first: a page is made only for a drawing that could be loaded.
        auto loadedInfo = std::make_unique<DbInfoRecord>();
        auto loadedLayers = std::make_unique<LayerInfoBlock>();
        // Zeroed before loading, so any field the load leaves unset reads as 0.
        std::memset(loadedInfo.get(), 0, sizeof *loadedInfo);
        std::memset(loadedLayers.get(), 0, sizeof *loadedLayers);
        LoadFileIntoPasteDb(owner, r.fileName, loadedInfo.get(), loadedLayers.get());
        if (!PasteDbLoaded()) return 0;
        if (!AddPage(r.page, r.parent)) return 0;
        auto page = std::make_unique<EnginePageRecord>();
        // The page is read back because AddPage has already filled its information from the
        // parent.
        ZUriGetPage(r.page, page.get(), db);
        SetPlacement(page->placement, r);
        page->composed = page->placement;
        page->externalReference = 1;
        ZUriChgPage(r.page, page.get(), db);
        // The page's information starts from the drawing's page-0 information. Only the file name
        // and the loaded drawing's sizes, scale and paper code replace it.
        DbInfoRecord info;
        ZUriGetDBInfo(&info, db);
        DbcsCopy(info.fileName, sizeof info.fileName, r.fileName);
        info.drawingWidth = loadedInfo->drawingWidth, info.drawingHeight = loadedInfo->drawingHeight;
        info.paperWidthMm = loadedInfo->paperWidthMm, info.paperHeightMm = loadedInfo->paperHeightMm;
        info.scale = loadedInfo->scale;
        info.paperCode = loadedInfo->paperCode;
        // SetPageDbInfo marks the page external because the file name is not empty.
        SetPageDbInfo(r.page, &info);
        ZUriSetLayerInfo(r.page, loadedLayers.get(), db);
        // The loaded elements onto the page, unchanged in place.
        ZUriSetTransFg(0);
        ElementRecord element;
        // Elements that cannot be read, composites and figure references are skipped. Every other
        // element is appended with its page changed to the new page.
        for (void* e = ZUriGetNextMark(nullptr, GetPasteMark()); e != nullptr; e = ZUriGetNextMark(e, GetPasteMark())) {
            if (ZUriReadElement(e, 0, &element, GetPasteDb()) == nullptr || IsCompositeType(element.type) ||
                element.type == kElementFigureReference)
                continue;
            element.page = r.page;
            ZUriAppendElement(&element, db);
        }
        // Restored to 1 after the loop, including when no element was copied.
        ZUriSetTransFg(1);
        GetHostServiceSite().SetDrawingModified(GetHostServiceSite().ActiveView());
        return 1;
    }
    // A page that is not external is added under page 0, whatever parent the row names.
    if (!AddPage(r.page, 0)) return 0;
    DbInfoRecord info;
    if (!GetPageDbInfo(r.page, &info)) return 0;
    // With an empty file name, SetPageDbInfo marks the page as not external.
    info.fileName[0] = '\0';
    TextsIntoInfo(r, info, false);
    // TextsIntoInfo was called without the file fields, so the file type is copied here.
    DbcsCopy(info.fileType, sizeof info.fileType, r.fileType);
    SetPageDbInfo(r.page, &info);
    // The new page follows page 0's layers.
    auto* page0 = static_cast<const DbInfoBlock*>(ZUriGetDbInfoPtr(0, db));
    auto* own = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(r.page, db));
    // If either information block is missing, the new page keeps the layers that AddPage gave it.
    // Names are set one by one through ZUriSetLayerName, and only names that are not null.
    if (page0 != nullptr && own != nullptr) {
        std::memcpy(own->layers.displayMask, page0->layers.displayMask, sizeof own->layers.displayMask);
        std::memcpy(own->layers.detectMask, page0->layers.detectMask, sizeof own->layers.detectMask);
        std::memcpy(own->layers.groupNames, page0->layers.groupNames, sizeof own->layers.groupNames);
        for (int n = 0; n < kLayerCount; ++n)
            if (page0->layers.names[n] != nullptr) ZUriSetLayerName(r.page, n, page0->layers.names[n], db);
    }
    return 1;
}

// Appends a row for an external drawing under the lowest free page number. State 1 makes
// ApplyPageManagerRecords create it. Returns 0 for a null path, a full list, or no free page
// number.
int AddExternalReferencePage(const char* path)
{
    if (path == nullptr || PageDialogRecordCount() > kMaxPageDialogRecords) return 0;
    const int page = FindFreePageNumber();
    if (page == 0) return 0;
    PageDialogRecord& r = GetPageDialogRecord(PageDialogRecordCount());
    DbcsCopy(r.fileName, sizeof r.fileName, path);
    r.flags = kPageExternal;
    r.page = page;
    r.state = 1;
    ComputeRecordDepths(true);
    return 1;
}

// Removes the row and the rows right after it that are deeper, which is its subtree when children
// follow their parent. Example: depths 0, 1, 2, 2, 1 with key 1 remove three rows. The same key is
// erased each time because later rows shift down. Returns the number removed.
int RemovePageRecordWithSubtree(int key)
{
    if (key < 0 || key >= PageDialogRecordCount()) return 0;
    ComputeRecordDepths(true);
    const int depth = g_records[key].depth;
    int end = key + 1;
    while (end < PageDialogRecordCount() && g_records[end].depth > depth) ++end;
    const int removed = end - key;
    for (int i = 0; i < removed; ++i) RemovePageDialogRecord(key);
    ComputeRecordDepths(true);
    return removed;
}

// The engine's pages are first brought into line with the rows. Pages with no row are deleted with
// ask 2, which may ask about unsaved changes. Pages whose rows have state 1 are deleted without
// asking, and their rows are then created again.
int ApplyPageManagerRecords(HWND owner)
{
    EngineDbRecord* db = ActiveDatabase();
    if (db == nullptr) return 0;
    // Pages whose records were removed go, with their elements.
    std::vector<int> gone;
    for (int page = 1; page <= kMaxPage; ++page)
        if (ZUriChkPage(page, db) && RecordOfPageNumber(page) == nullptr) gone.push_back(page);
    for (int page : gone) DeletePage(page, 2);
    for (PageDialogRecord& r : g_records)
        if (r.state == 1 && ZUriChkPage(r.page, db)) DeletePage(r.page, 0);
    for (PageDialogRecord& r : g_records) {
        if (r.state != 1) continue;
        CreatePageFromRecord(owner, r);
        // State -1 stops a later apply from creating the page again. The result of
        // CreatePageFromRecord is not checked.
        r.state = -1;
    }
    if (HWND main = GetHostServiceSite().MainWindow()) SendMessageA(main, WM_CAD_REDRAW_VIEW, 0, 0);
    GetHostServiceSite().ClearUndo(db);
    return 1;
}
