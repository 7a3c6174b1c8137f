/*
 * Tests the PDF import converter through the ImportRun harness. They cover the page table and
 * paper scale, the origin at the box centre and page rotation, rounding and the unit factor,
 * choosing a page, naming the drawing, broken and encrypted files, inherited resources, Forms,
 * image reporting, optional-content layers and the import's budget of bytes and elements. Each
 * test builds a PDF with PdfFixture, calls run.Open, which returns 0 on success and already fills
 * the page table, scale and layer names, then run.Convert. It reads the recorded elements by kind
 * through run.document.Of.
 */
#include "GTest.h"

#include "PdfImportHarness.h"
#include "TempFolder.h"

#include <podofo/base/PdfArray.h>

#include <cmath>

using namespace PoDoFo;

TEST(ImportPages, PageTableSizesAnglesAndPaper)
{
    // w and h are the page in points; tableW and tableH are the expected page-table size in
    // millimetres, so 595.2756 points times 25.4/72 give 210. A /Rotate of 90 or 180 sets rotated
    // and a negative angle, and 90 swaps width and height.
    struct Case { double w, h; int rotate; double tableW, tableH, angle; int rotated; double scale; };
    const Case cases[] = {
        {595.2756, 841.8898, 0, 210, 297, 0, 0, 0.02},    // A4 portrait
        {595.2756, 841.8898, 90, 297, 210, -90, 1, 0.02},
        {595.2756, 841.8898, 180, 210, 297, -180, 1, 0.02},
        {1683.78, 1190.55, 0, 594, 420, 0, 0, 0.01},      // A2
        {2834.65, 1984.25, 0, 1000, 700, 0, 0, 0.01},     // no standard size, above A2
        {283.46, 283.46, 0, 100, 100, 0, 0, 0.02},        // no standard size, small
    };
    for (const Case& c : cases) {
        PdfFixture pdf(c.w, c.h);
        // The key is only written for a non-zero rotation, so the unrotated cases have no /Rotate
        // at all.
        if (c.rotate) pdf.SetPageKey("Rotate", PdfObject(static_cast<pdf_int64>(c.rotate)));
        ImportRun run;
        ASSERT_EQ(0, run.Open(pdf.Bytes()));
        ASSERT_EQ(1u, run.converter->PageTable().size());
        const PdfPageInfo& info = run.converter->PageTable()[0];
        EXPECT_NEAR(c.tableW, info.width, 0.01);
        EXPECT_NEAR(c.tableH, info.height, 0.01);
        EXPECT_DOUBLE_EQ(c.angle, info.angle);
        EXPECT_EQ(c.rotated, info.rotated);
        EXPECT_DOUBLE_EQ(c.scale, run.document.scale) << c.w << " x " << c.h;
    }
}

TEST(ImportPages, TheMediaBoxCentreIsTheOriginAndRotationTurnsTheDrawing)
{
    // left and bottom move the MediaBox origin; x and y are the expected end of the line. With a
    // box at 100, 50 the centre is 200, 100, and a rotation of 90 turns 10 points right into 10
    // down.
    struct Case { double left, bottom; int rotate; double x, y; };
    // A line from the box centre to 10 points right of it.
    const Case cases[] = {{0, 0, 0, 10, 0}, {100, 50, 0, 10, 0}, {100, 50, 90, 0, -10}, {0, 0, 270, 0, 10}};
    for (const Case& c : cases) {
        PdfFixture pdf(200, 100, c.left, c.bottom);
        if (c.rotate) pdf.SetPageKey("Rotate", PdfObject(static_cast<pdf_int64>(c.rotate)));
        char content[128];
        // The line starts at the box centre whatever the origin, so its imported start is always
        // 0, 0.
        std::snprintf(content, sizeof content, "%g %g m %g %g l S", c.left + 100, c.bottom + 50, c.left + 110,
                      c.bottom + 50);
        pdf.SetContent(content);
        ImportRun run;
        ASSERT_EQ(0, run.Open(pdf.Bytes()));
        ASSERT_EQ(0, run.Convert());
        const auto lines = run.document.Of('L');
        ASSERT_EQ(1u, lines.size());
        EXPECT_NEAR(0, lines[0].x1, 1e-9);
        EXPECT_NEAR(0, lines[0].y1, 1e-9);
        EXPECT_NEAR(c.x, lines[0].x2, 1e-9) << c.left << " " << c.rotate;
        EXPECT_NEAR(c.y, lines[0].y2, 1e-9) << c.left << " " << c.rotate;
    }
}

