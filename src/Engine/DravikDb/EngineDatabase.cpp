/*
 * Implements the life of elements and databases: construction, lookup of caller handles, binding
 * to caller records, moving content between databases, clearing, and bounded text helpers. A
 * database handle is accepted only after its record is readable, its pointer is in the live set,
 * and its magic and id match. An element handle goes through the pool index, then its magic, then
 * its owning database. SyncRecord writes the record's mirror words, and the operations that change
 * the chain, headers, marks or undo list end by calling it when a record is bound.
 */
#include "EngineDatabase.h"

#include "EngineMark.h"
#include "EngineStyles.h"
#include "EngineUndo.h"

#include <cstring>
#include <unordered_set>
#include "MemoryProbe.h"

namespace dravikdb {

namespace {

// Live databases: every database handle a caller passes is looked up here before the engine
// touches the memory behind it (element handles are looked up in the element pools).
std::unordered_set<const Database*>& LiveDatabases()
{
    static std::unordered_set<const Database*> live;
    return live;
}

// Ids start at 1 and skip 0 on wraparound: after 0xFFFFFFFF the increment gives 0, which is reset
// to 1. A zeroed record's check word therefore never matches.
uint32_t g_nextDatabaseId = 1;

}  // namespace

// ---- Element ---------------------------------------------------------------------------------

Element::Element()
{
    std::memset(&node, 0, sizeof node);
    std::memset(spare, 0, sizeof spare);
}

Element::~Element()
{
    if (image != nullptr) GlobalFree(image);
    // FindElement requires kElementMagic, so a destroyed element fails that check.
    magic = 0;
}

const ElementParams& Element::Params() const
{
    // Elements without parameters share one empty instance, so reading never allocates.
    static const ElementParams none;
    return params ? *params : none;
}

ElementParams& Element::EditParams()
{
    if (!params) params = std::make_unique<ElementParams>();
    return *params;
}

Element* FindElement(const void* handle, const Database* db)
{
    Element* found = ElementPool::Find(handle);
    // The pool proves the handle is the start of a live slot before its magic is read.
    if (found == nullptr || found->magic != kElementMagic) return nullptr;
    if (db != nullptr && found->db != db) return nullptr;
    return found;
}

// ---- Database --------------------------------------------------------------------------------

Database::Database()
{
    id = g_nextDatabaseId++;
    if (g_nextDatabaseId == 0) g_nextDatabaseId = 1;
    info = std::make_unique<DbInfoBlock>();
    FillDefaultInfo(*info);
    layerNames[0] = std::make_unique<LayerNames>();
    LiveDatabases().insert(this);
}

Database::~Database()
{
    // Marks and the undo list name elements, so they go first. The intrusive chain is cleared
    // before the pool destroys the elements it threads through, because safe-link hooks must be
    // unlinked when destroyed.
    DestroyAllMarks(*this);
    ClearUndo(*this);
    chain.clear();
    headers.clear();
    elements.Clear();
    LiveDatabases().erase(this);
    magic = 0;
}

Database* FindDatabase(const void* record)
{
    // For example, a copy of a record whose database was destroyed fails here, or at the id check
    // when a new database has the same address.
    if (record == nullptr || IsBadReadMemory(record, sizeof(EngineDbRecord))) return nullptr;
    auto* rec = static_cast<const EngineDbRecord*>(record);
    auto* db = reinterpret_cast<Database*>(static_cast<uintptr_t>(rec->engineDatabase));
    if (db == nullptr || LiveDatabases().count(db) == 0) return nullptr;
    if (db->magic != kDatabaseMagic || db->id != rec->engineCheck) return nullptr;
    return db;
}

void FillDefaultInfo(DbInfoBlock& info)
{
    std::memset(&info, 0, sizeof info);
    DbInfoRecord& rec = info.record;
    SYSTEMTIME now;
    GetLocalTime(&now);
    DrawingDate date = {now.wYear, now.wMonth, now.wDay, now.wDayOfWeek, now.wHour, now.wMinute,
                        now.wSecond};
    rec.created = date;
    rec.updated = date;
    // A3 landscape at full size until the program sets its own paper.
    rec.paperWidthMm = 420.0;
    rec.paperHeightMm = 297.0;
    rec.scale = 1.0;
    rec.drawingWidth = 420.0;
    rec.drawingHeight = 297.0;
    // Paper code A3 is counted from kPaperCodeA.
    rec.paperCode = kPaperCodeA + 3;
    info.lengthTolerance = 1.0e-6;
    info.cosAngleTolerance = 1.0;
    info.sinAngleTolerance = 1.0e-6;
    LayerInfoBlock& layers = info.layers;
    for (int i = 0; i < kLayerMaskWords; ++i) {
        // Every mask word set means all layers are displayed and detectable, and clearing the lock
        // words leaves none locked.
        layers.displayMask[i] = 0xFFFF;
        layers.detectMask[i] = 0xFFFF;
        layers.lockMask[i] = 0;
    }
    FillDefaultLineTypes(info.lineTypes);
    FillDefaultColours(info.colours);
    FillDefaultLineWidths(info.lineWidthsMm);
}

namespace {

void InitialiseRecord(EngineDbRecord* record, Database* db)
{
    // The pointer is kept in a 32-bit word, and the id beside it is what FindDatabase compares.
    record->engineDatabase = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(db));
    record->engineCheck = db->id;
    std::memset(&record->pageState, 0, sizeof record->pageState);
    record->pageState.displayMask[0] = 1;
    record->pageState.detectMask[0] = 1;
    record->placement.scaleX = 1.0;
    record->placement.scaleY = 1.0;
    record->placement.cosAngle = 1.0;
}

}  // namespace

