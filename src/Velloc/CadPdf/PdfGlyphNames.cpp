#include "PdfGlyphNames.h"

#include <podofo/base/PdfEncoding.h>
#include <podofo/base/PdfEncodingFactory.h>
#include <podofo/base/PdfName.h>
#include <podofo/doc/PdfDifferenceEncoding.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

using namespace PoDoFo;

namespace {

// The PDF library keeps code points as big-endian 16-bit values.
char16_t FromLibrary(pdf_utf16be value)
{
    return static_cast<char16_t>(((value & 0xFF) << 8) | ((value >> 8) & 0xFF));
}

// Names of the symbols of mathematical and TeX fonts that the library's glyph list does not hold,
// as "name code-point" pairs.
const char kTexGlyphNames[] =
    "visiblespace 2423 pi1 3d6 rho1 3f1 epsilon1 3f5 minusplus 2213 diamondmath 22c4 circleminus 2296 "
    "circledivide 2298 circledot 2299 circlecopyrt 25ef equivasymptotic 224d precedesequal 2aaf "
    "followsequal 2ab0 lessmuch 226a greatermuch 226b precedes 227a follows 227b arrownortheast 2197 "
    "arrowsoutheast 2198 similarequal 2243 arrownorthwest 2196 arrowsouthwest 2199 prime 2032 owner 220b "
    "triangle 25b3 triangleinv 25bd negationslash 338 mapsto 21a6 Rfractur 211c Ifractur 2111 "
    "latticetop 22a4 unionmulti 228e turnstileleft 22a2 turnstileright 22a3 floorleft 230a floorright 230b "
    "ceilingleft 2308 ceilingright 2309 angbracketleft 3008 angbracketright 3009 bardbl 2016 "
    "arrowbothv 2195 arrowdblbothv 21d5 coproduct 2210 nabla 2207 unionsq 2294 intersectionsq 2293 "
    "subsetsqequal 2291 supersetsqequal 2292 because 2235 lscript 2113 flat 266d natural 266e sharp 266f "
    "slurbelow 2323 slurabove 2322 star 22c6 triangleright 25b7 triangleleft 25c1";

const std::unordered_map<std::string, char16_t>& TexGlyphNames()
{
    static const std::unordered_map<std::string, char16_t> list = [] {
        std::unordered_map<std::string, char16_t> map;
        const char* p = kTexGlyphNames;
        while (*p != '\0') {
            const char* nameEnd = std::strchr(p, ' ');
            const std::string name(p, nameEnd);
            char* codeEnd = nullptr;
            const unsigned long code = std::strtoul(nameEnd + 1, &codeEnd, 16);
            map.emplace(name, static_cast<char16_t>(code));
            p = (*codeEnd == ' ') ? codeEnd + 1 : codeEnd;
        }
        return map;
    }();
    return list;
}

// The text a drawing keeps for a character. Where the glyph list gives a symbol a mathematical
// code (increment, ohm, micro sign) and Unicode also has the Greek letter, the Greek letter is
// taken: code page 932, which every drawing text ends in, has the Greek letters and not the
// symbols. Its ligatures are spelt out for the same reason.
std::u16string DrawingTextOf(char16_t c)
{
    switch (c) {
    case u'\u2206': return u"\u0394";
    case u'\u2126': return u"\u03a9";
    case u'\u00b5': return u"\u03bc";
    case u'\ufb00': return u"ff";
    case u'\ufb01': return u"fi";
    case u'\ufb02': return u"fl";
    case u'\ufb03': return u"ffi";
    case u'\ufb04': return u"ffl";
    default: return std::u16string(1, c);
    }
}

bool HexCode(const std::string& digits, unsigned long& code)
{
    if (digits.empty() || digits.size() > 6) return false;
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    code = std::strtoul(digits.c_str(), nullptr, 16);
    return code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

void AppendCodePoint(unsigned long code, std::u16string& text)
{
    if (code < 0x10000) {
        text += DrawingTextOf(static_cast<char16_t>(code));
    } else {
        code -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
}

// One component of a name (no "_", no suffix): "uniXXXX...", "uXXXX[XX]", a name of the library's
// glyph list, or a TeX font's symbol.
std::u16string UnicodeOfComponent(const std::string& name)
{
    std::u16string text;
    unsigned long code = 0;
    if (name.size() >= 7 && name.compare(0, 3, "uni") == 0 && (name.size() - 3) % 4 == 0) {
        // "uni" and one or more groups of four hexadecimal digits; else perhaps a listed name
        // ("unionsq").
        bool groups = true;
        for (size_t at = 3; at < name.size() && groups; at += 4) {
            groups = HexCode(name.substr(at, 4), code);
            if (groups) AppendCodePoint(code, text);
        }
        if (groups) return text;
        text.clear();
    }
    if (name.size() >= 5 && name.size() <= 7 && name[0] == 'u' && HexCode(name.substr(1), code)) {
        AppendCodePoint(code, text);
        return text;
    }
    const pdf_utf16be value = PdfDifferenceEncoding::NameToUnicodeID(PdfName(name));
    const char16_t listed = FromLibrary(value);
    // The library also reads "uni" names of its own, laxly ("uni12G4" as 0x12): a name of that
    // form counts only where it is a name of its list ("union").
    const bool readLaxly = name.compare(0, 3, "uni") == 0 && PdfDifferenceEncoding::UnicodeIDToName(value).GetName() != name;
    if (listed != 0 && !(listed >= 0xD800 && listed <= 0xDFFF) && !readLaxly) return DrawingTextOf(listed);
    const auto& tex = TexGlyphNames();
    const auto found = tex.find(name);
    if (found != tex.end()) return DrawingTextOf(found->second);
    return text;
}

// The library looks a name up by walking its whole glyph list; fonts name the same glyphs again
// and again, so the texts found are kept (up to a bound, whatever names a file makes up).
const size_t kMaxRememberedNames = 20000;

const PdfEncoding* LibraryEncoding(SimpleBaseEncoding encoding)
{
    switch (encoding) {
    case SimpleBaseEncoding::Standard: return PdfEncodingFactory::GlobalStandardEncodingInstance();
    case SimpleBaseEncoding::WinAnsi: return PdfEncodingFactory::GlobalWinAnsiEncodingInstance();
    case SimpleBaseEncoding::MacRoman: return PdfEncodingFactory::GlobalMacRomanEncodingInstance();
    case SimpleBaseEncoding::MacExpert: return PdfEncodingFactory::GlobalMacExpertEncodingInstance();
    case SimpleBaseEncoding::Symbol: return PdfEncodingFactory::GlobalSymbolEncodingInstance();
    case SimpleBaseEncoding::ZapfDingbats: return PdfEncodingFactory::GlobalZapfDingbatsEncodingInstance();
    }
    return nullptr;
}

// The glyph names of the 256 codes of an encoding ("" for an unused code), through the
// library's table of its code points and its glyph list. Going through the names keeps the
// library's own choice for the small capitals and old-style figures of the expert encoding,
// which it lists under the code points of the letters and digits they are.
std::array<std::string, 256> NamesOfEncoding(SimpleBaseEncoding encoding)
{
    std::array<std::string, 256> names;
    const PdfEncoding* table = LibraryEncoding(encoding);
    for (int code = 0; table != nullptr && code < 256; ++code) {
        const pdf_utf16be value = table->GetCharCode(code);
        if (value != 0) names[static_cast<size_t>(code)] = PdfDifferenceEncoding::UnicodeIDToName(value).GetName();
    }
    // The library's table gives the standard encoding's code 0x60 the grave accent, which is
    // its code 0xC1; the standard encoding has the left quotation mark there.
    if (encoding == SimpleBaseEncoding::Standard) names[0x60] = "quoteleft";
    return names;
}

// The 391 standard strings of CFF font programs, by string id.
const char* const kCffStandardStrings[kCffStandardStringCount] = {
    ".notdef", "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quoteright",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero", "one", "two",
    "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", "equal", "greater",
    "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum",
    "underscore", "quoteleft", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
    "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde",
    "exclamdown", "cent", "sterling", "fraction", "yen", "florin", "section", "currency", "quotesingle",
    "quotedblleft", "guillemotleft", "guilsinglleft", "guilsinglright", "fi", "fl", "endash", "dagger",
    "daggerdbl", "periodcentered", "paragraph", "bullet", "quotesinglbase", "quotedblbase", "quotedblright",
    "guillemotright", "ellipsis", "perthousand", "questiondown", "grave", "acute", "circumflex", "tilde",
    "macron", "breve", "dotaccent", "dieresis", "ring", "cedilla", "hungarumlaut", "ogonek", "caron", "emdash",
    "AE", "ordfeminine", "Lslash", "Oslash", "OE", "ordmasculine", "ae", "dotlessi", "lslash", "oslash", "oe",
    "germandbls", "onesuperior", "logicalnot", "mu", "trademark", "Eth", "onehalf", "plusminus", "Thorn",
    "onequarter", "divide", "brokenbar", "degree", "thorn", "threequarters", "twosuperior", "registered",
    "minus", "eth", "multiply", "threesuperior", "copyright", "Aacute", "Acircumflex", "Adieresis", "Agrave",
    "Aring", "Atilde", "Ccedilla", "Eacute", "Ecircumflex", "Edieresis", "Egrave", "Iacute", "Icircumflex",
    "Idieresis", "Igrave", "Ntilde", "Oacute", "Ocircumflex", "Odieresis", "Ograve", "Otilde", "Scaron",
    "Uacute", "Ucircumflex", "Udieresis", "Ugrave", "Yacute", "Ydieresis", "Zcaron", "aacute", "acircumflex",
    "adieresis", "agrave", "aring", "atilde", "ccedilla", "eacute", "ecircumflex", "edieresis", "egrave",
    "iacute", "icircumflex", "idieresis", "igrave", "ntilde", "oacute", "ocircumflex", "odieresis", "ograve",
    "otilde", "scaron", "uacute", "ucircumflex", "udieresis", "ugrave", "yacute", "ydieresis", "zcaron",
    "exclamsmall", "Hungarumlautsmall", "dollaroldstyle", "dollarsuperior", "ampersandsmall", "Acutesmall",
    "parenleftsuperior", "parenrightsuperior", "twodotenleader", "onedotenleader", "zerooldstyle",
    "oneoldstyle", "twooldstyle", "threeoldstyle", "fouroldstyle", "fiveoldstyle", "sixoldstyle",
    "sevenoldstyle", "eightoldstyle", "nineoldstyle", "commasuperior", "threequartersemdash", "periodsuperior",
    "questionsmall", "asuperior", "bsuperior", "centsuperior", "dsuperior", "esuperior", "isuperior",
    "lsuperior", "msuperior", "nsuperior", "osuperior", "rsuperior", "ssuperior", "tsuperior", "ff", "ffi",
    "ffl", "parenleftinferior", "parenrightinferior", "Circumflexsmall", "hyphensuperior", "Gravesmall",
    "Asmall", "Bsmall", "Csmall", "Dsmall", "Esmall", "Fsmall", "Gsmall", "Hsmall", "Ismall", "Jsmall",
    "Ksmall", "Lsmall", "Msmall", "Nsmall", "Osmall", "Psmall", "Qsmall", "Rsmall", "Ssmall", "Tsmall",
    "Usmall", "Vsmall", "Wsmall", "Xsmall", "Ysmall", "Zsmall", "colonmonetary", "onefitted", "rupiah",
    "Tildesmall", "exclamdownsmall", "centoldstyle", "Lslashsmall", "Scaronsmall", "Zcaronsmall",
    "Dieresissmall", "Brevesmall", "Caronsmall", "Dotaccentsmall", "Macronsmall", "figuredash",
    "hypheninferior", "Ogoneksmall", "Ringsmall", "Cedillasmall", "questiondownsmall", "oneeighth",
    "threeeighths", "fiveeighths", "seveneighths", "onethird", "twothirds", "zerosuperior", "foursuperior",
    "fivesuperior", "sixsuperior", "sevensuperior", "eightsuperior", "ninesuperior", "zeroinferior",
    "oneinferior", "twoinferior", "threeinferior", "fourinferior", "fiveinferior", "sixinferior",
    "seveninferior", "eightinferior", "nineinferior", "centinferior", "dollarinferior", "periodinferior",
    "commainferior", "Agravesmall", "Aacutesmall", "Acircumflexsmall", "Atildesmall", "Adieresissmall",
    "Aringsmall", "AEsmall", "Ccedillasmall", "Egravesmall", "Eacutesmall", "Ecircumflexsmall",
    "Edieresissmall", "Igravesmall", "Iacutesmall", "Icircumflexsmall", "Idieresissmall", "Ethsmall",
    "Ntildesmall", "Ogravesmall", "Oacutesmall", "Ocircumflexsmall", "Otildesmall", "Odieresissmall",
    "OEsmall", "Oslashsmall", "Ugravesmall", "Uacutesmall", "Ucircumflexsmall", "Udieresissmall",
    "Yacutesmall", "Thornsmall", "Ydieresissmall", "001.000", "001.001", "001.002", "001.003", "Black",
    "Bold", "Book", "Light", "Medium", "Regular", "Roman", "Semibold",
};

}  // namespace

std::u16string UnicodeOfGlyphName(const std::string& name)
{
    // A suffix (".sc", ".alt" ...) names a variant of the same character.
    const std::string base = name.substr(0, name.find('.'));
    if (base.empty()) return std::u16string();
    static std::unordered_map<std::string, std::u16string> remembered;
    const auto known = remembered.find(base);
    if (known != remembered.end()) return known->second;
    std::u16string text;
    for (size_t start = 0; start <= base.size();) {
        size_t end = base.find('_', start);
        if (end == std::string::npos) end = base.size();
        const std::u16string part = UnicodeOfComponent(base.substr(start, end - start));
        if (part.empty()) {  // one unknown component: the name is unknown
            text.clear();
            break;
        }
        text += part;
        start = end + 1;
    }
    if (remembered.size() < kMaxRememberedNames) remembered.emplace(base, text);
    return text;
}

const std::string& BaseEncodingGlyphName(SimpleBaseEncoding encoding, int code)
{
    static const std::array<std::string, 256> kNone;
    static std::array<std::string, 256> tables[kSimpleBaseEncodingCount];
    static bool made[kSimpleBaseEncodingCount] = {};
    const int index = static_cast<int>(encoding);
    if (index < 0 || index >= kSimpleBaseEncodingCount || code < 0 || code > 255) return kNone[0];
    if (!made[index]) {
        tables[index] = NamesOfEncoding(encoding);
        made[index] = true;
    }
    return tables[index][static_cast<size_t>(code)];
}

const char* CffStandardString(int sid)
{
    return (sid >= 0 && sid < kCffStandardStringCount) ? kCffStandardStrings[sid] : nullptr;
}
