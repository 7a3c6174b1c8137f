#include "GTest.h"

#include "CadPdf/ExportFixture.h"
#include "CadPdf/PdfTextState.h"
#include "EngineRecords.h"
#include "MessageBoxAnswerer.h"
#include "PdfImportHarness.h"
#include "TempFolder.h"

#include <podofo/base/PdfArray.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace PoDoFo;

namespace {

// A page of 595 x 842 points with the font F1 of that kind and the content.
struct TextRun : ImportRun
{
    PdfFixture pdf{595, 842};
    PdfObject* font = nullptr;

    TextRun& Simple(const char* subtype = "Type1", const char* baseFont = "Arial")
    {
        font = pdf.AddSimpleFont(subtype, baseFont);
        pdf.AddResource("Font", "F1", font);
        return *this;
    }
    TextRun& Type0(const char* encoding, const char* baseFont = "MS-Mincho", const char* descendant = "CIDFontType2")
    {
        font = pdf.AddType0Font(baseFont, encoding, descendant);
        pdf.AddResource("Font", "F1", font);
        return *this;
    }
    // Advances down a column: /DW2 half an em, /W2 a whole em to CID 843 and 0.8 to CIDs 34 and 35.
    TextRun& ColumnAdvances()
    {
        PdfObject* cid = pdf.Descendant(font);
        cid->GetDictionary().AddKey(PdfName("DW2"), Numbers({880, -500}));
        PdfArray w2 = Numbers({843});
        w2.push_back(Numbers({-1000, 500, 880}));
        for (double v : {34.0, 35.0, -800.0, 500.0, 880.0}) w2.push_back(PdfObject(v));
        cid->GetDictionary().AddKey(PdfName("W2"), w2);
        return *this;
    }
    // A /ToUnicode map with those entries, of one-byte codes unless the code-space range says else.
    TextRun& ToUnicode(const std::string& entries, const char* codeSpace = "<00> <FF>")
    {
        const std::string map = std::string("/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n1 "
                                            "begincodespacerange ") +
                                codeSpace + " endcodespacerange\n" + entries + "\nendcmap end end\n";
        font->GetDictionary().AddKey(PdfName("ToUnicode"), pdf.AddStream(map)->Reference());
        return *this;
    }
    int Go(const std::string& content)
    {
        pdf.SetContent(content);
        if (Open(pdf.Bytes()) != 0) return openResult;
        return Convert();
    }
    std::vector<RecordedElement> Texts() const { return document.Of('T'); }
};

std::string Sjis(const char* text) { return text; }  // literals are Shift-JIS already

// The length a recorded text is drawn at where its face is not measured: a half-width character
// half the character width, a full-width one the whole, a column's characters the character
// height each, and the spacing between characters.
double DrawnLength(const RecordedElement& text)
{
    const double characters = CountMbcsChars(text.text, text.text.size());
    const double cells = text.vertical ? characters * text.charHeight
                                       : text.charWidth * static_cast<double>(text.text.size()) / 2;
    return cells + (characters - 1) * text.spacing;
}

// "A", "B" and "C" of a simple font 400, 600 and 800 thousandths of an em wide.
TextRun& WithWidths(TextRun& run)
{
    run.Simple("Type1", "ABCDEF+CMR10");
    run.pdf.SetWidths(run.font, 'A', {400, 600, 800});
    return run;
}

}  // namespace

TEST(TextOutput, ASimpleFontStringBecomesOneText)
{
    TextRun run;
    run.Simple();
    ASSERT_EQ(0, run.Go("BT /F1 12 Tf 100 700 Td (AB) Tj ET"));
    const auto texts = run.Texts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("AB", texts[0].text);
    EXPECT_DOUBLE_EQ(100 - 297.5, texts[0].x1);
    EXPECT_DOUBLE_EQ(700 - 421, texts[0].y1);
    EXPECT_DOUBLE_EQ(12, texts[0].charHeight);
    // Arial stands for Helvetica, whose "A" and "B" are 0.667 em wide: two half-width characters
    // of the drawing (no measure) as long as 2 x 0.667 x 12.
    EXPECT_NEAR(16.008, texts[0].charWidth, 1e-9);
    EXPECT_EQ("Arial", texts[0].font);
    EXPECT_EQ(3, texts[0].textMode);
    EXPECT_EQ(0, texts[0].vertical);
}

TEST(TextOutput, TjArraysByModeAddText)
{
    struct Case { const char* mode; const char* array; size_t texts; const char* first; double secondX; };
    // "A" advances 0.667 x 12 (Helvetica's width); -600 moves 7.2 more. A kerning number (below
    // 0.15 em forward, below half an em back) leaves the word whole.
    const Case cases[] = {
        {"0", "[(A) -120 (B)]", 1, "AB", 0},
        {"0", "[(A) 300 (B)]", 1, "AB", 0},
        {"0", "[(A) -600 (B)]", 2, "A", 100 + 8.004 + 7.2},
        {"0", "[(A) 600 (B)]", 2, "A", 100 + 8.004 - 7.2},
        {"1", "[(A) -120 (B)]", 1, "AB", 0},
        {"2", "[(A) -120 (B)]", 1, "AB", 0},
        {"1", "[(A) -600 (B)]", 2, "A", 100 + 8.004 + 7.2},
        {"0", "[(A) (B)]", 1, "AB", 0},
    };
    for (const Case& c : cases) {
        TextRun run;
        run.fake.settings.values["modeAddText"] = c.mode;
        run.Simple();
        // Character and word spacing do not take part in a TJ number's move.
        ASSERT_EQ(0, run.Go(std::string("BT /F1 12 Tf 100 700 Td 0 Tc 3 Tw ") + c.array + " TJ ET"));
        const auto texts = run.Texts();
        ASSERT_EQ(c.texts, texts.size()) << c.mode << c.array;
        EXPECT_EQ(c.first, texts[0].text);
        if (c.texts == 2) {
            EXPECT_NEAR(c.secondX - 297.5, texts[1].x1, 1e-9) << c.mode << c.array;
        }
    }
}

TEST(TextOutput, TextParameters)
{
    struct Case { const char* content; size_t texts; double width; double height; double angle; };
    // "A" of Helvetica is 0.667 em wide: a half-width character of the drawing (no measure) as
    // long as that takes a character width of 2 x 0.667 x 10.
    const Case cases[] = {
        {"BT /F1 10 Tf 3 Tr (A) Tj ET", 0, 0, 0, 0},                 // invisible text
        {"BT /F1 10 Tf 50 Tz (A) Tj ET", 1, 6.67, 10, 0},           // half-width characters
        {"BT /F1 10 Tf 0 1 -1 0 100 100 Tm (A) Tj ET", 1, 13.34, 10, 90},
        {"2 0 0 2 0 0 cm BT /F1 10 Tf (A) Tj ET", 1, 26.68, 20, 0},
        {"BT /F2 10 Tf (A) Tj ET", 0, 0, 0, 0},                     // an unknown font: no current font
        {"BT /F1 10 Tf q /F1 20 Tf 50 Tz Q (A) Tj ET", 1, 13.34, 10, 0},  // Q puts back the whole text state
    };
    for (const Case& c : cases) {
        TextRun run;
        run.Simple();
        ASSERT_EQ(0, run.Go(c.content));
        const auto texts = run.Texts();
        ASSERT_EQ(c.texts, texts.size()) << c.content;
        if (texts.empty()) continue;
        EXPECT_NEAR(c.width, texts[0].charWidth, 1e-9) << c.content;
        EXPECT_NEAR(c.height, texts[0].charHeight, 1e-9) << c.content;
        EXPECT_NEAR(c.angle, texts[0].angle, 1e-9) << c.content;
    }
}

