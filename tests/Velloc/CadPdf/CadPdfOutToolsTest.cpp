// Drawings built through the engine, exported, and checked by the PDF tools a user would trust.
#include "GTest.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "CadPdf/CadPdfOut.h"
#include "CadPdf/PdfOutSettings.h"
#include "ExportFixture.h"
#include "GeometryRoutines.h"
#include "QmCadDocument.h"

namespace {

// Angles of the arc test below are in radians, so its quarter arc runs from 0 to kPi / 2.
constexpr double kPi = 3.14159265358979323846;

// The page's content stream, uncompressed, through qpdf.
std::string PageContent(const ExportOutputFolder& out, const std::string& name)
{
    // qpdf rewrites the file beside it, with ".qdf" added, with every stream uncompressed and no
    // object streams, so operators such as "BDC" can be counted as plain text. The tool's exit
    // code is not looked at; the caller sees only what is read back.
    const std::string qdf = out.UnixPath(name + ".qdf");
    RunTool("qpdf --qdf --object-streams=disable '" + out.UnixPath(name) + "' '" + qdf + "'");
    return ReadUnixFile(qdf);
}

// The value of one "Key: value" line of pdfinfo.
std::string InfoValue(const std::string& output, const std::string& key)
{
    // Only the first "Key:" in the output is used, and an absent key gives an empty string. Blanks
    // after the colon are skipped and the value runs to the end of its line: "PDF version:
    // 1.5\n" gives "1.5".
    const size_t at = output.find(key + ":");
    if (at == std::string::npos) return std::string();
    size_t begin = output.find_first_not_of(' ', at + key.size() + 1);
    size_t end = output.find('\n', begin);
    return output.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The result starts at -2, which is neither 0 (written) nor -1 (refused), the two values the tests
// expect, so an export that never set it could not pass.
struct ExportRun {
    int result = -2;
    RecordedMessages messages;
};

// A null drawing leaves the document without a database, which is how the "no database" case is
// made. The document and writer live only for this call; the run keeps the writer's result and
// every message it recorded.
ExportRun Export(ExportDrawing* drawing, const std::string& windowsPath)
{
    QmCadDocument document(nullptr);
    document.database = drawing != nullptr ? drawing->db() : nullptr;
    ExportRun run;
    CadPdfOut writer(&document, &run.messages);
    run.result = writer.Export(windowsPath.c_str());
    return run;
}

TEST(CadPdfOutTools, FixtureDrawingIsAValidLayeredPdf)
{
    const double tolerances[2] = {1e-6, 1e-6};
    VyCAL_INIT(tolerances);  // as the command does before it exports (arc ends need it)
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    BuildLayeredFixture(drawing);
    const ExportRun run = Export(&drawing, out.WindowsPath("fixture.pdf"));
    ASSERT_EQ(run.result, 0) << (run.messages.texts.empty() ? "" : run.messages.texts[0]);
    EXPECT_TRUE(run.messages.texts.empty());
    const std::string pdf = out.UnixPath("fixture.pdf");

    const ToolResult check = RunTool("qpdf --check '" + pdf + "'");
    EXPECT_EQ(check.exitCode, 0) << check.output;

    const ToolResult info = RunTool("pdfinfo '" + pdf + "'");
    // 420 x 297 mm at 72 / 25.4 points a millimetre is 1190.55 x 841.89 points. The check keeps
    // only the prefix (rfind at 0), so whatever pdfinfo writes after the numbers does not matter.
    EXPECT_EQ(InfoValue(info.output, "PDF version"), "1.5") << info.output;
    EXPECT_EQ(InfoValue(info.output, "Producer"), "Brisco");
    EXPECT_EQ(InfoValue(info.output, "Page size").rfind("1190.55 x 841.89 pts", 0), 0u);

    // In qpdf's JSON form the catalogue's /PageMode /UseOC opens the viewer's layer panel, and the
    // optional-content default /BaseState is /ON.
    const ToolResult json = RunTool("qpdf --json=2 --json-key=qpdf '" + pdf + "'");
    EXPECT_NE(json.output.find("\"/PageMode\": \"/UseOC\""), std::string::npos);
    EXPECT_NE(json.output.find("\"/BaseState\": \"/ON\""), std::string::npos);
    // Groups in layer order: 壁 (0), 隠し (2), ロック (3), "6" (5); the unnamed layer has none.
    const size_t wall = json.output.find(u8"\"/Name\": \"u:壁\"");
    const size_t hidden = json.output.find(u8"\"/Name\": \"u:隠し\"");
    const size_t locked = json.output.find(u8"\"/Name\": \"u:ロック\"");
    const size_t blank = json.output.find(u8"\"/Name\": \"u:6\"");
    // Only the first group is asserted; the others are compared to it, and the last one is also
    // checked for presence.
    ASSERT_NE(wall, std::string::npos) << json.output.substr(0, 4000);
    EXPECT_LT(wall, hidden);
    EXPECT_LT(hidden, locked);
    EXPECT_LT(locked, blank);
    EXPECT_NE(blank, std::string::npos);

    // The viewer's layer list: every group on, in layer order.
    const ToolResult layers = RunTool("mutool draw -Y -o /dev/null '" + pdf + "'");
    // One string with the newlines in it checks the order of the four layers and that each is on,
    // as the viewer lists them.
    EXPECT_NE(layers.output.find(u8"layer 1 (on): 壁\nlayer 2 (on): 隠し\nlayer 3 (on): ロック\nlayer 4 (on): 6\n"),
              std::string::npos)
        << layers.output;

    const std::string content = PageContent(out, "fixture.pdf");
    // Every marked-content start has its end. The group names follow the written groups in order,
    // oc0 to oc3 for the four named layers, so oc1 is the hidden layer and oc2 the locked one.
    EXPECT_EQ(CountOccurrences(content, " BDC"), CountOccurrences(content, "EMC"));
    EXPECT_GT(CountOccurrences(content, "/OC /oc0 BDC"), 10u);
    EXPECT_EQ(CountOccurrences(content, "/OC /oc1 BDC"), 0u);  // the hidden layer's line is left out
    EXPECT_EQ(CountOccurrences(content, "/OC /oc2 BDC"), 1u);  // locked
    EXPECT_EQ(CountOccurrences(content, "/OC /oc3 BDC"), 1u);  // blank name
    // Sixteen dash lengths of 2 mm (6 points) written whole.
    EXPECT_NE(content.find("[6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6] 0 d"), std::string::npos);
    // The blank before "]" is part of the writer's exact output, so the search must keep it.
    EXPECT_NE(content.find("[9 3 ] 0 d"), std::string::npos);
    // The locked layer's line is in colour 2 (red); colour 1 is blue.
    EXPECT_NE(content.find("1 0 0 RG"), std::string::npos);
    EXPECT_NE(content.find("0 0 1 RG"), std::string::npos);

    // mutool trace reports each drawing call the viewer makes, in its XML-like form, with layers,
    // colours and dashes as it resolved them.
    const ToolResult trace = RunTool("mutool trace '" + pdf + "'");
    EXPECT_EQ(trace.exitCode, 0) << trace.output.substr(0, 2000);
    EXPECT_NE(trace.output.find("<stroke_path"), std::string::npos);
    // Layers as the viewer sees them: the hidden layer's line is not drawn, the locked one is red.
    EXPECT_GT(CountOccurrences(trace.output, u8"<layer name=\"壁\"/>"), 10u);
    EXPECT_EQ(CountOccurrences(trace.output, u8"<layer name=\"隠し\"/>"), 0u);
    EXPECT_EQ(CountOccurrences(trace.output, u8"<layer name=\"ロック\"/>"), 1u);
    // The locked layer's start must be followed straight away by its one stroked line, at the
    // exact width the viewer reports.
    EXPECT_NE(trace.output.find(u8"<layer name=\"ロック\"/>\n<stroke_path linewidth=\".3685\""), std::string::npos);
    // Colours as the viewer sees them: the locked layer's line red, the wall layer's lines blue.
    const auto layerPart = [&](const std::string& name) {
        const size_t begin = trace.output.find("<layer name=\"" + name + "\"/>");
        return begin == std::string::npos ? std::string() : trace.output.substr(begin, trace.output.find("<end_layer/>", begin) - begin);
    };
    EXPECT_NE(layerPart(u8"ロック").find("color=\"1 0 0\""), std::string::npos) << layerPart(u8"ロック");
    EXPECT_NE(layerPart(u8"壁").find("color=\"0 0 1\""), std::string::npos) << layerPart(u8"壁");
    EXPECT_NE(trace.output.find("dash=\"6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6\""), std::string::npos);
    EXPECT_NE(trace.output.find("<fill_path"), std::string::npos);  // black dot and triangle
}

TEST(CadPdfOutTools, OriginModeAndScalePlaceTheDrawing)
{
    // Each case exports one horizontal line and reads the position and length of its first move
    // and line in points.
    struct Case {
        int originMode;
        double scale;
        double x1, x2;
        double expectedStartX, expectedLength;  // points
    };
    // Points per millimetre, about 2.8346. In the first case the default paper is 420 mm wide, so
    // its centre is 210 mm, 595.28 points, from the left edge. In the last case 1000 units at 1/50
    // are 20 mm, about 56.69 points.
    const double mm = 72.0 / 25.4;
    const Case cases[] = {
        {0, 1.0, 0, 10, 210 * mm, 10 * mm},          // origin at the page centre
        {1, 1.0, 0, 10, 0, 10 * mm},                 // origin at the lower left corner
        {1, 1.0 / 50, 0, 1000, 0, 20 * mm},          // 1/50: 1000 units are 20 mm
    };
    for (const Case& c : cases) {
        ExportSettingsFolder settings;
        // Tests that read the file's bytes directly, without qpdf, set modeCompDoc to 1.
        settings.Write("PdfOut.ini", "SYSTEM", "modeCompDoc", "1");
        ExportOutputFolder out;
        ExportDrawing drawing;
        drawing.SetOriginMode(c.originMode);
        drawing.SetScale(c.scale);
        drawing.Add(LineElement(c.x1, 0, c.x2, 0));
        ASSERT_EQ(Export(&drawing, out.WindowsPath("o.pdf")).result, 0);
        const std::string content = ReadUnixFile(out.UnixPath("o.pdf"));
        float mx = 0, my = 0, lx = 0, ly = 0;
        // The first move is found, then the parse starts at the beginning of its line. A blank in
        // sscanf's format also matches a newline, so the move and the line can sit on separate
        // lines.
        const size_t m = content.find(" m\n");
        ASSERT_NE(m, std::string::npos);
        const size_t lineStart = content.rfind('\n', m) + 1;
        ASSERT_EQ(std::sscanf(content.c_str() + lineStart, "%f %f m %f %f l", &mx, &my, &lx, &ly), 4)
            << content.substr(lineStart, 80);
        EXPECT_NEAR(mx, c.expectedStartX, 0.01) << c.originMode << " " << c.scale;
        EXPECT_NEAR(lx - mx, c.expectedLength, 0.01) << c.originMode << " " << c.scale;
    }
}

TEST(CadPdfOutTools, FailuresShowTheirMessageAndWriteNothing)
{
    struct Case {
        const char* name;
        double paperWidthMm;
        bool withElement;
        bool withDatabase;
        const char* expectedStart;
    };
    // 5080 mm is 14400 points, so the first width is just past the limit. 1.0583333 mm is 3 points
    // (3 * 25.4 / 72), which is still accepted. An empty drawing and a missing database give the
    // same message.
    const Case cases[] = {
        {"paper too wide", 14400.0001 * 25.4 / 72.0, true, true, "現在の用紙サイズ 横:"},
        {"paper 3 points accepted", 1.0583333, true, true, nullptr},
        {"empty drawing", 420, false, true, "PDFを保存するデータがありません。"},
        {"no database", 420, false, false, "PDFを保存するデータがありません。"},
    };
    for (const Case& c : cases) {
        ExportSettingsFolder settings;
        ExportOutputFolder out;
        ExportDrawing drawing;
        drawing.SetPaper(c.paperWidthMm, 297);
        if (c.withElement) drawing.Add(LineElement(0, 0, 1, 1));
        const ExportRun run = Export(c.withDatabase ? &drawing : nullptr, out.WindowsPath("f.pdf"));
        // The file counts as written when Windows reports any attributes for the path.
        const bool written = GetFileAttributesA(out.WindowsPath("f.pdf").c_str()) != INVALID_FILE_ATTRIBUTES;
        if (c.expectedStart == nullptr) {
            EXPECT_EQ(run.result, 0) << c.name;
            EXPECT_TRUE(written) << c.name;
            continue;
        }
        EXPECT_EQ(run.result, -1) << c.name;
        EXPECT_FALSE(written) << c.name;
        ASSERT_EQ(run.messages.texts.size(), 1u) << c.name;
        // Only the start of the message is compared, because the rest names values that vary.
        EXPECT_EQ(run.messages.texts[0].rfind(c.expectedStart, 0), 0u) << c.name << ": " << run.messages.texts[0];
    }
}

TEST(CadPdfOutTools, PaperSizeMessageNamesTheSizeAndTheLimits)
{
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    // 6000 mm is past the 5080 mm limit that the message names.
    drawing.SetPaper(6000, 297);
    drawing.Add(LineElement(0, 0, 1, 1));
    const ExportRun run = Export(&drawing, out.WindowsPath("f.pdf"));
    ASSERT_EQ(run.messages.texts.size(), 1u);
    EXPECT_NE(run.messages.texts[0].find("横:6000×縦:297 では"), std::string::npos) << run.messages.texts[0];
    EXPECT_NE(run.messages.texts[0].find("縦横共に 1 以上 5080 以下"), std::string::npos);
    EXPECT_EQ(run.messages.captions[0], "PDF保存");
}

TEST(CadPdfOutTools, UnwritablePathKeepsTheOldFile)
{
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    drawing.Add(LineElement(0, 0, 10, 10));
    // A folder in the way of the file: the rename cannot replace it.
    const std::string blocked = out.WindowsPath("blocked.pdf");
    // The directory takes the target's name, so the writer cannot put its file there and must fail
    // with the general error message.
    CreateDirectoryA(blocked.c_str(), nullptr);
    ExportRun run = Export(&drawing, blocked);
    EXPECT_EQ(run.result, -1);
    ASSERT_EQ(run.messages.texts.size(), 1u);
    // The message ends in an error code whose value is not checked.
    EXPECT_EQ(run.messages.texts[0].rfind("PDF変換中にエラーが発生しました。作業を中止します。\n(エラーコード=", 0), 0u);
    EXPECT_EQ(run.messages.captions[0], "エラー");

    // A failed export leaves an existing file as it was.
    const std::string old = out.WindowsPath("old.pdf");
    {
        std::ofstream keep(out.UnixPath("old.pdf"), std::ios::binary);
        keep << "old contents";
    }
    // A paper past the limit is refused, and the file already at the path keeps its old bytes.
    drawing.SetPaper(6000, 297);
    run = Export(&drawing, old);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(ReadUnixFile(out.UnixPath("old.pdf")), "old contents");
    drawing.SetPaper(420, 297);
    // A folder that does not exist also makes the export fail.
    EXPECT_EQ(Export(&drawing, out.WindowsPath("missing-folder\\x.pdf")).result, -1);
    // No temporary file is left beside the target.
    const ToolResult left = RunTool("ls '" + out.UnixPath("") + "'");
    EXPECT_EQ(left.output.find(".tmp"), std::string::npos) << left.output;
}

TEST(CadPdfOutTools, HiddenLayersAreWrittenWhenTheSettingSaysSo)
{
    ExportSettingsFolder settings;
    // HideOffLay at 0 writes the layer that is not shown, so its line still gets its one marked
    // group.
    settings.Write("PdfOut.ini", "SYSTEM", "HideOffLay", "0");
    settings.Write("PdfOut.ini", "SYSTEM", "modeCompDoc", "1");
    ExportOutputFolder out;
    ExportDrawing drawing;
    drawing.NameLayer(0, "A");
    drawing.SetLayerShown(0, false);
    drawing.Add(LineElement(0, 0, 10, 10));
    ASSERT_EQ(Export(&drawing, out.WindowsPath("h.pdf")).result, 0);
    EXPECT_EQ(CountOccurrences(ReadUnixFile(out.UnixPath("h.pdf")), "/OC /oc0 BDC"), 1u);
}

TEST(CadPdfOutTools, PageByPageWalkVisitsEveryPageOnce)
{
    ExportSettingsFolder settings;
    // modeExport 1 is the page-by-page walk. A single line on one layer must be bracketed exactly
    // once, so no page is visited twice.
    settings.Write("PdfOut.ini", "SYSTEM", "modeExport", "1");
    settings.Write("PdfOut.ini", "SYSTEM", "modeCompDoc", "1");
    ExportOutputFolder out;
    ExportDrawing drawing;
    drawing.NameLayer(0, "A");
    drawing.Add(LineElement(0, 0, 10, 10));
    ASSERT_EQ(Export(&drawing, out.WindowsPath("p.pdf")).result, 0);
    EXPECT_EQ(CountOccurrences(ReadUnixFile(out.UnixPath("p.pdf")), "/OC /oc0 BDC"), 1u);
}

}  // namespace

namespace {

TEST(CadPdfOutTools, CompositeLinesAndFigureGroupMembers)
{
    ExportSettingsFolder settings;
    settings.Write("PdfOut.ini", "SYSTEM", "modeCompDoc", "1");
    ExportOutputFolder out;
    ExportDrawing drawing;
    // Composite kind 900: its line members are drawn, other members are not.
    ElementRecord composite = MakeComposite(kElementGroup);
    // Kind 900 draws only its two line members; the circle member is left out.
    composite.subKind = 900;
    void* head = drawing.Add(composite);
    ASSERT_NE(head, nullptr);
    ElementRecord l1 = LineElement(0, 0, 10, 0), l2 = LineElement(0, 5, 10, 5), c = CircleElement(0, 0, 3);
    ZUriAppendMemberElement(&l1, head, drawing.db());
    ZUriAppendMemberElement(&l2, head, drawing.db());
    ZUriAppendMemberElement(&c, head, drawing.db());
    // A figure group: members of types 1 to 7 are drawn.
    FigureHeaderRecord h{};
    ElementRecord headerRecord = AsRecord(h);
    headerRecord.type = kElementFigureHeader;
    void* header = ZUriCreateFgroupHead(&headerRecord, drawing.db());
    ASSERT_NE(header, nullptr);
    ElementRecord m1 = LineElement(20, 20, 30, 30), m2 = CircleElement(25, 25, 4);
    ZUriAppendMemberElement(&m1, header, drawing.db());
    ZUriAppendMemberElement(&m2, header, drawing.db());
    FigureReferenceRecord ref{};
    SetHeader(ref.header, kElementFigureReference);
    ref.scaleX = ref.scaleY = 1.0;
    ASSERT_NE(ZUriAppendFgroup(header, &ref, drawing.db()), nullptr);

    ASSERT_EQ(Export(&drawing, out.WindowsPath("c.pdf")).result, 0);
    const std::string content = ReadUnixFile(out.UnixPath("c.pdf"));
    EXPECT_EQ(CountOccurrences(content, "\nS\n"), 4u) << content.substr(content.find("stream"), 600);
    EXPECT_EQ(RunTool("qpdf --check '" + out.UnixPath("c.pdf") + "'").exitCode, 0);
}

TEST(CadPdfOutTools, ElementsOfTheOtherSpaceAreNothingPageByPage)
{
    // An element in space 1 is drawn when the whole drawing is exported (mode 0). The page-by-page
    // walk (mode 1) finds nothing to draw and refuses with the no-data message.
    for (const char* mode : {"0", "1"}) {
        ExportSettingsFolder settings;
        settings.Write("PdfOut.ini", "SYSTEM", "modeExport", mode);
        ExportOutputFolder out;
        ExportDrawing drawing;
        ElementRecord paper = LineElement(0, 0, 10, 10);
        paper.space = 1;
        drawing.Add(paper);
        const ExportRun run = Export(&drawing, out.WindowsPath("s.pdf"));
        if (mode[0] == '0') {
            EXPECT_EQ(run.result, 0);  // the whole drawing is written
        } else {
            EXPECT_EQ(run.result, -1);
            ASSERT_EQ(run.messages.texts.size(), 1u);
            EXPECT_EQ(run.messages.texts[0], "PDFを保存するデータがありません。");
        }
    }
}

}  // namespace

namespace {

// Every point of every path in mutool's trace, in PDF user space.
std::vector<std::pair<double, double>> TracedPoints(const std::string& trace)
{
    // Each path step in the trace ("moveto", "lineto", "curveto") contains "to x=". Every match is
    // parsed where it is found, and any that does not give two numbers is skipped. Searching on
    // from one past the match moves the scan forward.
    std::vector<std::pair<double, double>> points;
    for (size_t at = trace.find("to x=\""); at != std::string::npos; at = trace.find("to x=\"", at + 1)) {
        double x = 0, y = 0;
        if (std::sscanf(trace.c_str() + at, "to x=\"%lf\" y=\"%lf\"", &x, &y) == 2)
            points.push_back({x, y});
    }
    return points;
}

bool HasPointNear(const std::vector<std::pair<double, double>>& points, double x, double y)
{
    // The tolerance is 0.05 points in both axes.
    for (const auto& p : points)
        if (std::fabs(p.first - x) < 0.05 && std::fabs(p.second - y) < 0.05) return true;
    return false;
}

TEST(CadPdfOutTools, ArrowsAtArcEndsPointAlongTheArcInBothDirections)
{
    const double tolerances[2] = {1e-6, 1e-6};
    ASSERT_EQ(VyCAL_INIT(tolerances), 1);
    const double mm = 72.0 / 25.4;
    // One barb of a 7.5 mm arrow at 10 degrees to the arc's direction: 7.5 * cos 10° ≈ 7.386 along
    // it and 7.5 * sin 10° ≈ 1.302 across it. The first case looks for (107.386, 151.302) mm from
    // the lower left, times mm.
    const double c10 = 7.5 * std::cos(10 * kPi / 180), s10 = 7.5 * std::sin(10 * kPi / 180);
    struct Case {
        bool clockwise;
        double start, end;
        double barbX, barbY;  // one barb of the end arrow, mm from the centre
    };
    const Case cases[] = {
        // Counter-clockwise from 0 to 90 degrees: ends at (0, 50) heading -x; barbs behind at +x.
        {false, 0, kPi / 2, c10, 50 + s10},
        // Clockwise from 90 to 0 degrees: ends at (50, 0) heading -y; barbs behind, above.
        {true, kPi / 2, 0, 50 + s10, c10},
    };
    for (const Case& c : cases) {
        ExportSettingsFolder settings;
        ExportOutputFolder out;
        ExportDrawing drawing;
        // Origin mode 1 puts the origin at the lower left corner, so drawing units map straight
        // onto page points through mm.
        drawing.SetOriginMode(1);
        ElementRecord arc = ArcElement(100, 100, 50, c.start, c.end, c.clockwise);
        // A value of 1 puts an arrow on the arc's end point only.
        arc.lineEndEnd = 1;
        drawing.Add(arc);
        ASSERT_EQ(Export(&drawing, out.WindowsPath("a.pdf")).result, 0);
        const ToolResult trace = RunTool("mutool trace '" + out.UnixPath("a.pdf") + "'");
        const auto points = TracedPoints(trace.output);
        EXPECT_TRUE(HasPointNear(points, (100 + c.barbX) * mm, (100 + c.barbY) * mm))
            << (c.clockwise ? "clockwise" : "counter-clockwise") << "\n" << trace.output.substr(0, 3000);
    }
}

}  // namespace

namespace {

TEST(CadPdfOutTools, PageByPageWalkDrawsInDrawOrder)
{
    ExportSettingsFolder settings;
    settings.Write("PdfOut.ini", "SYSTEM", "modeExport", "1");
    settings.Write("PdfOut.ini", "SYSTEM", "modeCompDoc", "1");
    ExportOutputFolder out;
    ExportDrawing drawing;
    drawing.SetColour(1, 255, 0, 0);
    drawing.SetColour(2, 0, 255, 0);
    drawing.SetColour(3, 0, 0, 255);
    // Stored high, low, middle: drawn low, middle, high (equal keys keep the stored order).
    LineRecord high = Typed<LineRecord>(LineElement(0, 0, 10, 0, 0, 1));
    high.z1 = 5;
    LineRecord low = Typed<LineRecord>(LineElement(0, 1, 10, 1, 0, 2));
    low.z1 = -3;
    LineRecord middle = Typed<LineRecord>(LineElement(0, 2, 10, 2, 0, 3));
    middle.z1 = 1;
    drawing.Add(AsRecord(high));
    drawing.Add(AsRecord(low));
    drawing.Add(AsRecord(middle));
    ASSERT_EQ(Export(&drawing, out.WindowsPath("order.pdf")).result, 0);
    const std::string content = ReadUnixFile(out.UnixPath("order.pdf"));
    const size_t green = content.find("0 1 0 RG"), blue = content.find("0 0 1 RG"), red = content.find("1 0 0 RG");
    ASSERT_NE(green, std::string::npos);
    ASSERT_NE(blue, std::string::npos);
    ASSERT_NE(red, std::string::npos);
    EXPECT_LT(green, blue);
    EXPECT_LT(blue, red);
}

TEST(CadPdfOutTools, PageIdsAreVisitedOnce)
{
    ExportDrawing drawing;
    // One zeroed buffer serves both pages, added as ids 1 and 2 beside page 0.
    std::vector<uint8_t> page(kPageBufferSize, 0);
    ASSERT_NE(ZUriAddPage(1, page.data(), drawing.db()), 0);
    ASSERT_NE(ZUriAddPage(2, page.data(), drawing.db()), 0);
    // A count larger than the chain: the walk ends with the chain and never comes back to 0.
    const std::vector<int> pages = CollectPageIds(drawing.db(), ZUriGetPageCount(drawing.db()) + 3);
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2}));
}

}  // namespace

