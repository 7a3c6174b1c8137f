// Texts exported as Japanese CID-font text, checked with pdftotext, pdffonts and the content.
#include "GTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "CadPdf/CadPdfOut.h"
#include "CadPdf/FontExchangeTable.h"
#include "CadPdf/PdfExportFonts.h"
#include "CadPdf/TextPlacement.h"
#include "ExportFixture.h"
#include "QmCadDocument.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

ElementRecord TextElementRecord(const char* text, const char* font, double height, int basis, double x, double y,
                                bool vertical = false, double angle = 0, double ratio = 1.0, double spacing = 0)
{
    TextRecord t{};
    SetHeader(t.header, kElementText);
    t.header[13] = static_cast<uint8_t>(basis);
    t.height = height;
    t.widthRatio = ratio;
    t.spacing = spacing;
    t.angle = angle;
    std::strncpy(t.font, font, sizeof t.font - 1);
    t.flags = vertical ? kTextVertical : 0;
    t.x = x;
    t.y = y;
    t.text = text;
    return AsRecord(t);
}

int ExportTo(ExportDrawing& drawing, const std::string& path, RecordedMessages* messages)
{
    QmCadDocument document(nullptr);
    document.database = drawing.db();
    CadPdfOut writer(&document, messages);
    return writer.Export(path.c_str());
}

