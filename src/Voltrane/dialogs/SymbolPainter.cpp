/*
 * Paints a run of fixed-size element records onto a GDI device context. PaintSymbolRecords walks
 * the records and builds a pen and text colour from each record's colour, line type and line width
 * bytes. It then hands the record to DrawRecord, which switches on the record's leading 16-bit
 * type to draw lines, point marks, circles, arcs, text and ellipses. One Placer, shared by every
 * record, turns record coordinates into clamped device coordinates by adding an origin and
 * optionally flipping y. Every GDI selection made for a record is undone, and its pen deleted,
 * before the next record is drawn.
 */
#include "dialogs/SymbolPainter.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "EngineRecords.h"
#include "controls/LineAttrLists.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Copies the 8 bytes at a byte offset with memcpy, so a double field need not be aligned within
// the record.
double GetDouble(const unsigned char* record, int offset)
{
    double value;
    std::memcpy(&value, record + offset, 8);
    return value;
}

// A drawing coordinate in device units; records hold no more than the cell they were scaled
// to, but a damaged one must not overflow GDI's int range.
int Device(double value)
{
    // The negated comparison also catches NaN, which lands on the lower bound; for example 2.5e6
    // gives 1000000 and NaN gives -1000000.
    if (!(value > -1e6)) return -1000000;
    if (value > 1e6) return 1000000;
    return static_cast<int>(std::lround(value));
}

// Maps record coordinates to device units: x is offset by origin.x, and y is multiplied by the
// sign before being offset by origin.y, so a sign of -1 turns a y-up record onto a y-down device.
class Placer {
public:
    Placer(POINT origin, int ySign) : m_origin(origin), m_ySign(ySign) {}
    int X(double x) const { return Device(m_origin.x + x); }
    int Y(double y) const { return Device(m_origin.y + m_ySign * y); }
    int YSign() const { return m_ySign; }

private:
    POINT m_origin;
    int m_ySign;
};

// Centre is read from offsets 33/41, the major-axis vector from 57/65 and the minor-to-major ratio
// from 81. c and s are the axis direction used to rotate each parametric point; for example, axis
// (3,4) gives major 5, c 0.6 and s 0.8, and ratio 0.5 then gives minor 2.5.
void DrawEllipse(HDC dc, const unsigned char* r, const Placer& at)
{
    const double cx = GetDouble(r, 33), cy = GetDouble(r, 41);
    const double ax = GetDouble(r, 57), ay = GetDouble(r, 65);
    const double ratio = GetDouble(r, 81);
    const double major = std::hypot(ax, ay);
    // A zero or NaN axis length, or a non-finite ratio, draws nothing.
    if (!(major > 0) || !std::isfinite(ratio)) return;
    const double c = ax / major, s = ay / major;
    const double minor = major * ratio;
    // 65 points give 64 segments, the last point at t = 2π closing the curve onto the first.
    POINT points[65];
    for (int i = 0; i <= 64; ++i) {
        const double t = 2 * kPi * i / 64;
        const double u = major * std::cos(t), v = minor * std::sin(t);
        points[i].x = at.X(cx + u * c - v * s);
        points[i].y = at.Y(cy + u * s + v * c);
    }
    Polyline(dc, points, 65);
}

void DrawTextRecord(HDC dc, const unsigned char* r, const Placer& at)
{
    // The text address is a 32-bit field at offset 136; a null address or empty string draws
    // nothing.
    uint32_t pointer = 0;
    std::memcpy(&pointer, r + 136, 4);
    const char* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(pointer));
    if (text == nullptr || text[0] == '\0') return;
    const double height = GetDouble(r, 46);
    const double ratio = GetDouble(r, 54);
    // Height is clamped to 1..500 pixels. A ratio strictly between 0 and 10 sets the character
    // width to pixels*ratio/2 (height 20, ratio 1 gives 10); any other ratio passes 0 and lets GDI
    // pick the width.
    int pixels = Device(std::fabs(height));
    if (pixels < 1) pixels = 1;
    if (pixels > 500) pixels = 500;
    int width = ratio > 0 && ratio < 10 ? Device(pixels * ratio / 2) : 0;
    // A negative height asks GDI for the character height rather than the cell height.
    HFONT font = CreateFontA(-pixels, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
    HGDIOBJ old = SelectObject(dc, font);
    // The position is the text's lower left corner; with y left to the mapping, "lower" is the
    // mapping's.
    const UINT align = SetTextAlign(dc, at.YSign() < 0 ? (TA_LEFT | TA_BOTTOM) : (TA_LEFT | TA_TOP));
    const int mode = SetBkMode(dc, TRANSPARENT);
    // With y not flipped, the text is top-aligned and the point moved down by the font height, so
    // the text's bottom still sits on the record's point.
    TextOutA(dc, at.X(GetDouble(r, 112)), at.Y(GetDouble(r, 120)) + (at.YSign() < 0 ? 0 : pixels), text,
             static_cast<int>(std::strlen(text)));
    // Settings are restored and the font deselected before it is deleted, leaving the DC as it
    // came.
    SetBkMode(dc, mode);
    SetTextAlign(dc, align);
    SelectObject(dc, old);
    DeleteObject(font);
}

