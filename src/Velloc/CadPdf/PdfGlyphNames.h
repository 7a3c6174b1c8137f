// Glyph names of simple fonts: the Unicode text a name stands for, the names of the codes of the
// standard encodings, and the standard strings of compact (CFF) font programs, which name glyphs
// by number.
#pragma once

#include <string>

// The text of a glyph name: a name of the PDF library's glyph list or a symbol of a TeX font,
// "uniXXXX", "uXXXX", a ligature of such names joined by "_", any of them with a ".suffix";
// empty for a name it does not know. Characters code page 932 holds under another code point
// (the Greek letters for the increment, ohm and micro signs; the letters of a ligature) are
// given in that form.
std::u16string UnicodeOfGlyphName(const std::string& name);

// The encodings a simple font names, and the built-in encodings of the symbol fonts.
enum class SimpleBaseEncoding { Standard, WinAnsi, MacRoman, MacExpert, Symbol, ZapfDingbats };
const int kSimpleBaseEncodingCount = 6;

// The glyph name of a code in that encoding, from the PDF library's tables; "" for an unused code.
const std::string& BaseEncodingGlyphName(SimpleBaseEncoding encoding, int code);

// The name of a standard string id of a CFF font program (0 to 390); null beyond.
const char* CffStandardString(int sid);
const int kCffStandardStringCount = 391;