TEST(CadPdfOutText, JapaneseTextsReachThePdf)
{
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    drawing.NameLayer(0, "文字");
    drawing.Add(TextElementRecord("図面ABC", "ＭＳ ゴシック", 10, 3, -150, 100));
    drawing.Add(TextElementRecord("縦書き", "ＭＳ ゴシック", 10, 1, 150, 100, true));
    drawing.Add(TextElementRecord("横回転", "@ＭＳ ゴシック", 10, 5, 0, 0));
    drawing.Add(TextElementRecord("ラーメン", "ＭＳ ゴシック", 10, 1, 100, 0, true));
    drawing.Add(TextElementRecord("上向き", "ＭＳ ゴシック", 10, 5, -100, -50, false, kPi / 2));
    RecordedMessages messages;
    ASSERT_EQ(ExportTo(drawing, out.WindowsPath("t.pdf"), &messages), 0)
        << (messages.texts.empty() ? "" : messages.texts[0]);
    const std::string pdf = out.UnixPath("t.pdf");

    EXPECT_EQ(RunTool("qpdf --check '" + pdf + "'").exitCode, 0);
    const ToolResult text = RunTool("pdftotext -enc UTF-8 '" + pdf + "' -");
    EXPECT_NE(text.output.find(u8"図面ABC"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find(u8"上向き"), std::string::npos) << text.output;
    for (const char* character : {u8"ラ", u8"ー", u8"メ", u8"ン", u8"縦", u8"横"})
        EXPECT_NE(text.output.find(character), std::string::npos) << character;

    const ToolResult fonts = RunTool("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.output.find("90ms-RKSJ-H"), std::string::npos) << fonts.output;
    EXPECT_NE(fonts.output.find("90ms-RKSJ-V"), std::string::npos) << fonts.output;
    EXPECT_NE(fonts.output.find("MS-Gothic"), std::string::npos) << fonts.output;

    // "ラーメン" down a column is four horizontal texts; each text is bracketed in its layer.
    RunTool("qpdf --qdf --object-streams=disable '" + pdf + "' '" + pdf + ".qdf'");
    const std::string content = ReadUnixFile(pdf + ".qdf");
    EXPECT_EQ(CountOccurrences(content, "BT\n"), 1u + 1u + 1u + 4u + 1u);
    EXPECT_EQ(CountOccurrences(content, "/OC /oc0 BDC"), CountOccurrences(content, "BT\n"));
}

// The exchange table names the PDF font of "ＭＳ ゴシック" "MS Gothic", as the program's font list
// makes it: the blank must not reach the file, where it would end the name.
TEST(CadPdfOutText, FontNamesWithBlanksAreWrittenAsValidNames)
{
    struct TableReload {
        ~TableReload() { ExportFontTable().LoadExport(); }  // without the test's pairs again
    } reload;
    ExportOutputFolder out;
    {
        ExportSettingsFolder settings;
        settings.Write("PdfOut.ini", "EXCHANGE_FONT", "0", "MS Gothic,ＭＳ ゴシック");
        settings.Write("PdfOut.ini", "EXCHANGE_FONT", "1", "Arial Black,Arial Black");
        ExportFontTable().LoadExport();
        ExportDrawing drawing;
        drawing.Add(TextElementRecord("図面ABC", "ＭＳ ゴシック", 10, 3, -150, 100));
        drawing.Add(TextElementRecord("縦書き", "ＭＳ ゴシック", 10, 1, 150, 100, true));
        drawing.Add(TextElementRecord("Title", "Arial Black", 10, 3, -150, 0));
        RecordedMessages messages;
        ASSERT_EQ(ExportTo(drawing, out.WindowsPath("blank.pdf"), &messages), 0)
            << (messages.texts.empty() ? "" : messages.texts[0]);
    }
    const std::string pdf = out.UnixPath("blank.pdf");
    const ToolResult check = RunTool("qpdf --check '" + pdf + "'");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const ToolResult fonts = RunTool("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.output.find("MSGothic"), std::string::npos) << fonts.output;
    EXPECT_NE(fonts.output.find("ArialBlack"), std::string::npos) << fonts.output;
    const std::string bytes = ReadUnixFile(pdf);
    EXPECT_EQ(bytes.find("/MS Gothic"), std::string::npos);
    EXPECT_EQ(bytes.find("/Arial Black"), std::string::npos);
    const ToolResult text = RunTool("pdftotext -enc UTF-8 '" + pdf + "' -");
    EXPECT_NE(text.output.find(u8"図面ABC"), std::string::npos) << text.output;

    const struct {
        const char* pdfName;
        const char* written;
    } names[] = {{"MS Gothic", "MSGothic"}, {"MS-Gothic,Bold", "MS-Gothic,Bold"}, {" ", "MS-Gothic"},
                 {"", "MS-Gothic"}};
    for (const auto& n : names) EXPECT_EQ(WrittenFontName(n.pdfName), n.written) << "\"" << n.pdfName << "\"";
}

// A page drawn in grey levels at 144 dots per inch, by pdftoppm or by mutool.
struct GrayPage {
    GrayPage(const std::string& command, const std::string& pgm)
    {
        tool = RunTool(command);
        pixels = ReadUnixFile(pgm);
        int maximum = 0;
        if (std::sscanf(pixels.c_str(), "P5 %d %d %d%n", &width, &height, &maximum, &header) != 3) width = height = 0;
        ++header;  // the one blank after the maximum
    }
    // Pixels darker than mid-grey inside the rectangle, given in points from the top left.
    int DarkPixels(double left, double top, double right, double bottom) const
    {
        int dark = 0;
        for (int y = static_cast<int>(top * 2); y < static_cast<int>(bottom * 2); ++y) {
            for (int x = static_cast<int>(left * 2); x < static_cast<int>(right * 2); ++x) {
                const size_t at = static_cast<size_t>(header) + static_cast<size_t>(y) * width + x;
                if (x >= 0 && y >= 0 && x < width && y < height && at < pixels.size() &&
                    static_cast<unsigned char>(pixels[at]) < 128)
                    ++dark;
            }
        }
        return dark;
    }
    ToolResult tool;
    std::string pixels;
    int width = 0, height = 0, header = 0;
};

// A writer that exports again makes a new document: the fonts of the texts with blanks are made
// anew in it, not taken from the document of the first export, which is gone.
TEST(CadPdfOutText, ASecondExportOfOneWriterHasFontsOfItsOwn)
{
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    drawing.Add(TextElementRecord("Place one near each VCC pin", "ＭＳ ゴシック", 10, 3, 20, 100));
    drawing.Add(TextElementRecord("縦書 き", "ＭＳ 明朝", 15, 1, 150, 100, true));
    QmCadDocument document(nullptr);
    document.database = drawing.db();
    RecordedMessages messages;
    CadPdfOut writer(&document, &messages);
    for (const char* name : {"first.pdf", "second.pdf"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(writer.Export(out.WindowsPath(name).c_str()), 0) << (messages.texts.empty() ? "" : messages.texts[0]);
        const std::string pdf = out.UnixPath(name);
        const ToolResult check = RunTool("qpdf --check '" + pdf + "'");
        EXPECT_EQ(check.exitCode, 0) << check.output;
        const ToolResult trace = RunTool("mutool trace '" + pdf + "' 2>/dev/null");
        EXPECT_EQ(CountOccurrences(trace.output, "unicode=\" \""), 5u + 1u);
    }
}

// Each export starts a page of its own, whose text starts at no character spacing: a writer's
// second export writes the spacing of its first text even when the first export ended with it.
TEST(CadPdfOutText, ASecondExportOfOneWriterWritesItsSpacingAgain)
{
    ExportSettingsFolder settings;
    settings.Write("PdfOut.ini", "SYSTEM", "modeCompDoc", "1");
    ExportOutputFolder out;
    ExportDrawing drawing;
    drawing.Add(TextElementRecord("間隔", "ＭＳ ゴシック", 10, 3, 0, 0, false, 0, 1.0, 2));
    QmCadDocument document(nullptr);
    document.database = drawing.db();
    RecordedMessages messages;
    CadPdfOut writer(&document, &messages);
    for (const char* name : {"first.pdf", "second.pdf"}) {
        ASSERT_EQ(writer.Export(out.WindowsPath(name).c_str()), 0) << (messages.texts.empty() ? "" : messages.texts[0]);
        EXPECT_EQ(CountOccurrences(ReadUnixFile(out.UnixPath(name)), " Tc\n"), 1u) << name;
    }
}

// Under "90ms-RKSJ-H" and "-V" a blank was the half-width space, which poppler draws as a crossed
// box with the system's Japanese fonts; texts with blanks now show them as blanks in both viewers.
TEST(CadPdfOutText, BlanksShowAsBlanksInBothViewers)
{
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    // The left half of the page holds texts of blanks alone, in both directions and in fixed and
    // proportional metrics; the right half texts with words.
    drawing.Add(TextElementRecord("   ", "ＭＳ ゴシック", 10, 3, -180, 100));
    drawing.Add(TextElementRecord("   ", "ＭＳ 明朝", 15, 3, -180, 0));
    drawing.Add(TextElementRecord("  ", "ＭＳ Ｐゴシック", 10, 3, -180, -80));
    drawing.Add(TextElementRecord("   ", "ＭＳ ゴシック", 15, 1, -60, 100, true));
    drawing.Add(TextElementRecord("Place one near each VCC pin", "ＭＳ ゴシック", 10, 3, 20, 100));
    drawing.Add(TextElementRecord("縦書 き", "ＭＳ ゴシック", 15, 1, 150, 100, true));
    drawing.Add(TextElementRecord("Unbroken", "ＭＳ ゴシック", 10, 3, 20, -130));
    RecordedMessages messages;
    ASSERT_EQ(ExportTo(drawing, out.WindowsPath("blank.pdf"), &messages), 0)
        << (messages.texts.empty() ? "" : messages.texts[0]);
    const std::string pdf = out.UnixPath("blank.pdf");
    const ToolResult check = RunTool("qpdf --check '" + pdf + "'");
    EXPECT_EQ(check.exitCode, 0) << check.output;

    // Every blank is shown, and the texts extract with them (mutool also puts blanks between some
    // narrow letters, and pdftotext writes a column a character a line).
    const ToolResult trace = RunTool("mutool trace '" + pdf + "' 2>/dev/null");
    EXPECT_EQ(CountOccurrences(trace.output, "unicode=\" \""), 3u + 3u + 2u + 3u + 5u + 1u);
    const ToolResult poppler = RunTool("pdftotext -enc UTF-8 '" + pdf + "' -");
    EXPECT_NE(poppler.output.find("Place one near each VCC pin"), std::string::npos) << poppler.output;
    const ToolResult mupdf = RunTool("mutool draw -F txt -o - '" + pdf + "' 2>/dev/null");
    for (const char* text : {"one near each VCC", u8"縦書 き"})
        EXPECT_NE(mupdf.output.find(text), std::string::npos) << mupdf.output;

    // What the viewers draw: nothing at all for the blanks, the words on the right.
    const GrayPage pages[] = {
        GrayPage("pdftoppm -r 144 -gray -singlefile '" + pdf + "' '" + out.UnixPath("poppler") + "'",
                 out.UnixPath("poppler.pgm")),
        GrayPage("mutool draw -r 144 -c gray -o '" + out.UnixPath("mupdf.pgm") + "' '" + pdf + "'",
                 out.UnixPath("mupdf.pgm")),
    };
    const char* viewers[] = {"pdftoppm", "mutool draw"};
    for (size_t v = 0; v < 2; ++v) {
        const GrayPage& page = pages[v];
        ASSERT_GT(page.width, 0) << viewers[v] << ": " << page.tool.output;
        const double halfWidth = page.width / 4.0, height = page.height / 2.0;  // points, 2 pixels each
        EXPECT_EQ(page.DarkPixels(0, 0, halfWidth, height), 0) << viewers[v] << ": the texts of blanks";
        EXPECT_GT(page.DarkPixels(halfWidth, 0, 2 * halfWidth, height), 0) << viewers[v] << ": the words";
    }

    // Texts without blanks keep the predefined CMaps; a text with blanks reads them through an
    // embedded CMap that builds on the same one.
    const ToolResult fonts = RunTool("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.output.find("90ms-RKSJ-H"), std::string::npos) << fonts.output;
    RunTool("qpdf --qdf --object-streams=disable '" + pdf + "' '" + pdf + ".qdf'");
    const std::string qdf = ReadUnixFile(pdf + ".qdf");
    EXPECT_NE(qdf.find("/UseCMap /90ms-RKSJ-H"), std::string::npos);
    EXPECT_NE(qdf.find("/UseCMap /90ms-RKSJ-V"), std::string::npos);
    EXPECT_NE(qdf.find("<20> 1\n"), std::string::npos);
}

TEST(CadPdfOutText, SizesBeyondTheLibraryLimitsGoIntoTheTextMatrix)
{
    ExportSettingsFolder settings;
    settings.Write("PdfOut.ini", "SYSTEM", "modeCompDoc", "1");
    ExportOutputFolder out;
    ExportDrawing drawing;
    drawing.SetPaper(1189, 841);
    const double height700pt = 700.0 * 25.4 / 72.0;
    drawing.Add(TextElementRecord("大", "ＭＳ ゴシック", height700pt, 3, 0, 0));
    drawing.Add(TextElementRecord("細", "ＭＳ ゴシック", 10, 3, 0, -100, false, 0, 0.05));
    // Spacing of 400 points is limited to 300; the same spacing again writes no second "Tc".
    drawing.Add(TextElementRecord("間", "ＭＳ ゴシック", 10, 3, 0, -200, false, 0, 1.0, 400 * 25.4 / 72));
    drawing.Add(TextElementRecord("隔", "ＭＳ ゴシック", 10, 3, 0, -250, false, 0, 1.0, 400 * 25.4 / 72));
    RecordedMessages messages;
    ASSERT_EQ(ExportTo(drawing, out.WindowsPath("big.pdf"), &messages), 0)
        << (messages.texts.empty() ? "" : messages.texts[0]);
    EXPECT_EQ(RunTool("qpdf --check '" + out.UnixPath("big.pdf") + "'").exitCode, 0);
    const std::string content = ReadUnixFile(out.UnixPath("big.pdf"));
    EXPECT_NE(content.find(" 600 Tf"), std::string::npos);
    EXPECT_EQ(content.find(" 700 Tf"), std::string::npos);
    EXPECT_NE(content.find("1.16667 0 0 1.16667 "), std::string::npos) << content.substr(content.find("BT"), 300);
    // A character at 5 percent of its height wide, written as wide as the drawing face draws it:
    // below the library's 10 percent, so in the text matrix.
    std::smatch narrow;
    ASSERT_TRUE(std::regex_search(content, narrow, std::regex("\\b(0\\.0[0-9]+) 0 0 1 "))) << content;
    EXPECT_NEAR(0.05, std::stod(narrow[1].str()), 0.005);
    EXPECT_EQ(CountOccurrences(content, "300 Tc"), 1u);

    // The viewer draws the big character 700 points high: its box in pdftotext's bounding boxes.
    const ToolResult boxes = RunTool("pdftotext -bbox '" + out.UnixPath("big.pdf") + "' -");
    EXPECT_NE(boxes.output.find("<word"), std::string::npos);
}

TEST(TextPlacement, BasisOffsetsAndCharacterSplit)
{
    const TextOffset centre = TextOriginOffset(5, false, 40, 10, 10, 10);
    EXPECT_DOUBLE_EQ(centre.dx, -20);
    EXPECT_DOUBLE_EQ(centre.dy, -5);
    const TextOffset column = TextOriginOffset(9, true, 10, 40, 10, 10);
    EXPECT_DOUBLE_EQ(column.dx, -5);
    EXPECT_DOUBLE_EQ(column.dy, 40);
    const auto characters = SplitTextCharacters("aラー\x81");
    ASSERT_EQ(characters.size(), 4u);
    EXPECT_EQ(characters[1], "ラ");
    EXPECT_EQ(characters[3], "\x81");
    EXPECT_TRUE(ContainsDashLikeCharacter("ラーメン"));
    EXPECT_FALSE(ContainsDashLikeCharacter("縦書き"));
}

TEST(TextPlacement, UnterminatedFontNameIsReadBounded)
{
    TextRecord t{};
    SetHeader(t.header, kElementText);
    std::memset(t.font, 'A', sizeof t.font);
    t.text = "x";
    TextElement text(AsRecord(t));
    EXPECT_EQ(text.font.size(), 32u);
    EXPECT_EQ(text.text, "x");
}

}  // namespace

namespace {

TEST(CadPdfOutText, VectorFontTextsAreStrokesWhenTheSettingSaysSo)
{
    for (const char* mode : {"1", "0"}) {
        ExportSettingsFolder settings;
        settings.Write("PdfOut.ini", "SYSTEM", "modeCompDoc", "1");
        settings.Write("PdfOut.ini", "SYSTEM", "modeVectorFont", mode);
        ExportOutputFolder out;
        ExportDrawing drawing;
        drawing.Add(TextElementRecord("AB", "VectorFont", 10, 3, 0, 0));
        RecordedMessages messages;
        ASSERT_EQ(ExportTo(drawing, out.WindowsPath("v.pdf"), &messages), 0);
        const std::string content = ReadUnixFile(out.UnixPath("v.pdf"));
        if (mode[0] == '1') {
            EXPECT_EQ(content.find("BT\n"), std::string::npos);
            EXPECT_NE(content.find("1 J\n"), std::string::npos);  // round caps for the strokes
            EXPECT_GT(CountOccurrences(content, " l\n"), 3u);
        } else {
            EXPECT_NE(content.find("BT\n"), std::string::npos);
        }
    }
}

}  // namespace

// The PDF fonts' glyphs are not those of the faces the drawing draws its texts in: each text is
// written as long as the drawing draws it, its box, whatever the two faces' widths; a text with
// blanks too, which is shown through a font of its own (its line's words span the box).
TEST(CadPdfOutText, ATextIsWrittenAsLongAsItsBox)
{
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    struct Case { const char* text; const char* font; double ratio; double y; };
    const Case cases[] = {
        {"Drawing", "ＭＳ ゴシック", 1.0, 100},
        {"Proportional", "ＭＳ Ｐゴシック", 0.7, 50},
        {"Wide", "ＭＳ 明朝", 1.5, 0},
        {"Two words  and  blanks", "ＭＳ Ｐゴシック", 1.0, -50},
        {"A B C D", "ＭＳ Ｐゴシック", 0.7, -100},
    };
    for (const Case& c : cases) drawing.Add(TextElementRecord(c.text, c.font, 10, 3, -100, c.y, false, 0, c.ratio));
    RecordedMessages messages;
    ASSERT_EQ(ExportTo(drawing, out.WindowsPath("long.pdf"), &messages), 0)
        << (messages.texts.empty() ? "" : messages.texts[0]);
    const std::string boxes = RunTool("pdftotext -bbox '" + out.UnixPath("long.pdf") + "' -").output;
    const std::regex wordBox("xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"[-0-9.]+\">([^<]*)<");
    for (const Case& c : cases) {
        ElementRecord record = TextElementRecord(c.text, c.font, 10, 3, -100, c.y, false, 0, c.ratio);
        DicParamBlock block;
        std::memset(&block, 0, sizeof block);
        block.pointer334 = &record;
        ASSERT_EQ(1, ZUriDicFunction(kDicTextExtent, &block)) << c.text;
        const double boxPoints = block.real294 * 72 / 25.4;  // paper millimetres at a scale of 1
        // The words on the line of the text's first word, from the first one's left to the last one's right.
        const std::string first(c.text, std::strcspn(c.text, " "));
        double line = 0, left = 0, right = 0;
        bool found = false;
        for (int pass = 0; pass < 2; ++pass) {
            for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), wordBox); it != std::sregex_iterator(); ++it) {
                const double x0 = std::stod((*it)[1].str()), y0 = std::stod((*it)[2].str());
                const double x1 = std::stod((*it)[3].str());
                if (pass == 0 && !found && (*it)[4].str() == first) {
                    found = true;
                    line = y0;
                    left = x0;
                    right = x1;
                } else if (pass == 1 && std::fabs(y0 - line) < 0.5) {
                    left = std::min(left, x0);
                    right = std::max(right, x1);
                }
            }
            ASSERT_TRUE(found) << c.text << boxes;
        }
        EXPECT_NEAR(boxPoints, right - left, boxPoints * 0.01) << c.text;
    }
}
