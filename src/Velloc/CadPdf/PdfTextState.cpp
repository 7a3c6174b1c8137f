#include "PdfTextState.h"

#include "core/Dbcs.h"
#include "PdfDocumentOutput.h"
#include "PdfImportConverter.h"
#include "PdfImportServices.h"
#include "PdfLibrary.h"

#include <algorithm>
#include <cmath>

using namespace PoDoFo;

namespace {

const double kPi = 3.141592653589793;

bool NumberAt(const std::vector<PdfVariant>& operands, size_t i, double& v)
{
    return i < operands.size() && PdfNumberOf(operands[i], v);
}

// Direction angle in degrees from 0 up to 360; 0 for a direction too short to have one.
double DirectionDegrees(double x, double y)
{
    const double length = std::sqrt(x * x + y * y);
    if (!(length > 1e-6)) return 0;
    double c = x / length;
    double angle = (c >= 1) ? 0 : (c < -1) ? kPi : std::acos(c);
    if (y < -1e-6) angle = 2 * kPi - angle;
    return angle * 180.0 / kPi;
}

bool IsSingleDoubleByteCharacter(const std::string& text)
{
    return text.size() == 2 && IsSjisLeadByte(static_cast<unsigned char>(text[0]));
}

}  // namespace

int CountMbcsChars(const std::string& text, size_t within)
{
    const size_t limit = std::min(text.size(), within);
    int n = 0;
    for (size_t i = 0; i < limit; ++i, ++n)
        if (IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < limit) ++i;
    return n;
}

PdfTextState::PdfTextState(QmCadDocument* document, PdfImportConverter* converter, const PdfMatrix* ctm,
                           PdfImportServices& services)
    : m_document(document), m_converter(converter), m_ctm(ctm), m_services(services)
{
}

const CadPdfFont* PdfTextState::CurrentFont() const
{
    if (currentFont < 0 || currentFont >= static_cast<int>(fonts.size())) return nullptr;
    return &fonts[static_cast<size_t>(currentFont)];
}

std::string PdfTextState::FindFont(const std::string& resourceName)
{
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i].resourceName != resourceName) continue;
        currentFont = static_cast<int>(i);
        return fonts[i].baseFont;
    }
    return std::string();
}

double PdfTextState::CurrentLastWidth() const
{
    const CadPdfFont* font = CurrentFont();
    return (font && font->cmapEncoding) ? font->cmapEncoding->lastWidth : 1.0;
}

void PdfTextState::SetCurrentLastWidth(double width)
{
    const CadPdfFont* font = CurrentFont();
    if (font && font->cmapEncoding) font->cmapEncoding->lastWidth = width;
}

void PdfTextState::MoveTextLine(double tx, double ty)
{
    textMatrix = PdfMatrix::Translation(tx, ty) * lineMatrix;
    lineMatrix = textMatrix;
}

int PdfTextState::Execute(const std::string& k, const std::vector<PdfVariant>& operands)
{
    const size_t n = operands.size();
    double v = 0, v2 = 0;
    if (k == "Tc" || k == "Tw" || k == "Tz" || k == "TL" || k == "Tl" || k == "Ts") {
        if (n != 1 || !NumberAt(operands, 0, v)) return -1;
        if (k == "Tc") {
            charSpacing = v;
        } else if (k == "Tw") {
            wordSpacing = v;
        } else if (k == "Tz") {
            horizontalScale = v / 100.0;
        } else if (k == "Ts") {
            rise = v;
        } else {
            leading = v;
        }
        return 0;
    }
    if (k == "Tr") {
        if (n != 1 || !NumberAt(operands, 0, v)) return -1;
        renderMode = static_cast<int>(v);
        return 0;
    }
    if (k == "Tf") {
        if (n != 2 || !operands[0].IsName() || !NumberAt(operands, 1, v)) return -1;
        fontResourceName = operands[0].GetName().GetName();
        drawingFontName = FindFont(fontResourceName);
        ToCadFontName(drawingFontName, m_services);
        fontSize = v;
        return 0;
    }
    if (k == "Td") {
        if (n != 2 || !NumberAt(operands, 0, v) || !NumberAt(operands, 1, v2)) return -1;
        MoveTextLine(v, v2);
        return 0;
    }
    if (k == "Tm") {
        double m[6];
        if (n != 6) return -1;
        for (size_t i = 0; i < 6; ++i)
            if (!NumberAt(operands, i, m[i])) return -1;
        textMatrix = PdfMatrix{m[0], m[1], m[2], m[3], m[4], m[5]};
        lineMatrix = textMatrix;
        return 0;
    }
    if (k == "T*") {
        if (n != 0) return -1;
        MoveTextLine(0, -leading);
        return 0;
    }
    if (k == "Tj" || k == "TJ") return ShowText(operands);
    if (k == "'") {
        MoveTextLine(0, -leading);
        return (n == 1) ? ShowText(operands) : -1;
    }
    if (k == "\"") {
        if (n != 3 || !NumberAt(operands, 0, v) || !NumberAt(operands, 1, v2)) return -1;
        wordSpacing = v;
        charSpacing = v2;
        MoveTextLine(0, -leading);
        return ShowText(std::vector<PdfVariant>(1, operands[2]));
    }
    if (k == "ET") {
        if (n != 0) return -1;
        inTextObject = false;
        textMatrix = PdfMatrix();
        lineMatrix = PdfMatrix();
        renderMode = 0;
        return 0;
    }
    return -2;
}

