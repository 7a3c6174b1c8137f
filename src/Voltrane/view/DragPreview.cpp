/*
 * Draws a rubber-band preview of a marked set of elements, moved, rotated and scaled about a base
 * point, into a view and its sibling views, and remembers it so that it can be drawn once more to
 * erase it. DrawTransformPreview stores the parameters in the Pending() record and builds one
 * transform with PreviewTransform. It then runs a CPreviewPass per view, and the first pass's
 * element count bounds every later pass. Each pass walks the mark, expands composites and group
 * references, and draws records in the rubber-band colour with XOR, so an identical second draw
 * removes the first. A CDragTracker inside each pass leaves out one of two coincident lines or
 * circles, which XOR would otherwise cancel.
 */
#include "view/DragPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DravikDb.h"
#include "core/CadSystem.h"
#include "core/ConfigData.h"
#include "core/SystemLog.h"
#include "view/ElementDrawing.h"
#include "view/InputScale.h"
#include "view/PlaneTransform.h"
#include "view/ViewCoordinates.h"
#include "view/ViewTable.h"

namespace {

// The pass may stop at every this many elements when the user is already moving on.
const int kStopCheckEvery = 200;
// Group references are recognised by the figure-reference type code; Run expands them through
// their group header instead of drawing the reference record.
const int kElementGroupReference = kElementFigureReference;

// The one shared record of the last preview drawn: ErasePendingTransformPreview replays it, and
// IsTransformPreviewShownIn and RedrawPendingTransformPreview read count and shownIn.
struct PreviewParameters {
    HWND view = nullptr;
    void* mark = nullptr;
    double scale = 1.0, angle = 0.0;
    double target[3] = {0, 0, 0};
    double base[3] = {0, 0, 0};
    int count = 0;  // the elements the pending preview drew; 0 when none is pending
    std::vector<HWND> shownIn;  // the views it was drawn in
};

// A function-local static, so one pending preview exists for the whole program, made on first use.
PreviewParameters& Pending()
{
    static PreviewParameters parameters;
    return parameters;
}

// The element type sits in the record's first two bytes; memcpy reads it without assuming the
// record is aligned.
uint16_t TypeOf(const unsigned char* record)
{
    uint16_t type;
    std::memcpy(&type, record, sizeof type);
    return type;
}

// The double at a byte offset of a raw element record, read the same unaligned-safe way.
double ReadDouble(const unsigned char* record, int offset)
{
    double v;
    std::memcpy(&v, record + offset, sizeof v);
    return v;
}

bool IsComposite(int type) { return type == kElementGroup || type == kElementComposite; }

EngineNode* Node(void* element) { return static_cast<EngineNode*>(element); }

// One view's pass over the mark.
class CPreviewPass {
public:
    // Each pass gets its own tracker, set up against this view's client size and view setting, so
    // coincidence is judged in the pixels of the view being drawn.
    CPreviewPass(HWND view, PDBINFO* block, void* db, void* mark, const Transform2D& transform)
        : m_view(view), m_block(block), m_db(db), m_mark(mark), m_transform(transform)
    {
        m_tracker.Setup(view, block, mark, db, CDragTracker::kComparisonLimit);
        // The cursor position is taken once, here; an open pass stops when it later differs,
        // except in key-cursor mode, where only queued input counts.
        m_keyCursor = IsKeyCursorMode() != 0;
        ::GetCursorPos(&m_cursor);
    }