TEST(ImportPages, RoundingAndUnitFactor)
{
    PdfFixture pdf(200, 100);
    // From the centre 100, 50 the end lies 10.004 right and 4.004 down; two rounding digits make
    // that exactly 10 and -4.
    pdf.SetContent("100 50 m 110.004 46.004 l S");
    ImportRun run;
    run.fake.settings.values["posRoundDigits"] = "2";
    ASSERT_EQ(0, run.Open(pdf.Bytes()));
    ASSERT_EQ(0, run.Convert());
    ASSERT_EQ(1u, run.document.Of('L').size());
    EXPECT_DOUBLE_EQ(10.0, run.document.Of('L')[0].x2);
    EXPECT_DOUBLE_EQ(-4.0, run.document.Of('L')[0].y2);

    ImportRun scaled;
    ASSERT_EQ(0, scaled.Open(pdf.Bytes()));
    // The second argument multiplies the coordinates: 10.004 times 25.4/(0.02*72) is about 176.46.
    // This run has no rounding setting, so the value is not rounded.
    ASSERT_EQ(0, scaled.Convert(0, 1 / (0.02 * 72 / 25.4)));
    EXPECT_NEAR(10.004 * 25.4 / 72 / 0.02, scaled.document.Of('L')[0].x2, 1e-9);
}

TEST(ImportPages, PagesAreChosenByIndex)
{
    PdfFixture pdf(200, 100);
    pdf.AddPage(300, 300);
    pdf.SetContent("0 0 m 1 0 l S", 0);
    pdf.SetContent("0 0 m 1 0 l 1 1 l S", 1);
    ImportRun run;
    ASSERT_EQ(0, run.Open(pdf.Bytes()));
    // Pages are indexed from 0: index 2 of two pages gives -1 from both calls, and Convert(1)
    // reads the second page with its two lines.
    EXPECT_EQ(2, run.converter->PageCount());
    EXPECT_EQ(-1, run.converter->SelectPage(2));
    EXPECT_EQ(-1, run.converter->ConvertPage(2));
    ASSERT_EQ(0, run.Convert(1));
    EXPECT_EQ(2u, run.document.Of('L').size());
}

TEST(ImportPages, TheDrawingIsNamedBesideThePdf)
{
    TempFolder folder;
    // a.tcf and a_1.tcf already exist, so the drawing beside a.pdf takes the next free suffix,
    // a_2, as both file name and title.
    folder.Write("a.tcf", "x");
    folder.Write("a_1.tcf", "x");
    FakeImportServices fake(folder.Path());
    RecordingDocument document;
    PdfImportConverter converter(&document, fake.services);
    PdfFixture pdf;
    ASSERT_EQ(0, converter.OpenPdfFromMemory(pdf.Bytes(), folder.File("a.pdf")));
    EXPECT_EQ(folder.File("a_2.tcf"), document.fileName);
    EXPECT_EQ(folder.File("a_2.tcf"), document.title);
}

TEST(ImportPages, BrokenFilesGiveAnErrorAndNoPage)
{
    PdfFixture good;
    good.SetContent("0 0 m 1 0 l S");
    const std::string bytes = good.Bytes();
    // The cases are an empty file, plain text, half a good file, a header with only an end marker,
    // and 5000 unclosed arrays.
    const std::string cases[] = {"", "not a pdf at all", bytes.substr(0, bytes.size() / 2), "%PDF-1.4\n%%EOF\n",
                                 std::string("%PDF-1.4\n") + std::string(5000, '[')};
    for (const std::string& file : cases) {
        ImportRun run;
        EXPECT_NE(0, run.Open(file)) << file.size();
        EXPECT_EQ(0, run.converter->PageCount());
        EXPECT_EQ(-1, run.converter->ConvertPage(0));
    }
}