TextShowItem PdfTextState::ReadPiece(const CadPdfFont& font, const PdfVariant& shown)
{
    TextShowItem item;
    item.kind = TextShowItem::Text;
    const std::string bytes = PdfStringBytes(shown.GetString());
    size_t held = bytes.size();
    if (DecodeShownString(*this, &font, item.text, shown, m_services, &held) != 0) {
        item.text.clear();
        held = bytes.size();
    }
    item.width = CurrentLastWidth();
    // The element is as wide as the codes its text holds; the glyphs after a zero that ended the
    // text are still drawn by the PDF and moved over.
    held = std::min(held, bytes.size());
    item.endedAtZero = held < bytes.size();
    item.metrics = MeasureShownString(font, bytes.substr(0, held));
    if (item.endedAtZero) item.beyond = MeasureShownString(font, bytes.substr(held));
    return item;
}

int PdfTextState::ShowText(const std::vector<PdfVariant>& operands)
{
    const CadPdfFont* font = CurrentFont();
    if (operands.size() != 1 || font == nullptr) return -1;
    const PdfVariant& shown = operands[0];
    if (shown.IsString() || shown.IsHexString()) {
        ShowPiece(ReadPiece(*font, shown));
        return 0;
    }
    if (!shown.IsArray()) return -1;
    const PdfArray& array = shown.GetArray();
    if (array.empty()) return -1;
    const double rememberedWidth = CurrentLastWidth();
    std::vector<TextShowItem> items;
    for (const PdfObject& element : array) {
        TextShowItem item;
        if (element.IsString() || element.IsHexString()) {
            item = ReadPiece(*font, element);
        } else if (PdfNumberOf(element, item.number)) {
            item.kind = TextShowItem::Number;
        }
        items.push_back(item);
    }
    // The pieces of a word that kerning numbers cut make one text again; a larger number is a
    // gap (between words, columns) that the text position moves over. With modeAddText 1 every
    // number below half an em joins; with any other value but 0 the whole array is one text,
    // whose letters still take only the kerning between them. A column has no words to mend: in
    // mode 0 each of its pieces stands where the PDF puts it. A text that a zero ended takes no
    // further pieces: they stand after glyphs it does not draw.
    const bool column = IsWritingDown();
    auto joins = [this, column](double n) {
        if (modeAddText == 0) return !column && IsKerning(n);
        if (modeAddText == 1) return std::fabs(n) < 500.00000001;
        return true;
    };
    TextShowItem group;
    bool grouping = false;
    std::vector<double> pending;  // numbers since the group's last piece
    auto flush = [&]() {
        if (grouping) {
            SetCurrentLastWidth(group.width);
            ShowPiece(group);
        }
        grouping = false;
        for (double n : pending) AdvanceByNumber(n);
        pending.clear();
    };
    for (TextShowItem& item : items) {
        if (item.kind == TextShowItem::Number) {
            pending.push_back(item.number);
        } else if (item.kind == TextShowItem::Text) {
            if (grouping && !group.endedAtZero && std::all_of(pending.begin(), pending.end(), joins)) {
                // Kerning moves the later glyphs of the text as it moves the text position.
                for (double n : pending) {
                    if (IsKerning(n)) group.metrics.AddNumber(n, column);
                    else group.gaps.push_back(n);
                }
                pending.clear();
                group.text += item.text;
                group.metrics.Append(item.metrics);
                group.beyond = item.beyond;
                group.endedAtZero = item.endedAtZero;
                item.kind = TextShowItem::JoinedText;
            } else {
                flush();
                group = item;
                grouping = true;
            }
        }
    }
    flush();
    SetCurrentLastWidth(rememberedWidth);
    return 0;
}

