// The built-in encoding of a font program embedded in a PDF (a Type 1 program, or a compact
// CFF program of a Type1C font): for each code, the name of the glyph it shows. Simple fonts
// without an /Encoding of their own, as TeX's fonts are written, show their codes through it.
#pragma once

#include <string>
#include <vector>

// 256 names (empty for an unused code) from a CFF program; false for a program that is not
// one, is cut short, or is a CID-keyed program (whose codes are not named).
bool ReadCffBuiltInEncoding(const std::string& program, std::vector<std::string>& names);

// 256 names from the clear-text part of a Type 1 program ("dup code /name put", or the
// standard encoding); false when it names no encoding.
bool ReadType1BuiltInEncoding(const std::string& program, std::vector<std::string>& names);
