/*
 * Maps a /BaseFont name to the width table of one of the 14 standard fonts shipped with PoDoFo,
 * and looks widths up in it. Find normalises the name through StandardName: it strips the subset
 * tag, matches exact standard names, then matches office family names with a style suffix. It
 * returns a pointer into a static table that lasts for the whole program. Width searches that
 * table first by the code's Unicode character, then by the code itself.
 */
#include "StandardFontWidths.h"

#include "PdfLibrary.h"

#include <podofo/doc/PdfFontFactoryBase14Data.h>

#include <cstring>

using namespace PoDoFo;

namespace {

struct StandardFont
{
    const char* name;
    StandardFontWidths widths;
};

// Find returns pointers into this static array, so they stay valid for the whole program.
const StandardFont kStandardFonts[] = {
    {"Courier", StandardFontWidths(CHAR_DATA_COURIER)},
    {"Courier-Bold", StandardFontWidths(CHAR_DATA_COURIER_BOLD)},
    {"Courier-BoldOblique", StandardFontWidths(CHAR_DATA_COURIER_BOLD_OBLIQUE)},
    {"Courier-Oblique", StandardFontWidths(CHAR_DATA_COURIER_OBLIQUE)},
    {"Helvetica", StandardFontWidths(CHAR_DATA_HELVETICA)},
    {"Helvetica-Bold", StandardFontWidths(CHAR_DATA_HELVETICA_BOLD)},
    {"Helvetica-BoldOblique", StandardFontWidths(CHAR_DATA_HELVETICA_BOLD_OBLIQUE)},
    {"Helvetica-Oblique", StandardFontWidths(CHAR_DATA_HELVETICA_OBLIQUE)},
    {"Times-Roman", StandardFontWidths(CHAR_DATA_TIMES_ROMAN)},
    {"Times-Bold", StandardFontWidths(CHAR_DATA_TIMES_BOLD)},
    {"Times-BoldItalic", StandardFontWidths(CHAR_DATA_TIMES_BOLD_ITALIC)},
    {"Times-Italic", StandardFontWidths(CHAR_DATA_TIMES_ITALIC)},
    {"Symbol", StandardFontWidths(CHAR_DATA_SYMBOL)},
    {"ZapfDingbats", StandardFontWidths(CHAR_DATA_ZAPF_DINGBATS)},
};

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The standard font a name stands for: one of the 14 names, or a family that office programs
// write for them ("Arial,Bold", "TimesNewRomanPS-ItalicMT", "CourierNew") with its style.
std::string StandardName(std::string name)
{
    const size_t plus = name.find('+');
    if (plus != std::string::npos) name.erase(0, plus + 1);
    for (const StandardFont& font : kStandardFonts)
        if (name == font.name) return name;
    // Example: "Arial,BoldItalic" splits into family Arial and style ",BoldItalic", and
    // "TimesNewRomanPS-ItalicMT" into TimesNewRomanPS and "-ItalicMT".
    const size_t cut = name.find_first_of(",-");
    std::string family = name.substr(0, cut);
    const std::string style = cut == std::string::npos ? std::string() : name.substr(cut);
    // At most one suffix is removed, and PSMT is tried first, so TimesNewRomanPSMT loses PSMT
    // rather than just MT. A family no longer than the suffix keeps it.
    for (const char* suffix : {"PSMT", "MT", "PS"}) {
        const size_t n = std::strlen(suffix);
        if (family.size() > n && family.compare(family.size() - n, n, suffix) == 0) {
            family.erase(family.size() - n);
            break;
        }
    }
    const bool bold = Contains(style, "Bold");
    // Italic and Oblique both select the slanted face; the standard names use Oblique for
    // Helvetica and Courier, and Italic for Times.
    const bool italic = Contains(style, "Italic") || Contains(style, "Oblique");
    if (family == "Arial" || family == "Helvetica")
        return bold ? (italic ? "Helvetica-BoldOblique" : "Helvetica-Bold") : (italic ? "Helvetica-Oblique" : "Helvetica");
    if (family == "TimesNewRoman" || family == "Times")
        return bold ? (italic ? "Times-BoldItalic" : "Times-Bold") : (italic ? "Times-Italic" : "Times-Roman");
    if (family == "CourierNew" || family == "Courier")
        return bold ? (italic ? "Courier-BoldOblique" : "Courier-Bold") : (italic ? "Courier-Oblique" : "Courier");
    // Any other family gives an empty name, which matches no entry in Find.
    return std::string();
}

}  // namespace

const StandardFontWidths* StandardFontWidths::Find(const std::string& baseFont)
{
    const std::string name = StandardName(baseFont);
    for (const StandardFont& font : kStandardFonts)
        if (name == font.name) return &font.widths;
    return nullptr;
}

bool StandardFontWidths::Width(unsigned code, const std::u16string& text, double& width) const
{
    // Text of exactly one UTF-16 unit is looked up by character first; empty or longer text goes
    // straight to the search by code.
    if (text.size() == 1) {
        // The table ends with a sentinel entry whose unicode is 0xFFFF.
        for (const PODOFO_CharData* c = m_table; c->unicode != 0xFFFF; ++c) {
            if (c->unicode != text[0]) continue;
            width = c->width;
            return true;
        }
    }
    for (const PODOFO_CharData* c = m_table; c->unicode != 0xFFFF; ++c) {
        // Entries with a negative char_cd have no code in the font's own encoding and are skipped.
        if (c->char_cd < 0 || static_cast<unsigned>(c->char_cd) != code) continue;
        width = c->width;
        return true;
    }
    return false;
}