TEST(TextOutput, LinesMoveByTheLeading)
{
    TextRun run;
    run.Simple();
    ASSERT_EQ(0, run.Go("BT /F1 10 Tf 14 TL 100 700 Td (A) Tj T* (B) Tj (C) ' 0 -20 TD (D) Tj ET"));
    const auto texts = run.Texts();
    ASSERT_EQ(4u, texts.size());
    EXPECT_DOUBLE_EQ(686 - 421, texts[1].y1);
    EXPECT_DOUBLE_EQ(672 - 421, texts[2].y1);
    EXPECT_DOUBLE_EQ(652 - 421, texts[3].y1);
}

TEST(TextOutput, ShiftJisCMapsKeepTheirBytesAndVerticalOnesStandUp)
{
    struct Case { const char* encoding; int textMode; int vertical; double spacing; };
    const Case cases[] = {{"90ms-RKSJ-H", 3, 0, -2}, {"90ms-RKSJ-V", 4, 1, 2}};
    for (const Case& c : cases) {
        TextRun run;
        run.Type0(c.encoding);
        ASSERT_EQ(0, run.Go(std::string("BT /F1 12 Tf -2 Tc (") + Sjis("あい") + ") Tj ET"));
        const auto texts = run.Texts();
        ASSERT_EQ(1u, texts.size()) << c.encoding;
        EXPECT_EQ(Sjis("あい"), texts[0].text);
        EXPECT_EQ("ＭＳ 明朝", texts[0].font);
        EXPECT_EQ(c.textMode, texts[0].textMode);
        EXPECT_EQ(c.vertical, texts[0].vertical);
        EXPECT_DOUBLE_EQ(c.spacing, texts[0].spacing);
    }
}

TEST(TextOutput, IdentityHWithToUnicodeDecodesThroughTheMap)
{
    TextRun run;
    run.Type0("Identity-H", "ABCDEF+MS-Gothic");
    PdfObject* map = run.pdf.AddStream(
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
        "2 beginbfchar <0003> <3042> <0004> <0041> endbfchar\nendcmap end end\n");
    run.font->GetDictionary().AddKey(PdfName("ToUnicode"), map->Reference());
    // A literal string is the same codes as a hex string.
    ASSERT_EQ(0, run.Go("BT /F1 12 Tf <00030004> Tj (\\000\\004\\000\\003) Tj <0005> Tj ET"));
    const auto texts = run.Texts();
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ(Sjis("あA"), texts[0].text);
    EXPECT_EQ(Sjis("Aあ"), texts[1].text);
    EXPECT_EQ("?", texts[2].text);
    EXPECT_EQ("ＭＳ ゴシック", texts[0].font);  // subset tag dropped before the table is asked
}

// Characters code page 932 lacks come in as the forms it has: a ligature as its letters, a
// vertical comma as its comma, a compatibility ideograph as its unified one; a zero-width joiner
// is left out.
TEST(TextOutput, ToUnicodeCharactersWithoutACodeComeInAsTheirForms)
{
    TextRun run;
    run.Simple();
    PdfObject* map = run.pdf.AddStream(
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "1 begincodespacerange <00> <FF> endcodespacerange\n"
        "1 beginbfrange <61> <7A> <0061> endbfrange\n"
        "4 beginbfchar <0C> <FB01> <01> <200D> <02> <FE11> <03> <FA50> endbfchar\nendcmap end end\n");
    run.font->GetDictionary().AddKey(PdfName("ToUnicode"), map->Reference());
    ASSERT_EQ(0, run.Go("BT /F1 12 Tf 100 700 Td (ampli\\014er\\001\\002\\003) Tj ET"));
    const auto texts = run.Texts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(Sjis("amplifier、祖"), texts[0].text);
}

TEST(TextOutput, CidCMapsDecodeThroughTheCidTable)
{
    TextRun run;
    run.Type0("UniJIS-UCS2-H");
    ASSERT_EQ(0, run.Go("BT /F1 12 Tf <30423044> Tj ET"));
    const auto texts = run.Texts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(Sjis("あい"), texts[0].text);

    TextRun identity;
    identity.Type0("Identity-H");
    // Adobe-Japan1 CID 843 is hiragana a; 34 is "A".
    ASSERT_EQ(0, identity.Go("BT /F1 12 Tf <034b0022> Tj ET"));
    ASSERT_EQ(1u, identity.Texts().size());
    EXPECT_EQ(Sjis("あA"), identity.Texts()[0].text);
}

TEST(TextOutput, CidWidthsSizeTextsOfOneOrTwoCharacters)
{
    struct Case { const char* shown; int dw; double ratio; };
    // W gives CID 843 (full-width) and CID 34 (half-width) 500 thousandths of an em, whatever
    // DW says; CID 35 has no entry and takes DW (a Latin font's DW of 280 once stretched its
    // 500-wide letters 1.8 times).
    // Two half-width characters take the mean of their widths (not the last one's twice).
    const Case cases[] = {{"<034b>", 1000, 0.5}, {"<0022>", 1000, 1.0}, {"<034b>", 280, 0.5},
                          {"<0022>", 280, 1.0}, {"<0023>", 280, 0.56}, {"<0023>", 1000, 2.0},
                          {"<00220023>", 1000, 1.5}, {"<00230022>", 280, 0.78}};
    for (const Case& c : cases) {
        TextRun run;
        run.Type0("Identity-H");
        PdfObject* cid = run.pdf.document.GetObjects().GetObject(
            run.font->GetDictionary().GetKey(PdfName("DescendantFonts"))->GetArray()[0].GetReference());
        cid->GetDictionary().AddKey(PdfName("DW"), PdfObject(static_cast<pdf_int64>(c.dw)));
        PdfArray w, widths;
        widths.push_back(PdfObject(static_cast<pdf_int64>(500)));
        w.push_back(PdfObject(static_cast<pdf_int64>(843)));
        w.push_back(widths);
        w.push_back(PdfObject(static_cast<pdf_int64>(34)));
        w.push_back(PdfObject(static_cast<pdf_int64>(34)));
        w.push_back(PdfObject(static_cast<pdf_int64>(500)));
        cid->GetDictionary().AddKey(PdfName("W"), w);
        ASSERT_EQ(0, run.Go(std::string("BT /F1 10 Tf ") + c.shown + " Tj ET"));
        ASSERT_EQ(1u, run.Texts().size());
        EXPECT_NEAR(10 * c.ratio, run.Texts()[0].charWidth, 1e-9) << c.shown;
    }
}

