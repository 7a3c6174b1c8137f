/*
 * Checks the view table: how FormatViewCaption builds a caption from title, number, file and
 * reference flag, which slot counts as active, when closing a view asks to save, and how adding
 * and releasing views keeps the table packed and renumbered. The table and the save prompt list
 * are process-wide, so tests start from ClearViewTable or ClearSavePromptList. The window fixture
 * fills three slots with views of one drawing, each carrying its block pointer in window long 0.
 */
#include "GTest.h"

#include <cstring>
#include <string>

#include "core/CadSystem.h"
#include "drawing/CadDatabase.h"
#include "view/ViewCoordinates.h"
#include "view/ViewTable.h"

namespace {

// One row of CaptionForms: the four inputs of FormatViewCaption and the exact caption expected;
// fileName may be null.
struct CaptionCase {
    const char* title;
    int number;
    const char* fileName;
    int reference;
    const char* expected;
};

TEST(ViewTable, CaptionForms)
{
    // Read together, the rows give the caption order: the title (cut to its last component only
    // when it is a full path), then " : n" only when number is nonzero, then " -[file]" only when
    // the file name is non-null and non-empty, then the reference suffix when reference is
    // nonzero. For example, title 図面, number 3 and a file give 図面 : 3 -[file].
    const CaptionCase cases[] = {
        {"無題1", 0, "", 0, "無題1"},
        {"無題1", 2, "", 0, "無題1 : 2"},
        {"図面", 0, "C:\\a\\b.tcf", 0, "図面 -[C:\\a\\b.tcf]"},
        {"図面", 3, "C:\\a\\b.tcf", 0, "図面 : 3 -[C:\\a\\b.tcf]"},
        {"図面", 0, "C:\\a\\b.tcf", 1, "図面 -[C:\\a\\b.tcf] (参照)"},
        {"図面", 1, "", 1, "図面 : 1 (参照)"},
        {"図面", 0, nullptr, 1, "図面 (参照)"},
        // The title a batch import gives: the path it saved the drawing under, elsewhere.
        {"C:\\work\\pages\\x.tcf", 0, "C:\\work\\gui\\x.tcf", 0, "x.tcf -[C:\\work\\gui\\x.tcf]"},
        {"C:\\work\\pages\\x.tcf", 2, "C:\\work\\gui\\x.tcf", 1, "x.tcf : 2 -[C:\\work\\gui\\x.tcf] (参照)"},
        {"C:/work/pages/x.tcf", 0, "", 0, "x.tcf"},
        {"\\\\server\\pages\\x.tcf", 0, "", 0, "x.tcf"},
        // A name a user gave keeps its slashes: only a full path is cut.
        {"1/100 平面図", 0, "C:\\a\\b.tcf", 0, "1/100 平面図 -[C:\\a\\b.tcf]"},
        {"系統\\A案", 0, "", 0, "系統\\A案"},
        // "表" ends in the byte of "\\": it is no separator.
        {"C:\\図\\表", 0, "C:\\a\\表.tcf", 0, "表 -[C:\\a\\表.tcf]"},
        {"表示", 0, "", 0, "表示"},
        {"C:\\work\\", 0, "", 0, "C:\\work\\"},
    };
    for (const CaptionCase& c : cases) {
        // 600 bytes hold every caption here, so no row is cut; cutting is tested on its own below.
        char caption[600];
        FormatViewCaption(caption, sizeof caption, c.title, c.number, c.fileName, c.reference);
        EXPECT_STREQ(caption, c.expected);
    }
}

TEST(ViewTable, CaptionIsCutOnACharacterBoundary)
{
    // With two bytes per character, 8 bytes hold 7 bytes and the terminator; 7 bytes would end
    // halfway through the fourth character, so only three characters (6 bytes) are kept.
    char caption[8];
    FormatViewCaption(caption, sizeof caption, "無題無題", 0, "", 0);
    EXPECT_STREQ(caption, "無題無");
}

TEST(ViewTable, ActiveSlotIsTheAnsweredViewElseTheFirstUsedSlot)
{
    HWND a = reinterpret_cast<HWND>(0x100), b = reinterpret_cast<HWND>(0x200), c = reinterpret_cast<HWND>(0x300);
    // Slot 0 is empty: a view found in the slots wins (c gives 3), while a null or unknown view
    // falls back to the first used slot, 1.
    const HWND slots[4] = {nullptr, a, b, c};
    EXPECT_EQ(ChooseActiveViewSlot(slots, 4, c), 3);
    EXPECT_EQ(ChooseActiveViewSlot(slots, 4, nullptr), 1) << "a child that answers 3524 with 0";
    EXPECT_EQ(ChooseActiveViewSlot(slots, 4, reinterpret_cast<HWND>(0x999)), 1) << "a view that is in no slot";
    const HWND empty[2] = {nullptr, nullptr};
    // With every slot empty there is no slot to fall back on, so the answer is -1.
    EXPECT_EQ(ChooseActiveViewSlot(empty, 2, a), -1);
}

TEST(ViewTable, SavePromptDecision)
{
    // The list persists between calls and tests, so it is emptied to make these decisions
    // independent.
    ClearSavePromptList();
    CCadDatabase database;
    database.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    database.drawingId = 11;
    EXPECT_EQ(DecideSavePrompt(nullptr, 1, 0), 0);
    EXPECT_EQ(DecideSavePrompt(&database, 1, 0), 0) << "not modified";
    database.modified = 1;
    EXPECT_EQ(DecideSavePrompt(&database, 1, 0), 1);
    EXPECT_EQ(DecideSavePrompt(&database, 2, 0), 0) << "only the last view of a drawing asks";
    // Closing all windows: one question per drawing, whatever its number of views.
    EXPECT_EQ(DecideSavePrompt(&database, 3, 1), 1);
    // In a close-all pass drawing 11 is already on the list, so its later views do not ask again.
    EXPECT_EQ(DecideSavePrompt(&database, 3, 1), 0);
    EXPECT_EQ(DecideSavePrompt(&database, 3, 1), 0);
    database.drawingId = 12;
    // Drawing 12 is not on the list yet, so it asks.
    EXPECT_EQ(DecideSavePrompt(&database, 1, 1), 1);
    ClearSavePromptList();
    database.drawingId = 11;
    EXPECT_EQ(DecideSavePrompt(&database, 3, 1), 1) << "a cancelled close empties the list";
    ClearSavePromptList();
    // A bare block marked modified, with no database created behind it, gets no question.
    PDBINFO noDatabase = {};
    noDatabase.modified = 1;
    EXPECT_EQ(DecideSavePrompt(&noDatabase, 1, 0), 0);
}

// Plain windows standing for views, each with a drawing block in window long 0.
class ViewTableWindows : public ::testing::Test {
protected:
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        // Eight extra bytes give room for the pointer-sized window long 0 that holds the block
        // pointer.
        wc.cbWndExtra = 8;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ViewTableTestView";
        RegisterClassA(&wc);
        ClearViewTable();
        for (int i = 0; i < 3; ++i) {
            views[i] = CreateWindowA("ViewTableTestView", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
            // All three blocks share drawing 5, numbered 1 to 3 with severalViews set: the state
            // the release tests renumber.
            blocks[i].drawingId = 5;
            blocks[i].viewNumber = i + 1;
            blocks[i].severalViews = 1;
            SetWindowLongPtrA(views[i], 0, reinterpret_cast<LONG_PTR>(&blocks[i]));
            ASSERT_EQ(AddViewToTable(views[i]), 1);
        }
    }

