/*
 * Builds an in-memory tree of pages, layer groups and layers from the active drawing's engine
 * database, or from a single layer table, and offers checked access, editing and write-back over
 * that tree. A build reads the engine one step at a time into a plain EngineReading, optionally
 * under a fault guard. It assembles the tree aside and replaces the caller's tree only on success,
 * numbering item ids in row order: each page, then each group followed by its layers.
 * CLayerPageList indexes the tree by row, group and layer, and shows a warning box for any index
 * out of range. The editing functions change one page or every page sharing a layout, then ask the
 * list to refill the shown row. WriteLayerTreeToDb resets each page's layer block, writes the tree
 * back, and deletes the elements of layers that lost their place.
 */
#include "drawing/LayerPageTree.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "DravikDb.h"
#include "commands/CommandHost.h"
#include "commands/ElementServices.h"
#include "commands/HostServiceSite.h"
#include "core/Dbcs.h"
#include "core/FaultGuard.h"
#include "drawing/InitialLayer.h"
#include "drawing/PageOperations.h"

namespace {

// Null when no drawing block is active; every function here that reaches the engine checks for
// that null before going on.
EngineDbRecord* ActiveDatabase()
{
    PDBINFO* block = ActiveDrawingBlock(GetHostServiceSite());
    return block ? static_cast<EngineDbRecord*>(block->engineDb) : nullptr;
}

HWND ActiveViewWindow() { return GetHostServiceSite().ActiveView(); }

// A mask is an array of 16-bit words, with layer n at bit n % 16 of word n / 16; for example,
// layer 21 reads bit 5 of word 1.
bool Bit(const uint16_t* mask, int n) { return (mask[n / 16] >> (n % 16)) & 1u; }

// Uses the same word and bit addressing as Bit; clearing ANDs with the complement, so the other 15
// bits of the word keep their values.
void SetBit(uint16_t* mask, int n, bool on)
{
    const uint16_t bit = static_cast<uint16_t>(1u << (n % 16));
    if (on)
        mask[n / 16] |= bit;
    else
        mask[n / 16] &= static_cast<uint16_t>(~bit);
}

// The number shown is one-based, so layer 0 is named with 1. snprintf cuts the text to fit
// kLayerNameSize.
void DefaultLayerName(char* out, int layer) { std::snprintf(out, kLayerNameSize, "レイヤ %d", layer + 1); }

// The page's caption: its title, else its remarks, else its file name.
void PageCaption(const DbInfoRecord& info, char* out)
{
    // Only the first byte is tested, so an empty title falls through to the remarks and then to
    // the file name.
    const char* text = info.title[0] ? info.title : info.remarks[0] ? info.remarks : info.fileName;
    DbcsCopy(out, kLayerNameSize, text);
}

// A new layer record is displayed and detectable, takes the given number and name (empty for
// null), and leaves every other field at the type's default.
LayerTreeLayerInfo NewLayer(int number, const char* name)
{
    LayerTreeLayerInfo layer;
    layer.number = number;
    layer.display = layer.detect = 1;
    DbcsCopy(layer.name, sizeof layer.name, name ? name : "");
    return layer;
}

// Returns 1 when the layer belongs in the tree: it has a name of its own, or it has no name but is
// used, in which case it gets the default name. A number outside the layers returns 0 and writes
// no output. A null usage mask counts every layer as unused.
int LayerStateOf(const LayerInfoBlock& b, int layer, const uint16_t* usage, int* display, int* detect, int* used,
                 int* lock, char* name)
{
    if (!IsLayerNumber(layer)) return 0;
    *display = Bit(b.displayMask, layer);
    *detect = Bit(b.detectMask, layer);
    *lock = Bit(b.lockMask, layer);
    *used = usage != nullptr && Bit(usage, layer);
    const char* own = b.names[layer];
    DbcsCopy(name, kLayerNameSize, own ? own : "");
    if (name[0] != '\0') return 1;
    if (!*used) return 0;
    DefaultLayerName(name, layer);
    return 1;
}

// Groups of one page from the listed layers, in order of first appearance of their names.
void BuildGroups(LayerTreeInfo& tree, LayerTreePageInfo& page, const LayerInfoBlock& layers, const uint16_t* usage,
                 bool currentPage)
{
    // A snapshot of each listed layer, so the grouping passes below do not ask the layer block
    // again.
    struct Listed {
        int number, display, detect, used, lock;
        char name[kLayerNameSize];
    };
    std::vector<Listed> listed;
    for (int n = 0; n < kLayerCount; ++n) {
        Listed l;
        l.number = n;
        if (LayerStateOf(layers, n, usage, &l.display, &l.detect, &l.used, &l.lock, l.name)) listed.push_back(l);
    }
    std::vector<std::string> names;
    for (const Listed& l : listed) {
        // The group slot is read with strnlen up to 10 bytes, so a slot without a terminator still
        // yields a bounded string.
        const std::string group(layers.groupNames[l.number], strnlen(layers.groupNames[l.number], 10));
        bool seen = false;
        // Keeps only the first sighting of each name, so groups appear in the order of their
        // lowest listed layer number.
        for (const std::string& g : names) seen = seen || g == group;
        if (!seen) names.push_back(group);
    }
    for (const std::string& groupName : names) {
        LayerTreeGroupInfo group;
        // The group takes its id before its layers do, which keeps ids in the order the rows are
        // shown.
        group.itemId = tree.idCounter++;
        DbcsCopy(group.name, sizeof group.name, groupName.c_str());
        for (const Listed& l : listed) {
            if (groupName != std::string(layers.groupNames[l.number], strnlen(layers.groupNames[l.number], 10)))
                continue;
            LayerTreeLayerInfo layer;
            layer.number = l.number;
            layer.itemId = tree.idCounter++;
            layer.used = l.used, layer.display = l.display, layer.detect = l.detect, layer.lock = l.lock;
            std::memcpy(layer.name, l.name, sizeof layer.name);
            // Only the current page may set currentItemId, because a layer number can repeat
            // across pages.
            if (currentPage && l.number == tree.currentLayer) tree.currentItemId = layer.itemId;
            group.layers.push_back(layer);
        }
        // Each name came from at least one listed layer, so the group always has a layer here and
        // front() has something to read.
        group.firstLayer = group.layers.front().number;
        page.groups.push_back(std::move(group));
    }
}

// What a build takes from the engine, copied out of its records: plain data only, so that a
// guarded read a fault ends leaves nothing to unwind. The layer block's name pointers point
// into nameText.
struct EngineReading {
    EngineDbRecord* db;
    int currentPage;
    int page;   // the page to read; after ReadNextPage the one after it (0 or below: none)
    int found;  // the page has an information block
    int display, detect, independentLayers, currentLayer;
    char caption[kLayerNameSize];
    uint16_t usage[kLayerMaskWords];
    LayerInfoBlock layers;
    // Private copies of the layer names, so the names in layers outlive the engine's block once
    // the step has returned.
    char nameText[kLayerCount][kLayerNameSize];
    char firstLayerName[kLayerNameSize];
    // Holds nothing from the engine until the first ReadNextPage, so page 0, which is read first,
    // does not use it.
    EnginePageRecord record;  // filled by ZUriGetNextPage
};

void ReadDrawing(void* context)
{
    auto& r = *static_cast<EngineReading*>(context);
    r.db = ActiveDatabase();
    // The current page is read only when a database exists; the build stops before using it
    // otherwise.
    if (r.db != nullptr) r.currentPage = r.db->pageState.currentPage;
}

void ReadPage(void* context)
{
    auto& r = *static_cast<EngineReading*>(context);
    // A page without an information block sets found to 0, and the build loop stops at that page.
    const auto* info = static_cast<const DbInfoBlock*>(ZUriGetDbInfoPtr(r.page, r.db));
    r.found = info != nullptr;
    if (info == nullptr) return;
    r.display = PageMaskBit(r.db->pageState.displayMask, r.page);
    r.detect = PageMaskBit(r.db->pageState.detectMask, r.page);
    // Page 0 never has independent layers; a later page takes the flag from the record that
    // ReadNextPage filled when it stepped to this page.
    r.independentLayers = r.page == 0 ? 0 : r.record.externalReference;
    PageCaption(info->record, r.caption);
    // The whole block is copied, then each name pointer is redirected into nameText so it no
    // longer points into engine memory.
    r.layers = info->layers;
    for (int n = 0; n < kLayerCount; ++n) {
        DbcsCopy(r.nameText[n], kLayerNameSize, info->layers.names[n] ? info->layers.names[n] : "");
        r.layers.names[n] = r.nameText[n];
    }
    r.currentLayer = info->layers.currentLayer;
    // A current layer read from a file may be anything: outside the layers it becomes the layer
    // a freshly opened drawing would start on.
    if (r.page == r.currentPage && !IsLayerNumber(r.currentLayer)) r.currentLayer = ChooseInitialCurrentLayer(r.db);
    // The reading is reused for every page, so the usage bits are zeroed before this page's usage
    // is collected.
    std::memset(r.usage, 0, sizeof r.usage);
    CollectPageLayerUsage(nullptr, r.usage, r.page);
}

// A current page without a listed layer gets its layer 0 named in the drawing as in the tree.
void NameFirstLayer(void* context)
{
    auto& r = *static_cast<EngineReading*>(context);
    // Writes the default name that the build loop put into firstLayerName just before this step,
    // on the page being read.
    ZUriSetLayerName(r.page, 0, r.firstLayerName, r.db);
}

void ReadNextPage(void* context)
{
    auto& r = *static_cast<EngineReading*>(context);
    // Replaces page with the next page number; 0 or below ends the build loop.
    r.page = ZUriGetNextPage(r.page, &r.record, r.db);
}

// 1 when the step ran to its end; 0 when a guarded step was ended by a fault.
int RunEngineStep(LayerTreeReads reads, void (*step)(void*), EngineReading& reading)
{
    // Only guarded reads can return 0; unguarded steps always report that they finished.
    if (reads == LayerTreeReads::Guarded) return RunFaultGuarded(step, &reading);
    step(&reading);
    return 1;
}

}  // namespace