TEST(ImportPages, EncryptedFilesAreNotRead)
{
    PdfFixture pdf;
    pdf.SetContent("0 0 m 1 0 l S");
    std::string bytes = pdf.Bytes();
    // The standard security handler named in the trailer, with an empty user password.
    const size_t trailer = bytes.rfind("trailer");
    ASSERT_NE(std::string::npos, trailer);
    const size_t open = bytes.find("<<", trailer);
    // The Encrypt entry goes right after the trailer dictionary's opening brackets, so the trailer
    // names a security handler.
    bytes.insert(open + 2, "/Encrypt << /Filter /Standard /V 1 /R 2 /P -4 /O <" + std::string(64, '0') +
                               "> /U <" + std::string(64, '0') + "> >> ");
    ImportRun run;
    EXPECT_NE(0, run.Open(bytes));
    EXPECT_EQ(0, run.converter->PageCount());
    ASSERT_FALSE(run.fake.messages.shown.empty());
    EXPECT_EQ("エラー", run.fake.messages.shown[0].caption);
}

TEST(ImportResources, InheritedResourcesAreUsed)
{
    PdfFixture pdf;
    PdfObject* font = pdf.AddSimpleFont("Type1", "Arial");
    // The font stands in the page tree node, not in the page.
    PdfObject* page = pdf.document.GetPage(0)->GetObject();
    page->GetDictionary().RemoveKey(PdfName("Resources"));
    // The page's Parent reference is resolved to the page tree node, which then holds the only
    // Resources with F1.
    PdfObject* parent = pdf.document.GetObjects().GetObject(page->GetDictionary().GetKey(PdfName("Parent"))->GetReference());
    PdfDictionary fonts;
    fonts.AddKey(PdfName("F1"), font->Reference());
    PdfDictionary resources;
    resources.AddKey(PdfName("Font"), fonts);
    parent->GetDictionary().AddKey(PdfName("Resources"), resources);
    pdf.SetContent("BT /F1 12 Tf (A) Tj ET");
    ImportRun run;
    ASSERT_EQ(0, run.Open(pdf.Bytes()));
    ASSERT_EQ(0, run.Convert());
    EXPECT_EQ(1u, run.document.Of('T').size());
}

TEST(ImportForms, FormsDrawWithTheirMatrix)
{
    PdfFixture pdf(200, 100);
    PdfObject* form = pdf.AddForm("0 0 m 10 0 l S");
    // The Form's Matrix moves it 100 right and the page's cm moves it 50 up, so the line starts at
    // 100, 50, the centre of the 200 by 100 page, and imports from 0, 0.
    form->GetDictionary().AddKey(PdfName("Matrix"), Numbers({1, 0, 0, 1, 100, 0}));
    pdf.AddResource("XObject", "X1", form);
    pdf.SetContent("1 0 0 1 0 50 cm /X1 Do");
    ImportRun run;
    ASSERT_EQ(0, run.Open(pdf.Bytes()));
    ASSERT_EQ(0, run.Convert());
    const auto lines = run.document.Of('L');
    ASSERT_EQ(1u, lines.size());  // a lone Do at the end of the stream runs
    EXPECT_NEAR(0, lines[0].x1, 1e-9);
    EXPECT_NEAR(0, lines[0].y1, 1e-9);
    EXPECT_NEAR(10, lines[0].x2, 1e-9);
}

TEST(ImportForms, SelfPaintingFormsStopAndColoursStayShared)
{
    PdfFixture pdf(200, 100);
    // The Form strokes in two colours and then paints itself through its own Resources, so only
    // the depth limit ends it.
    PdfObject* form = pdf.AddForm("0.5 0.2 0.1 RG 0 0 m 10 0 l S 0.3 0.3 0.6 RG 0 0 m 10 0 l S /X1 Do");
    PdfDictionary xobjects;
    xobjects.AddKey(PdfName("X1"), form->Reference());
    PdfDictionary resources;
    resources.AddKey(PdfName("XObject"), xobjects);
    form->GetDictionary().AddKey(PdfName("Resources"), resources);
    pdf.AddResource("XObject", "X1", form);
    pdf.SetContent("0.9 0.1 0.1 RG 0 0 m 5 0 l S /X1 Do 0 0 m 5 0 l S");
    ImportRun run;
    ASSERT_EQ(0, run.Open(pdf.Bytes()));
    ASSERT_EQ(0, run.Convert());
    const auto lines = run.document.Of('L');
    // The two page lines plus two lines for each Form level the depth limit lets through.
    ASSERT_EQ(2u + 2u * PdfImportConverter::kMaxFormDepth, lines.size());
    EXPECT_EQ(200, lines[0].colour);
    EXPECT_EQ(201, lines[1].colour);  // the Form's first new colour follows the page's
    EXPECT_EQ(202, lines[2].colour);
    EXPECT_EQ(201, lines[3].colour);  // the same colour again inside the nested Form
    EXPECT_EQ(200, lines.back().colour);  // the page's colour after the Form
}

