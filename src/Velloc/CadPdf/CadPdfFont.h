// One font resource of a page or Form as the import reads it: its names, its decoders (a
// predefined CMap and a ToUnicode map), its simple-font widths and its FontMatrix. Glyph shapes
// are never used: text of any font becomes drawing text in a drawing font.
#pragma once

#include "PdfCMapEncodingEx.h"
#include "PdfUnicodeMapEncoding.h"
#include "SimpleFontEncoding.h"
#include "StandardFontWidths.h"

#include <memory>
#include <string>
#include <vector>

namespace PoDoFo {
class PdfObject;
class PdfVariant;
class PdfVecObjects;
}
class PdfImportBudget;
class PdfTextState;
struct PdfImportServices;

struct CadPdfFont
{
    std::string resourceName;            // key in the /Font resources (e.g. F1)
    std::string baseFont;                // /BaseFont; "MS Gothic" when the dictionary has none
    std::shared_ptr<PdfCMapEncodingEx> cmapEncoding;
    std::shared_ptr<PdfUnicodeMapEncoding> toUnicode;
    std::vector<double> widths;          // /Widths
    int firstChar = 0;                   // a code of one byte, 0 to 255
    int lastChar = 0;
    std::string encodingName;            // CMap in use; a last "V" marks vertical writing
    double fontMatrix[6] = {0.001, 0, 0, 0.001, 0, 0};
    std::string subtype;                 // "Type0", "Type1", "TrueType", "Type3", ...
    // The size of an em in text space units: 1 but for a Type 3 font whose FontMatrix makes its
    // glyph space something else than thousandths of an em (see Type3EmOf).
    double em = 1.0;
    // A simple font's codes by its encoding (null: its bytes are taken as they are).
    std::shared_ptr<const SimpleFontCodes> codeText;
    // A simple font's width of the codes its /Widths leaves out (/MissingWidth of its descriptor).
    double missingWidth = 0;
    // The metrics of a standard font named without /Widths (null for every other font).
    const StandardFontWidths* standardWidths = nullptr;
    // The glyph widths of a composite font's CIDs (/DW and /W of its descendant).
    CidWidthTable cidWidths;
    // The code-space ranges and CIDs of a composite font's codes where no CMap encoding reads
    // them: the CMap it embeds as its /Encoding (its own entries, then those of the predefined CMap
    // it builds on), or the predefined Shift-JIS CMap it names (whose codes need no decoding).
    std::shared_ptr<const CMapData> codeCMap;

    // Vertical writing that encodingName does not show: an embedded CMap of /WMode 1, or a
    // vertical /Encoding passed over for the CMap of a descendant's collection.
    bool verticalWriting = false;
    // The advances down a column of the descendant CIDFont's glyphs (/W2 and /DW2), as positive
    // widths in thousandths of an em.
    CidWidthTable verticalAdvances;

    bool IsVertical() const { return verticalWriting || (!encodingName.empty() && encodingName.back() == 'V'); }
};

// The em of a Type 3 font in text space units, from its glyph widths through its FontMatrix: a
// font's text space unit is its em when its widths are the size of characters (the fonts of TeX,
// drawing and office programs alike); a font drawn in other units (pixels of a bitmap font with
// the identity FontMatrix) is taken to have characters half an em wide, as is typical.
double Type3EmOf(const CadPdfFont& font);

// Reads a font dictionary into the text state's font list: 0 after the font was added, -1 when
// fontObject is no dictionary. Its streams (ToUnicode, glyph procedures) count against the
// import's budget.
int LoadFont(const std::string& resourceName, const PoDoFo::PdfObject* fontObject,
             const PoDoFo::PdfVecObjects* objects, PdfTextState& textState, PdfImportServices& services,
             PdfImportBudget& budget);

// Creates the font's CMap encoding unless it has one: 0 when it has or gets one.
int AttachCMap(CadPdfFont& font, const std::string& name, PdfImportServices& services);

// The drawing font for a PDF font name: the subset tag (up to and including the first "+") is
// dropped and the import exchange table asked; "ＭＳ ゴシック" when it knows none.
void ToCadFontName(std::string& name, PdfImportServices& services);

// What a shown string takes along the line in the PDF: its codes and the widths of their glyphs
// (and in a vertical font their advances down the column).
struct ShownStringMetrics
{
    // Every glyph's width is known (from /Widths, /W, the standard metrics); when not, the drawing
    // font's own measure stands in for the string's length.
    bool widthsKnown = true;
    // The glyphs' widths summed, in text space units at a font size of 1 (through the FontMatrix),
    // with the moves of the TJ numbers inside a joined text.
    double width = 0;
    // In a vertical font: the glyphs' advances down the column in ems (/W2, else /DW2, else a
    // whole em), with the moves of the TJ numbers inside a joined text.
    double verticalEms = 0;
    int codes = 0;        // glyphs shown: each is followed by the character spacing
    int wordBlanks = 0;   // one-byte codes 32: each is followed by the word spacing as well

    void Append(const ShownStringMetrics& other);
    // A TJ number between two pieces of one text moves the later glyphs as it moves the position:
    // along the line, or down the column of a vertical font (whose glyphs keep their widths).
    void AddNumber(double number, bool vertical);
};

// The codes of the shown bytes in the font (one byte each for a simple font, by the CMap's
// code-space ranges for a composite one) and their glyphs' widths.
ShownStringMetrics MeasureShownString(const CadPdfFont& font, const std::string& shown);

// Decodes a shown string into the drawing's Shift-JIS text: 0 with text set, or -1. A zero in the
// decoded text ends it; heldBytes, when given, is set to how many of the shown bytes
// (PdfStringBytes) hold the codes before the one that gave the zero, all of them when none did.
int DecodeShownString(PdfTextState& textState, const CadPdfFont* font, std::string& text,
                      const PoDoFo::PdfVariant& shown, PdfImportServices& services, size_t* heldBytes = nullptr);