// ---- building ----

int GetLayerState(const DbInfoBlock& info, int layer, const uint16_t* usage, int* display, int* detect, int* used,
                  int* lock, char* name)
{
    // Applies LayerStateOf to the information block's layers and adds nothing else.
    return LayerStateOf(info.layers, layer, usage, display, detect, used, lock, name);
}

// Assigning a default-made tree drops every page and returns the counters and current fields to
// their defaults.
void FreeLayerPageTree(LayerTreeInfo& tree) { tree = LayerTreeInfo(); }

// Returns 0 only when a fault ended a guarded step, and in that case the caller's tree is
// unchanged. With no database it empties the tree and returns 1. Otherwise it walks the pages from
// 0, stopping at the first page without an information block or when there is no next page.
int BuildLayerPageTree(LayerTreeInfo& tree, LayerTreeReads reads)
{
    // Built aside and taken over whole, so that a guarded read a fault ends leaves the tree as it
    // was, never half built. The reading lives out here, with everything else that needs freeing.
    LayerTreeInfo built;
    auto reading = std::make_unique<EngineReading>();
    EngineReading& r = *reading;
    if (!RunEngineStep(reads, ReadDrawing, r)) return 0;
    if (r.db == nullptr) {
        FreeLayerPageTree(tree);
        return 1;
    }
    built.currentPage = r.currentPage;
    // The walk always starts at page 0, whatever the current page is.
    r.page = 0;
    do {
        if (!RunEngineStep(reads, ReadPage, r)) return 0;
        if (!r.found) break;
        LayerTreePageInfo p;
        p.page = r.page;
        p.itemId = built.idCounter++;
        p.display = r.display;
        p.detect = r.detect;
        p.independentLayers = r.independentLayers;
        std::memcpy(p.name, r.caption, sizeof p.name);
        // Only the current page supplies the tree's current layer and current item.
        const bool current = r.page == built.currentPage;
        if (current) built.currentLayer = r.currentLayer;
        BuildGroups(built, p, r.layers, r.usage, current);
        // A page with no listed layer still gets one group holding layer 0, so no page built here
        // is left without a row.
        if (p.groups.empty()) {
            LayerTreeGroupInfo group;
            group.itemId = built.idCounter++;
            LayerTreeLayerInfo layer;
            int display, detect, used, lock;
            LayerStateOf(r.layers, 0, r.usage, &display, &detect, &used, &lock, layer.name);
            layer.display = display, layer.detect = detect, layer.used = used, layer.lock = lock;
            layer.itemId = built.idCounter++;
            DefaultLayerName(layer.name, 0);
            if (current) {
                built.currentItemId = layer.itemId;
                std::memcpy(r.firstLayerName, layer.name, sizeof r.firstLayerName);
                // The engine is given the same name, so the drawing and the tree agree about layer
                // 0 of the current page.
                if (!RunEngineStep(reads, NameFirstLayer, r)) return 0;
            }
            group.layers.push_back(layer);
            p.groups.push_back(std::move(group));
        }
        built.pages.push_back(std::move(p));
        // The page is stored before the next read, so a fault here still discards the whole build.
        if (!RunEngineStep(reads, ReadNextPage, r)) return 0;
    } while (r.page > 0);
    // The only place the caller's tree changes when the database exists.
    tree = std::move(built);
    return 1;
}

