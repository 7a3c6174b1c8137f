// Drawings exported by "PDF保存" come back through the import: compared on paper, since the
// import takes its scale from the paper.
#include "GTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CadPdf/CadPdfOut.h"
#include "CadPdf/FontExchangeTable.h"
#include "CadPdf/PdfImportConverter.h"
#include "CadPdf/PdfImportHost.h"
#include "EngineBinding.h"
#include "ExportFixture.h"
#include "MessageBoxAnswerer.h"
#include "PdfImportFakes.h"
#include "RecordingDocument.h"
#include "TestOwnerWindow.h"
#include "VellocModule.h"


namespace {

// Exports the drawing by "PDF保存" (batch) into the folder and imports the file's first page.
void ExportAndImport(ExportDrawing& drawing, const ExportOutputFolder& out, const char* name,
                     FakeImportServices& fake, RecordingDocument& imported)
{
    StartCmdExFn start = LoadVellocStartCmdEx();
    // ASSERT inside this void helper only returns from the helper, not from the test. Each test
    // therefore checks HasFatalFailure right after the call, so it never reads a half-done import.
    ASSERT_NE(start, nullptr);
    {
        // The answerer is confined to the export block, so its last text is reported when the
        // command's answer is not 0. It does not stay in scope while the import runs.
        MessageBoxAnswerer answerer;
        // The batch form of the command is the output path followed by "/c:PDF保存". The drawing
        // database is passed as the third argument, the command's context.
        const std::string line = out.WindowsPath(name) + " /c:PDF保存";
        ASSERT_EQ(0, start(nullptr, line.c_str(), drawing.db())) << answerer.LastText();
    }
    PdfImportConverter converter(&imported, fake.services);
    ASSERT_EQ(0, converter.OpenPdf(out.WindowsPath(name)));
    // The factor is 25.4 / (72 × scale). A length of p points becomes p·25.4/(72·scale) drawing
    // units, and multiplying that by imported.scale gives p·25.4/72 millimetres. So every check
    // below compares millimetres on paper.
    converter.unitFactor = 1.0 / (imported.scale * 72 / 25.4);
    ASSERT_EQ(0, converter.ConvertPage(0));
}

}  // namespace

TEST(PdfRoundTrip, LinesAndCirclesComeBackOnTheirLayers)
{
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    // A drawing unit times 0.01 is a millimetre on paper: for example, 5000 becomes 50 mm.
    const double exportScale = 0.01;  // 1/100 on A4 landscape
    drawing.SetPaper(297, 210);
    drawing.SetScale(exportScale);
    drawing.NameLayer(0, "壁");
    drawing.NameLayer(1, "電気");
    struct Line { double x1, y1, x2, y2; int layer; };
    // Both layers are used, and the third line is short: 2 mm by 0.5 mm on paper. The other lines
    // reach −120 and 80 mm, which is still inside the 297 by 210 mm sheet.
    const Line lines[] = {{-5000, -3000, 5000, 3000, 0}, {-12000, 8000, 3000, -7000, 1}, {100, 200, 300, 250, 1}};
    for (const Line& l : lines) drawing.Add(LineElement(l.x1, l.y1, l.x2, l.y2, static_cast<uint16_t>(l.layer)));
    // On paper the circle has centre (20, 10) and radius 15, as checked below.
    drawing.Add(CircleElement(2000, 1000, 1500, 0));
    FakeImportServices fake;
    RecordingDocument imported;
    ExportAndImport(drawing, out, "round.pdf", fake, imported);
    // Stop here if ExportAndImport hit a fatal assertion.
    if (HasFatalFailure()) return;

    // On paper: millimetres from the page centre.
    const auto got = imported.Of('L');
    // The imported lines are compared by index, so this relies on the import giving them back in
    // the export's order.
    ASSERT_EQ(3u, got.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(lines[i].x1 * exportScale, got[i].x1 * imported.scale, 0.01) << i;
        EXPECT_NEAR(lines[i].y1 * exportScale, got[i].y1 * imported.scale, 0.01) << i;
        EXPECT_NEAR(lines[i].x2 * exportScale, got[i].x2 * imported.scale, 0.01) << i;
        EXPECT_NEAR(lines[i].y2 * exportScale, got[i].y2 * imported.scale, 0.01) << i;
        // The layer is checked by its name, so the number the import gives the layer need not
        // match the exported one.
        EXPECT_EQ(lines[i].layer == 0 ? "壁" : "電気", imported.layerNames[got[i].layer]) << i;
    }
    const auto circles = imported.Of('C');
    ASSERT_EQ(1u, circles.size());
    // x2 holds the radius: 1500 × 0.01 = 15 mm.
    EXPECT_NEAR(20, circles[0].x1 * imported.scale, 0.01);
    EXPECT_NEAR(10, circles[0].y1 * imported.scale, 0.01);
    EXPECT_NEAR(15, circles[0].x2 * imported.scale, 0.01);
    EXPECT_EQ("壁", imported.layerNames[circles[0].layer]);
}

