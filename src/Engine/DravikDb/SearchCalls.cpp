// Search settings, the frame and pick searches and the point searches.
#include "EngineCalls.h"
#include "EngineGeometry.h"
#include "EngineMark.h"
#include "EngineSettings.h"

#include <cmath>
#include <cstring>
#include <limits>
#include "MemoryProbe.h"

using namespace dravikdb;

namespace {

// The view's drawing block holds the engine database record at this offset.
constexpr size_t kViewBlockDbOffset = 20;
// Cap on the pieces of geometry gathered for the intersection search; pieces are tested all
// against all, so 200 pieces give at most 19,900 pairs.
constexpr size_t kMaxIntersectionCandidates = 200;

// Database of the latest box or end-point search, which SearchDatabase falls back on when neither
// a mark nor the view yields one.
void* g_lastSearchDb = nullptr;

// Maps an element type to one bit of the search type mask: types 1 to 15 take bits 0 to 14 (type 3
// gives 1u << 2), a few other types take fixed higher bits, and every remaining type gives 0, so
// any non-zero mask excludes it.
uint32_t TypeClassBit(int type)
{
    if (type >= 1 && type <= 15) return 1u << (type - 1);
    if (type == kElementViewport) return 1u << 15;
    if (type == kElementImage) return 1u << 17;
    if (type == kElementRaster) return 1u << 18;
    if (IsCompositeType(type) || type == kElementFigureReference) return 1u << 19;
    return 0;
}

// An element passes when the type mask (0 meaning any type) admits it, its page and layer are
// valid, its page is marked for detection while page detection is on, its layer is marked for
// detection in the page's info block, and, in lock-layer mode 1, its layer is not locked.
bool Passes(Database& db, const Element& element)
{
    const EngineSettings& s = Settings();
    const ElementRecord& rec = element.node.record;
    if (s.search.typeMask != 0 && (s.search.typeMask & TypeClassBit(rec.type)) == 0) return false;
    if (!IsValidPageNumber(rec.page) || !IsValidLayer(rec.layer)) return false;
    if (s.pageDetect != 0 && db.record != nullptr) {
        const PageStateInfo& state = db.record->pageState;
        // Page detection bits are packed 32 to a word: page 37 is bit 5 of word 1.
        if (((state.detectMask[rec.page / 32] >> (rec.page % 32)) & 1) == 0) return false;
    }
    DbInfoBlock* info = InfoBlock(db, rec.page);
    // A page without its own info block uses the database's shared one.
    if (info == nullptr) info = db.info.get();
    // Layer bits are packed 16 to a word: layer 20 is bit 4 of word 1.
    if (((info->layers.detectMask[rec.layer / 16] >> (rec.layer % 16)) & 1) == 0) return false;
    if (s.lockLayerSearchMode == 1 && IsLayerLocked(db, rec)) return false;
    return true;
}

// Elements a search looks at: those of the candidate mark, or every element of the database.
std::vector<Element*> Candidates(Database& db, Mark* mark)
{
    std::vector<Element*> out;
    if (mark != nullptr) {
        for (Element* e = MarkNext(*mark, nullptr); e != nullptr; e = MarkNext(*mark, e)) {
            // Members of the mark that are no longer linked are skipped, as are those that fail
            // the filters.
            if (e->linked && Passes(db, *e)) out.push_back(e);
        }
        return out;
    }
    for (Element& element : db.chain) {
        if (Passes(db, element)) out.push_back(&element);
    }
    return out;
}

void* RecordOfView(void* view)
{
    // The view block is read raw, so it is first probed for enough readable bytes to reach the
    // pointer stored at kViewBlockDbOffset; memcpy reads it without an aligned access.
    if (view == nullptr || IsBadReadMemory(view, kViewBlockDbOffset + sizeof(void*))) return nullptr;
    void* record = nullptr;
    std::memcpy(&record, static_cast<char*>(view) + kViewBlockDbOffset, sizeof record);
    return record;
}

// The database a search without its own database argument works on.
Database* SearchDatabase(void* view, Mark* mark)
{
    // A mark tied to a database decides first, then the database record held by the view, then the
    // database of the last box or end-point search.
    if (mark != nullptr && mark->db != nullptr) return Resolve(mark->dbRecord);
    Database* db = Resolve(RecordOfView(view));
    if (db != nullptr) return db;
    return Resolve(g_lastSearchDb);
}

bool InAperture(double px, double py, const SearchPointRecord& point, double aperture)
{
    return std::fabs(px - point.x) <= aperture && std::fabs(py - point.y) <= aperture;
}

// Running best hit of a point search; distance starts at the largest double so the first point
// inside the aperture is always taken.
struct Best {
    bool found = false;
    double distance = std::numeric_limits<double>::max();
    Point2 point;
    Element* element = nullptr;
};

void Consider(Best& best, const Point2& p, Element* element, const SearchPointRecord& point, double aperture)
{
    // The aperture is a square: a point must lie within aperture in both x and y, and only then is
    // it ranked by straight distance. With aperture 1, a point 0.9 off in x and in y passes though
    // it lies about 1.27 away.
    if (!InAperture(p.x, p.y, point, aperture)) return;
    double d = std::hypot(p.x - point.x, p.y - point.y);
    // On a tie the earlier point stays, since a new one must be strictly closer.
    if (best.found && d >= best.distance) return;
    best = {true, d, p, element};
}

int Answer(const Best& best, SearchPointRecord* out, SearchPointKind kind)
{
    if (!best.found || out == nullptr) return 0;
    out->x = best.point.x;
    out->y = best.point.y;
    // The hit is reported by the element's handle cut to 32 bits, with the kind of point found in
    // value2.
    out->value1 = static_cast<int32_t>(reinterpret_cast<uintptr_t>(best.element->handle()));
    out->value2 = kind;
    return 1;
}

template <typename Collect>
void SearchPoints(Database& db, Mark* mark, const SearchPointRecord& point, double aperture, Best& best,
                  Collect collect)
{
    // Composite elements are split into their geometry leaves so points come from every piece, but
    // each hit is credited to the top-level element.
    for (Element* top : Candidates(db, mark)) {
        std::vector<Element*> leaves;
        GeometryLeaves(top, leaves);
        for (Element* leaf : leaves) {
            std::vector<Point2> points;
            collect(*leaf, points);
            for (const Point2& p : points) Consider(best, p, top, point, aperture);
        }
    }
}

bool ValidAperture(double aperture)
{
    return std::isfinite(aperture) && aperture >= 0.0;
}

// Marks every passing element whose extents touch the box; one only partly inside must also come
// within half the box diagonal of the box centre. A null box marks every passing element, and a
// positive limit stops once the mark holds that many.
Mark* BoxSearch(const void* box, void* db, int limit)
{
    Database* d = Resolve(db);
    if (d == nullptr) return nullptr;
    g_lastSearchDb = db;
    SearchBox area{};
    bool whole = box == nullptr;
    if (!whole) {
        if (IsBadReadMemory(box, sizeof area)) return nullptr;
        std::memcpy(&area, box, sizeof area);
        // Corners may come in either order; they are swapped so that left <= right and bottom <=
        // top.
        if (area.left > area.right) std::swap(area.left, area.right);
        if (area.bottom > area.top) std::swap(area.bottom, area.top);
    }
    Mark* mark = CreateMark(*d, static_cast<EngineDbRecord*>(db));
    double cx = (area.left + area.right) / 2.0, cy = (area.top + area.bottom) / 2.0;
    double reach = std::hypot(area.right - area.left, area.top - area.bottom) / 2.0;
    ExtentCache extents;
    for (Element* e : Candidates(*d, nullptr)) {
        if (limit > 0 && static_cast<int>(mark->live) >= limit) break;
        if (!whole) {
            SearchBox extent{};
            // An element whose extents cannot be worked out is left out of a box search.
            if (!ElementExtents(*e, extent, extents)) continue;
            if (extent.right < area.left || extent.left > area.right || extent.top < area.bottom ||
                extent.bottom > area.top) {
                continue;
            }
            bool inside = extent.left >= area.left && extent.right <= area.right &&
                          extent.bottom >= area.bottom && extent.top <= area.top;
            // Example: a 10 by 10 box gives a reach of about 7.07, so an element crossing the box
            // edge is kept only when DistanceTo from the centre is at most 7.07.
            if (!inside && DistanceTo(*e, cx, cy) > reach) continue;
        }
        MarkAdd(*mark, e);
    }
    SyncRecord(*d);
    return mark;
}

}  // namespace