bool PdfTextState::IsKerning(double number) const
{
    // Kerning and tracking move a letter by a few hundredths of an em, a tenth at most; the
    // narrowest gap between words that typesetting leaves is about a fifth of an em (a space of a
    // third of an em shrunk to fill a line). So a move forward below 0.15 em keeps the pieces one
    // word, and so does a move back below half an em (a tighter pair, punctuation set close);
    // anything further is a gap between words or columns, or an overprint. A positive number
    // moves back along a line, forward down a column.
    const CadPdfFont* font = CurrentFont();
    const double em = (font != nullptr && font->em > 0) ? font->em : 1.0;
    const double forwardEms = (IsWritingDown() ? number : -number) / 1000.0 / em;
    return forwardEms < 0.15 && forwardEms > -0.5;
}

void PdfTextState::ShowPiece(const TextShowItem& piece)
{
    // A string that gives no text element (nothing decoded, invisible text) still moves the text
    // position by its glyphs where the PDF says how wide they are: the next string lands where the
    // PDF puts it.
    if (WriteTextElement(piece.text, piece.metrics) != 0) MoveOverGlyphs(piece.metrics);
    MoveOverGlyphs(piece.beyond);
    for (double n : piece.gaps) AdvanceByNumber(n);
}

void PdfTextState::MoveOverGlyphs(const ShownStringMetrics& metrics)
{
    if ((metrics.widthsKnown || IsWritingDown()) && metrics.codes > 0) AdvanceAfterText(std::string(), metrics, 0);
}

int PdfTextState::WriteTextElement(const std::string& text, const ShownStringMetrics& metrics)
{
    if (text.empty() || renderMode == 3) return -1;
    const CadPdfFont* font = CurrentFont();
    const PdfMatrix m = textMatrix * *m_ctm * m_converter->PageMatrix();
    double uxX, uxY, uyX, uyY;
    m.ApplyToDirection(1, 0, uxX, uxY);
    m.ApplyToDirection(0, 1, uyX, uyY);
    const double angle = DirectionDegrees(uxX, uxY);
    const double lenX = std::sqrt(uxX * uxX + uxY * uxY);
    const double lenY = std::sqrt(uyX * uyX + uyY * uyY);

    // A Type 3 font's height is its em, whatever the glyphs of this string: taken from their
    // widths, a paragraph's lines came in at as many heights as they had widest letters.
    const double h = fontSize * (font ? font->em : 1.0);
    const bool down = font && font->IsVertical();
    const double spacing = charSpacing * horizontalScale;
    const double characters = CountMbcsChars(text, text.size());
    double w = 0;
    if (metrics.widthsKnown) {
        // The drawing font draws the text as long as the PDF draws its glyphs: from the start of
        // the first to the end of the last, the character spacing between them (the drawing puts
        // it between its characters, not after the last). A column's characters are as wide as
        // their glyphs.
        double glyphs = down ? 0.0 : GlyphAdvance(metrics) - characters * spacing;
        if (!(glyphs > 0)) glyphs = metrics.width * fontSize * horizontalScale;
        w = glyphs * 1000.0 / DrawnLength(text);
    }
    if (!(w > 0) || !std::isfinite(w)) {
        // Glyphs the PDF gives no widths for take the font size (half of it for a half-width
        // character), one or two characters of a CMap with widths their width.
        double r = horizontalScale;
        if (modeAddText == 0 && font && font->cmapEncoding && font->cmapEncoding->lastWidthValid && text.size() <= 2) {
            r = font->cmapEncoding->lastWidth;
            if (!IsSingleDoubleByteCharacter(text)) r *= 2;
        }
        w = fontSize * r;
    }

    PdfTextAttributes attributes;
    attributes.characterWidth = w * lenX;
    attributes.characterHeight = h * lenY;
    attributes.angleDegrees = angle;
    if (down) {
        // The drawing stacks a column's characters a character height plus the spacing apart,
        // where the PDF moves down by each glyph's own advance (/W2, /DW2), by Tc and Tw: the
        // spacing makes the column as long as the PDF draws it. A negative Tc moves the glyphs
        // apart in the PDF (it adds to their advances, which go down the page); a single
        // character's spacing says just that.
        double columnSpacing = -charSpacing;
        if (characters > 1) columnSpacing = (ColumnLength(metrics) - characters * h) / (characters - 1);
        attributes.characterSpacing = columnSpacing * lenY;
    } else {
        attributes.characterSpacing = spacing * lenX;
    }
    attributes.fontName = drawingFontName;
    attributes.vertical = down;

    double x = m.e, y = m.f;
    double ratio = 0;
    if (!attributes.vertical && m_services.textMeasure->MoveDescent() && m_services.textMeasure->FontDescentRatio(drawingFontName, ratio)) {
        const double drop = -attributes.characterHeight * ratio;
        const double t = angle * kPi / 180.0;
        x += -std::sin(t) * drop;  // (0, drop) turned by the text angle
        y += std::cos(t) * drop;
    }
    // Spacing that overflows takes the text to no place the drawing has.
    const double spacingRun = down ? ColumnLength(metrics) : SpacingAdvance(metrics);
    if (!m.IsFinite() || !std::isfinite(attributes.characterWidth) || !std::isfinite(attributes.characterHeight) ||
        !std::isfinite(attributes.characterSpacing) || !std::isfinite(spacingRun))
        return -1;
    m_converter->SpendElement();
    if (m_converter->WriteText(attributes, x, y, text) == nullptr) return -1;
    AdvanceAfterText(text, metrics, w);
    return 0;
}