// Builds a single-page tree from a layer table: page 0's caption and current layer come from the
// engine when there is one, and only named table entries become layers, all marked used. Groups
// appear in order of first appearance, as in a full build.
void BuildLayerPageTreeFromTable(LayerTreeInfo& tree, const LayerInfoBlock& table)
{
    FreeLayerPageTree(tree);
    EngineDbRecord* db = ActiveDatabase();
    LayerTreePageInfo p;
    p.display = 1;
    if (db != nullptr) {
        if (auto* info = static_cast<const DbInfoBlock*>(ZUriGetDbInfoPtr(0, db))) {
            PageCaption(info->record, p.name);
            tree.currentLayer = info->layers.currentLayer;
        }
    }
    std::vector<std::string> names;
    for (int n = 0; n < kLayerCount; ++n) {
        if (table.names[n] == nullptr || table.names[n][0] == '\0') continue;
        const std::string group(table.groupNames[n], strnlen(table.groupNames[n], 10));
        LayerTreeGroupInfo* target = nullptr;
        // The target pointer is looked up again for each layer, because emplace_back may
        // reallocate groups and leave an older pointer dangling.
        for (size_t g = 0; g < names.size(); ++g)
            if (names[g] == group) target = &p.groups[g];
        if (target == nullptr) {
            names.push_back(group);
            p.groups.emplace_back();
            target = &p.groups.back();
            DbcsCopy(target->name, sizeof target->name, group.c_str());
            // Table entries are visited in ascending number, so the first layer that opens a group
            // is its lowest.
            target->firstLayer = n;
        }
        LayerTreeLayerInfo layer = NewLayer(n, table.names[n]);
        layer.used = 1;
        target->layers.push_back(layer);
    }
    // With no named entry the page gets one group without layers, which EnsureLayerPageTree later
    // treats as incomplete.
    if (p.groups.empty()) p.groups.emplace_back();
    // Item ids number the rows as a built tree's do: the page, then each group and its layers.
    p.itemId = tree.idCounter++;
    for (LayerTreeGroupInfo& group : p.groups) {
        group.itemId = tree.idCounter++;
        for (LayerTreeLayerInfo& layer : group.layers) {
            layer.itemId = tree.idCounter++;
            // currentItemId is set only when the current layer is in the table; otherwise it keeps
            // the value the reset gave it.
            if (layer.number == tree.currentLayer) tree.currentItemId = layer.itemId;
        }
    }
    tree.pages.push_back(std::move(p));
}

