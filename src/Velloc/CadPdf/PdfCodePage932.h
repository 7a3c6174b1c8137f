// Code page 932 for the PDF reading core: the platform's conversion under Windows (Wine), iconv's
// "CP932" in a native build (fuzzing). Never "SHIFT_JIS", which maps 0x5C and others differently.
#pragma once

#include "PdfImportServices.h"

class PdfCodePage932 : public IPdfCodePage
{
public:
    // A character code page 932 has keeps its code; format characters (zero-width spaces and
    // joiners) are dropped; a character it lacks takes, in this order, its compatibility form, a
    // look-alike, or its letter without accents where code page 932 has that, else one "?" (a
    // surrogate pair is one character).
    std::string FromUtf16(const std::u16string& text) override;
};