TEST(PdfRoundTrip, TextsKeepStringSizeRatioSpacingAngleAndPlace)
{
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    const double exportScale = 0.01;
    drawing.SetPaper(297, 210);
    drawing.SetScale(exportScale);
    struct Text { const char* text; double x, y, height, angleDegrees, widthRatio, spacing; };
    const Text texts[] = {
        {"電気ABC", -3000, 2000, 500, 0, 1.0, 0},
        {"盤", 1000, -1500, 300, 90, 1.0, 0},
        {"分電盤", -8000, -4000, 400, 30, 0.6, 100},   // narrow characters, 1 mm apart on paper
        {"幹線W", 6000, 5000, 250, 0, 1.5, 40},
    };
    for (const Text& t : texts) {
        TextRecord record{};
        SetHeader(record.header, kElementText);
        record.header[13] = 3;  // horizontal text
        record.angle = t.angleDegrees * 3.141592653589793 / 180;
        record.height = t.height;
        record.widthRatio = t.widthRatio;
        record.spacing = t.spacing;
        std::strcpy(record.font, "ＭＳ ゴシック");
        record.x = t.x;
        record.y = t.y;
        record.text = t.text;
        drawing.Add(AsRecord(record));
    }
    FakeImportServices fake;
    PdfImportHost host;  // the real font measures: the export lowered the texts by their descent
    // The same host measures fonts for the import, so the descent the export lowered the texts by
    // can be taken back.
    fake.services.textMeasure = &host;
    RecordingDocument imported;
    ExportAndImport(drawing, out, "texts.pdf", fake, imported);
    if (HasFatalFailure()) return;
    const auto got = imported.Of('T');
    ASSERT_EQ(std::size(texts), got.size());
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(texts[i].text, got[i].text) << i;
        // Worked values for "分電盤": height 400 × 0.01 = 4 mm, width 400 × 0.6 × 0.01 = 2.4 mm,
        // spacing 100 × 0.01 = 1 mm.
        EXPECT_NEAR(texts[i].height * exportScale, got[i].charHeight * imported.scale, 0.01) << i;
        EXPECT_NEAR(texts[i].height * texts[i].widthRatio * exportScale, got[i].charWidth * imported.scale, 0.01) << i;
        EXPECT_NEAR(texts[i].spacing * exportScale, got[i].spacing * imported.scale, 0.01) << i;
        EXPECT_NEAR(texts[i].angleDegrees, got[i].angle, 0.01) << i;
        // The reference point comes back in x1, y1. For the first text that is (−30, 20) mm.
        EXPECT_NEAR(texts[i].x * exportScale, got[i].x1 * imported.scale, 0.01) << i;
        EXPECT_NEAR(texts[i].y * exportScale, got[i].y1 * imported.scale, 0.01) << i;
    }
}

