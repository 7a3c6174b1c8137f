// Databases: creation, deletion, drawing information, element count and undo depth.
#include "EngineCalls.h"
#include "EngineMark.h"

#include <cstring>

using namespace dravikdb;

// Answers 1 when CreateDatabaseFor gives a database for the record, else 0. The work runs inside
// Guarded with 0 as its first argument.
DRAVIKDB_API int WINAPI ZUriCreateDB(void* db)
{
    return Guarded(0, [&] {
        return CreateDatabaseFor(static_cast<EngineDbRecord*>(db)) != nullptr ? 1 : 0;
    });
}

DRAVIKDB_API int WINAPI ZUriDeleteDB(void* db)
{
    return Guarded(0, [&] {
        // A pointer that FindDatabase does not know answers 0, so DestroyDatabase is reached only
        // for a registered database.
        if (FindDatabase(db) == nullptr) return 0;
        DestroyDatabase(static_cast<EngineDbRecord*>(db));
        return 1;
    });
}

DRAVIKDB_API int WINAPI ZUriGetDBInfo(void* out, void* db)
{
    Database* d = Resolve(db);
    if (d == nullptr || out == nullptr) return 0;
    // Copies exactly sizeof(DbInfoRecord) bytes, so the caller's buffer must hold that many.
    std::memcpy(out, &d->info->record, sizeof(DbInfoRecord));
    return 1;
}

DRAVIKDB_API int WINAPI ZUriSetDBInfo(const void* in, void* db)
{
    Database* d = Resolve(db);
    if (d == nullptr || in == nullptr) return 0;
    std::memcpy(&d->info->record, in, sizeof(DbInfoRecord));
    return 1;
}

DRAVIKDB_API void* WINAPI ZUriGetDbInfoPtr(int page, void* db)
{
    Database* d = Resolve(db);
    if (d == nullptr) return nullptr;
    DbInfoBlock* info = InfoBlock(*d, page);
    // The element count is written into the block on each call, so it matches ElementCount at the
    // time of the call.
    if (info != nullptr) info->elementCount = ElementCount(*d);
    return info;
}

DRAVIKDB_API int WINAPI ZUriGetElmNum(void* db)
{
    Database* d = Resolve(db);
    // An unknown database answers -1, which keeps it apart from an empty one.
    return d == nullptr ? -1 : ElementCount(*d);
}

DRAVIKDB_API int WINAPI ZUriUndoFgSet(void* db, int depth)
{
    Database* d = Resolve(db);
    if (d == nullptr) return 0;
    // A negative depth is stored as 0; for example, -3 gives 0.
    d->undoDepth = depth > 0 ? depth : 0;
    return 1;
}

DRAVIKDB_API int WINAPI ZUriClearUndoElement(void* db)
{
    Database* d = Resolve(db);
    if (d == nullptr) return 0;
    // Guarded's result is dropped: SyncRecord runs and the call answers 1 whatever ClearUndo did.
    Guarded(0, [&] {
        ClearUndo(*d);
        return 1;
    });
    SyncRecord(*d);
    return 1;
}

DRAVIKDB_API int WINAPI ZUriClearDustMemory(void)
{
    // Deleted elements are freed as soon as no undo record names them; the element slabs of
    // deleted databases wait here for the next databases.
    ElementPool::ClearDust();
    return 1;
}
