// Lines, curves, composite lines and the line attributes every element writer applies first.
#include "CadPdf/CadPdfOut.h"

#include <cmath>
#include <cstring>

#include "CadPdf/ElementOverlay.h"
#include "CadPdf/LineEndGeometry.h"
#include "CadPdf/PdfOutSettings.h"
#include "DravikDb.h"
#include "GeoShapes.h"
#include "GeometryRoutines.h"
#include "QmCadDocument.h"
#include "NumericFormat.h"

namespace {

// Shared tolerance: lengths, radii and coordinate differences below it count as zero, and dash
// lengths below it are raised to one point.
constexpr double kTiny = 1e-8;
constexpr double kPi = 3.14159265358979323846;
// Patterns longer than this bypass the library call and are written as a raw dash operator by
// SetDash.
constexpr unsigned kLibraryDashLimit = 8;  // libharu keeps at most 8 lengths
// Nested groups deeper than this are not read, so CollectFillOutline recurses at most this many
// levels below the area's own group.
constexpr int kMaxFillNesting = 16;        // groups inside a filled area's group

double Degrees(double radians) { return radians * 180.0 / kPi; }

}  // namespace

// ---- Attributes -------------------------------------------------------------------------------

int CadPdfOut::IsLayerHidden(ElementRecord* record)
{
    // Returns -1 only when hiding switched-off layers is enabled and the layer's display bit is
    // clear; every other case, including a missing database or page info, gives 0.
    if (Database() == nullptr) return 0;
    const DbInfoBlock* info = InfoOfPage(m_document->page);
    if (info == nullptr) return 0;
    const int layer = record->layer;
    // Layer numbers at or past kLayerCount are never hidden or recoloured.
    if (layer >= kLayerCount) return 0;
    // Sixteen layers share one mask word: layer 35 reads word 2, bit 1 << 3.
    const uint16_t bit = static_cast<uint16_t>(1u << (layer % 16));
    if (m_settings.hideOffLayers != 0 && (info->layers.displayMask[layer / 16] & bit) == 0) return -1;
    // A locked layer recolours the record it is given; callers pass a copy or a local member, so
    // the element's stored colour is left alone.
    if ((info->layers.lockMask[layer / 16] & bit) != 0)
        record->colour = static_cast<uint16_t>(m_settings.lockLayerColor);
    return 0;
}

// Order matters: the layer group is selected before the hidden check, and colour comes last so a
// locked layer's override is what gets set. Returns -1 for a hidden layer, which callers turn into
// a silent 0.
int CadPdfOut::SetElementStyle(ElementRecord* record)
{
    SelectLayerGroup(record->layer);
    if (IsLayerHidden(record) == -1) return -1;
    SetDash(record->lineType);
    const std::vector<double>& widths = m_settings.widths;
    // Widths are millimetres indexed by the record's width number; an index past the table gives
    // width 0.
    const double width = record->lineWidth < widths.size() ? widths[record->lineWidth] : 0.0;
    m_pdf.Call(HPDF_Page_SetLineWidth, m_page, MmToPoint(width));
    SetColor(record->colour, false);
    return 0;
}

// Rebuilds the dash table in points from the document's line types. It stops at the first type the
// document cannot supply, so later types have no entry and SetDash draws them solid.
void CadPdfOut::PrepareDashPatterns()
{
    m_dashes.clear();
    if (m_document == nullptr) return;
    for (int n = 0; n < kLineTypeCount; ++n) {
        std::vector<double> millimetres;
        PdfDashEntry entry;
        if (m_document->GetLinetypeDashes(millimetres, n, entry.name) != 0) break;
        for (double mm : millimetres) {
            // Millimetres to points at 72 per 25.4: 3 mm is about 8.5 points before RoundToStep.
            double points = RoundToStep(static_cast<float>(mm * 72.0 / 25.4), 1, kTiny);
            // The negated test also catches NaN. Non-positive or NaN lengths become 1 and long
            // ones are capped at 100, so each fits the 16-bit entry.
            if (!(points >= kTiny)) points = 1;
            if (points > 100) points = 100;
            entry.lengths.push_back(static_cast<uint16_t>(points));
        }
        // An odd count of two or more folds the last length into the first: 6, 2, 3 becomes 9, 2.
        // A single length is kept as it is.
        if (entry.lengths.size() > 1 && entry.lengths.size() % 2 != 0) {
            entry.lengths.front() = static_cast<uint16_t>(entry.lengths.front() + entry.lengths.back());
            entry.lengths.pop_back();
        }
        // Entries are pushed even when empty, so the index still matches the line type number.
        m_dashes.push_back(std::move(entry));
    }
}