DRAVIKDB_API int WINAPI ZUriDbSetSerch(const void* block)
{
    // The whole search block is replaced from the caller's bytes after they are probed as
    // readable.
    if (block == nullptr || IsBadReadMemory(block, sizeof(SearchBlock))) return 0;
    std::memcpy(&Settings().search, block, sizeof(SearchBlock));
    return 1;
}

DRAVIKDB_API int WINAPI ZUriDbGetSerch(void* out)
{
    if (out == nullptr) return 0;
    std::memcpy(out, &Settings().search, sizeof(SearchBlock));
    return 1;
}

DRAVIKDB_API int WINAPI ZUriDbSetSerchOption(int option)
{
    int previous = Settings().searchOption;
    Settings().searchOption = option;
    return previous;
}

DRAVIKDB_API int WINAPI ZUriSerchSetGrpFind(int on)
{
    int previous = Settings().groupFind;
    // Any non-zero value is stored as 1; the earlier setting is returned.
    Settings().groupFind = on != 0 ? 1 : 0;
    return previous;
}

DRAVIKDB_API int WINAPI ZUriGetPageDetFlag(void)
{
    return Settings().pageDetect;
}

DRAVIKDB_API int WINAPI ZUriSetPageDetFlag(int flag)
{
    int previous = Settings().pageDetect;
    Settings().pageDetect = flag != 0 ? 1 : 0;
    return previous;
}