TEST(TextOutput, Type3FontsAreSizedByTheirWidths)
{
    struct Case { double scale; const char* content; double width; double height; };
    // The widths are 500 for "A" and 250 for "B". In thousandths of an em (FontMatrix 0.001) "AB"
    // is 0.75 em long, drawn as two half-width characters (no measure) of 7.5; the height is the
    // font size whatever the glyphs. In pixels (the identity FontMatrix, a bitmap font shown at
    // size 1 by a matrix of 0.01) the em is twice the middle width: 1000 pixels.
    const Case cases[] = {
        {0.001, "BT /F1 10 Tf (AB) Tj ET", 7.5, 10},
        {0.001, "BT /F1 10 Tf (B) Tj ET", 5, 10},
        {1.0, "BT /F1 1 Tf 0.01 0 0 0.01 0 0 Tm (AB) Tj ET", 7.5, 10},
        {1.0, "BT /F1 1 Tf 0.01 0 0 0.01 0 0 Tm (B) Tj ET", 5, 10},
    };
    for (const Case& c : cases) {
        TextRun run;
        run.font = run.pdf.AddType3Font(c.scale, 65, {500, 250});
        run.pdf.AddResource("Font", "F1", run.font);
        ASSERT_EQ(0, run.Go(c.content));
        const auto texts = run.Texts();
        ASSERT_EQ(1u, texts.size()) << c.content;
        EXPECT_EQ("ＭＳ ゴシック", texts[0].font);  // "MS Gothic" stands in for a missing /BaseFont
        EXPECT_NEAR(c.width, texts[0].charWidth, 1e-9) << c.content;
        EXPECT_NEAR(c.height, texts[0].charHeight, 1e-9) << c.content;
        EXPECT_TRUE(run.document.Of('L').empty());  // glyph procedures are not drawn
    }
}
TEST(TextOutput, TheLinesOfAType3ParagraphKeepTheirFontsHeight)
{
    ImportRun run;
    PdfFixture pdf{595, 842};
    AddTexParagraph(pdf);
    ASSERT_EQ(0, run.Open(pdf.Bytes()));
    ASSERT_EQ(0, run.Convert());
    const auto texts = run.document.Of('T');
    ASSERT_EQ(10u, texts.size());
    // Whatever letters a string holds and whichever font came between, each text is as high as
    // its font size, the letter of the Type 1 font beside them included.
    for (const RecordedElement& text : texts) EXPECT_NEAR(9.9626, text.charHeight, 1e-9) << text.text;
}

TEST(TextOutput, TextAfterAStringLandsAfterItsSpacings)
{
    struct Case { const char* font; const char* content; double secondX; };
    // The glyphs advance by Helvetica's widths at 12 (A and B 0.667 em, C 0.722, the blank 0.278)
    // times the horizontal scaling; every glyph is followed by Tc, every blank by Tw as well, both
    // scaled; -200 moves 2.4 more, without Tc or Tw.
    const Case cases[] = {
        {"Type1", "2 Tc 3 Tw [(AB) -200 (C)] TJ", 100 + 16.008 + 2 * 2 + 2.4},
        {"Type1", "3 Tc 50 Tz [(ABC) -200 (D)] TJ", 100 + (24.672 + 3 * 3 + 2.4) * 0.5},
        {"Type1", "2 Tc (AB) Tj (C) Tj", 100 + 16.008 + 2 * 2},
        {"Type1", "5 Tw (A B) Tj (C) Tj", 100 + 19.344 + 5},
        {"Type1", "5 Tw 50 Tz 1 Tc (A B) Tj (C) Tj", 100 + (19.344 + 3 * 1 + 5) * 0.5},
        // The one-byte codes of a Shift-JIS CMap are half-width CIDs of the font, which has no /W
        // here: each is an em wide (/DW), and the blank is a one-byte code there too.
        {"90ms-RKSJ-H", "5 Tw (A B) Tj (C) Tj", 100 + 36 + 5},
    };
    for (const Case& c : cases) {
        TextRun run;
        if (std::string(c.font) == "Type1") run.Simple();
        else run.Type0(c.font);
        ASSERT_EQ(0, run.Go(std::string("BT /F1 12 Tf 100 700 Td ") + c.content + " ET"));
        const auto texts = run.Texts();
        ASSERT_EQ(2u, texts.size()) << c.content;
        EXPECT_NEAR(c.secondX - 297.5, texts[1].x1, 1e-9) << c.font << ": " << c.content;
    }
}

TEST(TextOutput, AFontGivenDirectlyInTheResourcesShowsItsText)
{
    TextRun run;
    PdfDictionary font;
    font.AddKey(PdfName("Type"), PdfName("Font"));
    font.AddKey(PdfName("Subtype"), PdfName("Type1"));
    font.AddKey(PdfName("BaseFont"), PdfName("Arial"));
    PdfDictionary fonts;
    fonts.AddKey(PdfName("F1"), font);
    PdfDictionary resources;
    resources.AddKey(PdfName("Font"), fonts);
    run.pdf.SetPageKey("Resources", resources);
    ASSERT_EQ(0, run.Go("BT /F1 12 Tf 100 700 Td (AB) Tj ET"));
    ASSERT_EQ(1u, run.Texts().size());
    EXPECT_EQ("AB", run.Texts()[0].text);
    EXPECT_EQ("Arial", run.Texts()[0].font);
}

TEST(TextOutput, ATextStringWithItsMarkIsUnicodeAlready)
{
    TextRun run;
    run.Simple();
    ASSERT_EQ(0, run.Go("BT /F1 12 Tf <FEFF30423044> Tj ET"));
    ASSERT_EQ(1u, run.Texts().size());
    EXPECT_EQ(Sjis("あい"), run.Texts()[0].text);
}

TEST(TextOutput, AZeroByteEndsTheText)
{
    TextRun run;
    run.Simple();
    ASSERT_EQ(0, run.Go("BT /F1 12 Tf (AB\\000C) Tj ET"));
    ASSERT_EQ(1u, run.Texts().size());
    EXPECT_EQ("AB", run.Texts()[0].text);
}