void CadPdfOut::SetDash(int lineType)
{
    // An unknown type, or one with no lengths, clears the dash to a solid line.
    if (lineType < 0 || lineType >= static_cast<int>(m_dashes.size()) || m_dashes[lineType].lengths.empty()) {
        m_pdf.Call(HPDF_Page_SetDash, m_page, static_cast<const HPDF_UINT16*>(nullptr), 0u, 0u);
        return;
    }
    const std::vector<uint16_t>& lengths = m_dashes[lineType].lengths;
    if (lengths.size() <= kLibraryDashLimit) {
        m_pdf.Call(HPDF_Page_SetDash, m_page, lengths.data(), static_cast<HPDF_UINT>(lengths.size()), 0u);
        return;
    }
    // libharu's dash state holds eight lengths and does not check the count: a longer pattern
    // goes into the content stream as it is.
    std::string op = "[";
    // Builds the operator text, for example "[9 2 3 2 1 2 3 2 1 2] 0 d" for ten lengths.
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (i > 0) op += ' ';
        op += std::to_string(lengths[i]);
    }
    op += "] 0 d\n";
    m_pdf.WriteRaw(m_page, op.c_str());
}

void CadPdfOut::SetColor(int colourNumber, bool fill)
{
    // A negative colour number means white. Otherwise the channels start at black, so a number
    // GetColor does not fill stays black.
    int red = 255, green = 255, blue = 255;
    if (colourNumber >= 0) {
        red = green = blue = 0;  // a number outside the table is black
        m_settings.GetColor(colourNumber, &red, &green, &blue);
    }
    // Any channel outside 0 to 255 leaves the current colour unchanged.
    if (red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255) return;
    if (fill)
        m_pdf.Call(HPDF_Page_SetRGBFill, m_page, red / 255.0f, green / 255.0f, blue / 255.0f);
    else
        m_pdf.Call(HPDF_Page_SetRGBStroke, m_page, red / 255.0f, green / 255.0f, blue / 255.0f);
}

// ---- Painters -----------------------------------------------------------------------------------

template <typename BuildPath>
int CadPdfOut::PaintPath(BuildPath build, bool setFillColour)
{
    // Each path is bracketed in its own marked content. When build fails, nothing is painted, but
    // the bracket is still closed and -1 is returned.
    BeginMarkedContent();
    // Colours cannot be set inside a path: the fill colour goes first.
    if (m_fillState.fill && setFillColour) SetColor(m_fillState.colour, true);
    // Every build lambda validates its input before emitting its first path operator, so a failure
    // leaves no half-built path.
    if (!build()) {
        EndMarkedContent();
        return -1;
    }
    // The shared fill state picks fill-and-stroke or stroke alone. DrawLine passes false, so no
    // fill colour is set for a line.
    m_pdf.Call(m_fillState.fill ? HPDF_Page_FillStroke : HPDF_Page_Stroke, m_page);
    EndMarkedContent();
    return 0;
}

int CadPdfOut::DrawLine(double x1, double y1, double x2, double y2)
{
    return PaintPath(
        [&] {
            // A zero-length line yields -1. NaN coordinates pass this test and are caught by the
            // finiteness check that follows.
            if (std::fabs(x2 - x1) < kTiny && std::fabs(y2 - y1) < kTiny) return false;
            if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
            m_pdf.Call(HPDF_Page_MoveTo, m_page, PageX(x1), PageY(y1));
            m_pdf.Call(HPDF_Page_LineTo, m_page, PageX(x2), PageY(y2));
            return true;
        },
        false);
}

int CadPdfOut::DrawCircle(double x, double y, double radius)
{
    return PaintPath(
        [&] {
            // The negated comparison rejects NaN, and a negative radius is drawn with its absolute
            // value.
            if (!(std::fabs(radius) >= kTiny) || !std::isfinite(radius)) return false;
            m_pdf.Call(HPDF_Page_Circle, m_page, PageX(x), PageY(y), MmToPoint(std::fabs(radius)));
            return true;
        },
        true);
}