void DrawRecord(HDC dc, const unsigned char* r, const Placer& at)
{
    uint16_t type = 0;
    std::memcpy(&type, r, 2);
    switch (type) {
    case 1:
        // Type 1 is a line from offsets 33/41 to 57/65.
        MoveToEx(dc, at.X(GetDouble(r, 33)), at.Y(GetDouble(r, 41)), nullptr);
        LineTo(dc, at.X(GetDouble(r, 57)), at.Y(GetDouble(r, 65)));
        break;
    case 2: {
        // Type 2 draws a small plus at the point; LineTo stops short of its end pixel, so x+3
        // makes the arms reach two pixels either side.
        const int x = at.X(GetDouble(r, 33)), y = at.Y(GetDouble(r, 41));
        MoveToEx(dc, x - 2, y, nullptr);
        LineTo(dc, x + 3, y);
        MoveToEx(dc, x, y - 2, nullptr);
        LineTo(dc, x, y + 3);
        break;
    }
    case 3: {
        // Type 3 is a full circle: Arc with start and end at the same rightmost point draws the
        // whole ellipse in the box (cx-r, cy+r) to (cx+r, cy-r).
        const double cx = GetDouble(r, 33), cy = GetDouble(r, 41), radius = std::fabs(GetDouble(r, 57));
        Arc(dc, at.X(cx - radius), at.Y(cy + radius), at.X(cx + radius), at.Y(cy - radius), at.X(cx + radius),
            at.Y(cy), at.X(cx + radius), at.Y(cy));
        break;
    }
    case 4: {
        const double cx = GetDouble(r, 33), cy = GetDouble(r, 41), radius = std::fabs(GetDouble(r, 57));
        // Start and end angles, at offsets 65 and 73, are radians as given to cos and sin.
        const double start = GetDouble(r, 65), end = GetDouble(r, 73);
        // Angles run counter-clockwise from the start point to the end point.
        const int dir = SetArcDirection(dc, AD_COUNTERCLOCKWISE);
        Arc(dc, at.X(cx - radius), at.Y(cy + radius), at.X(cx + radius), at.Y(cy - radius),
            at.X(cx + radius * std::cos(start)), at.Y(cy + radius * std::sin(start)),
            at.X(cx + radius * std::cos(end)), at.Y(cy + radius * std::sin(end)));
        SetArcDirection(dc, dir);
        break;
    }
    case 5: DrawTextRecord(dc, r, at); break;
    case 6: DrawEllipse(dc, r, at); break;
    default: break;
    }
}

}  // namespace

// Line type codes 1..15 fall into dot, dash, dash-dot and dash-dot-dot groups, and any other code
// is solid. Width codes 1 and 8 give 2 pixels, code 2 gives 4, and any other code gives 1. For
// example, type 3 with width 2 yields PS_DASH at width 1 once the styled-line rule applies.
SymbolPen SymbolPenFor(int lineType, int lineWidth)
{
    int style = PS_SOLID;
    switch (lineType) {
    case 1: style = PS_DOT; break;
    case 2: case 3: case 4: case 9: style = PS_DASH; break;
    case 5: case 6: case 11: case 12: style = PS_DASHDOT; break;
    case 7: case 8: case 10: case 13: case 14: case 15: style = PS_DASHDOTDOT; break;
    default: break;
    }
    int width = 1;
    if (lineWidth == 1 || lineWidth == 8) width = 2;
    if (lineWidth == 2) width = 4;
    // GDI draws styled lines only one pixel wide.
    if (style != PS_SOLID) width = 1;
    return {style, width};
}

COLORREF SymbolColour(int number)
{
    // Colour numbers 1..256 come from the default palette; 0 and anything outside that range draw
    // black.
    if (number < 1 || number > 256) return RGB(0, 0, 0);
    return DefaultPaletteColour(number);
}

// records holds count records spaced kElementRecordSize apart, with colour at offset 11, line type
// at 13 and line width at 14; a null DC or record pointer draws nothing.
void PaintSymbolRecords(HDC dc, const unsigned char* records, size_t count, POINT origin, int ySign)
{
    if (dc == nullptr || records == nullptr) return;
    // Only the sign of ySign matters, so any negative value flips y.
    const Placer at(origin, ySign < 0 ? -1 : 1);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* r = records + i * kElementRecordSize;
        uint16_t colour = 0;
        std::memcpy(&colour, r + 11, 2);
        uint16_t type = 0;
        std::memcpy(&type, r, 2);
        // A text record's byte 13 is its basis point.
        const SymbolPen look = SymbolPenFor(type == 5 ? 0 : r[13], r[14]);
        HPEN pen = CreatePen(look.style, look.width, SymbolColour(colour));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        // A stock brush needs no deletion; only the pen created here is deleted, after it has been
        // deselected.
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        const COLORREF oldText = SetTextColor(dc, SymbolColour(colour));
        DrawRecord(dc, r, at);
        SetTextColor(dc, oldText);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
}
