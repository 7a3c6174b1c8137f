#include "PdfGlyphNames.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

// Names beyond the plain ASCII letters, as "name code-point" pairs. Where the glyph list gives a
// symbol both a mathematical and a Greek code (Delta, Omega, mu), the Greek letter is taken:
// code page 932, which every drawing text ends in, has the Greek letters and not the symbols.
const char kGlyphList[] =
    "space 20 exclam 21 quotedbl 22 numbersign 23 dollar 24 percent 25 ampersand 26 quotesingle 27 "
    "quoteright 2019 parenleft 28 parenright 29 asterisk 2a plus 2b comma 2c hyphen 2d period 2e slash 2f "
    "zero 30 one 31 two 32 three 33 four 34 five 35 six 36 seven 37 eight 38 nine 39 colon 3a semicolon 3b "
    "less 3c equal 3d greater 3e question 3f at 40 bracketleft 5b backslash 5c bracketright 5d "
    "asciicircum 5e underscore 5f grave 60 quoteleft 2018 braceleft 7b bar 7c braceright 7d asciitilde 7e "
    "exclamdown a1 cent a2 sterling a3 currency a4 yen a5 brokenbar a6 section a7 dieresis a8 copyright a9 "
    "ordfeminine aa guillemotleft ab logicalnot ac registered ae macron af degree b0 plusminus b1 "
    "twosuperior b2 threesuperior b3 acute b4 mu 3bc paragraph b6 periodcentered b7 cedilla b8 "
    "onesuperior b9 ordmasculine ba guillemotright bb onequarter bc onehalf bd threequarters be "
    "questiondown bf Agrave c0 Aacute c1 Acircumflex c2 Atilde c3 Adieresis c4 Aring c5 AE c6 Ccedilla c7 "
    "Egrave c8 Eacute c9 Ecircumflex ca Edieresis cb Igrave cc Iacute cd Icircumflex ce Idieresis cf "
    "Eth d0 Ntilde d1 Ograve d2 Oacute d3 Ocircumflex d4 Otilde d5 Odieresis d6 multiply d7 Oslash d8 "
    "Ugrave d9 Uacute da Ucircumflex db Udieresis dc Yacute dd Thorn de germandbls df agrave e0 aacute e1 "
    "acircumflex e2 atilde e3 adieresis e4 aring e5 ae e6 ccedilla e7 egrave e8 eacute e9 ecircumflex ea "
    "edieresis eb igrave ec iacute ed icircumflex ee idieresis ef eth f0 ntilde f1 ograve f2 oacute f3 "
    "ocircumflex f4 otilde f5 odieresis f6 divide f7 oslash f8 ugrave f9 uacute fa ucircumflex fb "
    "udieresis fc yacute fd thorn fe ydieresis ff "
    "dotlessi 131 dotlessj 237 Lslash 141 lslash 142 OE 152 oe 153 Scaron 160 scaron 161 Ydieresis 178 "
    "Zcaron 17d zcaron 17e florin 192 circumflex 2c6 caron 2c7 breve 2d8 dotaccent 2d9 ring 2da ogonek 2db "
    "tilde 2dc hungarumlaut 2dd endash 2013 emdash 2014 quotesinglbase 201a quotedblleft 201c "
    "quotedblright 201d quotedblbase 201e dagger 2020 daggerdbl 2021 bullet 2022 ellipsis 2026 "
    "perthousand 2030 guilsinglleft 2039 guilsinglright 203a fraction 2044 Euro 20ac trademark 2122 "
    "visiblespace 2423 "
    "Alpha 391 Beta 392 Gamma 393 Delta 394 Epsilon 395 Zeta 396 Eta 397 Theta 398 Iota 399 Kappa 39a "
    "Lambda 39b Mu 39c Nu 39d Xi 39e Omicron 39f Pi 3a0 Rho 3a1 Sigma 3a3 Tau 3a4 Upsilon 3a5 Phi 3a6 "
    "Chi 3a7 Psi 3a8 Omega 3a9 alpha 3b1 beta 3b2 gamma 3b3 delta 3b4 epsilon 3b5 zeta 3b6 eta 3b7 "
    "theta 3b8 iota 3b9 kappa 3ba lambda 3bb nu 3bd xi 3be omicron 3bf pi 3c0 rho 3c1 sigma1 3c2 "
    "sigma 3c3 tau 3c4 upsilon 3c5 phi 3c6 chi 3c7 psi 3c8 omega 3c9 theta1 3d1 phi1 3d5 pi1 3d6 "
    "rho1 3f1 epsilon1 3f5 Upsilon1 3d2 "
    "minus 2212 minusplus 2213 asteriskmath 2217 dotmath 22c5 diamondmath 22c4 openbullet 25e6 "
    "circleplus 2295 circleminus 2296 circlemultiply 2297 circledivide 2298 circledot 2299 "
    "circlecopyrt 25ef equivasymptotic 224d equivalence 2261 reflexsubset 2286 reflexsuperset 2287 "
    "lessequal 2264 greaterequal 2265 precedesequal 2aaf followsequal 2ab0 similar 223c approxequal 2248 "
    "propersubset 2282 propersuperset 2283 lessmuch 226a greatermuch 226b precedes 227a follows 227b "
    "arrowleft 2190 arrowright 2192 arrowup 2191 arrowdown 2193 arrowboth 2194 arrownortheast 2197 "
    "arrowsoutheast 2198 similarequal 2243 arrowdblleft 21d0 arrowdblright 21d2 arrowdblup 21d1 "
    "arrowdbldown 21d3 arrowdblboth 21d4 arrownorthwest 2196 arrowsouthwest 2199 proportional 221d "
    "prime 2032 infinity 221e element 2208 owner 220b triangle 25b3 triangleinv 25bd negationslash 338 "
    "mapsto 21a6 universal 2200 existential 2203 emptyset 2205 Rfractur 211c Ifractur 2111 "
    "latticetop 22a4 perpendicular 22a5 aleph 2135 union 222a intersection 2229 unionmulti 228e "
    "logicaland 2227 logicalor 2228 turnstileleft 22a2 turnstileright 22a3 floorleft 230a floorright 230b "
    "ceilingleft 2308 ceilingright 2309 angbracketleft 3008 angbracketright 3009 bardbl 2016 "
    "arrowbothv 2195 arrowdblbothv 21d5 radical 221a coproduct 2210 nabla 2207 gradient 2207 "
    "integral 222b unionsq 2294 intersectionsq 2293 subsetsqequal 2291 supersetsqequal 2292 "
    "club 2663 diamond 2666 heart 2665 spade 2660 partialdiff 2202 notequal 2260 therefore 2234 "
    "because 2235 angle 2220 summation 2211 product 220f lscript 2113 weierstrass 2118 "
    "flat 266d natural 266e sharp 266f slurbelow 2323 slurabove 2322 star 22c6 triangleright 25b7 "
    "triangleleft 25c1 dotlessi 131 angleleft 2329 angleright 232a";