int CadPdfOut::DrawArc(double x, double y, double radius, double startDegrees, double sweepDegrees)
{
    return PaintPath(
        [&] {
            if (!(std::fabs(radius) >= kTiny) || !std::isfinite(radius)) return false;
            if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees)) return false;
            // libharu measures clockwise from the y axis.
            double f = 450.0 - startDegrees;
            while (f > 360.0 && std::fabs(f - 360.0) > kTiny) f -= 360.0;
            const float g = static_cast<float>(f);
            const float h = static_cast<float>(sweepDegrees + g);
            const float r = MmToPoint(std::fabs(radius));
            // A sweep of zero, a negative sweep, or a sweep of 360 degrees or more draws a full
            // circle instead of an arc.
            if (std::fabs(g - h) < kTiny || g > h || std::fabs(h - g - 360.0f) < kTiny || h - g > 360.0f)
                m_pdf.Call(HPDF_Page_Circle, m_page, PageX(x), PageY(y), r);
            else
                m_pdf.Call(HPDF_Page_Arc, m_page, PageX(x), PageY(y), r, static_cast<float>(f), h);
            return true;
        },
        true);
}

// Requires at least one point, because the first is read unconditionally; callers check this. A
// point within kTiny of the previous input point adds no segment.
void CadPdfOut::AddPolylinePath(const std::vector<MarkPoint>& points)
{
    m_pdf.Call(HPDF_Page_MoveTo, m_page, PageX(points[0].x), PageY(points[0].y));
    for (size_t i = 1; i < points.size(); ++i) {
        if (std::fabs(points[i].x - points[i - 1].x) < kTiny && std::fabs(points[i].y - points[i - 1].y) < kTiny)
            continue;
        m_pdf.Call(HPDF_Page_LineTo, m_page, PageX(points[i].x), PageY(points[i].y));
    }
}

int CadPdfOut::DrawPolyline(const std::vector<MarkPoint>& points)
{
    return PaintPath(
        [&] {
            // All points are checked before any path operator is emitted.
            if (points.empty()) return false;
            for (const MarkPoint& p : points)
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
            AddPolylinePath(points);
            return true;
        },
        true);
}

int CadPdfOut::DrawEllipse(double x, double y, double radiusA, double radiusB, double rotationDegrees,
                           double startDegrees, double endDegrees)
{
    return PaintPath(
        [&] {
            // Both semi-axes must be at least kTiny in size; the negated form also rejects NaN.
            if (!(std::fabs(radiusA) >= kTiny) || !(std::fabs(radiusB) >= kTiny)) return false;
            if (!std::isfinite(radiusA) || !std::isfinite(radiusB) || !std::isfinite(rotationDegrees)) return false;
            GeoEllipseArc arc;
            arc.centre = GeoVector(x, y, 0);
            arc.radiusA = radiusA;
            arc.radiusB = radiusB;
            arc.rotationDegrees = rotationDegrees;
            arc.startDegrees = startDegrees;
            arc.endDegrees = endDegrees;
            arc.clockwise = 0;
            std::vector<GeoVector> sampled;
            arc.ToPolyline(sampled);
            // Sampling that yields no points fails the element.
            if (sampled.empty()) return false;
            std::vector<MarkPoint> points;
            points.reserve(sampled.size());
            for (const GeoVector& p : sampled) points.push_back({p.x, p.y});
            AddPolylinePath(points);
            return true;
        },
        true);
}

int CadPdfOut::DrawEllipticArc(const ElementRecord* record, double scale)
{
    const EllipticArcRecord arc = ElementOverlay<EllipticArcRecord>(record);
    return PaintPath(
        [&] {
            // The axis vector runs from the centre to the stored axis point; its length times
            // scale is the major radius, and ratio times that is the minor radius.
            const double vx = arc.ax - arc.cx;
            const double vy = arc.ay - arc.cy;
            const double length = std::hypot(vx, vy);
            if (!(length * scale >= kTiny) || !(std::fabs(length * scale * arc.ratio) >= kTiny)) return false;
            // Angles are brought into one turn first, so a huge or infinite angle can neither
            // make the sampling endless nor draw garbage.
            if (!std::isfinite(arc.startAngle) || !std::isfinite(arc.endAngle) || !std::isfinite(arc.ratio))
                return false;
            const double cx = arc.cx * scale, cy = arc.cy * scale;
            const double ax = arc.ax * scale, ay = arc.ay * scale;
            const double start = NormalizeAngle(arc.startAngle);
            double end = NormalizeAngle(arc.endAngle);
            const bool clockwise = arc.swapped != 0;
            std::vector<MarkPoint> points;
            EllipticArcRecord scaled = arc;
            scaled.cx = cx, scaled.cy = cy, scaled.ax = ax, scaled.ay = ay;
            auto add = [&](double t) {
                // The arc is sampled on a scaled copy, so GetEllipsePointAt sees page-scale centre
                // and axis coordinates.
                const GeoVector p = GetEllipsePointAt(&scaled, GeoVector(std::cos(t), std::sin(t)));
                points.push_back({p.x, p.y});
            };
            double t = start;
            // Counterclockwise: an end at or before the start gains a full turn. For example,
            // start 5.0 and end 1.0 become end 7.283, giving 229 samples at 0.01-radian steps.
            // Equal angles give a full ellipse.
            if (!clockwise) {
                if (start > end - kTiny) end += 2 * kPi;
                for (; t <= end; t += 0.01) add(t);
            } else {
                if (start < end + kTiny) end -= 2 * kPi;
                for (; t >= end; t -= 0.01) add(t);
            }
            // The loop stops past the end, so the exact end point is appended unless the last
            // sample already lies on it.
            if (std::fabs(t - end) >= kTiny) add(end);
            AddPolylinePath(points);
            return true;
        },
        true);
}

