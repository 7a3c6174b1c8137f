// The text of each code of a simple font (Type 1, Type1C, TrueType, Type 3) by its encoding:
// the /Encoding name or dictionary with its /Differences, or the built-in encoding of the
// embedded font program or of the symbol fonts, through the glyph names.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace PoDoFo {
class PdfObject;
class PdfVecObjects;
}
class PdfImportBudget;

// 256 texts, empty for a code whose glyph the font does not name in a known way; null when the
// font says nothing of its codes (no /Encoding, no embedded Type 1 or CFF program, and none of
// the symbol fonts Symbol and ZapfDingbats), so that its bytes are taken as they are.
using SimpleFontCodes = std::vector<std::u16string>;

// True for the names of the encodings of simple fonts ("WinAnsiEncoding" ...), which name no CMap.
bool IsSimpleFontEncodingName(const std::string& name);

std::shared_ptr<const SimpleFontCodes> ReadSimpleFontCodes(const PoDoFo::PdfObject* font,
                                                           const PoDoFo::PdfVecObjects* objects,
                                                           PdfImportBudget& budget);