    // The number of mark elements (and members) met. A bounded pass meets exactly limit of
    // them, or all when fewer; an open one may stop early when the user moves on.
    int Run(bool bounded, int limit)
    {
        // n counts every top-level element and every composite member met, including ones skipped
        // as unreadable, out of range or suppressed; the members drawn for a group reference count
        // as the one reference. Example: a composite with three members uses four of the limit.
        int n = 0;
        for (void* e = ZUriGetNextMark(nullptr, m_mark); e; e = ZUriGetNextMark(e, m_mark)) {
            if (ShouldStop(n, bounded, limit)) break;
            ++n;
            unsigned char record[kElementRecordSize];
            if (!ZUriReadElement(e, 0, record, m_db)) continue;
            const int type = TypeOf(record);
            if (type == kElementGroupReference) {
                void* header = ZUriGetFgroupHeaderIdx(e, m_db);
                if (!header) {
                    // A reference whose header is missing is logged with the doubles at offsets 57
                    // and 65 and draws nothing.
                    WriteSystemLog(0, "Error", "ラバー要素移動にヘッダーが見つかりません(%lf,%lf)",
                                   ReadDouble(record, 57), ReadDouble(record, 65));
                    continue;
                }
                // Draws the group's members here; the reference itself still counts as one element
                // in n.
                DrawGroupMembers(header, record);
                continue;  // the reference itself has no shape of its own to draw
            }
            if (IsComposite(type)) {
                bool stopped = false;
                // The stop test runs before each member, so a bounded pass can end inside a
                // composite; stopped then ends the outer loop as well.
                for (EngineNode* m = Node(e)->nextMember; m; m = m->nextMember) {
                    if (ShouldStop(n, bounded, limit)) {
                        stopped = true;
                        break;
                    }
                    ++n;
                    // A member that is itself a composite is skipped, but it is still counted.
                    if (IsComposite(m->record.type)) continue;
                    // A line or circle with a coincident partner in the mark is left out; the
                    // partner, recorded by the tracker, is drawn when its own turn comes, so under
                    // XOR one of the pair shows.
                    if (m_tracker.SuppressIfCoincident(m)) continue;
                    unsigned char member[kElementRecordSize];
                    std::memcpy(member, &m->record, sizeof member);
                    DrawTransformed(member, m_transform);
                }
                if (stopped) break;
                continue;
            }
            if (m_tracker.SuppressIfCoincident(e)) continue;
            DrawTransformed(record, m_transform);
        }
        return n;
    }

private:
    // Bounded passes stop once limit elements were met. Open passes test only when n is 0, 200,
    // 400 and so on, the first element included. They stop on cursor movement or on a key or
    // mouse-button message waiting for the status bar window, which PM_NOREMOVE leaves in the
    // queue.
    bool ShouldStop(int n, bool bounded, int limit)
    {
        if (bounded) return n >= limit;
        if (n % kStopCheckEvery != 0) return false;
        if (!m_keyCursor) {
            POINT now;
            if (::GetCursorPos(&now) && (now.x != m_cursor.x || now.y != m_cursor.y)) return true;
        }
        MSG msg;
        HWND status = GetStatusBarWnd();
        for (UINT message : {WM_KEYDOWN, WM_RBUTTONDOWN, WM_LBUTTONDOWN}) {
            if (::PeekMessageA(&msg, status, message, message, PM_NOREMOVE)) return true;
        }
        return false;
    }

    // The record is changed in place, so every caller passes a copy rather than engine data.
    void DrawTransformed(unsigned char* record, const Transform2D& transform)
    {
        const int type = TypeOf(record);
        // Types outside the line to elliptic-arc range are not drawn at all.
        if (type < kElementLine || type > kElementEllipticArc) return;
        TransformElementRecord(record, transform);
        const int32_t page = 0;
        std::memcpy(record + 7, &page, sizeof page);
        // One record, in the rubber-band colour and with XOR on: drawing the same record through
        // the same transform again erases it.
        DrawInView(m_view, m_block, m_db, kDrawRecords, record, 1, GetConfigDataRuntime().rubberBandColor, 1, 0);
    }

    void DrawGroupMembers(void* header, const unsigned char* reference)
    {
        const int count = ZUriGetMemberNum(header, m_db);
        unsigned char headerRecord[kElementRecordSize];
        if (!ZUriReadElement(header, 0, headerRecord, m_db)) return;
        const double angle = ReadDouble(reference, 49);
        // The member transform of the reference takes its scale from offset 33 and rotates by the
        // angle at offset 49. It moves the header's point at offsets 11 and 19 onto the
        // reference's point at 57 and 65. Members go through this first and then through the
        // preview transform.
        const Transform2D group = {ReadDouble(reference, 33), std::cos(angle), -std::sin(angle), std::sin(angle),
                                   std::cos(angle), ReadDouble(headerRecord, 11), ReadDouble(headerRecord, 19),
                                   ReadDouble(reference, 57), ReadDouble(reference, 65)};
        void* previous = header;
        // At most count members are read, each after the one before; when the chain ends early the
        // loop stops.
        for (int i = 0; i < count; ++i) {
            unsigned char member[kElementRecordSize];
            void* next = ZUriReadFirstMember(previous, member, m_db);
            if (!next) break;
            previous = next;
            const int type = TypeOf(member);
            if (type < kElementLine || type > kElementEllipticArc) continue;
            TransformElementRecord(member, group);
            DrawTransformed(member, m_transform);
        }
    }

