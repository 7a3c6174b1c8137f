/*
 * Sets up and releases a drawing window's state block and its engine database. The constructor
 * zeroes the PDBINFO part. Create resets view and file fields, clamps the current drawing
 * attributes through kDrawingAttributeRanges, and allocates a movable, zero-filled global block
 * that ZUriCreateDB turns into the engine database, keeping both the handle and the locked
 * pointer. Free releases any raster attachment's bitmap and global blocks before deleting the
 * database and the block. The destructor calls Free only when the database is not shared by
 * several views.
 */
#include "drawing/CadDatabase.h"

#include <cstring>

#include "DravikDb.h"
#include "EngineRecords.h"

// Each row is low, high and fallback, in the order colour, line type, line width, start mark, end
// mark that Create also uses.
const DrawingAttributeRange kDrawingAttributeRanges[5] = {
    {0, 256, 4},  // colour
    {0, 31, 0},   // line type
    {0, 15, 0},   // line width
    {0, 15, 0},   // start mark
    {0, 15, 0},   // end mark
};

// An index outside 0..4 gives 0, and an out-of-range value gives the row's fallback; for example,
// colour 300 becomes 4 and line type 7 stays 7.
int ClampDrawingAttribute(int index, int value)
{
    if (index < 0 || index >= 5) return 0;
    const DrawingAttributeRange& range = kDrawingAttributeRanges[index];
    return value >= range.low && value <= range.high ? value : range.fallback;
}

CCadDatabase::CCadDatabase()
{
    // Zeroing the base leaves dbMemory and engineDb null, so Create and Free find no database to
    // release on a new object.
    std::memset(static_cast<PDBINFO*>(this), 0, sizeof(PDBINFO));
}

CCadDatabase::~CCadDatabase()
{
    // A database shared with another view of the drawing is freed by its last view.
    if (!severalViews) Free();
}

int CCadDatabase::Create(int secondView, const int* drawingIdIn, const int* untitledCounter, const int* undoCount,
                         const TextStyleBlock* style, const int* attributes)
{
    viewMode = 0;
    mode0 = mode1 = mode2 = ViewModeInfo{0.0, 0.0, 1.0};
    viewNumber = 1;
    severalViews = 0;
    referenceMode = 0;
    pageLayout = 0;
    fileLocked = 0;
    lockHandle = nullptr;
    clientWidth = clientHeight = 0;
    reserved731[0] = 0;
    layoutGroup = 0;
    saveOption = 0;
    viewportEditA = viewportEditB = 0;
    displaySetting = kNewDrawingDisplaySetting;
    reserved867 = 0;

    untitledNumber = 0;
    drawingId = drawingIdIn ? *drawingIdIn : 0;
    // A second view takes the untitled counter plus one; a first view stays at 0.
    if (secondView) untitledNumber = (untitledCounter ? *untitledCounter : 0) + 1;
    fileName[0] = '\0';

    // Pointers follow the table's row order; without an attributes array each field gets its row's
    // fallback.
    int32_t* current[5] = {&colour, &lineType, &lineWidth, &startMark, &endMark};
    for (int i = 0; i < 5; ++i) {
        *current[i] = ClampDrawingAttribute(i, attributes ? attributes[i] : kDrawingAttributeRanges[i].fallback);
    }
    // Every layer starts shown and detectable.
    std::memset(layerDisplayMask, 0xFF, sizeof layerDisplayMask);
    std::memset(layerDetectMask, 0xFF, sizeof layerDetectMask);
    if (style != nullptr) std::memcpy(&textStyle, style, sizeof textStyle);
    modified = 0;

    // Create on an object that already holds a database releases it first.
    if (dbMemory != nullptr) Free();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(EngineDbRecord));
    if (memory == nullptr) return 0;
    // The block stays locked while the database lives; Free unlocks it before freeing.
    void* record = GlobalLock(memory);
    if (record == nullptr) {
        GlobalFree(memory);
        return 0;
    }
    if (!ZUriCreateDB(record)) {
        // An empty record is no database: the window then has none.
        GlobalUnlock(memory);
        GlobalFree(memory);
        return 0;
    }
    dbMemory = memory;
    engineDb = record;
    // State 3 marks a live database; Free returns it to 0.
    dbState = 3;
    ZUriUndoFgSet(record, undoCount ? *undoCount : 0);
    auto* engineRecord = static_cast<EngineDbRecord*>(record);
    // Bit 0 is set in the page's display and detect masks, on top of whatever ZUriCreateDB left
    // there.
    engineRecord->pageState.displayMask[0] |= 1u;
    engineRecord->pageState.detectMask[0] |= 1u;
    return 0;
}

namespace {

// Finds the global handle from its locked pointer, unlocks and frees it, then nulls the pointer so
// a second call does nothing.
void FreeLockedGlobal(void*& pointer)
{
    if (pointer == nullptr) return;
    if (HGLOBAL handle = GlobalHandle(pointer)) {
        GlobalUnlock(handle);
        GlobalFree(handle);
    }
    pointer = nullptr;
}

}  // namespace

void CCadDatabase::Free()
{
    // With either pointer null nothing happens, so a repeated Free, or one on an object with no
    // database, is harmless.
    if (dbMemory == nullptr || engineDb == nullptr) return;
    auto* record = static_cast<EngineDbRecord*>(engineDb);
    // Raster resources are released while the record that holds them is still reachable, before
    // ZUriDeleteDB.
    if (auto* raster = static_cast<RasterAttachment*>(record->rasterAttachment)) {
        if (raster->displayBitmap != nullptr) DeleteObject(raster->displayBitmap);
        raster->displayBitmap = nullptr;
        FreeLockedGlobal(raster->tiffCopy);
        FreeLockedGlobal(raster->bits);
    }
    ZUriDeleteDB(engineDb);
    GlobalUnlock(dbMemory);
    GlobalFree(dbMemory);
    engineDb = nullptr;
    dbMemory = nullptr;
    dbState = 0;
}