namespace {

// The page drawn by pdftoppm at 72 dots per inch (one pixel per point).
struct RenderedPage {
    RenderedPage(const ExportOutputFolder& out, const std::string& pdf)
    {
        // At 72 dots per inch one pixel is one point. With vector antialiasing off, filled areas
        // are drawn in their exact colours, so the pixel checks can compare colours exactly.
        RunTool("pdftoppm -r 72 -singlefile -aaVector no '" + out.UnixPath(pdf) + "' '" + out.UnixPath("render") + "'");
        pixels = ReadUnixFile(out.UnixPath("render.ppm"));
        int maximum = 0;
        // The binary PPM header is "P6 width height maximum". %n records the offset just after the
        // maximum, and the increment steps over the single blank before the pixels. If the header
        // cannot be read the size stays 0 and At gives 0xDEAD for every pixel.
        if (std::sscanf(pixels.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &header) != 3) width = height = 0;
        ++header;  // the one blank after the maximum
    }
    // 0xRRGGBB of the pixel at x (from the left) and y (from the top); 0xDEAD outside the page.
    uint32_t At(int x, int y) const
    {
        // Three bytes a pixel, rows from the top. Positions off the page, or past the bytes read,
        // give 0xDEAD instead of a colour.
        const size_t at = static_cast<size_t>(header) + (static_cast<size_t>(y) * width + x) * 3;
        if (x < 0 || y < 0 || x >= width || y >= height || at + 2 >= pixels.size()) return 0xDEAD;
        auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(pixels[i])); };
        return byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
    }
    std::string pixels;
    int width = 0, height = 0, header = 0;
};