DRAVIKDB_API int WINAPI QmGetLockLaySearchMode(void)
{
    return Settings().lockLayerSearchMode;
}

DRAVIKDB_API int WINAPI QmSetLockLaySearchMode(int mode)
{
    int previous = Settings().lockLayerSearchMode;
    Settings().lockLayerSearchMode = mode;
    return previous;
}

DRAVIKDB_API int WINAPI QmIsLockLayer(void* element, void* db, void* record)
{
    // Answers for an element of the database, whose record is also copied out when record is
    // given, or, with a null element, for a record the caller supplies.
    Database* d = Resolve(db);
    if (d == nullptr) return 0;
    ElementRecord rec;
    if (element != nullptr) {
        Element* e = FindElement(element, d);
        if (e == nullptr) return 0;
        rec = e->node.record;
        if (record != nullptr) std::memcpy(record, &rec, sizeof rec);
    } else {
        if (record == nullptr || IsBadReadMemory(record, sizeof rec)) return 0;
        std::memcpy(&rec, record, sizeof rec);
    }
    return IsLayerLocked(*d, rec) ? 1 : 0;
}

DRAVIKDB_API void* WINAPI ZUriGetWakuElement(const void* box, void* db, void* view)
{
    (void)view;
    // The view argument is not used; the search runs through Guarded with nullptr as the fallback
    // result.
    return Guarded<void*>(nullptr, [&]() -> void* { return BoxSearch(box, db, 0); });
}

DRAVIKDB_API void* WINAPI ZUriGetWakuElementEx(const void* box, void* db, void* view, int limit)
{
    (void)view;
    return Guarded<void*>(nullptr, [&]() -> void* { return BoxSearch(box, db, limit); });
}

DRAVIKDB_API void* WINAPI ZUriGetElementMarkByPointWithMark(double x, double y, double z, double aperture,
                                                           int* count, void* db, void* view, void* mark)
{
    (void)z;
    (void)view;
    // Collects into a new mark every candidate within aperture of (x, y), z ignored; nothing hit
    // gives nullptr and no mark, and *count stays 0.
    if (count != nullptr) *count = 0;
    Database* d = Resolve(db);
    if (d == nullptr || !ValidAperture(aperture) || !std::isfinite(x) || !std::isfinite(y)) return nullptr;
    Mark* candidates = nullptr;
    if (mark != nullptr) {
        candidates = FindMark(mark);
        // A candidate mark from another database is refused.
        if (candidates == nullptr || candidates->db != d) return nullptr;
    }
    return Guarded<void*>(nullptr, [&]() -> void* {
        std::vector<Element*> hits;
        for (Element* e : Candidates(*d, candidates)) {
            if (DistanceTo(*e, x, y) <= aperture) hits.push_back(e);
        }
        if (hits.empty()) return nullptr;
        Mark* result = CreateMark(*d, static_cast<EngineDbRecord*>(db));
        for (Element* e : hits) MarkAdd(*result, e);
        if (count != nullptr) *count = static_cast<int>(result->live);
        SyncRecord(*d);
        return result;
    });
}