    HWND m_view;
    PDBINFO* m_block;
    void* m_db;
    void* m_mark;
    Transform2D m_transform;
    CDragTracker m_tracker;
    bool m_keyCursor = false;
    POINT m_cursor = {0, 0};
};

}  // namespace

void CDragTracker::SetGeometry(int cx, int cy, double scale, double offsetX, double offsetY)
{
    m_cx = cx, m_cy = cy, m_scale = scale, m_offsetX = offsetX, m_offsetY = offsetY;
}

// The partners and the reference are cleared even when it then refuses: a limit of 1 or less, or
// no view or block, returns -1 before any geometry is set.
int CDragTracker::Setup(HWND view, PDBINFO* block, void* mark, void* db, int limit)
{
    m_partners.clear();
    m_referenceSet = false;
    if (limit <= 1 || !view || !block) return -1;
    m_mark = mark, m_db = db, m_limit = limit;
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(view, &client);
    double scale = 1.0, offsetX = 0.0, offsetY = 0.0;
    // Only view modes 0 to 2 have a stored view setting; any other mode gives scale 1 and no
    // offset.
    if (block->viewMode >= 0 && block->viewMode <= 2) {
        const ViewModeInfo& mode = CurrentViewMode(*block);
        scale = mode.scale, offsetX = mode.offsetX, offsetY = mode.offsetY;
    }
    // The pixel origin is the client centre, for example 400, 300 for an 801 by 600 client.
    SetGeometry(client.right / 2, client.bottom / 2, scale, offsetX, offsetY);
    m_enabled = 1;
    return 0;
}

// World to client pixels, with y upward in the world and each value truncated toward zero.
// Example: centre (400, 300), scale 2, offsets (10, 0) and point (5, 5) give (430, 290).
POINT CDragTracker::ToPixel(double x, double y) const
{
    return POINT{m_cx + static_cast<LONG>(std::trunc(m_scale * (m_offsetX + x))),
                 m_cy - static_cast<LONG>(std::trunc(m_scale * (m_offsetY + y)))};
}

// Keeps the element to compare against in pixels. A line is kept as the points at offsets 33/41
// and 57/65, a circle as the point at 33/41 and the double at 57 scaled. Other types clear the
// reference and return 0, so SuppressIfCoincident lets them be drawn.
int CDragTracker::SetReference(const unsigned char* record)
{
    const int type = TypeOf(record);
    if (type == kElementLine) {
        const POINT a = ToPixel(ReadDouble(record, 33), ReadDouble(record, 41));
        const POINT b = ToPixel(ReadDouble(record, 57), ReadDouble(record, 65));
        m_reference[0] = a.x, m_reference[1] = a.y, m_reference[2] = b.x, m_reference[3] = b.y;
    } else if (type == kElementCircle) {
        const POINT c = ToPixel(ReadDouble(record, 33), ReadDouble(record, 41));
        m_reference[0] = c.x, m_reference[1] = c.y;
        m_reference[2] = static_cast<int>(std::trunc(m_scale * ReadDouble(record, 57)));
        m_reference[3] = 0;
    } else {
        m_referenceSet = false;
        return 0;
    }
    m_referenceType = type;
    m_referenceSet = true;
    return 1;
}

