// Code page 932 of the PDF import: every text of a PDF becomes Shift-JIS through the system's own
// conversion, with the forms code page 932 has for characters it lacks.
#include "GTest.h"

#include "CadPdf/PdfCodePage932.h"

#include <string>

namespace {

struct Case {
    const char* what;
    std::u16string text;
    std::string sjis;
};

void ExpectConversions(const Case* cases, size_t count)
{
    PdfCodePage932 codePage;
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(cases[i].sjis, codePage.FromUtf16(cases[i].text)) << cases[i].what;
}

}  // namespace

TEST(PdfCodePage932, CharactersCodePage932NamesByOtherCodePointsKeepTheirForm)
{
    struct Case { std::u16string text; std::string sjis; };
    const Case cases[] = {
        {u"\u2212", "\x81\x7c"}, {u"\u301C", "\x81\x60"}, {u"\u2016", "\x81\x61"}, {u"\u00A2", "\x81\x91"},
        {u"\u00A3", "\x81\x92"}, {u"\u00AC", "\x81\xca"}, {u"a\u2212b", "a\x81\x7c" "b"}, {u"\u2200", "\x81\xcd"},
        {u"\u2206", "\x83\xa2"}, {u"\u2126", "\x83\xb6"}, {u"\u00b5", "\x83\xca"}, {u"\u2135", "?"},
    };
    PdfCodePage932 codePage;
    for (const Case& c : cases) EXPECT_EQ(c.sjis, codePage.FromUtf16(c.text)) << static_cast<int>(c.text[0]);
}

// A character code page 932 lacks takes its compatibility form, a look-alike or its letter
// without accents where code page 932 has that, and only else becomes "?".
TEST(PdfCodePage932, CharactersWithoutACodeTakeAFormCodePage932Has)
{
    const Case cases[] = {
        {"ligatures", u"ampli\uFB01er \uFB02\uFB00\uFB03\uFB04", "amplifier flffffiffl"},
        {"format characters", u"a\u200Bb\u200Cc\u200Dd\u2060e\uFEFF", "abcde"},
        {"vertical punctuation", u"\uFE10\uFE11\uFE12\uFE19\uFE30\uFE31\uFE41\uFE42",
         ",\x81\x41\x81\x42\x81\x63\x81\x64\x81\x5c\x81\x75\x81\x76"},
        {"compatibility ideographs", u"\uFA50\uFA47", "\x91\x63\x8a\xbf"},
        {"mathematical letters", u"\U0001D400\U0001D41B\U0001D6FC\U0001D7CE", "Ab\x83\xbf" "0"},
        {"look-alikes", u"\u27E8x\u27E9\u2022\u2217\u2013\u2014\u223C",
         "\x81\x71x\x81\x72\x81\x45\x81\x96\x81\x5c\x81\x5c\x81\x60"},
        {"accents", u"\u0175\u1EBD\u01D4\u00E9", "weue"},
        {"a mark on its own", u"=\u0338", "=?"},
        {"a surrogate pair without a form", u"a\U0001F600b\U00020BB7", "a?b?"},
        {"lone surrogates", std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00), "a?b?"},
        {"nothing left", u"\u200B\uFEFF", ""},
    };
    ExpectConversions(cases, sizeof cases / sizeof cases[0]);
}

// What code page 932 has stays as it is, even where a compatibility form exists: half-width
// katakana keep their width and their separate sound mark, full-width Latin its width.
TEST(PdfCodePage932, CharactersCodePage932HasKeepTheirCodes)
{
    const Case cases[] = {
        {"full-width tilde and hyphen-minus", u"\uFF5E\uFF0D", "\x81\x60\x81\x7c"},
        {"backslash", u"\\", "\\"},
        {"half-width katakana", u"\uFF76\uFF9E\uFF71", "\xb6\xde\xb1"},
        {"full-width Latin", u"\uFF21\uFF41\uFF10", "\x82\x60\x82\x81\x82\x4f"},
        {"circled digit", u"\u2460", "\x87\x40"},
        {"question mark", u"?", "?"},
        {"Japanese text", u"\u6F22\u5B57\u304B\u306A", "\x8a\xbf\x8e\x9a\x82\xa9\x82\xc8"},
    };
    ExpectConversions(cases, sizeof cases / sizeof cases[0]);
}