    void TearDown() override
    {
        // The table is emptied before the windows are destroyed, so no slot outlives its window.
        ClearViewTable();
        for (HWND v : views) DestroyWindow(v);
    }

    HWND views[3] = {};
    // The blocks live in the fixture, so the pointers stored in window long 0 stay valid for the
    // whole test.
    PDBINFO blocks[3] = {};
};

TEST_F(ViewTableWindows, ClosingTheMiddleOfThreeViewsRenumbersAndShiftsTheTable)
{
    ReleaseDrawingView(views[1]);
    EXPECT_EQ(GetViewInSlot(0), views[0]);
    EXPECT_EQ(GetViewInSlot(1), views[2]);
    EXPECT_EQ(GetViewInSlot(2), nullptr);
    EXPECT_EQ(GetWindowLongPtrA(views[1], 0), 0);
    EXPECT_EQ(blocks[0].viewNumber, 1);
    EXPECT_EQ(blocks[2].viewNumber, 2);
    EXPECT_EQ(GetViewBlock(views[1]), nullptr) << "a view no longer in the table";
}

TEST_F(ViewTableWindows, ClosingOneOfTwoViewsLeavesASingleView)
{
    ReleaseDrawingView(views[2]);
    ReleaseDrawingView(views[1]);
    // With only views[0] left, severalViews drops to 0 while its number stays 1.
    EXPECT_EQ(blocks[0].severalViews, 0);
    EXPECT_EQ(blocks[0].viewNumber, 1);
    EXPECT_EQ(CountTableViews(), 1);
}

// Closing a window leaves keyboard mode, also while a command has the keyboard cursor
// suspended (the mouse in charge): the mode must not come back on with the window gone.
TEST_F(ViewTableWindows, ClosingAWindowLeavesKeyboardModeWhetherActiveOrSuspended)
{
    // The first pass releases views[2] with the key cursor active, the second views[1] with it
    // suspended; both must end with mode and activity off.
    for (int suspended : {0, 1}) {
        GetCadSystem().keyCursorMode = 1;
        SetKeyCursorSuspended(suspended);
        ReleaseDrawingView(views[2 - suspended]);
        EXPECT_EQ(IsKeyCursorMode(), 0) << "suspended " << suspended;
        EXPECT_EQ(IsKeyCursorActive(), 0) << "suspended " << suspended;
    }
    // The key-cursor state is global, so it is reset for later tests.
    SetKeyCursorSuspended(0);
    GetCadSystem().keyCursorMode = 0;
}

TEST_F(ViewTableWindows, LookupsAndWalks)
{
    EXPECT_EQ(GetNextView(views[0]), views[1]);
    EXPECT_EQ(GetNextView(views[2]), nullptr);
    EXPECT_EQ(GetNextView(reinterpret_cast<HWND>(0x1234)), nullptr) << "a view that is not in the table";
    EXPECT_EQ(GetViewBlock(reinterpret_cast<HWND>(0x1234)), nullptr);
    EXPECT_EQ(GetViewDb(nullptr), nullptr);
    // A view whose window long 0 is 0 is never read.
    SetWindowLongPtrA(views[1], 0, 0);
    EXPECT_EQ(GetViewBlock(views[1]), nullptr);
    EXPECT_EQ(SetDrawingModified(views[1]), 0);
}

TEST_F(ViewTableWindows, ViewLock)
{
    EXPECT_EQ(IsViewLocked(), 0);
    UnlockView();
    EXPECT_EQ(IsLockedView(views[0]), 0);
}

TEST(ViewTableFull, TheTwoHundredFiftySeventhViewIsRefused)
{
    ClearViewTable();
    // Distinct non-null handles, multiples of 4, fill every slot; one more add is refused with 0.
    for (int i = 1; i <= kViewTableSize; ++i) ASSERT_EQ(AddViewToTable(reinterpret_cast<HWND>(static_cast<INT_PTR>(i * 4))), 1);
    EXPECT_EQ(IsViewTableFull(), 1);
    EXPECT_EQ(AddViewToTable(reinterpret_cast<HWND>(0x9999)), 0);
    ClearViewTable();
    EXPECT_EQ(IsViewTableFull(), 0);
}

}  // namespace