double PdfTextState::DrawnLength(const std::string& text) const
{
    double width = 0, height = 0;
    if (!text.empty() && m_services.textMeasure->MeasureTextExtent(drawingFontName, text, width, height) &&
        width > 0 && std::isfinite(width))
        return width;
    const double characters = CountMbcsChars(text, text.size());
    const double doubleByte = static_cast<double>(text.size()) - characters;
    return (characters - doubleByte) * 500.0 + doubleByte * 1000.0;
}

double PdfTextState::GlyphAdvance(const ShownStringMetrics& metrics) const
{
    return metrics.width * fontSize * horizontalScale + SpacingAdvance(metrics);
}

double PdfTextState::SpacingAdvance(const ShownStringMetrics& metrics) const
{
    // Every glyph, the last one too, is followed by the character spacing, and every one-byte
    // code 32 by the word spacing as well, both scaled horizontally: the next string starts after them.
    return (metrics.codes * charSpacing + metrics.wordBlanks * wordSpacing) * horizontalScale;
}

void PdfTextState::AdvanceAfterText(const std::string& text, const ShownStringMetrics& metrics, double characterWidth)
{
    if (IsWritingDown()) return MoveDownColumn(metrics);
    // Glyphs without widths in the PDF are as long as the drawing font draws them.
    const double tx = metrics.widthsKnown ? GlyphAdvance(metrics)
                                          : characterWidth * DrawnLength(text) / 1000.0 + SpacingAdvance(metrics);
    MoveTextPosition(tx, 0);
}

void PdfTextState::AdvanceByNumber(double n)
{
    if (IsWritingDown()) return MoveDownColumn(-n / 1000.0 * fontSize);
    // A TJ number moves by its thousandths of the font size, scaled horizontally; character and
    // word spacing belong to glyphs and blanks, not to the number.
    MoveTextPosition((0 - n / 1000.0 * fontSize) * horizontalScale, 0);
}

void PdfTextState::MoveTextPosition(double tx, double ty)
{
    // A move that overflows (hostile spacing or numbers) is not made: the text after it keeps a
    // place in the drawing.
    const PdfMatrix moved = PdfMatrix::Translation(tx, ty) * textMatrix;
    if (moved.IsFinite()) textMatrix = moved;
}

double PdfTextState::ColumnLength(const ShownStringMetrics& metrics) const
{
    // Each glyph but the last is followed by Tc, every one-byte blank by Tw: both move up the
    // column when positive.
    const double between = metrics.codes > 0 ? metrics.codes - 1 : 0;
    return metrics.verticalEms * fontSize - between * charSpacing - metrics.wordBlanks * wordSpacing;
}

bool PdfTextState::IsWritingDown() const
{
    const CadPdfFont* font = CurrentFont();
    return font != nullptr && font->IsVertical();
}

void PdfTextState::MoveDownColumn(const ShownStringMetrics& metrics)
{
    // Each glyph moves the position down by its vertical advance and then by Tc, a one-byte
    // blank by Tw as well; the horizontal scaling does not act on a column.
    MoveDownColumn(-metrics.verticalEms * fontSize + metrics.codes * charSpacing + metrics.wordBlanks * wordSpacing);
}

void PdfTextState::MoveDownColumn(double ty)
{
    MoveTextPosition(0, ty);
}

void PdfTextState::PushTextState()
{
    if (m_savedStates.size() >= kMaxSavedStates) m_savedStates.pop_front();
    m_savedStates.push_back(SavedTextState{charSpacing, wordSpacing, horizontalScale, leading, fontResourceName,
                                           fontSize, renderMode, rise, drawingFontName, currentFont});
}

int PdfTextState::PopTextState()
{
    if (m_savedStates.empty()) return 0;
    const SavedTextState& s = m_savedStates.back();
    charSpacing = s.charSpacing;
    wordSpacing = s.wordSpacing;
    horizontalScale = s.horizontalScale;
    leading = s.leading;
    fontResourceName = s.fontResourceName;
    fontSize = s.fontSize;
    renderMode = s.renderMode;
    rise = s.rise;
    drawingFontName = s.drawingFontName;
    currentFont = s.currentFont;
    m_savedStates.pop_back();
    return 1;
}

void PdfTextState::ResetTextState()
{
    fonts.clear();
    currentFont = -1;
    m_savedStates.clear();
}
