// Filled paths read by "PDF読込" into an engine drawing with modeFillDraw on: the outline in the
// fill colour as a group of kind 100, a stroked path's copy in the stroking colour as a group of
// kind 0, also when a Form drawn inside the path's queue fills areas of its own.
#include "GTest.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CadPdf/ExportFixture.h"
#include "DravikDb.h"
#include "EngineRecords.h"
#include "MessageBoxAnswerer.h"
#include "PdfFixture.h"
#include "PdfImportFakes.h"
#include "QmCadDocument.h"
#include "TempFolder.h"

namespace {

struct EngineDrawing {
    EngineDbRecord record{};
    bool created = ZUriCreateDB(&record) == 1;
    ~EngineDrawing()
    {
        if (created) ZUriDeleteDB(&record);
    }
};

ElementRecord ReadRecord(void* element, void* db)
{
    uint8_t node[kEngineNodeSize] = {};
    ZUriReadElement(element, 0, node, db);
    ElementRecord record;
    std::memcpy(&record, node, sizeof record);
    return record;
}

// Equal neighbours written once with their count: "L#0000FF*4".
std::string JoinRuns(const std::vector<std::string>& items)
{
    std::string joined;
    for (size_t i = 0; i < items.size();) {
        size_t n = 1;
        while (i + n < items.size() && items[i + n] == items[i]) ++n;
        if (!joined.empty()) joined += ' ';
        joined += items[i];
        if (n > 1) joined += "*" + std::to_string(n);
        i += n;
    }
    return joined;
}

// A line "L", a circle "C" or another element "E<type>" with its colour as #RRGGBB; a group as
// "G<kind>(<members>)".
std::string Describe(void* element, void* db)
{
    const ElementRecord record = ReadRecord(element, db);
    if (record.type == kElementGroup) {
        std::vector<std::string> members;
        for (void* m = ZUriReadNextMember2(element, nullptr); m != nullptr; m = ZUriReadNextMember2(element, m))
            members.push_back(Describe(m, db));
        return "G" + std::to_string(record.subKind) + "(" + JoinRuns(members) + ")";
    }
    QmCadDocument document;
    document.database = db;
    int red = -1, green = -1, blue = -1;
    document.GetColorRecord(record.colour, &red, &green, &blue);
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", red & 0xFF, green & 0xFF, blue & 0xFF);
    const std::string kind = record.type == kElementLine     ? "L"
                             : record.type == kElementCircle ? "C"
                                                             : "E" + std::to_string(record.type);
    return kind + colour;
}

// The drawing's elements in order, as Describe writes them.
std::string DescribeDrawing(void* db)
{
    std::vector<std::string> elements;
    uint8_t node[kEngineNodeSize] = {};
    for (void* e = ZUriReadElement(nullptr, 0, node, db); e != nullptr; e = ZUriReadElement(e, 1, node, db))
        elements.push_back(Describe(e, db));
    return JoinRuns(elements);
}

}  // namespace

TEST(FilledPathGroups, StrokedCopiesHoldTheOutlineOfFormsFilledInsideThePath)
{
    // Page: fill blue, stroke red. The Form fills in green; the stroked Form strokes in black.
    const std::string page = "0 0 1 rg 1 0 0 RG ";
    struct Case {
        const char* content;  // after the page's colours
        const char* form;     // the Form X0's content, none when empty
        const char* drawing;
    };
    const Case cases[] = {
        {"10 10 30 40 re B", "", "G100(L#0000FF*4) G0(L#FF0000*4)"},
        {"10 10 30 40 re b", "", "G100(L#0000FF*4) G0(L#FF0000*4)"},
        {"10 10 30 40 re f", "", "G100(L#0000FF*4)"},
        {"/X0 Do 10 10 30 40 re B", "0 1 0 rg 50 50 20 20 re f",
         "G100(G100(L#00FF00*4) L#0000FF*4) G0(L#FF0000*8)"},
        {"/X0 Do 10 10 30 40 re b", "0 1 0 rg 0 0 0 RG 50 50 20 20 re B",
         "G100(G100(L#00FF00*4) G0(L#000000*4) L#0000FF*4) G0(L#FF0000*8)"},
        {"/X0 Do 10 10 30 40 re f", "0 1 0 rg 50 50 20 20 re f", "G100(G100(L#00FF00*4) L#0000FF*4)"},
    };
    StartCmdExFn start = LoadVellocStartCmdEx();
    ASSERT_NE(nullptr, start);
    ExportSettingsFolder settings;
    settings.Write("PdfIn.ini", "SYSTEM", "modeFillDraw", "1");
    TempFolder folder;
    for (const Case& c : cases) {
        PdfFixture pdf(200, 100);
        if (c.form[0] != '\0') pdf.AddResource("XObject", "X0", pdf.AddForm(c.form));
        pdf.SetContent(page + c.content);
        ASSERT_TRUE(folder.Write("fill.pdf", pdf.Bytes()));
        EngineDrawing drawing;
        ASSERT_TRUE(drawing.created);
        MessageBoxAnswerer answer;
        // The batch import answers the file's page count.
        const std::string line = folder.File("fill.pdf") + " /c:PDF読込";
        ASSERT_EQ(1, start(nullptr, line.c_str(), &drawing.record)) << c.content << ": " << answer.LastText();
        EXPECT_EQ(c.drawing, DescribeDrawing(&drawing.record)) << c.content << " with the Form " << c.form;
    }
}

TEST(FilledPathGroups, AGroupIsNotCopiedAsItsRecordAlone)
{
    EngineDrawing drawing;
    ASSERT_TRUE(drawing.created);
    QmCadDocument document;
    document.database = &drawing.record;
    document.OpenGroup();
    document.AppendLine(GeoVectorPair(GeoVector(0, 0, 0), GeoVector(10, 0, 0)));
    document.AppendCircle(GeoVector(0, 0, 0), 5);
    CadElement group = document.CloseGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(1, ZUriGetElmNum(&drawing.record));

    EXPECT_EQ(nullptr, document.CopyElementWithColor(group, 2)) << "a group's record holds none of its members";
    EXPECT_EQ(1, ZUriGetElmNum(&drawing.record));

    std::vector<CadElement> copies;
    document.CopyCurvesWithColor(group, 2, copies);
    ASSERT_EQ(2u, copies.size());
    EXPECT_EQ(kElementLine, ReadRecord(copies[0], &drawing.record).type);
    EXPECT_EQ(kElementCircle, ReadRecord(copies[1], &drawing.record).type);
    for (CadElement copy : copies) EXPECT_EQ(2, ReadRecord(copy, &drawing.record).colour);
    EXPECT_EQ(3, ZUriGetElmNum(&drawing.record)) << "the group stays as it was";
    EXPECT_EQ(2, ZUriGetMemberNum(group, &drawing.record));
}