// Every kind of font: the drawing text is as long as the PDF draws the string (its glyphs'
// widths times the font size), and the next string lands right after it. Without a measure the
// drawing draws a half-width character at half the character width.
TEST(TextOutput, TextsAreAsLongAsThePdfDrawsThem)
{
    enum Kind { Standard, Widths, Type3, Type3Pixels, Cid, BlankShowsCid1 };
    // For a composite font, name is its /Encoding, and its /W gives 400, 600 and 800 to the CIDs
    // from firstCid on and 250 to the blank's CID; otherwise name is the font's /Subtype.
    struct Case { Kind kind; const char* name; const char* shown; double advance; int firstCid; int blankCid; };
    // A, B and C are 400, 600 and 800 thousandths of an em wide where the PDF gives widths: "ABC"
    // at 12 advances 21.6, "AB CA" 29.4. Helvetica's "Type" is 2.223 em. A kerning number inside
    // the word moves its glyphs: -100 adds 1.2.
    const Case cases[] = {
        {Standard, "Type1", "(Type)", 26.676, 0, 0},
        {Standard, "Type1", "[(T) 83 (yp) 28 (e)]", 26.676 - 1.332, 0, 0},
        {Widths, "Type1", "(ABC)", 21.6, 0, 0},
        {Widths, "MMType1", "(ABC)", 21.6, 0, 0},
        {Widths, "TrueType", "(ABC)", 21.6, 0, 0},
        {Widths, "TrueType", "[(A) -100 (BC)]", 22.8, 0, 0},
        {Type3, "Type3", "(ABC)", 21.6, 0, 0},
        // A Type 3 font drawn in pixels (the identity FontMatrix, a matrix of 0.01 to the page):
        // 1800 pixels at size 1 are 18 points.
        {Type3Pixels, "Type3", "(ABC)", 18, 0, 0},
        {Cid, "Identity-H", "<002200230024>", 21.6, 34, 1},
        // The codes of a Shift-JIS CMap are the CIDs its file gives them: half-width letters from
        // CID 231 on (A is 264) in 90ms-RKSJ-H, proportional ones from CID 1 on (the blank is 1, A
        // 34) in 90msp-RKSJ-H and 83pv-RKSJ-H; a UniJIS CMap gives the CIDs of the characters.
        {Cid, "90ms-RKSJ-H", "(ABC)", 21.6, 264, 231},
        {Cid, "90ms-RKSJ-H", "(AB CA)", 29.4, 264, 231},
        {Cid, "90msp-RKSJ-H", "(AB CA)", 29.4, 34, 1},
        {Cid, "83pv-RKSJ-H", "(AB CA)", 29.4, 34, 1},
        {Cid, "UniJIS-UCS2-H", "<00410042002000430041>", 29.4, 34, 1},
        {Cid, "UniJIS-UTF16-H", "<00410042002000430041>", 29.4, 34, 1},
        // The export's font for texts with blanks: an embedded CMap that shows the blank as CID 1
        // and every other code as 90ms-RKSJ-H does (whose blank, CID 231, is 900 wide here).
        {BlankShowsCid1, "90ms-RKSJ-H", "(AB CA)", 29.4, 264, 1},
    };
    for (const Case& c : cases) {
        TextRun run;
        const std::vector<double> widths = {400, 600, 800};
        std::string start = "BT /F1 12 Tf 100 700 Td ";
        if (c.kind == Standard) {
            run.Simple(c.name, "Helvetica");
        } else if (c.kind == Widths) {
            run.Simple(c.name, "ABCDEF+CMR10");
            run.pdf.SetWidths(run.font, 'A', widths);
        } else if (c.kind == Type3 || c.kind == Type3Pixels) {
            run.font = run.pdf.AddType3Font(c.kind == Type3 ? 0.001 : 1.0, 'A', widths);
            run.pdf.AddResource("Font", "F1", run.font);
            if (c.kind == Type3Pixels) start = "BT /F1 1 Tf 0.01 0 0 0.01 100 700 Tm ";
        } else {
            run.Type0(c.name);
            run.pdf.SetCidWidths(run.font, c.blankCid, {250});
            run.pdf.SetCidWidths(run.font, c.firstCid, widths);
            if (c.kind == BlankShowsCid1) {
                run.pdf.SetCidWidths(run.font, 231, {900});
                PdfObject* cmap = run.pdf.AddStream(
                    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                    "/CMapName /Blank-RKSJ-H def /WMode 0 def /90ms-RKSJ-H usecmap\n"
                    "1 begincidchar <20> 1 endcidchar\nendcmap end end\n");
                cmap->GetDictionary().AddKey(PdfName("Type"), PdfName("CMap"));
                cmap->GetDictionary().AddKey(PdfName("UseCMap"), PdfName(c.name));
                run.font->GetDictionary().AddKey(PdfName("Encoding"), cmap->Reference());
            }
        }
        const std::string shown = std::string(c.shown) + (c.shown[0] == '[' ? " TJ " : " Tj ");
        ASSERT_EQ(0, run.Go(start + shown + shown + "ET")) << c.shown;
        const auto texts = run.Texts();
        ASSERT_EQ(2u, texts.size()) << c.name << " " << c.shown;
        const double halfWidthCharacters = static_cast<double>(texts[0].text.size());
        EXPECT_NEAR(c.advance, texts[0].charWidth * halfWidthCharacters / 2, 1e-9) << c.name << " " << c.shown << " blank CID " << c.blankCid;
        EXPECT_NEAR(c.advance, texts[1].x1 - texts[0].x1, 1e-9) << c.name << " " << c.shown << " blank CID " << c.blankCid;
    }
}

// Each code of a CID font takes the width of the CID its CMap gives it: the one- and two-byte
// codes of every Shift-JIS CMap as its file maps them, the characters of a UniJIS CMap; a code
// the CMap does not map shows CID 0.
TEST(TextOutput, CodesTakeTheWidthsOfTheCidsTheirCMapsGive)
{
    struct Case { const char* encoding; const char* shown; int cid; };
    const Case cases[] = {
        {"83pv-RKSJ-H", "<41>", 34},   {"83pv-RKSJ-H", "<7e>", 95},   {"RKSJ-H", "<7e>", 325},
        {"90ms-RKSJ-H", "<7e>", 631},  {"83pv-RKSJ-H", "<80>", 97},   {"90pv-RKSJ-H", "<fd>", 152},
        {"90ms-RKSJ-H", "<a0>", 326},  {"90ms-RKSJ-H", "<a1>", 327},  {"90msp-RKSJ-H", "<8260>", 790},
        {"Add-RKSJ-H", "<889f>", 1125}, {"UniJIS-UCS2-H", "<3042>", 843}, {"UniJIS-UCS2-H", "<ffff>", 0},
    };
    for (const Case& c : cases) {
        TextRun run;
        run.Type0(c.encoding);
        // Every CID is an em wide but the one the code should show, a quarter em wide.
        run.pdf.Descendant(run.font)->GetDictionary().AddKey(PdfName("DW"), PdfObject(static_cast<pdf_int64>(1000)));
        run.pdf.SetCidWidths(run.font, c.cid, {250});
        ASSERT_EQ(0, run.Go(std::string("BT /F1 12 Tf 100 700 Td ") + c.shown + " Tj (A) Tj ET"));
        const auto texts = run.Texts();
        ASSERT_EQ(2u, texts.size()) << c.encoding << " " << c.shown;
        EXPECT_NEAR(3, texts[1].x1 - texts[0].x1, 1e-9) << c.encoding << " " << c.shown;
    }
}