TEST(ImportForms, ImagesAreReportedNotShownWhileThePageIsRead)
{
    // The command shows the warning once the page is in (LoadPdfCommand tests); the conversion
    // only reports what it met, in the page and in its Forms.
    struct Case { const char* content; bool image; };
    const Case cases[] = {
        {"q /Im1 Do Q q /Im2 Do Q 0 0 m 1 0 l S", true},
        {"q /X1 Do Q 0 0 m 1 0 l S", true},
        {"0 0 m 1 0 l S", false},
    };
    for (const Case& c : cases) {
        PdfFixture pdf(200, 100);
        // A three-byte stream marked as an image is registered under two names, and the Form X1
        // draws it too, so the cases cover an image on the page, one reached only through a Form,
        // and none.
        PdfObject* image = pdf.AddStream(std::string(3, '\0'));
        image->GetDictionary().AddKey(PdfName("Subtype"), PdfName("Image"));
        pdf.AddResource("XObject", "Im1", image);
        pdf.AddResource("XObject", "Im2", image);
        pdf.AddResource("XObject", "X1", pdf.AddForm("q /Im1 Do Q 0 0 m 1 0 l S"));
        pdf.SetContent(c.content);
        ImportRun run;
        ASSERT_EQ(0, run.Open(pdf.Bytes()));
        ASSERT_EQ(0, run.Convert());
        EXPECT_EQ(c.image, run.converter->SawImage()) << c.content;
        EXPECT_TRUE(run.fake.messages.shown.empty()) << c.content;
        // The static flag stays false because only the command shows the warning.
        EXPECT_FALSE(PdfImportConverter::imageWarningShown);
    }
}

TEST(ImportLayers, OptionalContentGroupsNameLayersInNameOrder)
{
    PdfFixture pdf(200, 100);
    pdf.AddResource("Properties", "oc1", pdf.AddOcg("B"));
    pdf.AddResource("Properties", "oc2", pdf.AddOcg("A"));
    // A Japanese name as a UTF-16 text string with the language escape.
    const std::u16string japanese = std::u16string(u"\x1b") + u"ja" + u"\x1b" + u"電気";
    pdf.AddResource("Properties", "oc3", pdf.AddOcg(Utf16TextString(japanese)));
    // Sorted by name, A is layer 0, B layer 1 and 電気 layer 2. The lines go to oc1 (1), then back
    // to 0, to oc3 (2), to oc2 (0), back to 2 after its EMC, and back to 0. The unknown /zz leaves
    // the sixth line on 0.
    pdf.SetContent("/OC /oc1 BDC 0 0 m 1 0 l S EMC 0 0 m 2 0 l S /OC /oc3 BDC 0 0 m 3 0 l S "
                   "/OC /oc2 BDC 0 0 m 4 0 l S EMC 0 0 m 5 0 l S EMC /OC /zz BDC 0 0 m 6 0 l S EMC");
    ImportRun run;
    ASSERT_EQ(0, run.Open(pdf.Bytes()));
    EXPECT_EQ("A", run.document.layerNames[0]);
    EXPECT_EQ("B", run.document.layerNames[1]);
    EXPECT_EQ("電気", run.document.layerNames[2]);
    EXPECT_EQ(0, run.document.currentLayer);
    ASSERT_EQ(0, run.Convert());
    const auto lines = run.document.Of('L');
    ASSERT_EQ(6u, lines.size());
    const int layers[] = {1, 0, 2, 0, 2, 0};  // EMC goes back to the layer before its BDC
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(layers[i], lines[i].layer) << i;
}