// A filled area as the import keeps it: a group of kind 100 holding the outline.
void* AddFilledArea(ExportDrawing& drawing, const std::vector<ElementRecord>& outline)
{
    // Kind 100 tells the writer that the group's members are the outline of one filled area.
    ElementRecord group = MakeComposite(kElementGroup);
    group.subKind = 100;
    void* head = drawing.Add(group);
    for (const ElementRecord& member : outline) ZUriAppendMemberElement(&member, head, drawing.db());
    return head;
}

TEST(CadPdfOutTools, FilledAreasAreFilledInTheirColourWithTheirHoles)
{
    ExportSettingsFolder settings;
    settings.Write("PdfOut.ini", "SYSTEM", "modeCompDoc", "1");
    ExportOutputFolder out;
    ExportDrawing drawing;
    drawing.SetColour(2, 255, 0, 0);
    drawing.SetColour(4, 0, 255, 0);
    // A square around (-100, 0) in red, drawn as four lines.
    std::vector<ElementRecord> square = {LineElement(-150, -50, -50, -50, 0, 2), LineElement(-50, -50, -50, 50, 0, 2),
                                         LineElement(-50, 50, -150, 50, 0, 2), LineElement(-150, 50, -150, -50, 0, 2)};
    ASSERT_NE(AddFilledArea(drawing, square), nullptr);
    // A green ring around (100, 0): two circles, the inner one a hole.
    ElementRecord outer = CircleElement(100, 0, 20), inner = CircleElement(100, 0, 10);
    outer.colour = inner.colour = 4;
    ASSERT_NE(AddFilledArea(drawing, {outer, inner}), nullptr);
    ASSERT_EQ(Export(&drawing, out.WindowsPath("fill.pdf")).result, 0);
    EXPECT_EQ(RunTool("qpdf --check '" + out.UnixPath("fill.pdf") + "'").exitCode, 0);

    const ToolResult trace = RunTool("mutool trace '" + out.UnixPath("fill.pdf") + "'");
    EXPECT_EQ(CountOccurrences(trace.output, "<fill_path"), 2u) << trace.output.substr(0, 3000);
    // The two areas are filled only; neither outline is stroked.
    EXPECT_EQ(CountOccurrences(trace.output, "<stroke_path"), 0u) << "a filled area has no outline of its own";
    EXPECT_NE(trace.output.find("winding=\"eofill\" colorspace=\"DeviceRGB\" color=\"1 0 0\""), std::string::npos);
    EXPECT_NE(trace.output.find("winding=\"eofill\" colorspace=\"DeviceRGB\" color=\"0 1 0\""), std::string::npos);

    // Paper 420 x 297 mm at scale 1 with the origin at the page centre: x = 595.3 + 2.835 * u.
    const double mm = 72.0 / 25.4;
    const RenderedPage page(out, "fill.pdf");
    // 595.28 and 420.94 are half of 1190.55 and 841.89, the page centre in pixels. y is subtracted
    // because pixel rows count down from the top. pixel(-100, 0) reads column 311, row 420, inside
    // the square, and pixel(115, 0) reads column 921, on the ring.
    auto pixel = [&](double x, double y) {
        return page.At(static_cast<int>(595.28 + x * mm), static_cast<int>(420.94 - y * mm));
    };
    EXPECT_EQ(pixel(-100, 0), 0xFF0000u) << "inside the square";
    EXPECT_EQ(pixel(100 + 15, 0), 0x00FF00u) << "on the ring";
    EXPECT_EQ(pixel(100, 0), 0xFFFFFFu) << "in the ring's hole";
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFu) << "between the two";
}

}  // namespace