Database* CreateDatabaseFor(EngineDbRecord* record)
{
    if (record == nullptr) return nullptr;
    // A record already bound to a live database is refused rather than rebound.
    if (FindDatabase(record) != nullptr) return nullptr;
    auto* db = new Database();
    db->record = record;
    InitialiseRecord(record, db);
    SyncRecord(*db, record);
    return db;
}

std::unique_ptr<Database> CreateDetachedDatabase()
{
    return std::make_unique<Database>();
}

void ReplaceContents(Database& to, Database& from)
{
    if (&to == &from) return;
    // Both undo lists and all marks are dropped, since they name elements whose owner changes.
    // Emptying to's chain and headers first unlinks them before TakeFrom destroys to's elements.
    DestroyAllMarks(to);
    ClearUndo(to);
    DestroyAllMarks(from);
    ClearUndo(from);
    to.chain.clear();
    to.headers.clear();
    to.elements.TakeFrom(from.elements);
    to.chain.swap(from.chain);
    to.nextOrder = from.nextOrder;
    to.headers = std::move(from.headers);
    // Each moved element's back pointer must name its new database.
    to.elements.ForEach([&to](Element& element) { element.db = &to; });
    to.info = std::move(from.info);
    for (int p = 0; p <= kMaxPage; ++p) {
        to.pages[p] = std::move(from.pages[p]);
        to.layerNames[p] = std::move(from.layerNames[p]);
    }
    // `from` is left as a fresh empty database with default information and page-0 names.
    from.headers.clear();
    from.nextOrder = 1;
    from.info = std::make_unique<DbInfoBlock>();
    FillDefaultInfo(*from.info);
    from.layerNames[0] = std::make_unique<LayerNames>();
    // If `from` had no info block, `to` gets a default one.
    if (!to.info) {
        to.info = std::make_unique<DbInfoBlock>();
        FillDefaultInfo(*to.info);
    }
    if (!to.layerNames[0]) to.layerNames[0] = std::make_unique<LayerNames>();
    for (int p = 0; p <= kMaxPage; ++p) {
        if (p == 0 || to.pages[p]) RefreshLayerNamePointers(to, p);
    }
    // The elements keep their places in memory, so the links between them hold as they were.
    if (to.record != nullptr) SyncRecord(to, to.record);
}

void DestroyDatabase(EngineDbRecord* record)
{
    Database* db = FindDatabase(record);
    if (db == nullptr) return;
    delete db;
    // After the database is deleted, the engine's words in the record are zeroed, so any later
    // FindDatabase on this record returns null.
    record->engineDatabase = 0;
    record->engineCheck = 0;
    record->firstElement = nullptr;
    record->firstGroupHeader = nullptr;
    record->marksExist = 0;
    record->undoOldest = nullptr;
    record->undoCurrent = nullptr;
    record->info = nullptr;
}

void ClearElements(Database& db)
{
    ClearUndo(db);
    // Marks survive but lose their items, since every element goes away.
    for (Mark* mark : db.marks) {
        mark->items.clear();
        mark->positions.clear();
        mark->live = 0;
    }
    db.chain.clear();
    db.headers.clear();
    db.elements.Clear();
    if (db.record != nullptr) SyncRecord(db, db.record);
}

void SyncRecord(Database& db, EngineDbRecord* record)
{
    if (record == nullptr) record = db.record;
    if (record == nullptr) return;
    // The chain's first element is the one with the lowest append key, the first one drawn.
    record->firstElement = db.chain.empty() ? nullptr : &db.chain.begin()->node;
    record->firstGroupHeader = db.headers.empty() ? nullptr : &db.headers.front()->node;
    record->marksExist = db.marks.empty() ? 0 : 1;
    record->undoOldest = db.undoOldest != nullptr ? &db.undoOldest->rec : nullptr;
    record->undoCurrent = db.undoCurrent != nullptr ? &db.undoCurrent->rec : nullptr;
    record->info = db.info.get();
    // The count covers top-level elements only; members and headers are not in the chain.
    if (db.info) db.info->elementCount = static_cast<int32_t>(db.chain.size());
}

// ---- Text helpers ---------------------------------------------------------------------------

void CopyBoundedText(char* out, size_t size, const char* text)
{
    if (out == nullptr || size == 0) return;
    size_t n = 0;
    if (text != nullptr) {
        while (text[n] != '\0') {
            size_t step = 1;
            // A lead byte followed by a non-NUL byte takes two bytes together; a lead byte at the
            // end takes one. With size 4 and "A", a double-byte character and "B", n becomes 1
            // then 3, and "B" would make 4 > 3, so 3 bytes are copied.
            if (IsLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] != '\0') step = 2;
            if (n + step > size - 1) break;
            n += step;
        }
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
}

size_t SafeTextLength(const char* text, size_t limit)
{
    if (text == nullptr) return 0;
    if (IsBadStringMemory(text, limit)) {
        // Either unreadable or longer than the limit: read only what is readable.
        if (IsBadReadMemory(text, 1)) return 0;
        size_t n = 0;
        while (n < limit && !IsBadReadMemory(text + n, 1) && text[n] != '\0') ++n;
        return n;
    }
    // Readable up to the limit or to a terminator, so strnlen can scan directly.
    return strnlen(text, limit);
}

}  // namespace dravikdb