// ---- Element operations -----------------------------------------------------------------------

void CadPdfOut::DrawLineEnds(ExportElement element, const ElementRecord* record)
{
    // Index 0 is the start end and 1 is the finish end; each is drawn only when its flag is set.
    if (record->lineEndStart != 0) DrawLineEnd(element, record, 0);
    if (record->lineEndEnd != 0) DrawLineEnd(element, record, 1);
}

int CadPdfOut::ExportLine(ExportElement element, const ElementRecord* record)
{
    // A copy takes the lock colour, while line ends are drawn from the original record.
    ElementRecord styled = *record;
    // A hidden layer counts as success, with nothing drawn.
    if (SetElementStyle(&styled) == -1) return 0;
    const LineRecord line = ElementOverlay<LineRecord>(record);
    const double s = m_scale;
    const int result = DrawLine(line.x1 * s, line.y1 * s, line.x2 * s, line.y2 * s);
    // Line ends are drawn even when DrawLine returned -1, and the line's own result is returned.
    DrawLineEnds(element, record);
    return result;
}

int CadPdfOut::ExportCircle(ExportElement, const ElementRecord* record)
{
    ElementRecord styled = *record;
    if (SetElementStyle(&styled) == -1) return 0;
    const CircleRecord circle = ElementOverlay<CircleRecord>(record);
    const double s = m_scale;
    return DrawCircle(circle.cx * s, circle.cy * s, circle.radius * s);
}

int CadPdfOut::ExportArc(ExportElement element, const ElementRecord* record)
{
    ElementRecord styled = *record;
    if (SetElementStyle(&styled) == -1) return 0;
    const ArcRecord arc = ElementOverlay<ArcRecord>(record);
    const double s = m_scale;
    const double a1 = Degrees(NormalizeAngle(arc.startAngle));
    const double a2 = Degrees(NormalizeAngle(arc.endAngle));
    // Only the value 1 means clockwise; every other value is treated as counterclockwise.
    const bool clockwise = arc.clockwise == 1;
    // Trace: a counterclockwise arc from 0 to 90 degrees gives x = 90 and y = 0, so sweep is 90.
    // DrawArc then calls Arc from 360 to 450, which runs clockwise from north to east, the same
    // quarter. Equal angles give a sweep of 360, which draws a circle.
    const double x = clockwise ? a1 : a2;
    const double y = clockwise ? a2 : a1;
    const double sweep = x > y ? x - y : x - y + 360.0;
    const int result = DrawArc(arc.cx * s, arc.cy * s, arc.radius * s, x, sweep);
    DrawLineEnds(element, record);
    return result;
}

int CadPdfOut::ExportEllipse(ExportElement, const ElementRecord* record)
{
    ElementRecord styled = *record;
    if (SetElementStyle(&styled) == -1) return 0;
    const EllipseRecord ellipse = ElementOverlay<EllipseRecord>(record);
    const double s = m_scale;
    const GeoVector axis(ellipse.ax - ellipse.cx, ellipse.ay - ellipse.cy, 0);
    const double a = std::hypot(axis.x, axis.y) * s;
    // The minor radius is the major radius times the stored ratio. The rotation is the axis
    // vector's angle, and the ellipse spans a full 0 to 360 degrees.
    const double b = a * ellipse.ratio;
    return DrawEllipse(ellipse.cx * s, ellipse.cy * s, a, b, Degrees(axis.Angle()), 0, 360);
}

int CadPdfOut::ExportEllipticArc(ExportElement element, const ElementRecord* record)
{
    ElementRecord styled = *record;
    if (SetElementStyle(&styled) == -1) return 0;
    const int result = DrawEllipticArc(record, m_scale);
    DrawLineEnds(element, record);
    return result;
}