// Each pixel value must lie strictly within kTolerancePixels of the reference; a line also matches
// with its ends swapped. 0 when no reference is set or the record is neither line nor circle.
int CDragTracker::IsNear(const unsigned char* record) const
{
    if (!m_referenceSet) return 0;
    const int t = kTolerancePixels;
    auto within = [t](long a, long b) { return std::labs(a - b) < t; };
    const int type = TypeOf(record);
    if (type == kElementLine) {
        const POINT a = ToPixel(ReadDouble(record, 33), ReadDouble(record, 41));
        const POINT b = ToPixel(ReadDouble(record, 57), ReadDouble(record, 65));
        const int* r = m_reference;
        const bool same = within(a.x, r[0]) && within(a.y, r[1]) && within(b.x, r[2]) && within(b.y, r[3]);
        const bool reversed = within(a.x, r[2]) && within(a.y, r[3]) && within(b.x, r[0]) && within(b.y, r[1]);
        return same || reversed ? 1 : 0;
    }
    if (type == kElementCircle) {
        const POINT c = ToPixel(ReadDouble(record, 33), ReadDouble(record, 41));
        const long radius = static_cast<long>(std::trunc(m_scale * ReadDouble(record, 57)));
        return within(c.x, m_reference[0]) && within(c.y, m_reference[1]) && within(radius, m_reference[2]) ? 1 : 0;
    }
    return 0;
}

// A match records candidate as a partner. A miss counts against m_limit, and once the misses since
// the last reset exceed it, the partners are cleared and the tracker turns off for the rest of its
// pass, so later elements are drawn untested.
bool CDragTracker::Compare(void* candidate, const unsigned char* record)
{
    if (IsNear(record)) {
        m_partners.push_back(candidate);
        return true;
    }
    if (++m_counter > m_limit) {
        m_partners.clear();
        m_enabled = 0;
    }
    return false;
}

// 1 when element is not to be drawn: it is a line or circle, not already a recorded partner, and
// another mark element or member matches it. The search ends at the first match or when Compare
// turns the tracker off.
int CDragTracker::SuppressIfCoincident(void* element)
{
    if (!m_enabled || !element) return 0;
    unsigned char record[kElementRecordSize];
    std::memcpy(record, &Node(element)->record, sizeof record);
    if (!SetReference(record)) return 0;
    if (std::find(m_partners.begin(), m_partners.end(), element) != m_partners.end()) return 0;
    // The miss budget applies to each element searched, not to the whole pass.
    m_counter = 0;
    for (void* s = ZUriGetNextMark(nullptr, m_mark); s && m_enabled; s = ZUriGetNextMark(s, m_mark)) {
        if (s == element) continue;
        const EngineNode* node = Node(s);
        // Group references without a header are passed over, as Run skips them too.
        if (node->record.type == kElementGroupReference && !ZUriGetFgroupHeaderIdx(s, m_db)) continue;
        if (IsComposite(node->record.type)) {
            for (EngineNode* m = node->nextMember; m && m_enabled; m = m->nextMember) {
                if (m == element || IsComposite(m->record.type)) continue;
                unsigned char member[kElementRecordSize];
                std::memcpy(member, &m->record, sizeof member);
                if (Compare(m, member)) return 1;
            }
            continue;
        }
        unsigned char other[kElementRecordSize];
        std::memcpy(other, &node->record, sizeof other);
        if (Compare(s, other)) return 1;
    }
    return 0;
}

namespace {

// The preview's transform in the view's drawing: rotation about the base point, scale, and the
// base point moved onto the target point. A mark of another drawing than the view's is
// converted through both drawings' scales.
Transform2D PreviewTransform(const PreviewParameters& p)
{
    // The mark's view is found through the mark's database; when none is found, the preview view's
    // factor and scaling are used for it instead.
    HWND markView = FindViewByDb(GetMarkDb(p.mark));
    const double viewFactor = GetViewDrawingToInputFactor(p.view);
    const double markFactor = markView ? GetViewDrawingToInputFactor(markView) : viewFactor;
    double origin[3] = {p.base[0], p.base[1], 0};
    double offset[3] = {p.target[0], p.target[1], 0};
    ScaleViewPointInputToDrawing(p.view, origin);
    ScaleViewPointDrawingToInput(markView ? markView : p.view, origin);
    ScaleViewPointInputToDrawing(p.view, offset);
    ScaleViewPointDrawingToInput(p.view, offset);
    // Example: view factor 2, mark factor 1 and scale 1.5 give a transform scale of 3.
    return Transform2D{p.scale * viewFactor / markFactor, std::cos(p.angle), -std::sin(p.angle), std::sin(p.angle),
                       std::cos(p.angle), origin[0], origin[1], offset[0], offset[1]};
}

// The mark's own database when it has one, else the view's engine database.
void* PreviewDb(void* mark, PDBINFO* block)
{
    void* db = GetMarkDb(mark);
    return db ? db : block->engineDb;
}

}  // namespace