// Rebuilds the whole tree from the engine when any page has no groups or any group has no layers,
// as a table-built tree without names does. A tree with no pages is returned as it is, with 1.
int EnsureLayerPageTree(LayerTreeInfo& tree, LayerTreeReads reads)
{
    for (const LayerTreePageInfo& page : tree.pages) {
        bool incomplete = page.groups.empty();
        for (const LayerTreeGroupInfo& group : page.groups) incomplete = incomplete || group.layers.empty();
        if (incomplete) return BuildLayerPageTree(tree, reads);
    }
    return 1;
}

// ---- checked access ----

void CLayerPageList::Report(int kind)
{
    // Indexed by kind: Page reports 1, Group 2 and Layer 3, and entry 0 is never shown.
    static const char* const texts[] = {"", "レイヤ情報に問題が発生しました。(ページ)",
                                        "レイヤ情報に問題が発生しました。(グループ)",
                                        "レイヤ情報に問題が発生しました。(レイヤ)"};
    // The kind is kept in m_lastError before the box appears, so callers can read what failed.
    m_lastError = kind;
    GetCommandHost().ShowMessageBox(m_owner, texts[kind], "異常", MB_OK | MB_ICONWARNING);
}

LayerTreePageInfo* CLayerPageList::Page(int row)
{
    // Without a tree, or with a row outside the pages, this reports a page error and returns null.
    if (m_tree == nullptr || row < 0 || row >= m_tree->PageCount()) {
        Report(1);
        return nullptr;
    }
    return &m_tree->pages[row];
}

LayerTreeGroupInfo* CLayerPageList::Group(int row, int group)
{
    // Group goes through Page, so a bad row reports only the page error and never a group error as
    // well.
    LayerTreePageInfo* page = Page(row);
    if (page == nullptr) return nullptr;
    if (group < 0 || group >= static_cast<int>(page->groups.size())) {
        Report(2);
        return nullptr;
    }
    return &page->groups[group];
}

LayerTreeLayerInfo* CLayerPageList::Layer(int row, int group, int layer)
{
    LayerTreeGroupInfo* g = Group(row, group);
    if (g == nullptr) return nullptr;
    if (layer < 0 || layer >= static_cast<int>(g->layers.size())) {
        Report(3);
        return nullptr;
    }
    return &g->layers[layer];
}

// Returns 0 both for the row holding page 0 and when no row holds the page, so a missing page maps
// to the first row.
int CLayerPageList::RowOfPage(int page) const
{
    if (m_tree == nullptr) return 0;
    for (int row = 0; row < m_tree->PageCount(); ++row)
        if (m_tree->pages[row].page == page) return row;
    return 0;
}

