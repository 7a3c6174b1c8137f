// Glyph names of simple fonts: the Unicode text a name stands for, the names of the standard
// encoding, and the standard strings of compact (CFF) font programs, which name glyphs by number.
#pragma once

#include <string>

// The text of a glyph name: a name of the glyph list the import knows (Latin, Greek, the
// symbols of mathematical and TeX fonts), "uniXXXX", "uXXXX", a ligature of such names joined
// by "_", any of them with a ".suffix"; empty for a name it does not know.
std::u16string UnicodeOfGlyphName(const std::string& name);

// The glyph name of a code in the standard encoding of Type 1 fonts; null for an unused code.
const char* StandardEncodingGlyphName(int code);

// The text of a code in the WinAnsi encoding (code page 1252); 0 for an unused code.
char16_t WinAnsiUnicode(int code);

// The name of a standard string id of a CFF font program (0 to 390); null beyond.
const char* CffStandardString(int sid);
const int kCffStandardStringCount = 391;