// Without the file of its Shift-JIS CMap a font's texts still come in, their bytes as they are;
// the widths of their CIDs are not known, so the drawing face's length places the next string.
TEST(TextOutput, AShiftJisFontWithoutItsCMapFileStillComesIn)
{
    TempFolder empty;
    for (const char* encoding : {"90ms-RKSJ-H", "90ms-RKSJ-V"}) {
        TextRun run;
        run.fake.files = PdfDataFolderFiles(empty.Path());
        run.Type0(encoding);
        run.pdf.SetCidWidths(run.font, 264, {400});
        ASSERT_EQ(0, run.Go(std::string("BT /F1 12 Tf 100 700 Td (") + Sjis("あいA") + ") Tj (B) Tj ET"));
        const auto texts = run.Texts();
        ASSERT_EQ(2u, texts.size()) << encoding;
        EXPECT_EQ(Sjis("あいA"), texts[0].text) << encoding;
        if (encoding[std::strlen(encoding) - 1] == 'V') {
            EXPECT_EQ(1, texts[0].vertical);
            EXPECT_NEAR(-36, texts[1].y1 - texts[0].y1, 1e-9);  // a whole em for each code
        } else {
            // Two full-width characters and a half-width one of the drawing face at 12.
            EXPECT_NEAR(30, texts[1].x1 - texts[0].x1, 1e-9);
        }
    }
}

// A simple font's /Widths begin at /FirstChar, an integer or a real; codes outside them take
// /MissingWidth, however long the array is. A /FirstChar that no code of a byte can be places the
// widths nowhere: the font is measured as if it had none (here by Helvetica's own metrics, A and
// B 0.667 em, C 0.722).
TEST(TextOutput, SimpleFontWidthsStartAtFirstCharAndMissingWidthTakesTheRest)
{
    struct Case { PdfObject firstChar; std::vector<double> widths; double advance; };
    const Case cases[] = {
        {PdfObject(static_cast<pdf_int64>(65)), {400, 600, 800}, 1800},
        {PdfObject(65.4), {400, 600, 800}, 1800},
        {PdfObject(static_cast<pdf_int64>(66)), {400, 600, 800}, 250 + 400 + 600},
        {PdfObject(static_cast<pdf_int64>(65)), {400, 600}, 400 + 600 + 250},
        {PdfObject(static_cast<pdf_int64>(65)), {400, 600, 800, 900, 900}, 1800},
        {PdfObject(static_cast<pdf_int64>(2147483647)), {400, 600, 800}, 2056},
        {PdfObject(static_cast<pdf_int64>(-2147483647 - 1)), {400, 600, 800}, 2056},
        {PdfObject(static_cast<pdf_int64>(4294967361)), {400, 600, 800}, 2056},  // 2^32 + 65
        {PdfObject(static_cast<pdf_int64>(256)), {400, 600, 800}, 2056},
        {PdfObject(-1.0), {400, 600, 800}, 2056},
        {PdfObject(1e300), {400, 600, 800}, 2056},
        {PdfObject(PdfName("A")), {400, 600, 800}, 2056},
    };
    for (const Case& c : cases) {
        TextRun run;
        run.Simple("Type1", "Helvetica");
        run.pdf.SetWidths(run.font, 65, c.widths);  // /LastChar 67 with three widths
        PdfDictionary& font = run.font->GetDictionary();
        font.AddKey(PdfName("FirstChar"), c.firstChar);
        font.AddKey(PdfName("LastChar"), PdfObject(static_cast<pdf_int64>(67)));
        PdfObject* descriptor = run.pdf.AddObject();
        descriptor->GetDictionary().AddKey(PdfName("MissingWidth"), PdfObject(static_cast<pdf_int64>(250)));
        font.AddKey(PdfName("FontDescriptor"), descriptor->Reference());
        std::string firstChar;
        c.firstChar.ToString(firstChar);
        firstChar.resize(std::min<size_t>(firstChar.size(), 24));
        ASSERT_EQ(0, run.Go("BT /F1 12 Tf 100 700 Td (ABC) Tj (A) Tj ET")) << firstChar;
        const auto texts = run.Texts();
        ASSERT_EQ(2u, texts.size()) << firstChar;
        EXPECT_NEAR(c.advance * 12 / 1000, texts[1].x1 - texts[0].x1, 1e-9) << "/FirstChar " << firstChar;
    }
}