int CLayerPageList::FindItem(HTREEITEM item, int* row, int* group, int* layer) const
{
    // The search runs page by page, checking the page item, then each group item and its layers.
    // Only the outputs for the level found are written, and null outputs are skipped.
    if (m_tree == nullptr || item == nullptr) return kLayerItemNone;
    for (int r = 0; r < m_tree->PageCount(); ++r) {
        const LayerTreePageInfo& p = m_tree->pages[r];
        if (p.item == item) {
            if (row) *row = r;
            return kLayerItemPage;
        }
        for (int g = 0; g < static_cast<int>(p.groups.size()); ++g) {
            const LayerTreeGroupInfo& gr = p.groups[g];
            if (gr.item == item) {
                if (row) *row = r;
                if (group) *group = g;
                return kLayerItemGroup;
            }
            for (int l = 0; l < static_cast<int>(gr.layers.size()); ++l) {
                if (gr.layers[l].item != item) continue;
                if (row) *row = r;
                if (group) *group = g;
                if (layer) *layer = l;
                return kLayerItemLayer;
            }
        }
    }
    return kLayerItemNone;
}

// The level is FindItem's return value; none of its outputs are requested.
int CLayerPageList::GetLayerTreeItemLevel(HTREEITEM item) const { return FindItem(item, nullptr, nullptr, nullptr); }

int CLayerPageList::FindLayer(int row, int number, int* group, int* layer)
{
    LayerTreePageInfo* page = Page(row);
    if (page == nullptr) return 0;
    // The scan does not stop at a match, so a number listed twice on a page yields its last
    // position.
    int found = 0;
    for (int g = 0; g < static_cast<int>(page->groups.size()); ++g) {
        for (int l = 0; l < static_cast<int>(page->groups[g].layers.size()); ++l) {
            if (page->groups[g].layers[l].number != number) continue;
            if (group) *group = g;
            if (layer) *layer = l;
            found = 1;
        }
    }
    return found;
}

int CLayerPageList::HasLayer(int row, int number) { return FindLayer(row, number, nullptr, nullptr); }

int CLayerPageList::AllPagesShareLayout() const
{
    // With no tree, or with one page or none, there is nothing to differ, so this returns 1.
    if (m_tree == nullptr || m_tree->PageCount() <= 1) return 1;
    const LayerTreePageInfo& first = m_tree->pages[0];
    // Pages are compared with page 0 by group count, layer count per group and layer numbers in
    // order; group and layer names play no part.
    for (const LayerTreePageInfo& page : m_tree->pages) {
        if (page.groups.size() != first.groups.size()) return 0;
        for (size_t g = 0; g < page.groups.size(); ++g) {
            const auto& a = page.groups[g].layers;
            const auto& b = first.groups[g].layers;
            if (a.size() != b.size()) return 0;
            for (size_t l = 0; l < a.size(); ++l)
                if (a[l].number != b[l].number) return 0;
        }
    }
    return 1;
}

std::vector<int> CLayerPageList::RowsSharingLayoutWith(int row) const
{
    std::vector<int> rows;
    // A row outside the pages yields an empty list.
    if (m_tree == nullptr || row < 0 || row >= m_tree->PageCount()) return rows;
    // When the row does not follow page zero, or some page's layout differs, only the row itself
    // is affected.
    if (!FollowsPageZero(m_tree->pages[row]) || !AllPagesShareLayout()) return {row};
    for (int r = 0; r < m_tree->PageCount(); ++r)
        if (FollowsPageZero(m_tree->pages[r])) rows.push_back(r);
    return rows;
}

int CLayerPageList::RowOfCurrentItem() const
{
    if (m_tree == nullptr) return 0;
    // Returns the row holding the layer whose item id is the current one, or 0 when none matches.
    for (int r = 0; r < m_tree->PageCount(); ++r)
        for (const LayerTreeGroupInfo& g : m_tree->pages[r].groups)
            for (const LayerTreeLayerInfo& l : g.layers)
                if (l.itemId == m_tree->currentItemId) return r;
    return 0;
}

int CLayerPageList::GroupOfCurrentItem() const
{
    if (m_tree == nullptr) return 0;
    // Returns that layer's group index within its page, or 0 when none matches.
    for (const LayerTreePageInfo& p : m_tree->pages)
        for (int g = 0; g < static_cast<int>(p.groups.size()); ++g)
            for (const LayerTreeLayerInfo& l : p.groups[g].layers)
                if (l.itemId == m_tree->currentItemId) return g;
    return 0;
}

