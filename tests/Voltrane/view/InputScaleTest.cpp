/*
 * Tests of the input scale, whose factor converts input coordinates to a drawing of another scale.
 * Pure helpers parse scale text, merge the drawing's scale into a list of scale texts, and scale
 * element records field by field. The InputScaleWindow fixture drives the input-scale window
 * through HandleInputScaleMessage sub-codes and checks the factors that the bound drawing and its
 * view report. In the cases tested, conversion happens only while the window is open and the
 * feature enabled, and only for the drawing bound with BindInputScale; otherwise the factors are
 * 1.
 */
#include "GTest.h"

#include <cmath>
#include <cstring>
#include <string>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "HostMessages.h"
#include "core/LocalSettings.h"
#include "drawing/CadDatabase.h"
#include "view/InputScale.h"
#include "view/RiririView.h"
#include "view/ViewTable.h"

namespace {

// Get and Put move a double at a byte offset through memcpy, so the offset needs no alignment.
// SetType writes the 16-bit type into the first two bytes.
double Get(const unsigned char* r, int offset)
{
    double v;
    std::memcpy(&v, r + offset, 8);
    return v;
}

void Put(unsigned char* r, int offset, double v) { std::memcpy(r + offset, &v, 8); }

void SetType(unsigned char* r, uint16_t type) { std::memcpy(r, &type, 2); }

// A zero, negative or undefined quotient, an empty or unreadable text and a null pointer all fall
// back to 1.0.
TEST(InputScaleFromText, RefusesScalesThatAreNotPositive)
{
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"1/50", 0.02}, {"0.5", 0.5}, {"2", 2.0}, {"1/0", 1.0}, {"0", 1.0},
        {"", 1.0},      {"abc", 1.0}, {"-2", 1.0}, {"0/5", 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(InputScaleFromText(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(InputScaleFromText(nullptr), 1.0);
}

// An empty text counts as plain. Spaces and any other operator do not.
TEST(IsPlainScaleText, AcceptsDigitsPointAndSlashOnly)
{
    EXPECT_EQ(IsPlainScaleText("1/50"), 1);
    EXPECT_EQ(IsPlainScaleText("0.25"), 1);
    EXPECT_EQ(IsPlainScaleText(""), 1);
    EXPECT_EQ(IsPlainScaleText("1 / 50"), 0);
    EXPECT_EQ(IsPlainScaleText("1*2"), 0);
}

// The drawing's scale text is inserted where its value falls in the largest-first list. For
// example, 1/3 lies between 1/2 and 1/5, so it goes at index 2 and that index is selected. A value
// equal to an entry adds nothing and selects that entry.
TEST(MergeScaleList, PutsTheDrawingScaleInItsPlace)
{
    const std::vector<std::string> settings = {"1/1", "1/2", "1/5", "1/10"};
    struct Case {
        const char* name;
        double scale;
        const char* text;
        std::vector<std::string> expected;
        int selected;
    } cases[] = {
        {"between", 1.0 / 3, "1/3", {"1/1", "1/2", "1/3", "1/5", "1/10"}, 2},
        {"equal to an entry", 0.5, "1/2", {"1/1", "1/2", "1/5", "1/10"}, 1},
        {"smallest", 0.01, "1/100", {"1/1", "1/2", "1/5", "1/10", "1/100"}, 4},
        {"largest", 2.0, "2", {"2", "1/1", "1/2", "1/5", "1/10"}, 0},
    };
    for (const Case& c : cases) {
        int selected = -1;
        EXPECT_EQ(MergeScaleList(settings, c.scale, c.text, &selected), c.expected) << c.name;
        EXPECT_EQ(selected, c.selected) << c.name;
    }
    // An empty entry ends the list, so the "1/10" after it is dropped and 1/100 lands at index 1.
    int selected = -1;
    const std::vector<std::string> cut = {"1/1", "", "1/10"};
    EXPECT_EQ(MergeScaleList(cut, 0.01, "1/100", &selected), (std::vector<std::string>{"1/1", "1/100"}));
    EXPECT_EQ(selected, 1);
}

// For the arc type, the values at 33, 41 and 57 are halved while those at 65 and 73 stay
// unchanged. Types 31 and 32 check other sets of offsets in the same way.
TEST(ScaleElementRecordBy, ScalesPointsAndLengthsButNotAngles)
{
    unsigned char arc[kElementRecordSize] = {};
    SetType(arc, kElementArc);
    Put(arc, 33, 10);
    Put(arc, 41, 20);
    Put(arc, 57, 4);
    Put(arc, 65, 0.5);
    Put(arc, 73, 1.5);
    ScaleElementRecordBy(arc, 0.5);
    EXPECT_DOUBLE_EQ(Get(arc, 33), 5);
    EXPECT_DOUBLE_EQ(Get(arc, 41), 10);
    EXPECT_DOUBLE_EQ(Get(arc, 57), 2);
    EXPECT_DOUBLE_EQ(Get(arc, 65), 0.5);
    EXPECT_DOUBLE_EQ(Get(arc, 73), 1.5);

    unsigned char threePoint[kElementRecordSize] = {};
    SetType(threePoint, 31);
    for (int off : {11, 19, 35, 43, 51, 59})
        Put(threePoint, off, off);
    ScaleElementRecordBy(threePoint, 2.0);
    for (int off : {11, 19, 35, 43, 51, 59})
        EXPECT_DOUBLE_EQ(Get(threePoint, off), 2.0 * off) << off;

    unsigned char scaled[kElementRecordSize] = {};
    SetType(scaled, 32);
    Put(scaled, 33, 3);
    Put(scaled, 49, 0.7);
    Put(scaled, 57, 8);
    Put(scaled, 65, 6);
    ScaleElementRecordBy(scaled, 2.0);
    EXPECT_DOUBLE_EQ(Get(scaled, 33), 6);
    EXPECT_DOUBLE_EQ(Get(scaled, 49), 0.7);
    EXPECT_DOUBLE_EQ(Get(scaled, 57), 16);
    EXPECT_DOUBLE_EQ(Get(scaled, 65), 12);

    // Factors of 1, of nearly 0 and not finite leave the record as it was.
    for (double f : {1.0, 0.0, 1e-30, double(NAN), double(INFINITY)}) {
        unsigned char record[kElementRecordSize];
        std::memcpy(record, arc, sizeof record);
        ScaleElementRecordBy(record, f);
        EXPECT_EQ(0, std::memcmp(record, arc, sizeof record)) << f;
    }
}

// A drawing view of scale 1/100 in the view table, and the input scale window's class. Without
// a main frame there is no active view: the window opens for the drawing bound beforehand.
class InputScaleWindow : public ::testing::Test {
protected:
    // The drawing scale is set to 0.01 in the engine database before the view enters the table.
    // The window class is registered once, and the drawing is bound with 1.0 before any window
    // opens.
    void SetUp() override
    {
        savedEdgeButtons = GetLocalSettingsLive().setup.bScTestBtn;
        GetLocalSettingsLive().setup.bScTestBtn = 0;
        view.SetDatabase(&database);
        RECT rect = {0, 0, 400, 300};
        window = view.Create(nullptr, &rect, nullptr, WS_POPUP | WS_VISIBLE, 0);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(database.engineDb, nullptr);
        DbInfoRecord info;
        ASSERT_TRUE(ZUriGetDBInfo(&info, database.engineDb));
        info.scale = 0.01;
        ASSERT_TRUE(ZUriSetDBInfo(&info, database.engineDb));
        ClearViewTable();
        AddViewToTable(window);
        ASSERT_EQ(RegisterInputScaleWindowClass(GetModuleHandleA(nullptr), nullptr), 1);
        BindInputScale(window, database.engineDb, 1.0);
    }
    // The window, the refused flag and the enabled flag live outside the fixture, so TearDown
    // closes the window and resets both flags for the next test.
    void TearDown() override
    {
        CloseInputScaleWindow();
        SetInputScaleRefused(0);
        SetInputScaleEnabled(1);
        ClearViewTable();
        if (window) DestroyWindow(window);
        GetLocalSettingsLive().setup.bScTestBtn = savedEdgeButtons;
    }

    // The combo's text is set, and then the CBN_EDITCHANGE notice a typing user would cause is
    // sent, so the window parses the new text.
    void TypeInputScale(const char* text)
    {
        HWND combo = GetDlgItem(GetInputScaleWindow(), kInputScaleInputCombo);
        SetWindowTextA(combo, text);
        SendMessageA(GetInputScaleWindow(), WM_COMMAND, MAKEWPARAM(kInputScaleInputCombo, CBN_EDITCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }

    int savedEdgeButtons = 1;
    CCadDatabase database;
    CRiririView view;
    HWND window = nullptr;
};

// The lParam layout for sub-codes 12 and 13: a view and a record converted in place.
struct ViewElement {
    HWND view;
    unsigned char* record;
};

// The drawing is bound with 0.02, but the window never opens. Sub-code 3 answers 0, and every
// factor and point stays unchanged.
TEST_F(InputScaleWindow, ClosedLeavesEveryConversionUnchanged)
{
    BindInputScale(window, database.engineDb, 0.02);
    EXPECT_EQ(HandleInputScaleMessage(3, 0), 0);
    EXPECT_EQ(GetDbInputToDrawingFactor(database.engineDb), 1.0);
    double point[3] = {10, 20, 30};
    EXPECT_EQ(ScaleViewPointInputToDrawing(window, point), 1);
    EXPECT_EQ(point[0], 10);
    EXPECT_EQ(point[1], 20);
}

// With the drawing at 0.01 and input at 0.02, the input-to-drawing factor is 0.01 / 0.02 = 0.5 and
// its inverse is 2.0. The point 10, 20 becomes 5, 10, while z stays 30.
TEST_F(InputScaleWindow, OpenWindowConvertsTheBoundDrawing)
{
    ASSERT_EQ(HandleInputScaleMessage(1, 0), 1);
    ASSERT_NE(GetInputScaleWindow(), nullptr);
    EXPECT_EQ(HandleInputScaleMessage(3, 0), 1);
    EXPECT_DOUBLE_EQ(GetInputScale(), 0.01);  // the drawing's own scale at first

    TypeInputScale("1/50");
    EXPECT_DOUBLE_EQ(GetInputScale(), 0.02);
    EXPECT_DOUBLE_EQ(GetDbInputToDrawingFactor(database.engineDb), 0.5);
    EXPECT_DOUBLE_EQ(GetDbDrawingToInputFactor(database.engineDb), 2.0);
    EXPECT_DOUBLE_EQ(GetViewDrawingToInputFactor(window), 2.0);

    double point[3] = {10, 20, 30};
    ScaleViewPointInputToDrawing(window, point);
    EXPECT_DOUBLE_EQ(point[0], 5);
    EXPECT_DOUBLE_EQ(point[1], 10);
    EXPECT_DOUBLE_EQ(point[2], 30);

    unsigned char circle[kElementRecordSize] = {};
    SetType(circle, kElementCircle);
    Put(circle, 57, 4);
    ViewElement request = {window, circle};
    // Sub-code 13 scales the circle by 0.5 (4 becomes 2), and sub-code 12 scales it back by 2.
    EXPECT_EQ(HandleInputScaleMessage(13, reinterpret_cast<LPARAM>(&request)), 1);
    EXPECT_DOUBLE_EQ(Get(circle, 57), 2);
    EXPECT_EQ(HandleInputScaleMessage(12, reinterpret_cast<LPARAM>(&request)), 1);
    EXPECT_DOUBLE_EQ(Get(circle, 57), 4);

    // Another drawing's view is not converted.
    CCadDatabase other;
    // This database is never bound, so its factor stays at 1.
    other.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDbInputToDrawingFactor(other.engineDb), 1.0);
    other.Free();

    // Disabled (sub-code 20 answers 0 though it succeeds), the factors are 1 again.
    EXPECT_EQ(HandleInputScaleMessage(20, 0), 0);
    EXPECT_EQ(HandleInputScaleMessage(3, 0), 0);
    EXPECT_EQ(GetDbInputToDrawingFactor(database.engineDb), 1.0);
    EXPECT_EQ(HandleInputScaleMessage(20, 1), 0);

    // Sub-code 2 closes the window, and the input scale goes back to 1.0.
    EXPECT_EQ(HandleInputScaleMessage(2, 0), 1);
    EXPECT_EQ(GetInputScaleWindow(), nullptr);
    EXPECT_EQ(GetInputScale(), 1.0);
}

TEST_F(InputScaleWindow, TypedTextOutsideTheScaleCharactersIsReplacedByItsValue)
{
    ASSERT_EQ(HandleInputScaleMessage(1, 0), 1);
    HWND combo = GetDlgItem(GetInputScaleWindow(), kInputScaleInputCombo);
    // Written back as a scale is written: a fraction where one fits.
    struct Row {
        const char* typed;
        double scale;
        const char* shown;
    };
    // "0.01 " is rewritten as a fraction and "2.5 " stays a decimal. "abc" reads as 1, and "0" is
    // made of plain scale characters, so it stays as typed even though its value falls back to 1.
    const Row rows[] = {
        {"1 / 4", 0.25, "1/4"},
        {"1/3 ", 1.0 / 3, "1/3"},
        {"0.01 ", 0.01, "1/100"},
        {"2.5 ", 2.5, "2.5"},
        {"abc", 1.0, "1"},
        {"1/50", 0.02, "1/50"},  // plain scale characters stay as typed
        {"0", 1.0, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        TypeInputScale(row.typed);
        EXPECT_DOUBLE_EQ(GetInputScale(), row.scale);
        char text[64] = {};
        GetWindowTextA(combo, text, sizeof text);
        EXPECT_STREQ(text, row.shown);
    }
}

TEST_F(InputScaleWindow, DrawingScaleComboShowsTheDrawingScaleDisabled)
{
    ASSERT_EQ(HandleInputScaleMessage(1, 0), 1);
    HWND drawingCombo = GetDlgItem(GetInputScaleWindow(), kInputScaleDrawingCombo);
    // The drawing combo holds exactly one entry and cannot be changed.
    EXPECT_EQ(SendMessageA(drawingCombo, CB_GETCOUNT, 0, 0), 1);
    EXPECT_FALSE(IsWindowEnabled(drawingCombo));
    // The drawing of 1/100 is shown as people write its scale, and the input scale starts there.
    char text[64] = {};
    GetWindowTextA(drawingCombo, text, sizeof text);
    EXPECT_STREQ(text, "1/100");
    HWND inputCombo = GetDlgItem(GetInputScaleWindow(), kInputScaleInputCombo);
    const LRESULT selected = SendMessageA(inputCombo, CB_GETCURSEL, 0, 0);
    ASSERT_GE(selected, 0);
    // The length is checked before CB_GETLBTEXT, so the entry fits in the 64-byte buffer.
    ASSERT_LT(SendMessageA(inputCombo, CB_GETLBTEXTLEN, selected, 0), static_cast<LRESULT>(sizeof text));
    SendMessageA(inputCombo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "1/100");
    // EnableInputScaleCombo answers 1 while the window is open and 0 once it is closed.
    EXPECT_EQ(EnableInputScaleCombo(0), 1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(GetInputScaleWindow(), kInputScaleInputCombo)));
    CloseInputScaleWindow();
    EXPECT_EQ(EnableInputScaleCombo(1), 0);
}

// Counts the windows of the input-scale class into the int that the LPARAM points to. Returning
// TRUE keeps the enumeration going.
BOOL CALLBACK CountInputScaleWindow(HWND window, LPARAM counter)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#inputscaledisp#") ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// The windows of the input-scale class this thread has.
int CountInputScaleWindows()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountInputScaleWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// With the feature switched off an open window does not count as active: opening again must
// not make a second window and lose the first.
TEST_F(InputScaleWindow, OpeningAgainWithTheFeatureOffKeepsOneWindow)
{
    ASSERT_EQ(HandleInputScaleMessage(1, 0), 1);
    HWND first = GetInputScaleWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(HandleInputScaleMessage(20, 0), 0);
    // While the feature is disabled, sub-code 1 answers 1 each time and reuses the first window.
    EXPECT_EQ(HandleInputScaleMessage(1, 0), 1);
    EXPECT_EQ(HandleInputScaleMessage(1, 0), 1);
    EXPECT_EQ(GetInputScaleWindow(), first);
    EXPECT_EQ(CountInputScaleWindows(), 1);
    CloseInputScaleWindow();
    EXPECT_EQ(CountInputScaleWindows(), 0);
    EXPECT_FALSE(IsWindow(first));
}

// Sub-code 10 sets the refused flag and 11 clears it, each answering 1, while 14 and 0 answer 0.
TEST(HandleInputScaleMessage, UnknownSubCodesAnswerZero)
{
    EXPECT_EQ(HandleInputScaleMessage(14, 0), 0);
    EXPECT_EQ(HandleInputScaleMessage(0, 0), 0);
    EXPECT_EQ(HandleInputScaleMessage(10, 0), 1);
    EXPECT_EQ(IsInputScaleRefused(), 1);
    EXPECT_EQ(HandleInputScaleMessage(11, 0), 1);
    EXPECT_EQ(IsInputScaleRefused(), 0);
}

}  // namespace
