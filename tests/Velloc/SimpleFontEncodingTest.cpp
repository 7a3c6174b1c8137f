#include "GTest.h"

#include "CadPdf/FontProgramEncoding.h"
#include "CadPdf/PdfCodePage932.h"
#include "CadPdf/PdfGlyphNames.h"
#include "CadPdf/SimpleFontEncoding.h"
#include "PdfImportHarness.h"

#include <podofo/base/PdfArray.h>

#include <map>

using namespace PoDoFo;

namespace {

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
    if (items.empty()) return out;
    out.push_back(1);
    unsigned offset = 1;
    out.push_back(static_cast<char>(offset));
    for (const std::string& item : items) out.push_back(static_cast<char>(offset += item.size()));
    for (const std::string& item : items) out += item;
    return out;
}

std::string DictInteger(int value, int op)
{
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
    encoding.push_back(static_cast<char>(codeNames.size()));
    for (const auto& entry : codeNames) {
        int sid = -1;
        for (int s = 0; s < kCffStandardStringCount && sid < 0; ++s)
            if (entry.second == CffStandardString(s)) sid = s;
        if (sid < 0) {
            sid = kCffStandardStringCount + static_cast<int>(strings.size());
            strings.push_back(entry.second);
        }
        PutCard16(charset, static_cast<unsigned>(sid));
        encoding.push_back(static_cast<char>(entry.first));
    }
    const std::string header("\x01\x00\x04\x01", 4);
    const std::string names = Index({"F"});
    const std::string stringIndex = Index(strings);
    const std::string globalSubrs = Index({});
    const std::vector<std::string> glyphs(codeNames.size() + 1, std::string(1, '\x0e'));
    const size_t topSize = 3 * 6;
    const size_t top = header.size() + names.size() + (2 + 1 + 2 + topSize);
    const size_t charsetAt = top + stringIndex.size() + globalSubrs.size();
    const size_t encodingAt = charsetAt + charset.size();
    const size_t charStringsAt = encodingAt + encoding.size();
    const std::string dict = DictInteger(static_cast<int>(charsetAt), 15) + DictInteger(static_cast<int>(encodingAt), 16) +
                             DictInteger(static_cast<int>(charStringsAt), 17);
    return header + names + Index({dict}) + stringIndex + globalSubrs + charset + encoding + Index(glyphs);
}

// A Type 1 font whose descriptor embeds the program (FontFile3 of subtype Type1C, or FontFile),
// with /Encoding and /ToUnicode as the case gives them.
struct EmbeddedFontRun : ImportRun
{
    PdfFixture pdf{595, 842};
    PdfObject* font = pdf.AddSimpleFont("Type1", "ABCDEF+CMTT8");

    void EmbedCff(const std::string& program)
    {
        PdfObject* file = pdf.AddStream(program);
        file->GetDictionary().AddKey(PdfName("Subtype"), PdfName("Type1C"));
        Describe("FontFile3", file);
    }
    void EmbedType1(const std::string& clearText)
    {
        Describe("FontFile", pdf.AddStream(clearText + "currentfile eexec\n"));
    }
    void Describe(const char* key, PdfObject* file)
    {
        PdfObject* descriptor = pdf.AddObject();
        descriptor->GetDictionary().AddKey(PdfName("Type"), PdfName("FontDescriptor"));
        descriptor->GetDictionary().AddKey(PdfName(key), file->Reference());
        font->GetDictionary().AddKey(PdfName("FontDescriptor"), descriptor->Reference());
    }
    std::string Show(const std::string& shown)
    {
        pdf.AddResource("Font", "F1", font);
        pdf.SetContent("BT /F1 10 Tf 100 700 Td " + shown + " Tj ET");
        if (Open(pdf.Bytes()) != 0 || Convert() != 0) return "(not converted)";
        const auto texts = document.Of('T');
        return texts.size() == 1 ? texts[0].text : "(" + std::to_string(texts.size()) + " texts)";
    }
};

const std::map<int, std::string> kTexCodes = {
    {0x0C, "fi"}, {0x5C, "backslash"}, {0x62, "b"}, {0x7B, "braceleft"}, {0x41, "Gamma"}, {0x42, "g123"}};

}  // namespace

