/*
 * Checks how the codes of simple fonts become text: glyph names to Unicode, the names behind the
 * standard base encodings, built-in encodings read from CFF and Type 1 programs, and whole PDFs
 * run through the import. CffProgram assembles a minimal CFF byte by byte from PutCard16, Index
 * and DictInteger. EmbeddedFontRun wraps one Type1 font in a PdfFixture, embeds a program in its
 * descriptor and shows one string. It then returns the single text the import yields. Expected
 * texts are what remains after the code page 932 conversion, so characters that code page lacks
 * show their replacement forms.
 */
#include "GTest.h"

#include "CadPdf/FontProgramEncoding.h"
#include "CadPdf/PdfGlyphNames.h"
#include "CadPdf/SimpleFontEncoding.h"
#include "PdfImportHarness.h"

#include <podofo/base/PdfArray.h>

#include <map>

using namespace PoDoFo;

namespace {

// A Card16 is big-endian: 392 is written as 0x01 0x88.
void PutCard16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value & 0xFF));
}

// An INDEX of one-byte offsets.
std::string Index(const std::vector<std::string>& items)
{
    std::string out;
    PutCard16(out, static_cast<unsigned>(items.size()));
    // An empty INDEX is only its count, two zero bytes.
    if (items.empty()) return out;
    out.push_back(1);
    unsigned offset = 1;
    out.push_back(static_cast<char>(offset));
    // Offsets start at 1, and each adds its item's size: Index({"F"}) is 00 01 01 01 02 46.
    // Because each offset is one byte, the items may total at most 254 bytes.
    for (const std::string& item : items) out.push_back(static_cast<char>(offset += item.size()));
    for (const std::string& item : items) out += item;
    return out;
}

std::string DictInteger(int value, int op)
{
    // Operand byte 29 is followed by the value as four big-endian bytes, then the operator, so
    // every entry takes 6 bytes whatever its value: 33 with operator 15 is 1D 00 00 00 21 0F.
    std::string out(1, static_cast<char>(29));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
    out.push_back(static_cast<char>(op));
    return out;
}

// A CFF program whose built-in encoding gives each code the glyph of that name: the names are
// written as standard strings where the format has them, else in the String INDEX.
std::string CffProgram(const std::map<int, std::string>& codeNames)
{
    std::vector<std::string> strings;
    std::string charset(1, '\0');  // format 0: the string id of glyphs 1, 2 ...
    std::string encoding(1, '\0');  // format 0: the code of glyphs 1, 2 ...
    // nCodes is one byte, so the map may hold at most 255 codes.
    encoding.push_back(static_cast<char>(codeNames.size()));
    // std::map iterates by ascending code, so glyph 1 gets the smallest code: for kTexCodes, glyph
    // 1 is 0x0C fi and glyph 6 is 0x7B braceleft.
    for (const auto& entry : codeNames) {
        int sid = -1;
        for (int s = 0; s < kCffStandardStringCount && sid < 0; ++s)
            if (entry.second == CffStandardString(s)) sid = s;
        // A name not found among the standard strings gets the next custom string id, counted from
        // kCffStandardStringCount in the order names first come up.
        if (sid < 0) {
            sid = kCffStandardStringCount + static_cast<int>(strings.size());
            strings.push_back(entry.second);
        }
        PutCard16(charset, static_cast<unsigned>(sid));
        encoding.push_back(static_cast<char>(entry.first));
    }
    // Header: major version 1, minor version 0, header size 4, offset size 1.
    const std::string header("\x01\x00\x04\x01", 4);
    const std::string names = Index({"F"});
    const std::string stringIndex = Index(strings);
    const std::string globalSubrs = Index({});
    // One charstring per glyph, plus .notdef at glyph 0, each the single endchar operator 0x0e.
    const std::vector<std::string> glyphs(codeNames.size() + 1, std::string(1, '\x0e'));
    const size_t topSize = 3 * 6;
    // The offsets can be computed before the Top DICT exists because each DictInteger entry is 6
    // bytes: the header's 4 bytes, the name INDEX's 6 and the Top DICT INDEX's 5 + 18 put the
    // String INDEX at byte 33.
    const size_t top = header.size() + names.size() + (2 + 1 + 2 + topSize);
    // The empty Global Subr INDEX is 2 bytes; charset, encoding and CharStrings then follow in the
    // order the return line writes them.
    const size_t charsetAt = top + stringIndex.size() + globalSubrs.size();
    const size_t encodingAt = charsetAt + charset.size();
    const size_t charStringsAt = encodingAt + encoding.size();
    // In the Top DICT, operators 15, 16 and 17 are charset, Encoding and CharStrings.
    const std::string dict = DictInteger(static_cast<int>(charsetAt), 15) + DictInteger(static_cast<int>(encodingAt), 16) +
                             DictInteger(static_cast<int>(charStringsAt), 17);
    return header + names + Index({dict}) + stringIndex + globalSubrs + charset + encoding + Index(glyphs);
}

