#include "GTest.h"

#include "CadPdf/LoadPdf.h"
#include "Dravik.h"
#include "DravikDb.h"
#include "EngineRecords.h"
#include "PdfFixture.h"
#include "PdfImportFakes.h"
#include "MessageBoxAnswerer.h"
#include "TempFolder.h"
#include "TestOwnerWindow.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct TestDatabase
{
    EngineDbRecord record{};
    bool created = ZUriCreateDB(&record) == 1;
    ~TestDatabase()
    {
        if (created) ZUriDeleteDB(&record);
    }
};

}  // namespace

TEST(LoadPdfCommand, TakePageOption)
{
    struct Case { const char* text; int page; const char* rest; };
    const Case cases[] = {
        {"/PG:2 /OD C:\\a.pdf", 2, "/OD C:\\a.pdf"},
        {"/PG:1x2 C:\\a.pdf", 12, "C:\\a.pdf"},
        {"C:\\a.pdf", 0, "C:\\a.pdf"},
        {"/PG: C:\\a.pdf", 0, "C:\\a.pdf"},
        {"C:\\a.pdf /PG:0", 0, "C:\\a.pdf"},
        {"/PG:99999999999999 a.pdf", INT_MAX, "a.pdf"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(c.page, TakePageOption(text)) << c.text;
        EXPECT_EQ(c.rest, text) << c.text;
    }
}

TEST(LoadPdfCommand, BatchImportIntoTheCallersDatabase)
{
    StartCmdExFn start = LoadVellocStartCmdEx();
    ASSERT_NE(nullptr, start);
    TempFolder folder;
    PdfFixture pdf(595.2756, 841.8898);
    pdf.AddPage(595.2756, 841.8898);
    pdf.SetContent("0 0 m 100 0 l S", 0);
    pdf.SetContent("10 10 30 40 re S 1 0 0 RG 0 0 m 50 50 l S", 1);
    ASSERT_TRUE(folder.Write("two pages.pdf", pdf.Bytes()));

    struct Case { std::string line; int result; int elements; };
    const Case cases[] = {
        {folder.File("two pages.pdf") + " /c:PDF読込", 2, 1},
        {"/PG:1 " + folder.File("two pages.pdf") + " /c:PDF読込", 2, 5},
    };
    for (const Case& c : cases) {
        TestDatabase db;
        ASSERT_TRUE(db.created);
        MessageBoxAnswerer answer;
        EXPECT_EQ(c.result, start(nullptr, c.line.c_str(), &db.record)) << c.line;
        EXPECT_EQ(c.elements, ZUriGetElmNum(&db.record)) << c.line;
        EXPECT_EQ(0, answer.Count()) << answer.LastText();
    }
}

TEST(LoadPdfCommand, BadFilesGiveMinusOneAndAMessage)
{
    StartCmdExFn start = LoadVellocStartCmdEx();
    ASSERT_NE(nullptr, start);
    TempFolder folder;
    PdfFixture pdf;
    pdf.SetContent("0 0 m 100 0 l S");
    const std::string good = pdf.Bytes();
    folder.Write("empty.pdf", "");
    folder.Write("text.pdf", "hello");
    folder.Write("half.pdf", good.substr(0, good.size() / 2));
    folder.Write("good.pdf", good);
    struct Case { std::string line; int result; };
    const Case cases[] = {
        {folder.File("empty.pdf") + " /c:PDF読込", -1},
        {folder.File("text.pdf") + " /c:PDF読込", -1},
        {folder.File("half.pdf") + " /c:PDF読込", -1},
        {folder.File("missing.pdf") + " /c:PDF読込", -1},
        {"/PG:5 " + folder.File("good.pdf") + " /c:PDF読込", -1},  // no such page
        {std::string(300, 'x') + ".pdf /c:PDF読込", -1},           // longer than a path can be
    };
    for (const Case& c : cases) {
        TestDatabase db;
        MessageBoxAnswerer answer;
        EXPECT_EQ(c.result, start(nullptr, c.line.c_str(), &db.record)) << c.line;
        EXPECT_GE(answer.Count(), 1) << c.line;
        EXPECT_EQ(0, ZUriGetElmNum(&db.record));
    }
}

TEST(LoadPdfCommand, APageTheFileDoesNotHaveIsNamedAsSuch)
{
    StartCmdExFn start = LoadVellocStartCmdEx();
    ASSERT_NE(nullptr, start);
    TempFolder folder;
    PdfFixture pdf;
    pdf.AddPage(595, 842);
    pdf.SetContent("0 0 m 100 0 l S", 0);
    pdf.SetContent("0 0 m 100 0 l S", 1);
    ASSERT_TRUE(folder.Write("two.pdf", pdf.Bytes()));
    struct Case { std::string line; int result; const char* message; };
    const Case cases[] = {
        {"/PG:999 " + folder.File("two.pdf") + " /c:PDF読込", -1, "指定されたページ 1000 はありません（このPDFは 2 ページです）。"},
        {"/PG:2 " + folder.File("two.pdf") + " /c:PDF読込", -1, "指定されたページ 3 はありません（このPDFは 2 ページです）。"},
        {"/PG:1 " + folder.File("two.pdf") + " /c:PDF読込", 2, nullptr},
    };
    for (const Case& c : cases) {
        TestDatabase db;
        MessageBoxAnswerer answer;
        EXPECT_EQ(c.result, start(nullptr, c.line.c_str(), &db.record)) << c.line;
        if (c.message != nullptr) {
            EXPECT_EQ(1, answer.Count()) << c.line;
            EXPECT_EQ(c.message, answer.LastText()) << c.line;
            EXPECT_EQ("PDF読み込み", answer.LastCaption());
        } else {
            EXPECT_EQ(0, answer.Count()) << answer.LastText();
        }
    }
}

TEST(LoadPdfCommand, AFailedImportIntoTheCallersDrawingLeavesItsWindowOpen)
{
    StartCmdExFn start = LoadVellocStartCmdEx();
    ASSERT_NE(nullptr, start);
    TempFolder folder;
    PdfFixture pdf;
    pdf.SetContent("0 0 m 100 0 l S");
    ASSERT_TRUE(folder.Write("one.pdf", pdf.Bytes()));
    ASSERT_TRUE(folder.Write("text.pdf", "hello"));
    // The caller's database is the drawing of the active window, which the caller owns.
    const std::string lines[] = {
        "/PG:3 " + folder.File("one.pdf") + " /c:PDF読込",
        folder.File("text.pdf") + " /c:PDF読込",
        folder.File("missing.pdf") + " /c:PDF読込",
    };
    for (const std::string& line : lines) {
        TestOwnerWindow owner;
        Dader_InitCadApi(owner.Window());  // the host whose active drawing window is the caller's
        TestDatabase db;
        MessageBoxAnswerer answer;
        EXPECT_EQ(-1, start(owner.Window(), line.c_str(), &db.record)) << line;
        EXPECT_GE(answer.Count(), 1) << line;
        EXPECT_EQ(0, owner.CloseRequests()) << line;
        Dader_InitCadApi(nullptr);
    }
}

TEST(LoadPdfCommand, ImagesWarnOnceWhileThePluginStaysLoadedAfterThePageIsIn)
{
    StartCmdExFn start = LoadVellocStartCmdEx();
    ASSERT_NE(nullptr, start);
    TempFolder folder;
    PdfFixture pdf;
    PoDoFo::PdfObject* image = pdf.AddStream(std::string(3, '\0'));
    image->GetDictionary().AddKey(PoDoFo::PdfName("Subtype"), PoDoFo::PdfName("Image"));
    pdf.AddResource("XObject", "Im1", image);
    pdf.SetContent("q /Im1 Do Q 0 0 m 100 0 l S");
    ASSERT_TRUE(folder.Write("image.pdf", pdf.Bytes()));
    const std::string line = folder.File("image.pdf") + " /c:PDF読込";
    const int shown[] = {1, 0};  // the second import into the loaded plug-in is not told again
    for (int expected : shown) {
        TestDatabase db;
        MessageBoxAnswerer answer;
        EXPECT_EQ(1, start(nullptr, line.c_str(), &db.record));
        ASSERT_EQ(expected, answer.Count()) << answer.LastText();
        if (expected == 0) continue;
        EXPECT_EQ("確認", answer.LastCaption());
        EXPECT_NE(std::string::npos, answer.LastText().find("イメージデータ")) << answer.LastText();
    }
}

TEST(LoadPdfCommand, AFormBombEndsWithTheImportsErrorMessage)
{
    StartCmdExFn start = LoadVellocStartCmdEx();
    ASSERT_NE(nullptr, start);
    TempFolder folder;
    // A file of a few kilobytes whose Form of a megabyte is painted 400 times: past the import's
    // budget of bytes.
    const std::string bomb = FormBombPdf(std::string(1u << 20, ' '), 20);
    ASSERT_LT(bomb.size(), 64u * 1024u);
    ASSERT_TRUE(folder.Write("bomb.pdf", bomb));
    TestDatabase db;
    MessageBoxAnswerer answer;
    EXPECT_EQ(-1, start(nullptr, (folder.File("bomb.pdf") + " /c:PDF読込").c_str(), &db.record));
    EXPECT_EQ(1, answer.Count());
    EXPECT_EQ("図面情報に異常があるため読み込めませんでした。", answer.LastText());
    EXPECT_EQ(0, ZUriGetElmNum(&db.record));  // the line after the bomb is never reached
}

namespace {

// What the plug-in's own entry puts into an engine database from a file whose first element is
// a line 100 points long: the drawing units of a point, and each text with the length the engine
// draws it at.
struct ImportedTexts
{
    struct Text
    {
        TextRecord record;
        std::string text;
        double drawnLength;
        double drawnHeight;  // of a column: its length
    };
    double unitsPerPoint = 0;
    std::vector<Text> texts;
};

ImportedTexts ImportTexts(StartCmdExFn start, const std::string& path)
{
    ImportedTexts imported;
    TestDatabase db;
    MessageBoxAnswerer answer;
    EXPECT_EQ(1, start(nullptr, (path + " /c:PDF読込").c_str(), &db.record)) << path;  // its one page
    EXPECT_EQ(0, answer.Count()) << answer.LastText();
    uint8_t record[238];
    for (void* element = ZUriReadElement(nullptr, 0, record, &db.record); element != nullptr;
         element = ZUriReadElement(element, 1, record, &db.record)) {
        uint16_t type;
        std::memcpy(&type, record, sizeof type);
        if (type == kElementLine && imported.unitsPerPoint == 0) {
            LineRecord line;
            std::memcpy(&line, record, sizeof line);
            imported.unitsPerPoint = std::hypot(line.x2 - line.x1, line.y2 - line.y1) / 100;
        }
        if (type != kElementText) continue;
        ImportedTexts::Text text;
        std::memcpy(&text.record, record, sizeof text.record);
        text.text = text.record.text;
        // The box the engine lays the text out in, as a view draws it.
        ElementRecord measured;
        std::memcpy(&measured, record, sizeof measured);
        DicParamBlock block;
        std::memset(&block, 0, sizeof block);
        block.pointer334 = &measured;
        const bool extent = ZUriDicFunction(kDicTextExtent, &block) == 1;
        text.drawnLength = extent ? block.real294 : -1;
        text.drawnHeight = extent ? block.real302 : -1;
        imported.texts.push_back(text);
    }
    return imported;
}

const char kReferenceLine[] = "0 0 m 100 0 l S ";

}  // namespace

// A paragraph as TeX sets it, read by the plug-in's own entry into an engine database: every text
// of the Type 3 font and the Type 1 letter between them is as high as the font size they are set
// at; and the text after a string moves on by the character spacing of each of its characters.
TEST(LoadPdfCommand, TextsKeepTheirSizeAndPlaceInTheDrawing)
{
    StartCmdExFn start = LoadVellocStartCmdEx();
    ASSERT_NE(nullptr, start);
    TempFolder folder;
    PdfFixture paragraph(595.2756, 841.8898);
    AddTexParagraph(paragraph, kReferenceLine);
    ASSERT_TRUE(folder.Write("paragraph.pdf", paragraph.Bytes()));
    PdfFixture spaced(595.2756, 841.8898);
    spaced.AddResource("Font", "F1", spaced.AddSimpleFont("Type1", "Arial"));
    spaced.SetContent(std::string(kReferenceLine) + "BT /F1 12 Tf 100 700 Td 2 Tc (AB) Tj (C) Tj ET BT /F1 12 Tf 100 700 Td 0 Tc (AB) Tj (C) Tj ET");
    ASSERT_TRUE(folder.Write("spaced.pdf", spaced.Bytes()));

    const ImportedTexts lines = ImportTexts(start, folder.File("paragraph.pdf"));
    ASSERT_GT(lines.unitsPerPoint, 0);
    ASSERT_EQ(10u, lines.texts.size());
    for (const auto& text : lines.texts)
        EXPECT_NEAR(9.9626 * lines.unitsPerPoint, text.record.height, 1e-9) << text.text;

    // The same two strings with 2 points of character spacing and without: "C" lands 4 points
    // (two characters' spacing) further on.
    const std::vector<ImportedTexts::Text> strings = ImportTexts(start, folder.File("spaced.pdf")).texts;
    ASSERT_EQ(4u, strings.size());
    EXPECT_NEAR(4 * lines.unitsPerPoint, strings[1].record.x - strings[3].record.x, 1e-6);
}

// Fonts of every kind imported by the plug-in's own entry: the engine draws each text as long as
// the PDF draws its string, in whatever face the PDF font becomes (a proportional one included),
// and the next string lands right after it.
TEST(LoadPdfCommand, TextsAreAsLongAsThePdfDrawsThem)
{
    StartCmdExFn start = LoadVellocStartCmdEx();
    ASSERT_NE(nullptr, start);
    TempFolder folder;
    PdfFixture pdf(595.2756, 841.8898);
    // A, B and C are 400, 600 and 800 thousandths of an em where the PDF gives widths.
    const std::vector<double> widths = {400, 600, 800};
    pdf.AddResource("Font", "F1", pdf.AddSimpleFont("Type1", "Helvetica"));
    PoDoFo::PdfObject* proportional = pdf.AddSimpleFont("TrueType", "MS-PGothic");
    pdf.SetWidths(proportional, 'A', widths);
    pdf.AddResource("Font", "F2", proportional);
    pdf.AddResource("Font", "F3", pdf.AddType3Font(0.001, 'A', widths));
    PoDoFo::PdfObject* cid = pdf.AddType0Font("MS-Gothic", "Identity-H");
    pdf.SetCidWidths(cid, 34, widths);  // CIDs 34, 35, 36 are A, B, C
    pdf.AddResource("Font", "F4", cid);
    PoDoFo::PdfObject* kerned = pdf.AddSimpleFont("Type1", "ABCDEF+CMR10");
    pdf.SetWidths(kerned, 'A', widths);
    pdf.AddResource("Font", "F5", kerned);
    // Proportional Latin of a CID font, the widths in /W: the blank (CID 1) is 250 thousandths of
    // an em, A, B and C (CIDs 34, 35, 36) as above, through the CMaps that give those CIDs.
    const char* const latinEncodings[] = {"UniJIS-UCS2-H", "90msp-RKSJ-H", "83pv-RKSJ-H"};
    for (int i = 0; i < 3; ++i) {
        PoDoFo::PdfObject* latin = pdf.AddType0Font("MS-PGothic", latinEncodings[i]);
        pdf.SetCidWidths(latin, 1, {250});
        pdf.SetCidWidths(latin, 34, widths);
        pdf.AddResource("Font", ("F" + std::to_string(6 + i)).c_str(), latin);
    }
    struct Case { const char* font; const char* shown; double advance; };
    // Helvetica's "Type" is 2.223 em; "ABC" 1.8 em; a kerning number of -100 inside adds 0.1 em;
    // "AB CA" 2.45 em.
    const Case cases[] = {
        {"F1", "(Type) Tj", 2.223 * 12},
        {"F2", "(ABC) Tj", 1.8 * 12},
        {"F3", "(ABC) Tj", 1.8 * 12},
        {"F4", "<002200230024> Tj", 1.8 * 12},
        {"F5", "[(A) -100 (BC)] TJ", 1.9 * 12},
        {"F6", "<00410042002000430041> Tj", 2.45 * 12},
        {"F7", "(AB CA) Tj", 2.45 * 12},
        {"F8", "(AB CA) Tj", 2.45 * 12},
    };
    std::string content = kReferenceLine;
    double y = 700;
    for (const Case& c : cases) {
        content += std::string("BT /") + c.font + " 12 Tf 100 " + std::to_string(y) + " Td " + c.shown + " " + c.shown + " ET ";
        y -= 20;
    }
    pdf.SetContent(content);
    ASSERT_TRUE(folder.Write("fonts.pdf", pdf.Bytes()));

    const ImportedTexts imported = ImportTexts(start, folder.File("fonts.pdf"));
    ASSERT_GT(imported.unitsPerPoint, 0);
    ASSERT_EQ(2 * (sizeof cases / sizeof cases[0]), imported.texts.size());
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        const auto& first = imported.texts[2 * i];
        const auto& second = imported.texts[2 * i + 1];
        const double advance = c.advance * imported.unitsPerPoint;
        EXPECT_EQ(first.text, second.text) << c.font;
        EXPECT_NEAR(12 * imported.unitsPerPoint, first.record.height, 1e-9) << c.font;
        // The engine measures its faces in whole units at a height of 1000.
        EXPECT_NEAR(advance, first.drawnLength, advance * 0.01) << c.font << " " << first.text;
        EXPECT_NEAR(advance, second.record.x - first.record.x, 1e-6) << c.font;
    }
}