TEST(GlyphNames, NamesGiveTheirText)
{
    struct Case { const char* name; std::u16string text; };
    const Case cases[] = {
        {"A", u"A"}, {"backslash", u"\\"}, {"quoteright", u"\u2019"}, {"fi", u"fi"}, {"f_f_i", u"ffi"},
        {"alpha.sc", u"\u03b1"}, {"Delta", u"\u0394"}, {"uni0041", u"A"}, {"uni30423044", u"\u3042\u3044"},
        {"u1F600", u"\U0001F600"}, {"arrowright", u"\u2192"}, {"g123", u""}, {"uni00", u""}, {"", u""},
        {"a_unknown", u""}, {".notdef", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, UnicodeOfGlyphName(c.name)) << c.name;
}

TEST(FontProgramEncoding, TheBuiltInEncodingOfACffProgram)
{
    std::vector<std::string> names;
    ASSERT_TRUE(ReadCffBuiltInEncoding(CffProgram(kTexCodes), names));
    ASSERT_EQ(256u, names.size());
    for (const auto& entry : kTexCodes) EXPECT_EQ(entry.second, names[static_cast<size_t>(entry.first)]);
    EXPECT_EQ("", names[0x43]);
    // Cut short anywhere, or no CFF at all, it names nothing and reads nothing beyond its end.
    const std::string whole = CffProgram(kTexCodes);
    for (size_t length : {size_t(0), size_t(3), size_t(10), whole.size() / 2, whole.size() - 3}) {
        const std::string cut = whole.substr(0, length);
        EXPECT_FALSE(ReadCffBuiltInEncoding(cut, names)) << length;
    }
    EXPECT_FALSE(ReadCffBuiltInEncoding(std::string(200, '\xff'), names));
}

TEST(FontProgramEncoding, TheBuiltInEncodingOfAType1Program)
{
    std::vector<std::string> names;
    ASSERT_TRUE(ReadType1BuiltInEncoding("/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n"
                                         "dup 65 /Gamma put\ndup 12 /fi put\nreadonly def\n",
                                         names));
    EXPECT_EQ("Gamma", names[65]);
    EXPECT_EQ("fi", names[12]);
    ASSERT_TRUE(ReadType1BuiltInEncoding("/Encoding StandardEncoding def\n", names));
    EXPECT_EQ("quoteright", names[0x27]);
    EXPECT_FALSE(ReadType1BuiltInEncoding("no encoding here eexec dup 65 /A put", names));
}

TEST(SimpleFontText, CodesAreReadThroughTheFontsEncoding)
{
    struct Case { const char* what; int font; const char* toUnicode; const char* shown; std::string text; };
    // font: 1 CFF program, 2 Type 1 program, 3 /Differences without a program, 4 WinAnsi.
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
    };
    for (const Case& c : cases) {
        EmbeddedFontRun run;
        if (c.font == 1) run.EmbedCff(CffProgram(kTexCodes));
        if (c.font == 2) run.EmbedType1("%!PS-AdobeFont-1.0\n/Encoding 256 array\ndup 65 /Gamma put\ndup 12 /fi put\n"
                                        "readonly def\n");
        if (c.font == 3) {
            PdfDictionary encoding;
            PdfArray differences;
            differences.push_back(PdfObject(static_cast<pdf_int64>(65)));
            differences.push_back(PdfName("alpha"));
            differences.push_back(PdfName("Delta"));
            differences.push_back(PdfName("minus"));
            encoding.AddKey(PdfName("Differences"), differences);
            run.font->GetDictionary().AddKey(PdfName("Encoding"), encoding);
        }
        if (c.font == 4) run.font->GetDictionary().AddKey(PdfName("Encoding"), PdfName("WinAnsiEncoding"));
        if (c.toUnicode != nullptr) {
            PdfObject* map = run.pdf.AddStream(std::string("/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) "
                                                           "/Supplement 0 >> def\n1 beginbfchar\n") +
                                               c.toUnicode + "\nendbfchar\n");
            run.font->GetDictionary().AddKey(PdfName("ToUnicode"), map->Reference());
        }
        EXPECT_EQ(c.text, run.Show(c.shown)) << c.what;
    }
}

TEST(PdfCodePage932, CharactersCodePage932NamesByOtherCodePointsKeepTheirForm)
{
    struct Case { std::u16string text; std::string sjis; };
    const Case cases[] = {
        {u"\u2212", "\x81\x7c"}, {u"\u301C", "\x81\x60"}, {u"\u2016", "\x81\x61"}, {u"\u00A2", "\x81\x91"},
        {u"\u00A3", "\x81\x92"}, {u"\u00AC", "\x81\xca"}, {u"a\u2212b", "a\x81\x7c" "b"}, {u"\u2200", "\x81\xcd"},
        {u"\u2135", "?"},
    };
    PdfCodePage932 codePage;
    for (const Case& c : cases) EXPECT_EQ(c.sjis, codePage.FromUtf16(c.text)) << static_cast<int>(c.text[0]);
}
