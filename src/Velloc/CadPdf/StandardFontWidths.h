// The glyph widths of the 14 standard fonts, which a PDF may name without /Widths, and of the
// names office programs give them (Arial for Helvetica, Times New Roman, Courier New).
#pragma once

#include <string>

namespace PoDoFo {
struct PODOFO_CharData;
}

class StandardFontWidths
{
public:
    // The metrics of the standard font of that /BaseFont (subset tag and style suffix allowed);
    // null for any other font.
    static const StandardFontWidths* Find(const std::string& baseFont);

    // The width in thousandths of an em of the glyph of the code: the glyph whose character is
    // `text` (the code's text by the font's encoding), else the code's glyph in the font's own
    // encoding. False when the font has no such glyph.
    bool Width(unsigned code, const std::u16string& text, double& width) const;

    explicit StandardFontWidths(const PoDoFo::PODOFO_CharData* table) : m_table(table) {}

private:
    const PoDoFo::PODOFO_CharData* m_table;
};
