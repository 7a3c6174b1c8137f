// One font resource of a page or Form as the import reads it: its names, its decoders (a
// predefined CMap and a ToUnicode map), its simple-font widths and its FontMatrix. Glyph shapes
// are never used: text of any font becomes drawing text in a drawing font.
#pragma once

#include "PdfCMapEncodingEx.h"
#include "PdfUnicodeMapEncoding.h"
#include "SimpleFontEncoding.h"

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
    int firstChar = 0;
    int lastChar = 0;
    std::string encodingName;            // CMap in use; a last "V" marks vertical writing
    double fontMatrix[6] = {0.001, 0, 0, 0.001, 0, 0};
    std::string subtype;                 // "Type0", "Type1", "TrueType", "Type3", ...
    // The size of an em in text space units: 1 but for a Type 3 font whose FontMatrix makes its
    // glyph space something else than thousandths of an em (see Type3EmOf).
    double em = 1.0;
    // A simple font's codes by its encoding (null: its bytes are taken as they are).
    std::shared_ptr<const SimpleFontCodes> codeText;

    // An embedded CMap of /WMode 1.
    bool verticalWriting = false;
    // The advances down a column of the descendant CIDFont's glyphs (/W2 and /DW2), as positive
    // widths in thousandths of an em.
    CidWidthTable verticalAdvances;

    bool IsVertical() const { return verticalWriting || (!encodingName.empty() && encodingName.back() == 'V'); }
};

// What a shown string moves the text position down a column: the advances of its glyphs in ems,
// how many codes it has, and how many of them are the one-byte code 32 (which the word spacing
// follows).
struct VerticalRun
{
    double ems = 0;
    int codes = 0;
    int blanks = 0;
    VerticalRun& operator+=(const VerticalRun& other);
};

// The run of a string shown in a vertical font: each code by the advance of its CID (/W2), or
// by /DW2 (a whole em when it is missing) where the CID is not known.
VerticalRun VerticalRunOf(const CadPdfFont& font, const std::string& shown);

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

// The largest /Widths entry among the bytes of the shown string; false when the widths are not
// consistent with /FirstChar and /LastChar (width untouched).
bool MaxGlyphWidth(const CadPdfFont& font, const std::string& shown, double& width);

// Decodes a shown string into the drawing's Shift-JIS text (ending at a zero byte): 0 with text
// set, or -1. Sets the text state's glyph width figures.
int DecodeShownString(PdfTextState& textState, const CadPdfFont* font, std::string& text,
                      const PoDoFo::PdfVariant& shown, PdfImportServices& services);
