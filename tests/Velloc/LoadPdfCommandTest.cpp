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

// A paragraph as TeX sets it, read by the plug-in's own entry into an engine database: every text
// of the Type 3 font is as high as the Type 1 letter between them, all set at one size; and the
// text after a string moves on by the character spacing of each of its characters.
TEST(LoadPdfCommand, TextsKeepTheirSizeAndPlaceInTheDrawing)
{
    StartCmdExFn start = LoadVellocStartCmdEx();
    ASSERT_NE(nullptr, start);
    TempFolder folder;
    PdfFixture paragraph(595.2756, 841.8898);
    AddTexParagraph(paragraph);
    ASSERT_TRUE(folder.Write("paragraph.pdf", paragraph.Bytes()));
    PdfFixture spaced(595.2756, 841.8898);
    spaced.AddResource("Font", "F1", spaced.AddSimpleFont("Type1", "Arial"));
    spaced.SetContent("BT /F1 12 Tf 100 700 Td 2 Tc (AB) Tj (C) Tj ET BT /F1 12 Tf 100 700 Td 0 Tc (AB) Tj (C) Tj ET");
    ASSERT_TRUE(folder.Write("spaced.pdf", spaced.Bytes()));

    auto textsOf = [&](const char* name) {
        std::vector<TextRecord> texts;
        TestDatabase db;
        MessageBoxAnswerer answer;
        EXPECT_EQ(1, start(nullptr, (folder.File(name) + " /c:PDF読込").c_str(), &db.record)) << name;  // its one page
        uint8_t record[238];
        for (void* element = ZUriReadElement(nullptr, 0, record, &db.record); element != nullptr;
             element = ZUriReadElement(element, 1, record, &db.record)) {
            TextRecord text;
            std::memcpy(&text, record, sizeof text);
            uint16_t type;
            std::memcpy(&type, record, sizeof type);
            if (type == kElementText) texts.push_back(text);
        }
        return texts;
    };

    const std::vector<TextRecord> lines = textsOf("paragraph.pdf");
    ASSERT_EQ(10u, lines.size());
    for (const TextRecord& text : lines) EXPECT_NEAR(lines[4].height, text.height, 1e-9) << text.text;

    // The same two strings with 2 points of character spacing and without: "C" lands 4 points
    // (two characters' spacing) further on.
    const std::vector<TextRecord> strings = textsOf("spaced.pdf");
    ASSERT_EQ(4u, strings.size());
    const double unitsPerPoint = strings[0].height / 12;
    EXPECT_NEAR(4 * unitsPerPoint, strings[1].x - strings[3].x, 1e-6);
}