// Word spacing follows the one-byte code 32 of the shown string, whatever text a ToUnicode map
// gives its codes: not a two-byte code that decodes to a blank, not another code that does; the
// code 32 that decodes to another character takes it.
TEST(TextOutput, WordSpacingFollowsTheOneByteCode32)
{
    struct Case { const char* toUnicode; bool composite; const char* shown; const char* text; double secondX; };
    // Helvetica at 12: A and B 0.667 em, "!" and the blank 0.278; the composite font's glyphs are
    // an em wide (no /W, no /DW).
    const Case cases[] = {
        {"3 beginbfchar <21> <0020> <41> <0041> <42> <0042> endbfchar", false, "(A!B)", "A B", 100 + 19.344},
        {"3 beginbfchar <20> <0058> <41> <0041> <42> <0042> endbfchar", false, "(A B)", "AXB", 100 + 19.344 + 5},
        {"2 beginbfchar <2020> <0020> <0041> <0041> endbfchar", true, "<00412020>", "A ", 100 + 24},
    };
    for (const Case& c : cases) {
        TextRun run;
        const std::string map = std::string("/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n1 "
                                            "begincodespacerange ") +
                                (c.composite ? "<0000> <FFFF>" : "<00> <FF>") + " endcodespacerange\n" + c.toUnicode +
                                "\nendcmap end end\n";
        if (c.composite) {
            // A CMap of its own that builds on no predefined one: two-byte codes, each its CID.
            run.Type0("Identity-H");
            PdfObject* cmap = run.pdf.AddStream(
                "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                "1 begincidrange <0000> <FFFF> 0 endcidrange\nendcmap end end\n");
            cmap->GetDictionary().AddKey(PdfName("Type"), PdfName("CMap"));
            run.font->GetDictionary().AddKey(PdfName("Encoding"), cmap->Reference());
        } else {
            run.Simple("Type1", "Helvetica");
        }
        run.font->GetDictionary().AddKey(PdfName("ToUnicode"), run.pdf.AddStream(map)->Reference());
        ASSERT_EQ(0, run.Go(std::string("BT /F1 12 Tf 100 700 Td 5 Tw ") + c.shown + " Tj (C) Tj ET"));
        const auto texts = run.Texts();
        ASSERT_EQ(2u, texts.size()) << c.shown;
        EXPECT_EQ(c.text, texts[0].text);
        EXPECT_NEAR(c.secondX - 297.5, texts[1].x1, 1e-9) << c.shown;
    }
}

TEST(TextOutput, AVerticalTextGoesOnDownTheColumn)
{
    enum Font { ShiftJis, ShiftJisWithMetrics, Identity, IdentityWithMetrics, EmbeddedWMode1, ProgramWMode1, CffWithCidSet };
    struct Case { Font font; const char* mode; const char* content; double secondY; double spacings[2]; };
    // A glyph moves the position down by its vertical advance (a whole em, 12, without /W2 and
    // /DW2) and then by Tc, a one-byte blank by Tw as well; a TJ number by its thousandths of the
    // font size, down when it is positive. The horizontal scaling has no part in it. With the
    // metrics, /DW2 gives half an em, /W2 a whole em to CID 843 and 0.8 to CIDs 34 and 35.
    // Through 90ms-RKSJ-V with the metrics: "、" (CID 7887 of its own entries, not 634 of
    // 90ms-RKSJ-H's) takes 0.7 em by /W2, "あ" (CID 843) a whole em, "い" (845) /DW2's half em.
    // The spacing between a text's characters makes its column as long as the PDF draws it: 12 a
    // character and the spacing between them.
    const Case cases[] = {
        {ShiftJis, "0", "(あい) Tj (う) Tj", 700 - 24, {0, 0}},
        {ShiftJis, "0", "[(あい) 500 (う)] TJ", 700 - 24 - 6, {0, 0}},
        {ShiftJis, "0", "[(あい) -250 (う)] TJ", 700 - 24 + 3, {0, 0}},
        // Joined by modeAddText 1, the kerning inside the text draws its column 21 long, and
        // still moves what follows it.
        {ShiftJis, "1", "[(あ) -250 (い) -600 (う)] TJ", 700 - 24 + 3 + 7.2, {-3, 0}},
        {ShiftJis, "0", "[(あ) (い)] TJ (う) Tj", 700 - 24, {0, 0}},
        {ShiftJis, "0", "-2 Tc 50 Tz (あい) Tj (う) Tj", 700 - 24 - 4, {2, 2}},
        {ShiftJis, "0", "2 Tc (あい) Tj (う) Tj", 700 - 24 + 4, {-2, -2}},
        {ShiftJis, "0", "5 Tw (あ い) Tj (う) Tj", 700 - 36 + 5, {-2.5, 0}},
        {Identity, "0", "<034b0022> Tj <034b> Tj", 700 - 24, {0, 0}},
        {IdentityWithMetrics, "0", "<034b00220023> Tj <034b> Tj", 700 - 12 * 2.6, {-2.4, 0}},
        {IdentityWithMetrics, "0", "<00240022> Tj <034b> Tj", 700 - 12 * 1.3, {-8.4, 0}},
        {EmbeddedWMode1, "0", "(あい) Tj (う) Tj", 700 - 24, {0, 0}},
        {ProgramWMode1, "0", "(あい) Tj (う) Tj", 700 - 24, {0, 0}},
        // 26.4 down for three characters of 12: 4.8 apart.
        {ShiftJisWithMetrics, "0", "(、あい) Tj (う) Tj", 700 - 12 * 2.2, {-4.8, 0}},
        // A CFF font with a CIDSet reads its codes through its collection's CMap, down the
        // column that its /Encoding Identity-V says.
        {CffWithCidSet, "0", "<034b0022> Tj <034b> Tj", 700 - 24, {0, 0}},
    };
    for (const Case& c : cases) {
        TextRun run;
        run.fake.settings.values["modeAddText"] = c.mode;
        const bool shiftJis = c.font == ShiftJis || c.font == ShiftJisWithMetrics;
        run.Type0(shiftJis ? "90ms-RKSJ-V" : "Identity-V", "MS-Mincho",
                  c.font == CffWithCidSet ? "CIDFontType0" : "CIDFontType2");
        PdfDictionary& cid = run.pdf.Descendant(run.font)->GetDictionary();
        if (c.font == IdentityWithMetrics) {
            run.ColumnAdvances();
        } else if (c.font == ShiftJisWithMetrics) {
            cid.AddKey(PdfName("DW2"), Numbers({880, -500}));
            PdfArray w2 = Numbers({7887});
            w2.push_back(Numbers({-700, 500, 880}));
            w2.push_back(PdfObject(static_cast<pdf_int64>(843)));
            w2.push_back(Numbers({-1000, 500, 880}));
            cid.AddKey(PdfName("W2"), w2);
        } else if (c.font == EmbeddedWMode1 || c.font == ProgramWMode1) {
            // A CMap of the writer's own that names no predefined one: its codes have two bytes.
            // Its writing mode is in its dictionary, or only in its program.
            PdfObject* cmap = run.pdf.AddStream(std::string("/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n") +
                                                (c.font == ProgramWMode1 ? "/WMode 1 def\n" : "") +
                                                "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                                                "endcmap end end\n");
            cmap->GetDictionary().AddKey(PdfName("Type"), PdfName("CMap"));
            cmap->GetDictionary().AddKey(PdfName("CMapName"), PdfName("Custom"));
            if (c.font == EmbeddedWMode1)
                cmap->GetDictionary().AddKey(PdfName("WMode"), PdfObject(static_cast<pdf_int64>(1)));
            run.font->GetDictionary().AddKey(PdfName("Encoding"), cmap->Reference());
        } else if (c.font == CffWithCidSet) {
            PdfDictionary collection;
            collection.AddKey(PdfName("Registry"), PdfString("Adobe"));
            collection.AddKey(PdfName("Ordering"), PdfString("Japan1"));
            collection.AddKey(PdfName("Supplement"), PdfObject(static_cast<pdf_int64>(6)));
            cid.AddKey(PdfName("CIDSystemInfo"), collection);
            PdfObject* descriptor = run.pdf.AddObject();
            descriptor->GetDictionary().AddKey(PdfName("CIDSet"), run.pdf.AddStream(std::string(2, '\xff'))->Reference());
            cid.AddKey(PdfName("FontDescriptor"), descriptor->Reference());
        }
        ASSERT_EQ(0, run.Go(std::string("BT /F1 12 Tf 100 700 Td ") + c.content + " ET"));
        const auto texts = run.Texts();
        ASSERT_EQ(2u, texts.size()) << c.content;
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(1, texts[i].vertical) << c.content;
            EXPECT_DOUBLE_EQ(100 - 297.5, texts[i].x1) << c.content;
            EXPECT_NEAR(c.spacings[i], texts[i].spacing, 1e-9) << c.content << " " << i;
        }
        EXPECT_DOUBLE_EQ(700 - 421, texts[0].y1) << c.content;
        EXPECT_NEAR(c.secondY - 421, texts[1].y1, 1e-9) << c.content;
    }
}

// Through the plug-in into a drawing of the engine, as "PDF読込" reads a column that an office
// program wrote in a bold face of its own: each string stands below the one before it, in the
// face the bold one is drawn with.
TEST(TextOutput, AColumnComesInStringBelowString)
{
    StartCmdExFn start = LoadVellocStartCmdEx();
    ASSERT_NE(nullptr, start);
    ExportSettingsFolder settings;
    TempFolder folder;
    PdfFixture pdf(595, 842);
    pdf.AddResource("Font", "F1", pdf.AddType0Font("MSMincho,Bold", "90ms-RKSJ-V"));
    pdf.SetContent("BT /F1 12 Tf 100 700 Td (あい) Tj (う) Tj [(え) 500 (お)] TJ -2 Tc (か) Tj (き) Tj ET");
    ASSERT_TRUE(folder.Write("column.pdf", pdf.Bytes()));
    TestDb drawing;
    ASSERT_TRUE(drawing.created);
    MessageBoxAnswerer answer;
    const std::string line = folder.File("column.pdf") + " /c:PDF読込";
    ASSERT_EQ(1, start(nullptr, line.c_str(), &drawing.record)) << answer.LastText();

    std::vector<TextRecord> texts;
    uint8_t node[kEngineNodeSize] = {};
    for (void* e = ZUriReadElement(nullptr, 0, node, drawing.db()); e != nullptr;
         e = ZUriReadElement(e, 1, node, drawing.db())) {
        TextRecord text;
        std::memcpy(&text, node, sizeof text);
        if (text.header[0] == kElementText) texts.push_back(text);
    }
    const char* shown[] = {"あい", "う", "え", "お", "か", "き"};
    // Down the column in points: 24 after two characters, 12 after one, 6 more for the TJ number
    // 500, 2 more after a character once Tc is -2.
    const double drops[] = {24, 12, 12 + 6, 12, 12 + 2};
    ASSERT_EQ(6u, texts.size());
    const double unit = (texts[0].y - texts[1].y) / drops[0];  // drawing units a point
    EXPECT_GT(unit, 0);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_STREQ(shown[i], texts[i].text) << i;
        EXPECT_STREQ("ＭＳ 明朝", texts[i].font) << i;
        EXPECT_NE(0, texts[i].flags & kTextVertical) << i;
        EXPECT_NEAR(texts[0].x, texts[i].x, 1e-9) << i;
        if (i > 0) {
            EXPECT_NEAR(drops[i - 1] * unit, texts[i - 1].y - texts[i].y, 1e-6) << i;
        }
    }
}