// A text with blanks is written through a CMap of its own that builds on the predefined one:
// the import reads the direction from the CMap it builds on.
TEST(PdfRoundTrip, TextsWithBlanksKeepTheirDirection)
{
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    drawing.SetPaper(297, 210);
    drawing.SetScale(0.01);
    struct Text {
        const char* text;
        bool vertical;
    };
    const Text texts[] = {{"A B", false}, {"縦 書", true}, {"縦書", true}, {"AB", false}};
    double x = -8000;
    for (const Text& t : texts) {
        TextRecord record{};
        SetHeader(record.header, kElementText);
        record.header[13] = 1;
        record.height = 500;
        record.widthRatio = 1.0;
        std::strcpy(record.font, "ＭＳ ゴシック");
        record.flags = t.vertical ? kTextVertical : 0;
        record.x = x;
        record.y = 5000;
        record.text = t.text;
        drawing.Add(AsRecord(record));
        // The texts are 4000 units apart, at x = −8000, −4000, 0 and 4000, so none of them
        // overlap.
        x += 4000;
    }
    FakeImportServices fake;
    RecordingDocument imported;
    ExportAndImport(drawing, out, "directions.pdf", fake, imported);
    if (HasFatalFailure()) return;
    const auto got = imported.Of('T');
    ASSERT_EQ(std::size(texts), got.size());
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(texts[i].text, got[i].text) << i;
        // The expected textMode goes with the direction: 4 for vertical text, 3 for horizontal.
        EXPECT_EQ(texts[i].vertical ? 1 : 0, got[i].vertical) << texts[i].text;
        EXPECT_EQ(texts[i].vertical ? 4 : 3, got[i].textMode) << texts[i].text;
    }
}

TEST(PdfRoundTrip, ArcsAndEllipsesComeBackAsLinesOnTheirCurves)
{
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    const double exportScale = 0.01;
    const double pi = std::acos(-1.0);
    drawing.SetPaper(297, 210);
    drawing.SetScale(exportScale);
    drawing.Add(ArcElement(-5000, 0, 2000, 0, pi / 2, false));  // on paper: centre (-50, 0), radius 20
    // The ratio 0.5 halves the 30 mm semi-axis, which gives the 15 mm minor semi-axis used in
    // onEllipse.
    drawing.Add(EllipseElement(5000, 3000, 8000, 3000, 0.5));   // centre (50, 30), major axis to (80, 30): 30 by 15
    FakeImportServices fake;
    RecordingDocument imported;
    ExportAndImport(drawing, out, "curves.pdf", fake, imported);
    if (HasFatalFailure()) return;

    EXPECT_TRUE(imported.Of('C').empty()) << "curves are not read back as circles";
    const auto lines = imported.Of('L');
    ASSERT_GT(lines.size(), 8u) << "each curve comes back as several lines";
    // Each vertex lies on its curve within 0.01 mm plus the PDF library's 0.03 % of the radius.
    const auto onArc = [](double x, double y) {
        // For radius 20 the tolerance is 0.01 + 0.006 = 0.016 mm.
        const double tolerance = 0.01 + 0.0003 * 20;
        // Only the quarter with x ≥ −50 and y ≥ 0 counts, so a vertex elsewhere on the full circle
        // is rejected.
        return std::fabs(std::hypot(x + 50, y) - 20) <= tolerance && x >= -50 - tolerance && y >= -tolerance;
    };
    const auto onEllipse = [](double x, double y) {
        const double tolerance = 0.01 + 0.0003 * 30;
        const double u = (x - 50) / 30, v = (y - 30) / 15;
        // The deviation of the normalised radius is scaled by the minor semi-axis, 15, to turn it
        // into millimetres. The tolerance here is 0.01 + 0.009 = 0.019 mm.
        return std::fabs(std::hypot(u, v) - 1) * 15 <= tolerance;
    };
    int arcVertices = 0, ellipseVertices = 0;
    bool arcStart = false, arcEnd = false;
    for (const auto& line : lines) {
        // Both endpoints of every line must lie on one of the two curves.
        for (const auto& p : {std::make_pair(line.x1, line.y1), std::make_pair(line.x2, line.y2)}) {
            const double x = p.first * imported.scale, y = p.second * imported.scale;
            if (onArc(x, y)) {
                ++arcVertices;
                arcStart = arcStart || std::hypot(x + 30, y) < 0.02;
                arcEnd = arcEnd || std::hypot(x + 50, y - 20) < 0.02;
            } else if (onEllipse(x, y)) {
                ++ellipseVertices;
            } else {
                ADD_FAILURE() << "a vertex on neither curve: " << x << ", " << y;
            }
        }
    }
    // More than two arc vertices and more than four ellipse vertices show that each curve was
    // broken into several lines.
    EXPECT_GT(arcVertices, 2);
    EXPECT_GT(ellipseVertices, 4);
    EXPECT_TRUE(arcStart && arcEnd) << "the arc's lines run from its start to its end point";
}