// End-point search: the nearest end point inside the aperture square among the candidates of db
// and then, when no mark limits the search, among the elements of a separate temporary database.
DRAVIKDB_API int WINAPI ZUriSerchPoint(SearchPointRecord point, SearchPointRecord* out, double aperture,
                                       void* db, void* tempDb, void* view, void* mark)
{
    (void)view;
    Database* d = Resolve(db);
    if (d == nullptr || out == nullptr || !ValidAperture(aperture)) return 0;
    g_lastSearchDb = db;
    Mark* m = FindMark(mark);
    if (mark != nullptr && (m == nullptr || m->db != d)) return 0;
    return Guarded(0, [&] {
        Best best;
        auto ends = [](const Element& e, std::vector<Point2>& points) { EndPoints(e, points); };
        SearchPoints(*d, m, point, aperture, best, ends);
        // A tempDb equal to db is not searched a second time.
        Database* temp = tempDb != nullptr && tempDb != db ? Resolve(tempDb) : nullptr;
        if (temp != nullptr && m == nullptr) SearchPoints(*temp, nullptr, point, aperture, best, ends);
        Resolve(db);
        return Answer(best, out, kSearchEndPoint);
    });
}

DRAVIKDB_API int WINAPI ZUriSerchPoint2(SearchPointRecord point, SearchPointRecord* out, double aperture,
                                        void* view, int option, void* mark)
{
    Mark* m = FindMark(mark);
    if (mark != nullptr && m == nullptr) return 0;
    Database* d = SearchDatabase(view, m);
    if (d == nullptr || out == nullptr || !ValidAperture(aperture)) return 0;
    return Guarded(0, [&] {
        Best best;
        // An option below 2, 0 included, asks for 2 parts.
        int parts = option >= 2 ? option : 2;
        SearchPoints(*d, m, point, aperture, best,
                     [parts](const Element& e, std::vector<Point2>& points) { DivisionPoints(e, parts, points); });
        return Answer(best, out, kSearchMidPoint);
    });
}

DRAVIKDB_API int WINAPI ZUriSerchPoint2_2(SearchPointRecord point, SearchPointRecord* out, double aperture,
                                          void* view, void* mark)
{
    Mark* m = FindMark(mark);
    if (mark != nullptr && m == nullptr) return 0;
    Database* d = SearchDatabase(view, m);
    if (d == nullptr || out == nullptr || !ValidAperture(aperture)) return 0;
    return Guarded(0, [&] {
        Best best;
        SearchPoints(*d, m, point, aperture, best,
                     [](const Element& e, std::vector<Point2>& points) { Centres(e, points); });
        return Answer(best, out, kSearchCentre);
    });
}

DRAVIKDB_API int WINAPI ZUriSerchPoint3(SearchPointRecord point, SearchPointRecord* out, double aperture,
                                        void* view, void* mark)
{
    Mark* m = FindMark(mark);
    if (mark != nullptr && m == nullptr) return 0;
    Database* d = SearchDatabase(view, m);
    if (d == nullptr || out == nullptr || !ValidAperture(aperture)) return 0;
    // Intersection search: only pieces within twice the aperture of the point are paired, and a
    // hit is credited to the top element of the first piece of its pair.
    return Guarded(0, [&] {
        // The pieces of geometry close to the point, each with the element it belongs to.
        std::vector<std::pair<Element*, Element*>> nearby;
        for (Element* top : Candidates(*d, m)) {
            std::vector<Element*> leaves;
            GeometryLeaves(top, leaves);
            for (Element* leaf : leaves) {
                // Once the list is full each inner loop stops at once, so later elements add
                // nothing.
                if (nearby.size() >= kMaxIntersectionCandidates) break;
                if (DistanceTo(*leaf, point.x, point.y) <= aperture * 2.0) nearby.emplace_back(top, leaf);
            }
        }
        Best best;
        for (size_t i = 0; i < nearby.size(); ++i) {
            for (size_t j = i + 1; j < nearby.size(); ++j) {
                std::vector<Point2> points;
                Intersections(*nearby[i].second, *nearby[j].second, points);
                for (const Point2& p : points) Consider(best, p, nearby[i].first, point, aperture);
            }
        }
        return Answer(best, out, kSearchIntersection);
    });
}

// Nearest-point search: each leaf gives the point on it closest to the search point, and those
// points are then ranked by the same aperture square.
DRAVIKDB_API int WINAPI ZUriSerchPoint4(SearchPointRecord point, SearchPointRecord* out, double aperture,
                                        void* view, void* mark)
{
    Mark* m = FindMark(mark);
    if (mark != nullptr && m == nullptr) return 0;
    Database* d = SearchDatabase(view, m);
    if (d == nullptr || out == nullptr || !ValidAperture(aperture)) return 0;
    return Guarded(0, [&] {
        Best best;
        const double x = point.x, y = point.y;
        SearchPoints(*d, m, point, aperture, best, [x, y](const Element& e, std::vector<Point2>& points) {
            Point2 p;
            if (NearestOnElement(e, x, y, p)) points.push_back(p);
        });
        return Answer(best, out, kSearchOnLine);
    });
}
