// The text part of the import converter: follows the PDF text operators and turns every shown
// string into text elements of the drawing (a drawing font, character width and height, angle,
// spacing and the text in Shift-JIS).
#pragma once

#include "CadPdfFont.h"
#include "PdfMatrix.h"

#include <deque>
#include <string>
#include <vector>

namespace PoDoFo {
class PdfVariant;
}
class QmCadDocument;
class PdfImportConverter;
struct PdfImportServices;

// What q saves of the text state and Q puts back.
struct SavedTextState
{
    double charSpacing;
    double wordSpacing;
    double horizontalScale;
    double leading;
    std::string fontResourceName;
    double fontSize;
    int renderMode;
    double rise;
    std::string drawingFontName;
    int currentFont;
};

// One element of a TJ array.
struct TextShowItem
{
    enum Kind { Other = -1, Text = 0, Number = 1, IgnoredNumber = 1000, JoinedText = 1001 };
    int kind = Other;
    std::string text;
    double width = 1.0;   // relative width of the CMap encoding right after the element was decoded
    double number = 0;
    // The glyphs that a text holds and sizes its element by; for a joined text, those of its
    // pieces and the kerning numbers between them.
    ShownStringMetrics metrics;
    // Glyphs shown after the code at which a zero ended the text: the text position moves over
    // them, the element does not draw them.
    ShownStringMetrics beyond;
    bool endedAtZero = false;
    // Numbers inside a joined text that are no kerning: the text position moves by them after the
    // text, the element does not spread them over its letters.
    std::vector<double> gaps;
};

class PdfTextState
{
public:
    PdfTextState(QmCadDocument* document, PdfImportConverter* converter, const PdfMatrix* ctm,
                 PdfImportServices& services);

    // Runs a text operator (Tc Tw Tz TL Tl Tr Ts Tf Td Tm T* Tj TJ ' " ET): 0 when done, -1
    // when its operands do not fit (then nothing changes), -2 for a keyword that is no text operator.
    int Execute(const std::string& keyword, const std::vector<PoDoFo::PdfVariant>& operands);

    void PushTextState();
    int PopTextState();
    void ResetTextState();

    int ShowText(const std::vector<PoDoFo::PdfVariant>& operands);
    // Writes the text of the shown string (or joined TJ pieces) with those metrics, as long as
    // the PDF draws it, and moves the text position after it. No element (-1) for a text whose
    // place, size or spacing is no finite number.
    int WriteTextElement(const std::string& text, const ShownStringMetrics& metrics);
    void AdvanceAfterText(const std::string& text, const ShownStringMetrics& metrics, double characterWidth);
    void AdvanceByNumber(double n);
    void MoveTextLine(double tx, double ty);

    const CadPdfFont* CurrentFont() const;
    // The first font of the list whose resource name is that name: its /BaseFont, and it becomes
    // current; "" (current font unchanged) when none is.
    std::string FindFont(const std::string& resourceName);

    double charSpacing = 0;
    double wordSpacing = 0;
    double horizontalScale = 1.0;
    double leading = 0;
    std::string fontResourceName;
    double fontSize = 0;
    int renderMode = 0;
    double rise = 0;
    PdfMatrix textMatrix;
    PdfMatrix lineMatrix;
    bool inTextObject = false;
    std::string drawingFontName;
    std::vector<CadPdfFont> fonts;
    int currentFont = -1;
    int modeAddText = 0;

    // Deepest q nesting kept (a hostile stream cannot exhaust memory).
    static const size_t kMaxSavedStates = 4096;

private:
    // Whether the current font writes down a column: the text position then moves down the page
    // after a string and by a TJ number, never to the right.
    bool IsWritingDown() const;
    // Moves the text position down the column by the glyphs of the string just written, or by ty
    // in text space (negative: down the column).
    void MoveDownColumn(const ShownStringMetrics& metrics);
    void MoveDownColumn(double ty);
    double CurrentLastWidth() const;
    // The move along the line that the glyphs of a shown string make in the PDF, in text space.
    double GlyphAdvance(const ShownStringMetrics& metrics) const;
    // The part of it that the character and word spacing make.
    double SpacingAdvance(const ShownStringMetrics& metrics) const;
    // Whether a TJ number between two pieces is a kerning inside a word (the pieces then make one
    // text) rather than a gap between words or columns.
    bool IsKerning(double number) const;
    // The length down the column from the top of the first glyph to the bottom of the last.
    double ColumnLength(const ShownStringMetrics& metrics) const;
    // The drawing font's length of the text at a character width of 1000; a half-width character
    // is 500 and a full-width one 1000 where the font cannot be measured.
    double DrawnLength(const std::string& text) const;
    // Decodes and measures one shown string.
    TextShowItem ReadPiece(const CadPdfFont& font, const PoDoFo::PdfVariant& shown);
    // Writes the piece's text and moves after everything it shows: its glyphs (by the glyphs'
    // widths that the PDF gives where no element is written), those after a zero, its gaps.
    void ShowPiece(const TextShowItem& piece);
    // Moves over glyphs that no element draws, where the PDF says how long they are (in a column
    // always).
    void MoveOverGlyphs(const ShownStringMetrics& metrics);
    // Moves the text position by (tx, ty) in text space, unless that leaves no finite place.
    void MoveTextPosition(double tx, double ty);
    void SetCurrentLastWidth(double width);

    QmCadDocument* m_document;
    PdfImportConverter* m_converter;
    const PdfMatrix* m_ctm;
    PdfImportServices& m_services;
    std::deque<SavedTextState> m_savedStates;
};

// Characters of a Shift-JIS text (a lead byte and its follower count as one) within its first
// `within` bytes.
int CountMbcsChars(const std::string& text, size_t within = 256);
