/*
 * Fills the default style tables a new drawing starts from: colour records named from a fixed list
 * and coloured from the program palette, line types with their dash lengths, and a fixed list of
 * pen widths in millimetres. ZuriStyleGet is the exported entry point; each of its three buffers
 * may be null, and when given it must hold kColourCount, kLineTypeCount or kLineWidthCount
 * entries, since every slot is overwritten.
 */
#include "EngineStyles.h"

#include "DravikDb.h"
#include "DrawingColours.h"
#include "EngineDatabase.h"

#include <cstdio>
#include <cstring>

namespace dravikdb {

namespace {

// Names of the first sixteen colour numbers; colour 0 is the background. The colours are the
// program's palette, so a new drawing paints what the pickers offer.
const char* const kColourNames[] = {
    "背景", "青", "赤", "紫", "緑", "水色", "黄", "白", "銀", "暗い青", "暗い赤", "暗い紫", "暗い緑", "暗い水色", "暗い黄", "灰色", "黒",
};

// One built-in line type: its name, how many entries of dashes are used (0 for the first, solid
// type), and the lengths copied into the record's dashMm.
struct NamedLineType {
    const char* name;
    int count;
    double dashes[6];
};

const NamedLineType kBaseLineTypes[] = {
    {"実線", 0, {}},
    {"破線", 2, {3.0, 1.5}},
    {"一点鎖線", 4, {6.0, 1.0, 1.0, 1.0}},
    {"点線", 2, {0.5, 1.0}},
    {"二点鎖線", 6, {6.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
    {"長破線", 2, {8.0, 2.0}},
};

const double kWidths[kLineWidthCount] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4,
                                         2.0,  0.1,  0.2,  0.3,  0.4, 0.6, 0.8, 1.2};

}  // namespace

void FillDefaultColours(ColourRecord* colours)
{
    const int named = static_cast<int>(sizeof kColourNames / sizeof kColourNames[0]);
    for (int i = 0; i < kColourCount; ++i) {
        ColourRecord& c = colours[i];
        // Each record is zeroed first, so the fields not set below read as 0.
        std::memset(&c, 0, sizeof c);
        if (i < named) {
            CopyBoundedText(c.name, sizeof c.name, kColourNames[i]);
        } else {
            char name[32];
            // Colours past the named list get a generated name, e.g. colour 20 becomes "色 20".
            std::snprintf(name, sizeof name, "色 %d", i);
            CopyBoundedText(c.name, sizeof c.name, name);
        }
        // Colour 0 stays black: the view writes its background there before every paint.
        const uint32_t rgb = i == 0 ? 0 : DefaultPaletteColour(i);
        // The palette value keeps red in the low byte, green in the next and blue in the third:
        // 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
        c.red = static_cast<int32_t>(rgb & 0xFF);
        c.green = static_cast<int32_t>((rgb >> 8) & 0xFF);
        c.blue = static_cast<int32_t>((rgb >> 16) & 0xFF);
    }
}

void FillDefaultLineTypes(LineTypeRecord* lineTypes)
{
    const int base = static_cast<int>(sizeof kBaseLineTypes / sizeof kBaseLineTypes[0]);
    for (int i = 0; i < kLineTypeCount; ++i) {
        LineTypeRecord& t = lineTypes[i];
        std::memset(&t, 0, sizeof t);
        if (i < base) {
            CopyBoundedText(t.name, sizeof t.name, kBaseLineTypes[i].name);
            t.dashCount = kBaseLineTypes[i].count;
            for (int d = 0; d < kBaseLineTypes[i].count; ++d) t.dashMm[d] = kBaseLineTypes[i].dashes[d];
        } else {
            char name[32];
            std::snprintf(name, sizeof name, "線種 %d", i);
            CopyBoundedText(t.name, sizeof t.name, name);
        }
    }
}

void FillDefaultLineWidths(double* widthsMm)
{
    for (int i = 0; i < kLineWidthCount; ++i) widthsMm[i] = kWidths[i];
}

}  // namespace dravikdb

DRAVIKDB_API int WINAPI ZuriStyleGet(void* colours, void* lineTypes, void* widths)
{
    // Always returns 1; a null pointer only skips its table.
    if (colours != nullptr) dravikdb::FillDefaultColours(static_cast<ColourRecord*>(colours));
    if (lineTypes != nullptr) dravikdb::FillDefaultLineTypes(static_cast<LineTypeRecord*>(lineTypes));
    if (widths != nullptr) dravikdb::FillDefaultLineWidths(static_cast<double*>(widths));
    return 1;
}
