#include "PdfCodePage932.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <algorithm>
#include <vector>

namespace {

// Characters that the JIS tables and Unicode fonts name by one code point and code page 932 by
// another: a PDF's minus sign or wave dash is the drawing's, not a "?". The increment, ohm and
// micro signs are written as the Greek letters code page 932 has; the vertical ellipses are the
// ellipses a vertical Japanese font turns (their compatibility forms would be loose full stops).
char16_t CodePage932Form(char16_t c)
{
    switch (c) {
    case u'\u2206': return u'\u0394';  // increment
    case u'\u2126': return u'\u03A9';  // ohm sign
    case u'\u00B5': return u'\u03BC';  // micro sign
    case u'\u2212': return u'\uFF0D';  // minus sign
    case u'\u301C': return u'\uFF5E';  // wave dash
    case u'\u2016': return u'\u2225';  // double vertical line
    case u'\u00A2': return u'\uFFE0';  // cent sign
    case u'\u00A3': return u'\uFFE1';  // pound sign
    case u'\u00AC': return u'\uFFE2';  // not sign
    case u'\uFE19': return u'\u2026';  // vertical horizontal ellipsis
    case u'\uFE30': return u'\u2025';  // vertical two-dot leader
    default: return c;
    }
}

// Characters code page 932 lacks whose look-alike it has, taken only for a character it has no
// code for.
char16_t LookAlike(char16_t c)
{
    switch (c) {
    case u'\u27E8': return u'\u3008';  // mathematical angle brackets
    case u'\u27E9': return u'\u3009';
    case u'\u2022': return u'\u30FB';  // bullet: the katakana middle dot
    case u'\u2217': return u'\uFF0A';  // asterisk operator
    case u'\u2013': return u'\u2015';  // en and em dashes: the horizontal bar
    case u'\u2014': return u'\u2015';
    case u'\u223C': return u'\uFF5E';  // tilde operator: the full-width tilde
    default: return c;
    }
}

// Zero-width spaces and joiners, the word joiner and the byte-order mark: they shape or break
// the text around them and show nothing, so they have no place in the drawing's text.
bool IsFormatCharacter(char16_t c)
{
    return (c >= u'\u200B' && c <= u'\u200D') || c == u'\u2060' || c == u'\uFEFF';
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// The text's characters, one string each (a surrogate pair is one character), in their code
// page 932 forms, without the format characters.
std::vector<std::u16string> Characters(const std::u16string& text)
{
    std::vector<std::u16string> characters;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsFormatCharacter(text[i])) continue;
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            characters.push_back(text.substr(i, 2));
            ++i;
        } else {
            characters.push_back(std::u16string(1, CodePage932Form(text[i])));
        }
    }
    return characters;
}

std::u16string WithLookAlikes(std::u16string text)
{
    for (char16_t& c : text) c = LookAlike(CodePage932Form(c));
    return text;
}

}  // namespace

#ifdef _WIN32

namespace {

// The Shift-JIS bytes of a text all of whose characters code page 932 has as they are (no
// best-fit replacement such as "e" for "é"): false when one lacks a code.
bool ExactCodes(const std::u16string& text, std::string& out)
{
    if (text.empty()) {
        out.clear();
        return true;
    }
    const WCHAR* wide = reinterpret_cast<const WCHAR*>(text.data());
    const int length = static_cast<int>(text.size());
    std::string bytes(text.size() * 2, '\0');
    BOOL defaulted = FALSE;
    const int size = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide, length, &bytes[0],
                                         static_cast<int>(bytes.size()), nullptr, &defaulted);
    if (size <= 0 || defaulted) return false;
    bytes.resize(static_cast<size_t>(size));
    out = bytes;
    return true;
}