// The character and word spacing inside a text make part of its length, as the PDF draws it: from
// the start of its first glyph to the end of its last, each glyph followed by Tc and each blank by
// Tw as well, scaled horizontally; the drawing puts its spacing between its characters, which may
// be more than the glyphs (a ligature's letters).
TEST(TextOutput, TheSpacingInsideATextIsPartOfItsLength)
{
    struct Case { const char* toUnicode; const char* content; const char* text; double length; };
    // Helvetica at 12: A and B 0.667 em, the blank 0.278 (A B: 19.344).
    const Case cases[] = {
        {nullptr, "2 Tc (AB) Tj", "AB", 16.008 + 2},
        {nullptr, "5 Tw (A B) Tj", "A B", 19.344 + 5},
        {nullptr, "1 Tc 5 Tw 50 Tz (A B) Tj", "A B", (19.344 + 2 + 5) * 0.5},
        // One glyph for three letters: as long as the glyph, whatever the spacing.
        {"2 beginbfchar <41> <006600660069> <42> <0042> endbfchar", "2 Tc (A) Tj", "ffi", 8.004},
        {"2 beginbfchar <41> <006600660069> <42> <0042> endbfchar", "2 Tc (AB) Tj", "ffiB", 16.008 + 2},
    };
    for (const Case& c : cases) {
        TextRun run;
        run.Simple("Type1", "Helvetica");
        if (c.toUnicode) run.ToUnicode(c.toUnicode);
        ASSERT_EQ(0, run.Go(std::string("BT /F1 12 Tf 100 700 Td ") + c.content + " ET"));
        const auto texts = run.Texts();
        ASSERT_EQ(1u, texts.size()) << c.content;
        EXPECT_EQ(c.text, texts[0].text) << c.content;
        EXPECT_NEAR(c.length, DrawnLength(texts[0]), 1e-9) << c.content << " " << c.text;
    }
}

// A TJ number joins two pieces into one word only while it is a kerning: below 0.15 em forward
// and below half an em back, in the font's own em.
TEST(TextOutput, TheKerningJoinEndsAtItsEdges)
{
    struct Case { bool type3; const char* number; size_t texts; };
    // The Type 3 font draws its glyphs through a FontMatrix of 0.01: its em is 10 text space
    // units, so its numbers are ten times larger for the same move.
    const Case cases[] = {
        {false, "-149", 1}, {false, "-151", 2}, {false, "499", 1}, {false, "501", 2},
        {true, "-1490", 1}, {true, "-1510", 2}, {true, "4990", 1}, {true, "5010", 2},
    };
    for (const Case& c : cases) {
        TextRun run;
        if (c.type3) {
            run.font = run.pdf.AddType3Font(0.01, 'A', {500, 250});
            run.pdf.AddResource("Font", "F1", run.font);
        } else {
            run.Simple("Type1", "Helvetica");
        }
        ASSERT_EQ(0, run.Go(std::string("BT /F1 10 Tf 100 700 Td [(A) ") + c.number + " (B)] TJ ET"));
        EXPECT_EQ(c.texts, run.Texts().size()) << (c.type3 ? "Type 3 " : "") << c.number;
    }
}

// With modeAddText 1 and 2 the pieces of a TJ between larger numbers become one text too; only
// the kerning numbers among them make part of its letters. A gap between words is not spread
// over them, while the text position after the text moves by every number.
TEST(TextOutput, AJoinedTextIsAsLongAsItsGlyphsAndKerning)
{
    struct Case { const char* mode; const char* array; double length; double nextX; };
    // A, B and C are 0.4, 0.6 and 0.8 em at 12: "ABC" is 21.6 long.
    const Case cases[] = {
        {"2", "[(AB) -3000 (C)]", 21.6, 100 + 21.6 + 36},
        {"2", "[(AB) 3000 (C)]", 21.6, 100 + 21.6 - 36},
        {"2", "[(AB) -100 (C)]", 21.6 + 1.2, 100 + 21.6 + 1.2},
        {"1", "[(AB) -300 (C)]", 21.6, 100 + 21.6 + 3.6},
        {"1", "[(AB) 400 (C)]", 21.6 - 4.8, 100 + 21.6 - 4.8},
        {"1", "[(A) -300 (B) -100 (C)]", 21.6 + 1.2, 100 + 21.6 + 3.6 + 1.2},
    };
    for (const Case& c : cases) {
        TextRun run;
        run.fake.settings.values["modeAddText"] = c.mode;
        WithWidths(run);
        ASSERT_EQ(0, run.Go(std::string("BT /F1 12 Tf 100 700 Td ") + c.array + " TJ (A) Tj ET"));
        const auto texts = run.Texts();
        ASSERT_EQ(2u, texts.size()) << c.mode << c.array;
        EXPECT_EQ("ABC", texts[0].text) << c.mode << c.array;
        EXPECT_NEAR(c.length, DrawnLength(texts[0]), 1e-9) << c.mode << c.array;
        EXPECT_NEAR(c.nextX - 297.5, texts[1].x1, 1e-9) << c.mode << c.array;
    }
}

