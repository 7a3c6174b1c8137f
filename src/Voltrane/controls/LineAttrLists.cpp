/*
 * Supplies the rows behind the line colour, line end type, line type and line width pickers.
 * Colours, line types and widths come from the active drawing's info block when there is one; line
 * types and widths otherwise come from ZuriStyleGet, and colours from the default palette. Line
 * end types and text-given line types are parsed from comma-separated lines of number, name and
 * one or more values. The Free functions swap the row vectors with empty ones, so the memory is
 * released and not only cleared.
 */
#include "controls/LineAttrLists.h"

#include "DravikDb.h"
#include "controls/PickerHost.h"
#include "core/CsvParser.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const LineEndTypeTable[15] = {
    " 0,無し, 0", " 1,矢印, 1", " 2,黒丸, 2", " 3,四角, 3", " 4,斜め, 4", " 5,黒三角, 5", " 6,丸, 6", " 7,白丸, 7",
    " 8,黒四角, 8", " 9,片矢印, 9", "10,上付き線, 10", "11,三角, 11", "12,三角２, 12", "13,波線, 13", "14,無し, 0",
};

COLORREF ColourOfRecord(const ColourRecord& record)
{
    // Each channel keeps only its low byte before it is packed into the COLORREF.
    return RGB(record.red & 0xFF, record.green & 0xFF, record.blue & 0xFF);
}

void FillLineColorRows(LineColorList& list)
{
    // Rows are numbered 1 to 256, each with the default palette colour for that number.
    for (int n = 1; n <= 256; ++n) list.rows.push_back({n, DefaultPaletteColour(n)});
}

void BindDrawingColorTable(LineColorList& list)
{
    const DbInfoBlock* info = PickerActiveDrawingInfo();
    // With no active drawing the list keeps using its own rows; the pointer is taken at bind time.
    list.drawingColours = info != nullptr ? info->colours : nullptr;
}

int GetLineColorCount(const LineColorList& list)
{
    return list.drawingColours != nullptr ? 256 : static_cast<int>(list.rows.size());
}

COLORREF GetLineColor(const LineColorList& list, int row)
{
    if (list.drawingColours != nullptr) {
        if (row < 0 || row > 255) return 0;
        // Row r reads record r+1, so rows 0..255 read records 1..256, the same numbers
        // FillLineColorRows uses. The colour is then adjusted to show against the background.
        return PickerVisibleAgainstBackground(ColourOfRecord(list.drawingColours[row + 1]));
    }
    // An out-of-range row gives black (0) in both cases.
    if (row < 0 || row >= static_cast<int>(list.rows.size())) return 0;
    return list.rows[static_cast<size_t>(row)].colour;
}

void ParseLineEndTypeRows(LineEndTypeList& list, const char* const* lines, int count)
{
    // Without lines, the built-in 15-line table is parsed.
    if (lines == nullptr) {
        lines = LineEndTypeTable;
        count = 15;
    }
    for (int i = 0; i < count; ++i) {
        if (lines[i] == nullptr) continue;
        CCsvParser csv(lines[i]);
        // Lines with fewer than three comma-separated fields are skipped; atoi reads the number
        // and kind even with leading spaces.
        if (csv.GetSize() < 3) continue;
        LineEndTypeRow row;
        row.number = atoi(csv.GetAt(0));
        row.name = csv.GetAt(1);
        row.kind = atoi(csv.GetAt(2));
        row.enabled = 1;
        list.rows.push_back(row);
    }
}

void ReadLineTypeRecords(LineTypeRecord (&records)[kLineTypeCount])
{
    const DbInfoBlock* info = PickerActiveDrawingInfo();
    if (info != nullptr) {
        memcpy(records, info->lineTypes, sizeof records);
        return;
    }
    // The records are zeroed first, so any fields ZuriStyleGet leaves unset read as zero; only the
    // line-type argument is passed.
    memset(records, 0, sizeof records);
    ZuriStyleGet(nullptr, records, nullptr);
}

void ReadLineWidths(double (&widths)[kLineWidthCount])
{
    const DbInfoBlock* info = PickerActiveDrawingInfo();
    if (info != nullptr) {
        memcpy(widths, info->lineWidthsMm, sizeof widths);
        return;
    }
    memset(widths, 0, sizeof widths);
    ZuriStyleGet(nullptr, nullptr, widths);
}

LineTypeRow LineTypeRowFromRecord(int number, const LineTypeRecord& record)
{
    LineTypeRow row;
    row.number = number;
    // The engine's name field is 257 bytes: a name without its NUL is read up to 256 of them.
    row.name.assign(record.name, strnlen(record.name, sizeof record.name - 1));
    row.dashCount = record.dashCount;
    // A negative count copies no dashes and a count above kMaxDashes copies only kMaxDashes, while
    // dashCount keeps the engine's value.
    const int used = record.dashCount < 0 ? 0 : (record.dashCount > kMaxDashes ? kMaxDashes : record.dashCount);
    for (int i = 0; i < used; ++i) row.dashes[i] = record.dashMm[i];
    return row;
}

void ParseLineTypeRows(LineTypeList& list, const char* const* lines, int count)
{
    if (lines == nullptr) {
        // Only this path clears the list; text lines below are appended to the rows already there.
        list.rows.clear();
        static LineTypeRecord records[kLineTypeCount];
        ReadLineTypeRecords(records);
        for (int i = 0; i < kLineTypeCount; ++i) list.rows.push_back(LineTypeRowFromRecord(i, records[i]));
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (lines[i] == nullptr) continue;
        CCsvParser csv(lines[i]);
        if (csv.GetSize() < 3) continue;
        LineTypeRow row;
        row.number = atoi(csv.GetAt(0));
        row.name = csv.GetAt(1);
        row.dashCount = atoi(csv.GetAt(2));
        // Fields from the fourth on are dash lengths, at most kMaxDashes of them; dashCount comes
        // from the third field and is not compared with how many were given.
        for (int f = 3; f < csv.GetSize() && f - 3 < kMaxDashes; ++f) row.dashes[f - 3] = atof(csv.GetAt(f));
        list.rows.push_back(row);
    }
}

double GetLineWidthValue(const LineWidthList&, int row)
{
    double widths[kLineWidthCount];
    ReadLineWidths(widths);
    // A row outside 0..kLineWidthCount-1 reads width 0. The widths are read again on each call, so
    // they follow the drawing active at that moment.
    if (row < 0 || row >= kLineWidthCount) row = 0;
    return widths[row];
}

void FreeLineEndTypeRows(LineEndTypeList& list) { std::vector<LineEndTypeRow>().swap(list.rows); }
void FreeLineTypeRows(LineTypeList& list) { std::vector<LineTypeRow>().swap(list.rows); }
void FreeLineColorRows(LineColorList& list) { std::vector<LineColorRow>().swap(list.rows); }