int CLayerPageList::WriteLayerFlags(int row, int group, int layer, int mode)
{
    LayerTreePageInfo* page = Page(row);
    // Page is checked first so that a bad row reports only once and Layer is never called.
    LayerTreeLayerInfo* record = page ? Layer(row, group, layer) : nullptr;
    EngineDbRecord* db = ActiveDatabase();
    if (record == nullptr || db == nullptr) return 0;
    auto* info = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(page->page, db));
    if (info == nullptr) return 0;
    LayerInfoBlock& b = info->layers;
    const int n = record->number;
    // Mode -1 copies the record's display, detect and lock flags into the page's masks. Any other
    // mode turns display and detect both on for 1 and both off otherwise, and leaves lock alone;
    // for example, mode 0 hides the layer and stops it being detected.
    if (mode == -1) {
        SetBit(b.displayMask, n, record->display != 0);
        SetBit(b.detectMask, n, record->detect != 0);
        SetBit(b.lockMask, n, record->lock != 0);
    } else {
        SetBit(b.displayMask, n, mode == 1);
        SetBit(b.detectMask, n, mode == 1);
    }
    return 1;
}

int CLayerPageList::SaveLayerBlocks()
{
    EngineDbRecord* db = ActiveDatabase();
    if (db == nullptr || m_tree == nullptr) return 0;
    // One block is appended per page in row order; a page whose block cannot be read stores a
    // zeroed block, so later rows stay aligned.
    for (const LayerTreePageInfo& page : m_tree->pages) {
        LayerInfoBlock block;
        if (!ZUriGetLayerInfo(page.page, &block, db)) std::memset(&block, 0, sizeof block);
        m_saved.push_back(block);
    }
    return 1;
}

int CLayerPageList::RestoreLayerBlocks()
{
    EngineDbRecord* db = ActiveDatabase();
    // Restores only when m_saved holds exactly one block per page of the current tree.
    if (db == nullptr || m_tree == nullptr || static_cast<int>(m_saved.size()) != m_tree->PageCount()) return 0;
    for (int row = 0; row < m_tree->PageCount(); ++row) {
        auto* info = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(m_tree->pages[row].page, db));
        // A page without an information block is skipped, and the other rows are still restored.
        if (info == nullptr) continue;
        // The masks, current layer and group slots go back as they were; the names through the
        // engine, whose strings the saved pointers may no longer be.
        LayerInfoBlock& live = info->layers;
        const LayerInfoBlock& saved = m_saved[row];
        live.currentLayer = saved.currentLayer;
        std::memcpy(live.displayMask, saved.displayMask, sizeof live.displayMask);
        std::memcpy(live.detectMask, saved.detectMask, sizeof live.detectMask);
        std::memcpy(live.lockMask, saved.lockMask, sizeof live.lockMask);
        std::memcpy(live.groupNames, saved.groupNames, sizeof live.groupNames);
    }
    return 1;
}

// ---- editing ----

namespace {

void Refill(CLayerPageList& list, int row, int group, int layer)
{
    // Nothing is refilled unless a refill callback is set and the row is the one being shown.
    if (list.refill && row == list.shownRow) list.refill(row, group, layer);
}

int FindGroupNamed(const LayerTreePageInfo& page, const char* name)
{
    // Group names must match exactly; -1 means the page has no group by that name.
    for (int g = 0; g < static_cast<int>(page.groups.size()); ++g)
        if (std::strcmp(page.groups[g].name, name) == 0) return g;
    return -1;
}

// Inserts into one page; the group and layer index of the new record through the outs.
void InsertIntoPage(LayerTreePageInfo& page, int groupIndex, int number, const char* group, const char* name,
                    int* outGroup, int* outLayer)
{
    LayerTreeLayerInfo layer = NewLayer(number, name);
    if (groupIndex >= 0 && groupIndex < static_cast<int>(page.groups.size())) {
        LayerTreeGroupInfo& g = page.groups[groupIndex];
        size_t at = 0;
        while (at < g.layers.size() && g.layers[at].number <= number) ++at;
        g.layers.insert(g.layers.begin() + at, layer);
        // firstLayer is taken again in case the new layer is now the lowest in the group.
        g.firstLayer = g.layers.front().number;
        g.expanded = 1;
        *outGroup = groupIndex;
        *outLayer = static_cast<int>(at);
        return;
    }
    LayerTreeGroupInfo g;
    DbcsCopy(g.name, sizeof g.name, group);
    g.firstLayer = number;
    g.expanded = 1;
    g.layers.push_back(layer);
    size_t at = 0;
    while (at < page.groups.size() && page.groups[at].firstLayer <= number) ++at;
    page.groups.insert(page.groups.begin() + at, std::move(g));
    page.expanded = 1;
    *outGroup = static_cast<int>(at);
    *outLayer = 0;
}

}  // namespace