// A column is drawn as long as the PDF draws it down the page, whatever its glyphs' advances
// (/W2, /DW2), Tc and the kerning inside a joined column: the next string starts where it ends.
// Numbers inside a joined column do not widen its characters.
TEST(TextOutput, AColumnIsAsLongAsThePdfDrawsIt)
{
    struct Case { bool metrics; const char* mode; const char* shown; double length; double nextY; double width; };
    // A glyph is 12 down the column without /W2 and /DW2; /DW2 gives CID 844 half of it, /W2 0.8
    // to CIDs 34 and 35; a full-width character's width is 12, a half-width one's 12 too (/DW)
    // drawn at half the character width.
    const Case cases[] = {
        {true, "0", "<034c034c034c> Tj", 18, 700 - 18, 12},
        {true, "0", "<034b00220023> Tj", 31.2, 700 - 31.2, 18},
        {false, "0", "2 Tc (あいう) Tj", 36 - 4, 700 - 36 + 6, 12},
        {false, "0", "-2 Tc (あい) Tj", 24 + 2, 700 - 24 - 4, 12},
        // Kerning up the column shortens it; a gap down it is no part of it.
        {false, "1", "[(あ) -250 (い)] TJ", 21, 700 - 21, 12},
        {false, "1", "[(あ) 300 (い)] TJ", 24, 700 - 24 - 3.6, 12},
        {false, "2", "[(あ) 3000 (い)] TJ", 24, 700 - 24 - 36, 12},
    };
    for (const Case& c : cases) {
        TextRun run;
        run.fake.settings.values["modeAddText"] = c.mode;
        if (c.metrics) run.Type0("Identity-V").ColumnAdvances();
        else run.Type0("90ms-RKSJ-V");
        const std::string next = c.metrics ? "<034b>" : "(う)";
        ASSERT_EQ(0, run.Go(std::string("BT /F1 12 Tf 100 700 Td ") + c.shown + " 0 Tc " + next + " Tj ET"));
        const auto texts = run.Texts();
        ASSERT_EQ(2u, texts.size()) << c.shown;
        EXPECT_NEAR(c.length, DrawnLength(texts[0]), 1e-9) << c.mode << " " << c.shown;
        EXPECT_NEAR(c.nextY - 421, texts[1].y1, 1e-9) << c.mode << " " << c.shown;
        EXPECT_NEAR(c.width, texts[0].charWidth, 1e-9) << c.mode << " " << c.shown;
    }
}

// A zero in the decoded text ends it, by whichever way the string is decoded: the text is as
// long as the glyphs before that code, while the text position moves over every glyph shown.
// A later piece of the TJ is a text of its own, after the glyphs the first one does not draw.
TEST(TextOutput, ATextThatAZeroEndsIsAsLongAsItsGlyphs)
{
    enum Font { RawBytes, WinAnsi, ToUnicodeZero, UnicodeString, IdentityToUnicode };
    struct Case { Font font; const char* content; double nextX; };
    // "A" is 0.4 em at 12 (4.8), "ABC" 21.6; a code without a width is 0 wide in the simple font,
    // a whole em in the composite one. The maps give a code a zero among Unicode destinations (a
    // map of one-byte destinations only would be read as Shift-JIS bytes, where a zero cannot be
    // decoded).
    const Case cases[] = {
        {RawBytes, "(A\\000BC) Tj", 100 + 21.6},
        {WinAnsi, "(A\\000BC) Tj", 100 + 21.6},
        {ToUnicodeZero, "(A\\005BC) Tj", 100 + 21.6},
        {UnicodeString, "<FEFF0041000000420043> Tj", 100 + 21.6},
        {IdentityToUnicode, "<0022000000230024> Tj", 100 + 21.6 + 12},
        {RawBytes, "[(A\\000B) -100 (C)] TJ", 100 + 12 + 1.2 + 9.6},
    };
    for (const Case& c : cases) {
        TextRun run;
        if (c.font == IdentityToUnicode) {
            run.Type0("Identity-H");
            run.pdf.SetCidWidths(run.font, 34, {400, 600, 800});
            run.ToUnicode("5 beginbfchar <0000> <0000> <0022> <0041> <0023> <0042> <0024> <0043> <0025> <3042> "
                          "endbfchar",
                          "<0000> <FFFF>");
        } else {
            WithWidths(run);
            if (c.font == WinAnsi) run.font->GetDictionary().AddKey(PdfName("Encoding"), PdfName("WinAnsiEncoding"));
            if (c.font == ToUnicodeZero)
                run.ToUnicode("5 beginbfchar <05> <0000> <41> <0041> <42> <0042> <43> <0043> <44> <3042> endbfchar");
        }
        ASSERT_EQ(0, run.Go(std::string("BT /F1 12 Tf 100 700 Td ") + c.content + " (C) Tj ET"));
        const auto texts = run.Texts();
        ASSERT_GE(texts.size(), 2u) << c.content;
        EXPECT_EQ("A", texts[0].text) << c.content;
        EXPECT_NEAR(4.8, DrawnLength(texts[0]), 1e-9) << c.content;
        EXPECT_NEAR(c.nextX - 297.5, texts.back().x1, 1e-9) << c.content;
    }
}

// Spacing or numbers so large that the text would move out of every finite place: the text
// gives no element and the text position stays where it was, so the next text still comes in.
TEST(TextOutput, SpacingThatOverflowsGivesNoTextAndKeepsThePlace)
{
    const std::string huge = "1" + std::string(308, '0') + ".0";  // 1e308
    struct Case { const char* encoding; const char* content; };  // after 1e308
    const Case cases[] = {
        {nullptr, "Tc 200 Tz (AB) Tj"},
        {nullptr, "Tw 200 Tz (A B) Tj"},
        {"90ms-RKSJ-V", "Tc (あいう) Tj"},
        {"90ms-RKSJ-V", "Tw (あ  い) Tj"},
    };
    for (const Case& c : cases) {
        TextRun run;
        if (c.encoding) run.Type0(c.encoding);
        else WithWidths(run);
        ASSERT_EQ(0, run.Go("BT /F1 12 Tf 100 700 Td " + huge + " " + c.content + " 0 Tc 0 Tw 100 Tz (C) Tj ET"));
        const auto texts = run.Texts();
        ASSERT_EQ(1u, texts.size()) << "1e308 " << c.content;
        EXPECT_EQ("C", texts[0].text) << "1e308 " << c.content;
        EXPECT_DOUBLE_EQ(100 - 297.5, texts[0].x1) << "1e308 " << c.content;
        EXPECT_DOUBLE_EQ(700 - 421, texts[0].y1) << "1e308 " << c.content;
    }
}
