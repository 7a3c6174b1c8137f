/*
 * Registers the Japanese CID font definitions the export writes, under libharu's standard names
 * and every exchange-table name, skipping any written name already seen. Registration must come
 * after HPDF_UseJPFonts. BlankSafeFonts then builds, on demand, one font per definition and
 * direction, all of one direction sharing a single blank-space CMap.
 */
#include "CadPdf/PdfExportFonts.h"

#include <set>

#include "CadPdf/FontExchangeTable.h"
#include "CadPdf/PdfDocumentParts.h"

namespace {

// The sixteen names drawings and exchange tables use for libharu's Japanese fonts. libharu
// 2.3.0 spells the Mincho ones "MS-Mincho"; the others exist already and are skipped.
const ExportFontName kStandardNames[] = {
    {"MS-Gothic", 0},           {"MS-Gothic,Bold", 0},          {"MS-Gothic,Italic", 0},
    {"MS-Gothic,BoldItalic", 0}, {"MS-PGothic", 1},              {"MS-PGothic,Bold", 1},
    {"MS-PGothic,Italic", 1},   {"MS-PGothic,BoldItalic", 1},   {"MS-Mincyo", 0x10000},
    {"MS-Mincyo,Bold", 0x10000}, {"MS-Mincyo,Italic", 0x10000}, {"MS-Mincyo,BoldItalic", 0x10000},
    {"MS-PMincyo", 0x10001},    {"MS-PMincyo,Bold", 0x10001},   {"MS-PMincyo,Italic", 0x10001},
    {"MS-PMincyo,BoldItalic", 0x10001},
};

}  // namespace

std::string WrittenFontName(const std::string& pdfName)
{
    std::string name;
    for (char c : pdfName)
        if (c != ' ') name += c;
    // Blanks are dropped ("MS Gothic" becomes "MSGothic"); an empty or all-blank name falls back
    // to "MS-Gothic".
    return name.empty() ? std::string("MS-Gothic") : name;
}

std::vector<ExportFontName> ExportFontNames()
{
    FontExchangeTable& table = ExportFontTable();
    if (!table.Loaded()) table.LoadExport();
    std::vector<ExportFontName> names;
    for (const FontExchangePair& pair : table.Pairs()) names.push_back({pair.pdfName, pair.flags});
    return names;
}

void RegisterExportCidFonts(PdfLibraryCalls& pdf)
{
    std::set<std::string> known;
    auto add = [&](const ExportFontName& font) {
        const std::string name = WrittenFontName(font.pdfName);
        // A written name seen before is skipped, and a failed registration is ignored, so the loop
        // goes on.
        if (!known.insert(name).second) return;
        RegisterCidFontClone(pdf, name, MetricsOfFontFlags(font.flags));
    };
    // Standard names go first, so their flags win over a table entry with the same written name.
    for (const ExportFontName& font : kStandardNames) add(font);
    for (const ExportFontName& font : ExportFontNames()) add(font);
}

bool HasBlank(const std::string& text) { return text.find(' ') != std::string::npos; }

HPDF_Font BlankSafeFonts::Get(PdfLibraryCalls& pdf, const std::string& fontName, bool vertical)
{
    const auto key = std::make_pair(fontName, vertical);
    auto known = m_fonts.find(key);
    if (known != m_fonts.end()) return known->second;
    // A reference into m_cmaps, so the CMap made here is stored: index 1 vertical, 0 horizontal.
    HPDF_Dict& cmap = m_cmaps[vertical ? 1 : 0];
    if (cmap == nullptr) cmap = CreateBlankSpaceCMap(pdf, vertical);
    HPDF_Font font = CreateFontWithCMap(pdf, fontName, vertical, cmap);
    m_fonts.emplace(key, font);
    return font;
}