// The text in a normal form of the system; empty when it has none (a lone surrogate).
std::u16string Normalized(NORM_FORM form, const std::u16string& text)
{
    const WCHAR* wide = reinterpret_cast<const WCHAR*>(text.data());
    const int length = static_cast<int>(text.size());
    int size = NormalizeString(form, wide, length, nullptr, 0);
    for (int attempt = 0; attempt < 3 && size > 0; ++attempt) {
        std::u16string out(static_cast<size_t>(size), u'\0');
        const int written = NormalizeString(form, wide, length, reinterpret_cast<WCHAR*>(&out[0]), size);
        if (written > 0) {
            out.resize(static_cast<size_t>(written));
            return out;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        size = -written;  // the system's new estimate
        if (size <= 0) size = static_cast<int>(out.size()) * 2;
    }
    return std::u16string();
}

bool IsCombiningMark(char16_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// The letters of a character without the combining marks of its decomposition ("e" of "é").
std::u16string WithoutMarks(const std::u16string& character)
{
    std::u16string letters;
    for (char16_t c : Normalized(NormalizationKD, character))
        if (!IsCombiningMark(c)) letters += c;
    return letters;
}

// One character code page 932 has no code for: its compatibility form (a ligature's letters, a
// vertical comma's comma, a compatibility ideograph's unified one, a mathematical letter's
// letter), a look-alike, or its letter without accents, whichever code page 932 has first; else
// what the system's own conversion gives, which is "?" when it has nothing either. The
// compatibility form is taken only where it fits, never for a character code page 932 has:
// half-width katakana and full-width Latin keep their width.
std::string SubstituteForm(const std::u16string& character)
{
    std::string out;
    const std::u16string compatible = Normalized(NormalizationKC, character);
    if (!compatible.empty() && ExactCodes(WithLookAlikes(compatible), out)) return out;
    if (ExactCodes(WithLookAlikes(character), out)) return out;
    // A mark on its own keeps its "?": it may carry the meaning (the slash of a "not equal").
    const std::u16string letters = WithoutMarks(character);
    if (!letters.empty() && ExactCodes(WithLookAlikes(letters), out)) return out;
    const WCHAR* wide = reinterpret_cast<const WCHAR*>(character.data());
    const int length = static_cast<int>(character.size());
    char bytes[8] = {};
    BOOL defaulted = FALSE;
    const int size = WideCharToMultiByte(932, 0, wide, length, bytes, sizeof bytes, "?", &defaulted);
    if (size <= 0 || defaulted) return "?";
    return std::string(bytes, static_cast<size_t>(size));
}

}  // namespace

std::string PdfCodePage932::FromUtf16(const std::u16string& given)
{
    // Character by character, so that a character's substitute never changes its neighbours
    // (a compatibility form of the whole text would join a half-width kana with its sound mark).
    const std::vector<std::u16string> characters = Characters(given);
    std::u16string joined;
    for (const std::u16string& character : characters) joined += character;
    std::string out;
    if (ExactCodes(joined, out)) return out;
    out.clear();
    for (const std::u16string& character : characters) {
        std::string bytes;
        out += ExactCodes(character, bytes) ? bytes : SubstituteForm(character);
    }
    return out;
}

#else

// The native build has no normal forms of the system and iconv has none: it drops the format
// characters and takes the look-alikes, but leaves compatibility forms and accents to "?", one
// per character. Only the fuzz target runs it, which looks for faults, not for the text.
std::string PdfCodePage932::FromUtf16(const std::u16string& given)
{
    std::string out;
    iconv_t cd = iconv_open("CP932", "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    auto convert = [&](const std::u16string& character, std::string& bytes) {
        char in[4];
        for (size_t k = 0; k < character.size() && k < 2; ++k) {
            in[2 * k] = static_cast<char>(character[k] & 0xFF);
            in[2 * k + 1] = static_cast<char>(character[k] >> 8);
        }
        size_t inLength = 2 * std::min<size_t>(character.size(), 2);
        char buffer[8];
        char* inPtr = in;
        char* outPtr = buffer;
        size_t outLeft = sizeof(buffer);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLength, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
        bytes.assign(buffer, sizeof(buffer) - outLeft);
        return true;
    };
    for (const std::u16string& character : Characters(given)) {
        std::string bytes;
        if (convert(character, bytes) || convert(WithLookAlikes(character), bytes)) out += bytes;
        else out.push_back('?');
    }
    iconv_close(cd);
    return out;
}

#endif