struct Ligature { const char* name; const char16_t* text; };
const Ligature kLigatures[] = {
    {"ff", u"ff"}, {"fi", u"fi"}, {"fl", u"fl"}, {"ffi", u"ffi"}, {"ffl", u"ffl"},
};

const std::unordered_map<std::string, char16_t>& GlyphList()
{
    static const std::unordered_map<std::string, char16_t> list = [] {
        std::unordered_map<std::string, char16_t> map;
        for (char c = 'A'; c <= 'Z'; ++c) map[std::string(1, c)] = static_cast<char16_t>(c);
        for (char c = 'a'; c <= 'z'; ++c) map[std::string(1, c)] = static_cast<char16_t>(c);
        const char* p = kGlyphList;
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
        text.push_back(static_cast<char16_t>(code));
    } else {
        code -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
}

// One component of a name (no "_", no suffix).
std::u16string UnicodeOfComponent(const std::string& name)
{
    for (const Ligature& l : kLigatures)
        if (name == l.name) return l.text;
    const auto& list = GlyphList();
    const auto found = list.find(name);
    if (found != list.end()) return std::u16string(1, found->second);
    std::u16string text;
    unsigned long code = 0;
    if (name.size() >= 7 && name.compare(0, 3, "uni") == 0 && (name.size() - 3) % 4 == 0) {
        // "uni" and one or more groups of four hexadecimal digits.
        for (size_t at = 3; at < name.size(); at += 4) {
            if (!HexCode(name.substr(at, 4), code)) return std::u16string();
            AppendCodePoint(code, text);
        }
        return text;
    }
    if (name.size() >= 5 && name.size() <= 7 && name[0] == 'u' && HexCode(name.substr(1), code)) {
        AppendCodePoint(code, text);
        return text;
    }
    return text;
}

const char* const kStandardEncoding[256] = {
    // 0x00 - 0x1F: unused
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quoteright",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright",
    "asciicircum", "underscore",
    "quoteleft", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright",
    "asciitilde", nullptr,
    // 0x80 - 0x9F: unused
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    // 0xA0
    nullptr, "exclamdown", "cent", "sterling", "fraction", "yen", "florin", "section",
    "currency", "quotesingle", "quotedblleft", "guillemotleft", "guilsinglleft", "guilsinglright", "fi", "fl",
    // 0xB0
    nullptr, "endash", "dagger", "daggerdbl", "periodcentered", nullptr, "paragraph", "bullet",
    "quotesinglbase", "quotedblbase", "quotedblright", "guillemotright", "ellipsis", "perthousand", nullptr,
    "questiondown",
    // 0xC0
    nullptr, "grave", "acute", "circumflex", "tilde", "macron", "breve", "dotaccent",
    "dieresis", nullptr, "ring", "cedilla", nullptr, "hungarumlaut", "ogonek", "caron",
    // 0xD0
    "emdash", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    // 0xE0
    nullptr, "AE", nullptr, "ordfeminine", nullptr, nullptr, nullptr, nullptr,
    "Lslash", "Oslash", "OE", "ordmasculine", nullptr, nullptr, nullptr, nullptr,
    // 0xF0
    nullptr, "ae", nullptr, nullptr, nullptr, "dotlessi", nullptr, nullptr,
    "lslash", "oslash", "oe", "germandbls", nullptr, nullptr, nullptr, nullptr,
};

// Code page 1252 from 0x80 to 0x9F; the rest of WinAnsi is Latin-1.
const char16_t kWinAnsiHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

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
    std::u16string text;
    for (size_t start = 0; start <= base.size();) {
        size_t end = base.find('_', start);
        if (end == std::string::npos) end = base.size();
        const std::u16string part = UnicodeOfComponent(base.substr(start, end - start));
        if (part.empty()) return std::u16string();  // one unknown component: the name is unknown
        text += part;
        start = end + 1;
    }
    return text;
}

const char* StandardEncodingGlyphName(int code)
{
    return (code >= 0 && code < 256) ? kStandardEncoding[code] : nullptr;
}

char16_t WinAnsiUnicode(int code)
{
    if (code < 0x20 || code > 0xFF || code == 0x7F) return 0;
    if (code >= 0x80 && code < 0xA0) return kWinAnsiHigh[code - 0x80];
    return static_cast<char16_t>(code);
}

const char* CffStandardString(int sid)
{
    return (sid >= 0 && sid < kCffStandardStringCount) ? kCffStandardStrings[sid] : nullptr;
}