TEST(ImportLayers, EmcDiscardsAnUnbalancedQ)
{
    PdfFixture pdf(200, 100);
    // The q and its doubling cm sit inside the marked span without a Q; the line after EMC is
    // still 10 long, not 20, so the unclosed state was dropped.
    pdf.SetContent("/Span BMC q 2 0 0 2 0 0 cm EMC 0 0 m 10 0 l S");
    ImportRun run;
    ASSERT_EQ(0, run.Open(pdf.Bytes()));
    ASSERT_EQ(0, run.Convert());
    ASSERT_EQ(1u, run.document.Of('L').size());
    EXPECT_NEAR(10, run.document.Of('L')[0].x2 - run.document.Of('L')[0].x1, 1e-9);
}

TEST(ImportForms, FormsPaintingEachOtherTwiceStopAtTheirBudget)
{
    PdfFixture pdf(200, 100);
    // Without resources of its own the Form sees the page's: it paints itself twice, so depth
    // alone would let it run 2^32 times.
    PdfObject* form = pdf.AddForm("0 0 m 1 0 l S /X1 Do /X1 Do");
    pdf.AddResource("XObject", "X1", form);
    pdf.SetContent("/X1 Do");
    ImportRun run;
    ASSERT_EQ(0, run.Open(pdf.Bytes()));
    ASSERT_EQ(0, run.Convert());
    EXPECT_EQ(static_cast<size_t>(PdfImportConverter::kMaxFormPaints), run.document.Of('L').size());
}


TEST(ImportBudget, AFormBombEndsTheConversionWhenTheBudgetIsSpent)
{
    const std::string spaces(100000, ' ');
    // content is each Form's stream, fanOut how many Forms each level paints, maxBytes and
    // maxElements the limits set on the converter, result Convert's return, and lines the lines
    // kept.
    struct Case { std::string content; int fanOut; size_t maxBytes, maxElements; int result; size_t lines; };
    const Case cases[] = {
        // 10,000 paints of 100 kB: the bytes run out after about 100.
        {spaces, 100, 10u << 20, 1000000, PdfImportConverter::kBudgetSpent, 0},
        // Three lines a paint, 100 paints: the elements run out at 250.
        {"0 0 m 1 0 l 1 1 l 0 1 l S", 10, 10u << 20, 250, PdfImportConverter::kBudgetSpent, 250},
        // Within both budgets the page comes in whole: 300 lines and the page's own.
        {"0 0 m 1 0 l 1 1 l 0 1 l S", 10, 10u << 20, 301, 0, 301},
    };
    for (const Case& c : cases) {
        ImportRun run;
        ASSERT_EQ(0, run.Open(FormBombPdf(c.content, c.fanOut)));
        // The limits are set after Open and before Convert, which spends them.
        run.converter->LimitBudget(c.maxBytes, c.maxElements);
        EXPECT_EQ(c.result, run.Convert()) << c.maxElements;
        EXPECT_EQ(c.lines, run.document.Of('L').size()) << c.maxElements;
        EXPECT_TRUE(run.fake.messages.shown.empty());  // the command gives the import's message
    }
}

TEST(ImportBudget, AStreamIsDecodedOnceAndEachUseCounts)
{
    PdfFixture pdf(200, 100);
    PdfObject* form = pdf.AddForm(std::string(1000, ' '));
    // Budget of 2500 bytes and 10 elements. The first decode spends 1000 and leaves 1500. The
    // second returns the same cached bytes but still spends 1000, leaving 500. The third needs
    // 1000 more than is left, so it throws and marks the budget spent.
    PdfImportBudget budget(2500, 10);
    const auto first = budget.Decoded(form);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1000u, first->size());
    EXPECT_EQ(first, budget.Decoded(form));  // the same bytes, not decoded again
    EXPECT_EQ(500u, budget.BytesLeft());
    EXPECT_THROW(budget.Decoded(form), PdfImportBudgetSpent);
    EXPECT_TRUE(budget.Spent());
    EXPECT_THROW(budget.SpendElement(), PdfImportBudgetSpent);  // spent is spent
    // An object without a stream decodes to null rather than throwing.
    EXPECT_EQ(nullptr, PdfImportBudget().Decoded(pdf.AddObject()));  // no stream
    // With a limit of two elements, the third spend throws.
    PdfImportBudget elements(100, 2);
    elements.SpendElement();
    elements.SpendElement();
    EXPECT_THROW(elements.SpendElement(), PdfImportBudgetSpent);
}