// A Type 1 font whose descriptor embeds the program (FontFile3 of subtype Type1C, or FontFile),
// with /Encoding and /ToUnicode as the case gives them.
struct EmbeddedFontRun : ImportRun
{
    // Each run has its own document and font object, so no case shares an encoding or descriptor
    // with another.
    PdfFixture pdf{595, 842};
    PdfObject* font = pdf.AddSimpleFont("Type1", "ABCDEF+CMTT8");

    void EmbedCff(const std::string& program)
    {
        PdfObject* file = pdf.AddStream(program);
        // The FontFile3 key with /Subtype /Type1C marks the stream as a bare CFF program.
        file->GetDictionary().AddKey(PdfName("Subtype"), PdfName("Type1C"));
        Describe("FontFile3", file);
    }
    void EmbedType1(const std::string& clearText)
    {
        // Only the clear-text part is given: the eexec line marks where the encrypted part would
        // begin, and no bytes follow it.
        Describe("FontFile", pdf.AddStream(clearText + "currentfile eexec\n"));
    }
    void Describe(const char* key, PdfObject* file)
    {
        PdfObject* descriptor = pdf.AddObject();
        descriptor->GetDictionary().AddKey(PdfName("Type"), PdfName("FontDescriptor"));
        descriptor->GetDictionary().AddKey(PdfName(key), file->Reference());
        // The descriptor carries only /Type and the file key.
        font->GetDictionary().AddKey(PdfName("FontDescriptor"), descriptor->Reference());
    }
    std::string Show(const std::string& shown)
    {
        // Registers the font as F1 and shows the given hex string in one text object at size 10.
        pdf.AddResource("Font", "F1", font);
        pdf.SetContent("BT /F1 10 Tf 100 700 Td " + shown + " Tj ET");
        // When opening or converting fails, the method returns a marker instead of a text, so the
        // caller's EXPECT_EQ shows what went wrong.
        if (Open(pdf.Bytes()) != 0 || Convert() != 0) return "(not converted)";
        const auto texts = document.Of('T');
        // Any result other than exactly one entry returns its count in parentheses, e.g. "(0
        // texts)", which matches no expected text.
        return texts.size() == 1 ? texts[0].text : "(" + std::to_string(texts.size()) + " texts)";
    }
};

// Codes for the CFF program: names such as fi and backslash, plus Gamma, and g123, which has no
// Unicode and so checks the fallback to the byte itself. 0x43 has no entry, so it stays unnamed.
const std::map<int, std::string> kTexCodes = {
    {0x0C, "fi"}, {0x5C, "backslash"}, {0x62, "b"}, {0x7B, "braceleft"}, {0x41, "Gamma"}, {0x42, "g123"}};

}  // namespace