// Only line members are drawn, each with its own style. Hidden or unreadable members are skipped,
// and the result is -1 if any line failed to draw.
int CadPdfOut::ExportComposite900(ExportElement element, const ElementRecord*)
{
    void* db = Database();
    if (db == nullptr) return 0;
    int result = 0;
    // One record is reused for every member read.
    ElementRecord member{};
    for (void* m = ZUriReadNextMember2(element, nullptr); m != nullptr; m = ZUriReadNextMember2(element, m)) {
        if (ZUriReadElement(m, 0, &member, db) == nullptr || member.type != kElementLine) continue;
        if (SetElementStyle(&member) == -1) continue;
        const LineRecord line = ElementOverlay<LineRecord>(&member);
        const double s = m_scale;
        if (DrawLine(line.x1 * s, line.y1 * s, line.x2 * s, line.y2 * s) == -1) result = -1;
    }
    return result;
}

// Kind 9 composites are drawn exactly as kind 900.
int CadPdfOut::ExportComposite9(ExportElement element, const ElementRecord* record)
{
    return ExportComposite900(element, record);
}

// ---- Filled areas ------------------------------------------------------------------------------

void CadPdfOut::CollectFillOutline(ExportElement group, void* db, int depth, std::vector<ElementRecord>& outline)
{
    // Collects lines and circles in member order, descending into nested groups; members of any
    // other type are ignored.
    ElementRecord member{};
    for (void* m = ZUriReadNextMember2(group, nullptr); m != nullptr; m = ZUriReadNextMember2(group, m)) {
        if (ZUriReadElement(m, 0, &member, db) == nullptr) continue;
        if (member.type == kElementLine || member.type == kElementCircle)
            outline.push_back(member);
        else if (member.type == kElementGroup && depth < kMaxFillNesting)
            CollectFillOutline(m, db, depth + 1, outline);
    }
}

// A filled area that the import kept (a group of kind 100 holding the outline's lines and
// circles): one path of all its outlines, filled in the colour of its first member, without a
// stroke, as the source filled it. The even-odd rule keeps the holes: the import keeps neither
// the source's fill rule nor the direction of a circle, so a ring of two circles would be filled
// solid under the non-zero rule.
int CadPdfOut::ExportComposite100(ExportElement element, const ElementRecord* record)
{
    void* db = Database();
    if (db == nullptr) return 0;
    std::vector<ElementRecord> outline;
    CollectFillOutline(element, db, 0, outline);
    // An area without an outline fails before any style or marked content is emitted.
    if (outline.empty()) return -1;
    ElementRecord styled = *record;
    // The area takes its first member's colour, which SetElementStyle may still replace with the
    // lock colour.
    styled.colour = outline.front().colour;
    if (SetElementStyle(&styled) == -1) return 0;

    const double s = m_scale;
    BeginMarkedContent();
    // The fill colour must be set before the path begins; only the fill operator follows, so no
    // stroke is painted.
    SetColor(styled.colour, true);
    bool any = false, open = false;
    double atX = 0, atY = 0;
    for (const ElementRecord& member : outline) {
        if (member.type == kElementCircle) {
            const CircleRecord circle = ElementOverlay<CircleRecord>(&member);
            const double r = std::fabs(circle.radius * s);
            // Lines are skipped whole when any coordinate is non-finite, just as circles are.
            if (!(r >= kTiny) || !std::isfinite(r) || !std::isfinite(circle.cx) || !std::isfinite(circle.cy)) continue;
            m_pdf.Call(HPDF_Page_Circle, m_page, PageX(circle.cx * s), PageY(circle.cy * s), MmToPoint(r));
            any = true;
            open = false;  // the next line starts a subpath of its own
            continue;
        }
        const LineRecord line = ElementOverlay<LineRecord>(&member);
        const double x1 = line.x1 * s, y1 = line.y1 * s, x2 = line.x2 * s, y2 = line.y2 * s;
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) continue;
        // Consecutive lines that meet are one subpath, so the area between them is filled.
        if (!open || std::fabs(x1 - atX) >= kTiny || std::fabs(y1 - atY) >= kTiny)
            m_pdf.Call(HPDF_Page_MoveTo, m_page, PageX(x1), PageY(y1));
        m_pdf.Call(HPDF_Page_LineTo, m_page, PageX(x2), PageY(y2));
        atX = x2;
        atY = y2;
        any = open = true;
    }
    // When nothing valid was added, no paint operator is issued and -1 is returned.
    if (any) m_pdf.Call(HPDF_Page_Eofill, m_page);
    EndMarkedContent();
    return any ? 0 : -1;
}