// Columns imported by the plug-in's own entry: the engine draws each as long as the PDF draws it
// down the page, whatever its glyphs' advances (/DW2 of half an em) and its character spacing, so
// a column ends where the next string of the PDF begins.
TEST(LoadPdfCommand, ColumnsAreAsLongAsThePdfDrawsThem)
{
    StartCmdExFn start = LoadVellocStartCmdEx();
    ASSERT_NE(nullptr, start);
    TempFolder folder;
    PdfFixture pdf(595.2756, 841.8898);
    PoDoFo::PdfObject* halfEm = pdf.AddType0Font("MS-Mincho", "Identity-V");
    pdf.Descendant(halfEm)->GetDictionary().AddKey(PoDoFo::PdfName("DW2"), Numbers({880, -500}));
    pdf.AddResource("Font", "F1", halfEm);
    pdf.AddResource("Font", "F2", pdf.AddType0Font("MS-Mincho", "90ms-RKSJ-V"));
    // CID 844 is a small hiragana i; the second column's characters stand 2 points closer than
    // their ems (Tc 2 moves up the column).
    pdf.SetContent(std::string(kReferenceLine) + "BT /F1 12 Tf 100 700 Td <034c034c034c> Tj <034c> Tj ET "
                                                 "BT /F2 12 Tf 200 700 Td 2 Tc (あいう) Tj 0 Tc (え) Tj ET");
    ASSERT_TRUE(folder.Write("columns.pdf", pdf.Bytes()));

    const ImportedTexts imported = ImportTexts(start, folder.File("columns.pdf"));
    ASSERT_GT(imported.unitsPerPoint, 0);
    ASSERT_EQ(4u, imported.texts.size());
    const double unit = imported.unitsPerPoint;
    struct Column { size_t text; double length; double drop; };
    const Column columns[] = {{0, 18, 18}, {2, 36 - 4, 36 - 6}};
    for (const Column& c : columns) {
        const auto& column = imported.texts[c.text];
        const auto& next = imported.texts[c.text + 1];
        EXPECT_NE(0, column.record.flags & kTextVertical) << column.text;
        EXPECT_NEAR(12 * unit, column.record.height, 1e-9) << column.text;
        EXPECT_NEAR(c.length * unit, column.drawnHeight, 1e-6) << column.text;
        EXPECT_NEAR(c.drop * unit, column.record.y - next.record.y, 1e-6) << column.text;
    }
}