// Every face the exchange table knows, offered by the program and used by a text, comes back in
// that face: the file names "MS Mincho" "MSMincho", as a PDF name cannot hold the blank.
TEST(PdfRoundTrip, TextsKeepEveryFaceOfTheExchangeTable)
{
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    size_t count = 0;
    // The table's rows can repeat a localName, so the faces are de-duplicated in table order.
    const FontFaceName* rows = FontFaceNameTable(&count);
    std::vector<std::string> faces;
    for (size_t i = 0; i < count; ++i)
        if (std::find(faces.begin(), faces.end(), rows[i].localName) == faces.end()) faces.push_back(rows[i].localName);

    // The program offers every face of the table: the export table has a pair for each.
    TestOwnerWindow owner;
    owner.textFonts = faces;
    SetOwnerWindow(owner.Window());
    struct HostFontsBack {
        // The destructor runs even when an assertion returns early. It detaches the owner window
        // and reloads the export table without it, so later tests see the default fonts.
        ~HostFontsBack()
        {
            SetOwnerWindow(nullptr);
            ExportFontTable().LoadExport();
        }
    } back;
    ExportFontTable().LoadExport();

    ExportDrawing drawing;
    // On A0 paper at scale 1, drawing units are millimetres.
    drawing.SetPaper(1189, 841);
    drawing.SetScale(1.0);
    std::map<std::string, std::string> faceOfText;
    for (size_t i = 0; i < faces.size(); ++i) {
        char text[16];
        // The names F000, F001, … are unique per face. They are the key used to find each text's
        // face after the import.
        std::snprintf(text, sizeof text, "F%03u", static_cast<unsigned>(i));
        faceOfText[text] = faces[i];
        TextRecord record{};
        SetHeader(record.header, kElementText);
        record.header[13] = 3;
        record.height = 8;
        record.widthRatio = 1.0;
        // record{} zeroed the buffer and strncpy copies at most size − 1 bytes, so a long name is
        // cut short but stays terminated.
        std::strncpy(record.font, faces[i].c_str(), sizeof record.font - 1);
        // There are 16 texts per row, 70 mm apart (x from −560 to 490), and rows step 20 mm down
        // from 380.
        record.x = -560.0 + 70.0 * static_cast<double>(i % 16);
        record.y = 380.0 - 20.0 * static_cast<double>(i / 16);
        // The pointer refers to the key of a std::map node, which stays in place until the map is
        // destroyed. A local buffer would be overwritten on the next iteration.
        record.text = faceOfText.find(text)->first.c_str();
        drawing.Add(AsRecord(record));
    }
    {
        QmCadDocument document(nullptr);
        document.database = drawing.db();
        RecordedMessages messages;
        // The writer is called directly here, not through the command.
        CadPdfOut writer(&document, &messages);
        ASSERT_EQ(0, writer.Export(out.WindowsPath("faces.pdf").c_str()))
            << (messages.texts.empty() ? "" : messages.texts[0]);
    }
    // qpdf exits with 0 only when it finds the file's structure valid.
    const ToolResult check = RunTool("qpdf --check '" + out.UnixPath("faces.pdf") + "'");
    EXPECT_EQ(check.exitCode, 0) << check.output.substr(0, 2000);

    FakeImportServices fake;
    PdfImportHost host;  // the import's own font exchange table
    fake.services.textMeasure = &host;
    RecordingDocument imported;
    PdfImportConverter converter(&imported, fake.services);
    ASSERT_EQ(0, converter.OpenPdf(out.WindowsPath("faces.pdf")));
    ASSERT_EQ(0, converter.ConvertPage(0));
    const auto texts = imported.Of('T');
    // There must be exactly one text per face.
    ASSERT_EQ(faces.size(), texts.size());
    for (const auto& text : texts) {
        // Texts are matched by their string rather than their position, so the import's order does
        // not matter.
        const auto written = faceOfText.find(text.text);
        ASSERT_NE(written, faceOfText.end()) << text.text;
        EXPECT_EQ(written->second, text.font) << text.text;
    }
}
