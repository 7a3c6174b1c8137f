// The Japanese CID fonts of the export: libharu's own, the "MS-Mincyo" names the drawings use,
// and every PDF font name of the export font-exchange table, each with the metrics of one of
// the four standard Japanese fonts.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CadPdf/PdfLibraryCalls.h"

// A PDF font name of the exchange table with its flags (bit 0 proportional, bit 16 Mincho).
struct ExportFontName {
    std::string pdfName;
    int flags = 0;
};

// The name under which a PDF font name of the exchange table is registered and written. The PDF
// library writes a blank inside a name as it is, which ends the name ("/MS Gothic" reads as
// "/MS" followed by a stray word) and makes the file invalid; as PDF does with the blanks of
// TrueType face names, they are left out ("MSGothic"), and the import matches the name without
// them. A name of blanks only is "MS-Gothic".
std::string WrittenFontName(const std::string& pdfName);

// The exchange table's PDF font names in table order (loaded on first use).
std::vector<ExportFontName> ExportFontNames();

// After HPDF_UseJPFonts: registers the further names; failed registrations are skipped.
void RegisterExportCidFonts(PdfLibraryCalls& pdf);

// Whether a Shift-JIS text holds a blank (a trail byte is never 20).
bool HasBlank(const std::string& text);

// The fonts of the texts that hold blanks. Under "90ms-RKSJ-H" and "-V" the blank is CID 231,
// the half-width space; a viewer that draws a font that is not embedded with a font of the
// system finds that CID's glyph through the character it stands for, and poppler takes U+2002
// for it, which common Japanese fonts lack: every blank shows as the missing-glyph box. These
// fonts read the blank as CID 1, the proportional space, which every viewer finds as U+0020 and
// which has the same width; texts without blanks keep the predefined CMaps.
class BlankSafeFonts {
public:
    // The document's font of that definition for horizontal or vertical text, made on first use.
    HPDF_Font Get(PdfLibraryCalls& pdf, const std::string& fontName, bool vertical);

private:
    HPDF_Dict m_cmaps[2] = {nullptr, nullptr};
    std::map<std::pair<std::string, bool>, HPDF_Font> m_fonts;
};