int InsertLayerIntoTree(CLayerPageList& list, int row, int number, const char* group, const char* name, bool refresh,
                        bool allPages)
{
    // Fails before any change for a bad row or a number outside the layers.
    LayerTreePageInfo* page = list.Page(row);
    if (page == nullptr || !IsLayerNumber(number)) return 0;
    char groupName[kGroupNameSize];
    DbcsCopy(groupName, sizeof groupName, group ? group : "");
    // The group index found on row's page is used for every row the insert touches.
    const int groupIndex = FindGroupNamed(*page, groupName);
    LayerTreeInfo& tree = *list.Tree();
    const std::vector<int> rows = allPages ? list.RowsSharingLayoutWith(row) : std::vector<int>{row};
    // A number already on one of the pages would be listed twice.
    for (int r : rows)
        if (list.HasLayer(r, number)) return 0;
    int newGroup = 0, newLayer = 0;
    for (int r : rows) {
        int g = 0, l = 0;
        InsertIntoPage(tree.pages[r], groupIndex, number, groupName, name, &g, &l);
        // Only the position on row itself is kept, because that is the row a refill shows.
        if (r == row) newGroup = g, newLayer = l;
    }
    if (refresh) Refill(list, row, newGroup, newLayer);
    return 1;
}

// Removing a group's last layer removes the group. The selection then moves to the group now at
// the same index, or to the last group, or to none (-1) when the page is empty. Otherwise the
// layer at the same index is selected, or the group's new last layer.
int RemoveLayerFromTree(CLayerPageList& list, int row, int number, bool refresh)
{
    int g = 0, l = 0;
    if (!list.FindLayer(row, number, &g, &l)) return 0;
    LayerTreePageInfo& page = list.Tree()->pages[row];
    LayerTreeGroupInfo& group = page.groups[g];
    int selectGroup = -1, selectLayer = -1;
    if (group.layers.size() == 1) {
        page.groups.erase(page.groups.begin() + g);
        page.expanded = 1;
        const int count = static_cast<int>(page.groups.size());
        if (count > 0) selectGroup = g < count ? g : count - 1;
    } else {
        group.layers.erase(group.layers.begin() + l);
        group.firstLayer = group.layers.front().number;
        const int count = static_cast<int>(group.layers.size());
        selectGroup = g;
        selectLayer = l < count ? l : count - 1;
    }
    if (refresh) Refill(list, row, selectGroup, selectLayer);
    return 1;
}

// Three cases: the group is the same, so only the name changes; the page holds just this layer, so
// its group is renamed in place; otherwise the layer is moved to the named group.
int SetLayerInTree(CLayerPageList& list, int row, int number, const char* group, const char* name, bool refresh)
{
    int g = 0, l = 0;
    if (!list.FindLayer(row, number, &g, &l)) return 0;
    char groupName[kGroupNameSize];
    DbcsCopy(groupName, sizeof groupName, group ? group : "");
    LayerTreePageInfo& page = list.Tree()->pages[row];
    LayerTreeLayerInfo& layer = page.groups[g].layers[l];
    if (std::strcmp(page.groups[g].name, groupName) == 0) {
        DbcsCopy(layer.name, sizeof layer.name, name ? name : "");
        // The row is refilled only when the layer already has a tree item.
        if (row == list.shownRow && layer.item != nullptr) Refill(list, row, g, l);
        return 1;
    }
    if (page.groups.size() == 1 && page.groups[0].layers.size() == 1) {
        std::memcpy(page.groups[0].name, groupName, sizeof groupName);
        DbcsCopy(layer.name, sizeof layer.name, name ? name : "");
        if (row == list.shownRow) Refill(list, row, 0, 0);
        return 1;
    }
    // A copy is needed because the erase in RemoveLayerFromTree leaves the reference pointing at
    // freed or shifted storage.
    const LayerTreeLayerInfo kept = layer;
    RemoveLayerFromTree(list, row, number, false);
    // The insert touches this row only and starts from NewLayer's defaults, so the flags and item
    // id are put back from the copy below.
    InsertLayerIntoTree(list, row, number, groupName, name, false, false);
    int ng = 0, nl = 0;
    if (!list.FindLayer(row, number, &ng, &nl)) return 0;
    LayerTreeLayerInfo& moved = list.Tree()->pages[row].groups[ng].layers[nl];
    moved.used = kept.used, moved.display = kept.display, moved.detect = kept.detect, moved.lock = kept.lock;
    moved.itemId = kept.itemId;
    if (refresh) Refill(list, row, ng, nl);
    return 1;
}

// ---- engine ----