TEST(GlyphNames, NamesGiveTheirText)
{
    struct Case { const char* name; std::u16string text; };
    // Suffixes after a dot drop out (alpha.sc) and underscores join the parts of a ligature
    // (f_f_i). uni takes groups of four hex digits and u takes one code point. A ligature with one
    // unknown part gives nothing at all (a_unknown).
    const Case cases[] = {
        {"A", u"A"}, {"backslash", u"\\"}, {"quoteright", u"\u2019"}, {"fi", u"fi"}, {"f_f_i", u"ffi"},
        {"alpha.sc", u"\u03b1"}, {"Delta", u"\u0394"}, {"uni0041", u"A"}, {"uni30423044", u"\u3042\u3044"},
        {"u1F600", u"\U0001F600"}, {"arrowright", u"\u2192"}, {"g123", u""}, {"uni00", u""}, {"", u""},
        {"a_unknown", u""}, {".notdef", u""},
        // The whole glyph list, with the Greek letters code page 932 has for the increment, ohm
        // and micro signs, and ligatures spelt out.
        {"Omega", u"\u03a9"}, {"mu", u"\u03bc"}, {"uni2206", u"\u0394"}, {"afii10017", u"\u0410"},
        {"zcaron", u"\u017e"}, {"Asmall", u"A"}, {"sixoldstyle", u"6"}, {"ff", u"ff"}, {"union", u"\u222a"},
        // TeX fonts' names beyond the list; "uni" names the list's reading would take laxly.
        {"visiblespace", u"\u2423"}, {"Rfractur", u"\u211c"}, {"unionsq", u"\u2294"}, {"uni12G4", u""},
        {"uniD800", u""}, {"uni0041extra", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, UnicodeOfGlyphName(c.name)) << c.name;
}

TEST(GlyphNames, TheStandardEncodingsNameTheirCodes)
{
    struct Case { SimpleBaseEncoding encoding; int code; std::u16string text; };
    const Case cases[] = {
        {SimpleBaseEncoding::Standard, 0x27, u"\u2019"}, {SimpleBaseEncoding::Standard, 0x60, u"\u2018"},
        {SimpleBaseEncoding::Standard, 0xAE, u"fi"}, {SimpleBaseEncoding::Standard, 0x80, u""},
        {SimpleBaseEncoding::WinAnsi, 0x80, u"\u20ac"}, {SimpleBaseEncoding::WinAnsi, 0xE9, u"\u00e9"},
        {SimpleBaseEncoding::MacRoman, 0x8E, u"\u00e9"}, {SimpleBaseEncoding::MacRoman, 0xC6, u"\u0394"},
        {SimpleBaseEncoding::MacRoman, 0xB5, u"\u03bc"}, {SimpleBaseEncoding::MacRoman, 0x41, u"A"},
        {SimpleBaseEncoding::MacExpert, 0x36, u"6"}, {SimpleBaseEncoding::MacExpert, 0x61, u"A"},
        {SimpleBaseEncoding::Symbol, 0x61, u"\u03b1"}, {SimpleBaseEncoding::ZapfDingbats, 0x6C, u"\u25cf"},
    };
    // Each code's name is read back through UnicodeOfGlyphName, so a case checks the table and the
    // name lookup together; 0x80 in StandardEncoding has no name, and so no text.
    for (const Case& c : cases)
        EXPECT_EQ(c.text, UnicodeOfGlyphName(BaseEncodingGlyphName(c.encoding, c.code)))
            << static_cast<int>(c.encoding) << " " << c.code;
    // Codes outside 0..255 give an empty name on either side of the range.
    EXPECT_EQ("", BaseEncodingGlyphName(SimpleBaseEncoding::Standard, 256));
    EXPECT_EQ("", BaseEncodingGlyphName(SimpleBaseEncoding::Standard, -1));
}

TEST(FontProgramEncoding, TheBuiltInEncodingOfACffProgram)
{
    std::vector<std::string> names;
    ASSERT_TRUE(ReadCffBuiltInEncoding(CffProgram(kTexCodes), names));
    ASSERT_EQ(256u, names.size());
    for (const auto& entry : kTexCodes) EXPECT_EQ(entry.second, names[static_cast<size_t>(entry.first)]);
    // A code the encoding does not map gets an empty name.
    EXPECT_EQ("", names[0x43]);
    // Cut short anywhere, or no CFF at all, it names nothing and reads nothing beyond its end.
    const std::string whole = CffProgram(kTexCodes);
    // Length 3 stops inside the 4-byte header and 10 stops just after the name INDEX; the last
    // length cuts into the CharStrings INDEX at the end.
    for (size_t length : {size_t(0), size_t(3), size_t(10), whole.size() / 2, whole.size() - 3}) {
        const std::string cut = whole.substr(0, length);
        EXPECT_FALSE(ReadCffBuiltInEncoding(cut, names)) << length;
    }
    // 200 bytes of 0xFF, read as a header, are also refused.
    EXPECT_FALSE(ReadCffBuiltInEncoding(std::string(200, '\xff'), names));
}

TEST(FontProgramEncoding, TheBuiltInEncodingOfAType1Program)
{
    std::vector<std::string> names;
    // The program fills all 256 slots with .notdef, then each "dup code /name put" names one code.
    ASSERT_TRUE(ReadType1BuiltInEncoding("/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n"
                                         "dup 65 /Gamma put\ndup 12 /fi put\nreadonly def\n",
                                         names));
    EXPECT_EQ("Gamma", names[65]);
    EXPECT_EQ("fi", names[12]);
    // A program naming StandardEncoding gets that whole table, in which 0x27 is quoteright.
    ASSERT_TRUE(ReadType1BuiltInEncoding("/Encoding StandardEncoding def\n", names));
    EXPECT_EQ("quoteright", names[0x27]);
    // Text without /Encoding is refused, even though a put follows the eexec.
    EXPECT_FALSE(ReadType1BuiltInEncoding("no encoding here eexec dup 65 /A put", names));
}

TEST(SimpleFontText, CodesAreReadThroughTheFontsEncoding)
{
    struct Case { const char* what; int font; const char* toUnicode; const char* shown; std::string text; };
    // font: 1 CFF program, 2 Type 1 program, 3 /Differences without a program, 4 WinAnsi,
    // 5 MacRoman, 6 MacExpert, 7 StandardEncoding, 8 the Symbol font without /Encoding, 9 an
    // unknown name among /Differences over MacRoman.
    const Case cases[] = {
        {"built-in CFF encoding", 1, nullptr, "<5c620c7b>", "\\bfi{"},
        {"a Greek letter", 1, nullptr, "<41>", "Γ"},
        {"an unknown glyph name keeps the byte", 1, nullptr, "<42>", "B"},
        // A ToUnicode map of one code leaves the others to the encoding (they were "?").
        {"partial ToUnicode", 1, "<20> <2423>", "<5c6220>", "\\b?"},
        {"ToUnicode first", 1, "<62> <0041>", "<62>", "A"},
        {"Type 1 program", 2, nullptr, "<410c>", "Γfi"},
        {"differences", 3, nullptr, "<4142>", "αΔ"},
        // Code page 932 has the minus sign under the code point of the full-width hyphen-minus.
        {"the minus sign", 3, nullptr, "<43>", "－"},
        {"WinAnsi", 4, nullptr, "<93616294>", "“ab”"},
        // Code page 932 has the Greek letters for the increment and micro signs; an accented
        // letter it lacks keeps its letter.
        {"MacRoman", 5, nullptr, "<41a1b1b9c6b5d2d38e>", "A°±πΔμ“”e"},
        {"MacExpert old-style figures and small capitals", 6, nullptr, "<31326162>", "12AB"},
        {"StandardEncoding quotes", 7, nullptr, "<6027>", "‘’"},
        {"Symbol", 8, nullptr, "<61626c57>", "αβλΩ"},
        {"an unknown difference keeps its base", 9, nullptr, "<41a1>", "A°"},
    };
    // Each case builds a fresh run, so fonts and encodings never carry over from one case to the
    // next.
    for (const Case& c : cases) {
        EmbeddedFontRun run;
        // CFF codes 5C 62 0C 7B give backslash, b, the fi ligature spelt out, and braceleft:
        // "\bfi{".
        if (c.font == 1) run.EmbedCff(CffProgram(kTexCodes));
        // A clear-text program in which only codes 65 (Gamma) and 12 (fi) are named.
        if (c.font == 2) run.EmbedType1("%!PS-AdobeFont-1.0\n/Encoding 256 array\ndup 65 /Gamma put\ndup 12 /fi put\n"
                                        "readonly def\n");
        if (c.font == 3) {
            PdfDictionary encoding;
            PdfArray differences;
            // Differences number the names from 65 on: 65 alpha, 66 Delta, 67 minus.
            differences.push_back(PdfObject(static_cast<pdf_int64>(65)));
            differences.push_back(PdfName("alpha"));
            differences.push_back(PdfName("Delta"));
            differences.push_back(PdfName("minus"));
            encoding.AddKey(PdfName("Differences"), differences);
            run.font->GetDictionary().AddKey(PdfName("Encoding"), encoding);
        }
        if (c.font == 4) run.font->GetDictionary().AddKey(PdfName("Encoding"), PdfName("WinAnsiEncoding"));
        if (c.font == 5) run.font->GetDictionary().AddKey(PdfName("Encoding"), PdfName("MacRomanEncoding"));
        if (c.font == 6) run.font->GetDictionary().AddKey(PdfName("Encoding"), PdfName("MacExpertEncoding"));
        if (c.font == 7) run.font->GetDictionary().AddKey(PdfName("Encoding"), PdfName("StandardEncoding"));
        // This case replaces /BaseFont with Symbol and sets no /Encoding, so codes 61 62 6C 57
        // come out as α β λ Ω.
        if (c.font == 8) run.font->GetDictionary().AddKey(PdfName("BaseFont"), PdfName("Symbol"));
        if (c.font == 9) {
            PdfDictionary encoding;
            PdfArray differences;
            // 0xA1 is renamed g123, a name without text, so that code keeps MacRoman's degree sign
            // while 0x41 stays A.
            differences.push_back(PdfObject(static_cast<pdf_int64>(0xA1)));
            differences.push_back(PdfName("g123"));
            encoding.AddKey(PdfName("BaseEncoding"), PdfName("MacRomanEncoding"));
            encoding.AddKey(PdfName("Differences"), differences);
            run.font->GetDictionary().AddKey(PdfName("Encoding"), encoding);
        }
        if (c.toUnicode != nullptr) {
            // A one-entry bfchar CMap. In the partial case, code 20 maps to U+2423, which code
            // page 932 lacks, so it comes out as ?, while 5C and 62 still go through the CFF
            // encoding.
            PdfObject* map = run.pdf.AddStream(std::string("/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) "
                                                           "/Supplement 0 >> def\n1 beginbfchar\n") +
                                               c.toUnicode + "\nendbfchar\n");
            run.font->GetDictionary().AddKey(PdfName("ToUnicode"), map->Reference());
        }
        // Show returns either the import's text or a marker, and the message names the case that
        // failed.
        EXPECT_EQ(c.text, run.Show(c.shown)) << c.what;
    }
}