// Every call first overwrites the pending parameters, even one that then returns 0 for lack of a
// view block, with count left as it was.
int DrawTransformPreview(const double* base, const double* target, double angle, double scale, int erase,
                         void* mark, HWND view)
{
    PreviewParameters& p = Pending();
    p.view = view, p.mark = mark, p.scale = scale, p.angle = angle;
    p.base[0] = base[0], p.base[1] = base[1], p.base[2] = 0;
    p.target[0] = target[0], p.target[1] = target[1], p.target[2] = 0;
    ZUriSetTransFg(1);
    const Transform2D transform = PreviewTransform(p);

    PDBINFO* start = GetViewBlock(view);
    if (!start) return 0;
    void* db = PreviewDb(mark, start);
    // Only an erase of a pending preview redraws a known number of elements. Otherwise the first
    // view's pass draws what it gets to before the user moves on, that number is pending from
    // then (also after an erase that found nothing pending), and every later view draws exactly
    // as many, none when the first stopped before its first element.
    const bool redraw = erase > 0 && p.count > 0;
    if (!redraw) p.count = 0;
    bool bounded = redraw;
    int limit = p.count;
    std::vector<HWND> views;
    // The first callback's pass is open and its count bounds the rest. Example: the first view
    // stops after 400 elements, so each sibling draws exactly 400.
    ForEachSiblingView(view, start, false, [&](HWND target, PDBINFO* block) {
        CPreviewPass pass(target, block, db, mark, transform);
        const int n = pass.Run(bounded, limit);
        if (!bounded) {
            bounded = true;
            limit = n;
        }
        views.push_back(target);
    });
    // An erase of a pending preview leaves it pending: the next rubber-band step draws it once
    // more, as a plug-in that erases with this call expects.
    if (!redraw) {
        p.count = limit;
        p.shownIn = views;
    }
    return 1;
}

bool IsTransformPreviewShownIn(HWND view)
{
    const PreviewParameters& p = Pending();
    return view && p.count > 0 && std::find(p.shownIn.begin(), p.shownIn.end(), view) != p.shownIn.end();
}

void RedrawPendingTransformPreview(HWND view)
{
    // Only a view the pending preview was drawn into gets it again.
    if (!IsTransformPreviewShownIn(view)) return;
    PDBINFO* block = GetViewBlock(view);
    if (!block) return;
    const PreviewParameters& p = Pending();
    CPreviewPass pass(view, block, PreviewDb(p.mark, block), p.mark, PreviewTransform(p));
    // Same parameters and count in this one view: under XOR this draws or removes the pending
    // preview in just that view.
    pass.Run(true, p.count);
}

// Erases the pending preview by drawing it once more with erase set, then forgets it; 0 when
// nothing is pending.
int ErasePendingTransformPreview()
{
    PreviewParameters& p = Pending();
    if (p.count <= 0) return 0;
    // A copy, because DrawTransformPreview writes into the same Pending() record that would
    // otherwise supply its arguments.
    const PreviewParameters saved = p;
    DrawTransformPreview(saved.base, saved.target, saved.angle, saved.scale, 1, saved.mark, saved.view);
    // Cleared here because the erase call itself leaves count pending.
    p.count = 0;
    p.shownIn.clear();
    return 1;
}

int GetTransformPreviewCount() { return Pending().count; }

LRESULT HandleDragPreview(const CmdParamRecord* param)
{
    // Angle and scale arrive through pointers; when either is missing nothing is drawn, and 1 is
    // still returned.
    if (!param || !param->double1 || !param->double2) return 1;
    try {
        const double base[3] = {param->point1.x, param->point1.y, 0};
        const double target[3] = {param->point2.x, param->point2.y, 0};
        // mode is passed as the erase flag and transform carries the mark handle.
        DrawTransformPreview(base, target, *param->double1, *param->double2, param->mode,
                             reinterpret_cast<void*>(param->transform), param->view);
    } catch (...) {
        // A failed preview shows nothing more; the command goes on.
    }
    return 1;
}