int WriteLayerTreeToDb(LayerTreeInfo& tree)
{
    EngineDbRecord* db = ActiveDatabase();
    // A first pass resets each page's layer block. A second pass writes the tree's layers, which
    // also clears their entries in hadName. Then the current page, the page flags and finally
    // element deletion are written, in that order. For example, a page with layers 0 and 3 named
    // and only 0 in the tree loses layer 3's elements.
    if (db == nullptr || tree.pages.empty()) return 0;
    // Layers that had a name before: those no longer in the tree lose their elements.
    std::vector<std::vector<char>> hadName(tree.PageCount(), std::vector<char>(kLayerCount, 0));
    for (int row = 0; row < tree.PageCount(); ++row) {
        const int page = tree.pages[row].page;
        auto* info = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(page, db));
        if (info == nullptr) continue;
        LayerInfoBlock& b = info->layers;
        // Display and detect start with every bit set, and lock with none, so the second pass only
        // has to clear or set the exceptions.
        std::memset(b.displayMask, 0xFF, sizeof b.displayMask);
        std::memset(b.detectMask, 0xFF, sizeof b.detectMask);
        std::memset(b.lockMask, 0, sizeof b.lockMask);
        for (int n = 0; n < kLayerCount; ++n) {
            if (b.names[n] == nullptr || b.names[n][0] == '\0') continue;
            ZUriSetLayerName(page, n, "", db);
            hadName[row][n] = 1;
        }
        std::memset(b.groupNames, 0, sizeof b.groupNames);
    }
    for (int row = 0; row < tree.PageCount(); ++row) {
        const LayerTreePageInfo& p = tree.pages[row];
        auto* info = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(p.page, db));
        if (info == nullptr) continue;
        LayerInfoBlock& b = info->layers;
        for (const LayerTreeGroupInfo& g : p.groups) {
            for (const LayerTreeLayerInfo& l : g.layers) {
                // Layers with numbers outside the range are left out of both the names and the
                // masks.
                if (!IsLayerNumber(l.number)) continue;
                hadName[row][l.number] = 0;
                ZUriSetLayerName(p.page, l.number, l.name, db);
                // The group name is copied at full slot width, so every byte of the slot is
                // overwritten.
                std::memcpy(b.groupNames[l.number], g.name, kGroupNameSize);
                if (!l.display) SetBit(b.displayMask, l.number, false);
                if (!l.detect) SetBit(b.detectMask, l.number, false);
                if (l.lock) SetBit(b.lockMask, l.number, true);
            }
        }
    }
    // The current page, and its current layer, are written only when the tree's current page is a
    // valid page number.
    if (IsPageNumber(tree.currentPage)) {
        db->pageState.currentPage = tree.currentPage;
        if (auto* info = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(tree.currentPage, db)))
            info->layers.currentLayer = tree.currentLayer;
    }
    for (const LayerTreePageInfo& p : tree.pages) {
        SetPageDisplayed(p.page, p.display ? 1 : 0);
        SetPageDetectable(p.page, p.detect ? 1 : 0);
    }
    for (int row = 0; row < tree.PageCount(); ++row)
        for (int n = 0; n < kLayerCount; ++n)
            if (hadName[row][n]) DeleteLayerElements(tree.pages[row].page, n);
    return 1;
}

// Returns the number of elements marked on the layer and page when the delete returns 1, and 0
// otherwise, including when there is no database or no mark. The mark is destroyed on every path
// after it is created, and the drawing is flagged modified only when something was deleted.
int DeleteLayerElements(int page, int layer)
{
    EngineDbRecord* db = ActiveDatabase();
    if (db == nullptr) return 0;
    // The elements go through the element services' delete, which refuses a page that is not
    // editable (a reference page) before anything goes.
    void* mark = ZUriCreateMark(db);
    if (mark == nullptr) return 0;
    int marked = 0;
    ElementRecord r;
    for (void* e = ZUriReadElement(nullptr, 0, &r, db); e != nullptr;) {
        bool remove = false;
        if (IsCompositeType(r.type)) {
            ElementRecord m;
            // A composite element is judged by its first member that is neither a group nor
            // another composite type, and no later member is looked at.
            for (void* member = ZUriReadFirstMember(e, &m, db); member != nullptr;
                 member = ZUriReadNextMember(member, &m, db)) {
                if (m.type == kElementGroup || m.type == kElementCompositeOther) continue;
                remove = m.layer == layer && m.page == page;
                break;
            }
        } else {
            // Every kind of element on the layer goes with it: images, rasters and page frames too.
            remove = r.layer == layer && r.page == page;
        }
        if (remove && ZUriSetMark(e, mark)) ++marked;
        // Steps with mode 1 to the next element and then reads it with mode 0 to fill r; the walk
        // ends when either call returns null.
        void* next = ZUriReadElement(e, 1, nullptr, db);
        e = next != nullptr ? ZUriReadElement(next, 0, &r, db) : nullptr;
    }
    const int deleted = marked > 0 && DeleteMarkedElements(mark) == 1 ? marked : 0;
    ZUriDestroyMark(mark);
    if (deleted > 0) GetHostServiceSite().SetDrawingModified(ActiveViewWindow());
    return deleted;
}
