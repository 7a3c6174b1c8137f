// Building the main menu from "RovOdidov.mnu".
#include "GTest.h"

#include <string>

#include "TempFolder.h"
#include "mainframe/DefinitionLines.h"
#include "mainframe/MainMenu.h"

namespace {

std::string Caption(HMENU menu, int position)
{
    // The buffer starts zeroed, so a failed lookup yields an empty string instead of stack
    // garbage; longer captions are cut to fit the 256 bytes.
    char text[256] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Returns the raw flag word for the item at this position, so callers test single bits such as
// MF_GRAYED or MF_SEPARATOR.
UINT State(HMENU menu, int position) { return GetMenuState(menu, position, MF_BYPOSITION); }

// Commands 6000 and 6001 have their library installed, every other plug-in command not.
int PresentFor6000s(int id) { return id == 6000 || id == 6001; }

// The presence check is a static on CMainMenu, so it is shared by every menu object and must be
// reset after each test.
class MainMenuFile : public testing::Test {
protected:
    // With this predicate, any plug-in command other than 6000 and 6001 counts as missing and is
    // greyed unless its line carries the -1 flag.
    void SetUp() override { CMainMenu::s_isCommandModulePresent = PresentFor6000s; }
    // Clearing the static here keeps the predicate from leaking into tests outside this fixture.
    void TearDown() override { CMainMenu::s_isCommandModulePresent = nullptr; }
};

}  // namespace

TEST_F(MainMenuFile, LinesBecomeTheMenuTree)
{
    CMainMenu menu;
    // The line starting with ';' adds no item, which is why the bar ends up with exactly two
    // popups.
    ASSERT_EQ(menu.LoadFromText("; file menu\r\n"
                                "POPUP \"ファイル(&F)\"\r\n"
                                "BEGIN\r\n"
                                "    MENUITEM \"新規作成(&N)\",4000,-1\r\n"
                                "    MENUITEM SEPARATOR\r\n"
                                "    POPUP \"最近(&R)\"\r\n"
                                "    BEGIN\r\n"
                                "        MENUITEM \"線分\",6000\r\n"
                                "    END\r\n"
                                "    MENUITEM \"終了(&X)\",99999\r\n"
                                "END\r\n"
                                "POPUP \"作図(&D)\"\r\n"
                                "BEGIN\r\n"
                                "    MENUITEM \"円\",6020\r\n"
                                "    MENUITEM \"円\",6020,-1\r\n"
                                "    MENUITEM \"基準線\",6001\r\n"
                                "END\r\n"),
              0);
    HMENU bar = menu.Menu();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(Caption(bar, 0), "ファイル(&F)");
    EXPECT_EQ(Caption(bar, 1), "作図(&D)");

    HMENU file = GetSubMenu(bar, 0);
    // Four items: 4000, the separator, the nested popup and 99999.
    ASSERT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), 4000u);
    EXPECT_EQ(State(file, 0) & MF_GRAYED, 0u);
    EXPECT_NE(State(file, 1) & MF_SEPARATOR, 0u);
    HMENU recent = GetSubMenu(file, 2);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(Caption(file, 2), "最近(&R)");
    EXPECT_EQ(GetMenuItemID(recent, 0), 6000u);
    // 99999 has no -1 flag and fails the predicate, so it loads greyed; 4000 at position 0 stays
    // enabled because of its -1.
    EXPECT_NE(State(file, 3) & MF_GRAYED, 0u);

    HMENU draw = GetSubMenu(bar, 1);
    ASSERT_EQ(GetMenuItemCount(draw), 3);
    // 6020 without the flag is greyed, the same id with -1 at position 1 is enabled, and 6001
    // passes the predicate.
    EXPECT_NE(State(draw, 0) & MF_GRAYED, 0u) << "library not installed";
    EXPECT_EQ(State(draw, 1) & MF_GRAYED, 0u) << "flag -1 skips the library test";
    EXPECT_EQ(State(draw, 2) & MF_GRAYED, 0u);
}

TEST_F(MainMenuFile, KeywordsInsideTheLineAndDamagedStructure)
{
    CMainMenu menu;
    // A BEGIN with no preceding POPUP is ignored, so the item after it lands directly on the bar
    // next to popup A.
    ASSERT_EQ(menu.LoadFromText("BEGIN\r\n"                                // no POPUP: skipped
                                "MENUITEM \"not in a popup\",1200,-1\r\n"  // top level item
                                "HELLO world\r\n"                          // unknown word: skipped
                                "POPUP \"A\"\r\n"
                                "BEGIN\r\n"
                                "MENUITEM \"xMENUITEMy\",1201,-1\r\n"
                                "MENUITEM \"NOSEPARATORS\",1202,-1\r\n"
                                "MENUITEM \"no id\"\r\n"
                                "MENUITEM \"bad id\",abc,-1\r\n"),  // no END: the file ends the level
              0);
    HMENU bar = menu.Menu();
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetMenuItemID(bar, 0), 1200u);
    HMENU popup = GetSubMenu(bar, 1);
    ASSERT_EQ(GetMenuItemCount(popup), 4);
    // The keyword inside the quoted caption is removed from the text, turning "xMENUITEMy" into
    // "xy".
    EXPECT_EQ(Caption(popup, 0), "xy");
    // "NOSEPARATORS" contains SEPARATOR, and that is enough for the line to become a separator.
    EXPECT_NE(State(popup, 1) & MF_SEPARATOR, 0u);
    // A missing id and a non-numeric id both give command 0 instead of dropping the item.
    EXPECT_EQ(GetMenuItemID(popup, 2), 0u);
    EXPECT_EQ(GetMenuItemID(popup, 3), 0u);
}

TEST_F(MainMenuFile, TheWindowMenuIsFoundByItsCaption)
{
    CMainMenu menu;
    std::string text;
    // Six popups are built, with the half-width katakana window menu fifth, at index 4.
    for (const char* caption : {"ファイル(&F)", "編集(&E)", "表示(&V)", "作図(&D)", "ｳｨﾝﾄﾞｳ(&W)", "ヘルプ(&H)"})
        text += std::string("POPUP \"") + caption + "\"\r\nBEGIN\r\nMENUITEM \"x\",1200,-1\r\nEND\r\n";
    ASSERT_EQ(menu.LoadFromText(text), 0);
    // The reported position is 2 even though the popup sits at index 4 on the bar.
    EXPECT_EQ(menu.WindowMenuPosition(), 2);
    EXPECT_EQ(menu.WindowMenuCaption(), "ｳｨﾝﾄﾞｳ(&W)");
    HMENU windowMenu = GetSubMenu(menu.Menu(), 4);
    EXPECT_EQ(GetWindowMenu(menu.Menu(), 2, "ｳｨﾝﾄﾞｳ(&W)"), windowMenu);
    EXPECT_EQ(GetWindowMenu(menu.Menu(), 2, ""), windowMenu);
    // Positions 0 and 7 behave like 2, while 1 is kept and finds nothing.
    EXPECT_EQ(GetWindowMenu(menu.Menu(), 0, nullptr), windowMenu) << "out of range counts as 2";
    EXPECT_EQ(GetWindowMenu(menu.Menu(), 7, nullptr), windowMenu);
    EXPECT_EQ(GetWindowMenu(menu.Menu(), 1, nullptr), nullptr);
    // The same word in full-width katakana does not match, so the lookup compares captions
    // exactly.
    EXPECT_EQ(GetWindowMenu(menu.Menu(), 2, "ウィンドウ(&W)"), nullptr);
    EXPECT_EQ(GetWindowMenu(nullptr, 2, nullptr), nullptr);
}

// 11 is the value the position keeps when no popup is recognised as the window menu.
TEST_F(MainMenuFile, WithoutAWindowMenuThePositionStaysEleven)
{
    CMainMenu menu;
    ASSERT_EQ(menu.LoadFromText("POPUP \"A\"\r\nBEGIN\r\nEND\r\n"), 0);
    EXPECT_EQ(menu.WindowMenuPosition(), 11);
    EXPECT_EQ(menu.WindowMenuCaption(), "");
}

TEST_F(MainMenuFile, LoadingTwiceKeepsTheFirstMenuAndAMissingFileGivesNone)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("a.mnu", "POPUP \"A\"\r\nBEGIN\r\nEND\r\n"));
    CMainMenu menu;
    // A missing file gives -1 and builds no menu.
    EXPECT_EQ(menu.LoadFromPath(folder.File("missing.mnu").c_str()), -1);
    EXPECT_EQ(menu.Menu(), nullptr);
    ASSERT_EQ(menu.LoadFromPath(folder.File("a.mnu").c_str()), 0);
    HMENU first = menu.Menu();
    // A second load of a readable file returns 1 and keeps the handle from the first load instead
    // of rebuilding it.
    EXPECT_EQ(menu.LoadFromPath(folder.File("a.mnu").c_str()), 1);
    EXPECT_EQ(menu.Menu(), first);
}

TEST_F(MainMenuFile, TheInstalledMenuFileHasTheProgramsMenus)
{
    // This test undoes SetUp's predicate so that the shipped file is read without the test's
    // plug-in list.
    CMainMenu::s_isCommandModulePresent = nullptr;
    CMainMenu menu;
    ASSERT_EQ(menu.LoadFromPath((ProgramFolder() + "RovOdidov.mnu").c_str()), 0);
    int count = GetMenuItemCount(menu.Menu());
    ASSERT_GE(count, 6);
    EXPECT_EQ(Caption(menu.Menu(), 0), "ファイル(&F)");
    EXPECT_EQ(menu.WindowMenuPosition(), 2);
    // The caption read back from the file must let GetWindowMenu find the popup at the stored
    // position.
    EXPECT_NE(GetWindowMenu(menu.Menu(), menu.WindowMenuPosition(), menu.WindowMenuCaption().c_str()), nullptr);
    // Every item of every popup has a command id or is a separator or a popup.
    for (int i = 0; i < count; ++i) {
        HMENU popup = GetSubMenu(menu.Menu(), i);
        ASSERT_NE(popup, nullptr);
        for (int j = 0; j < GetMenuItemCount(popup); ++j) {
            if (State(popup, j) & MF_SEPARATOR) continue;
            // A nested popup reports id 0xFFFFFFFF from GetMenuItemID, so it passes this nonzero
            // check along with ordinary commands.
            EXPECT_NE(GetMenuItemID(popup, j), 0u) << Caption(menu.Menu(), i) << " item " << j;
        }
    }
}

namespace {

// Every drawing-dependent item, in a popup.
const UINT kStateItems[] = {1212, 1209, 1208, 1311, 1315, 1316, 1317, 4039, 4040, 5955, 1230, 1330, 1335};

std::string StateItemsMenu()
{
    std::string text = "POPUP \"A\"\r\nBEGIN\r\n";
    // Each item carries -1, so loading leaves all of them enabled regardless of the plug-in
    // predicate.
    for (UINT id : kStateItems) text += "MENUITEM \"i\"," + std::to_string(id) + ",-1\r\n";
    return text + "END\r\n";
}

// "e" enabled, "g" greyed, then "c" checked or "u" unchecked, per item of kStateItems.
std::string ItemStates(HMENU menu)
{
    // Three characters per id in kStateItems order, for example "gc " for an item that is greyed
    // and checked.
    std::string states;
    for (UINT id : kStateItems) {
        const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
        states += (state & MF_GRAYED) ? 'g' : 'e';
        states += (state & MF_CHECKED) ? 'c' : 'u';
        states += ' ';
    }
    return states;
}

// Sets an active view and a block, and takes every other field from the arguments.
DrawingMenuStates Drawing(int undo, int redo, int attached, int display, int mode, int layout, int inputScale)
{
    DrawingMenuStates states;
    states.hasActiveView = 1;
    states.hasBlock = 1;
    states.canUndo = undo;
    states.canRedo = redo;
    states.hasAttachedDrawing = attached;
    states.displaySetting = display;
    states.viewMode = mode;
    states.pageLayout = layout;
    states.inputScaleActive = inputScale;
    return states;
}

}  // namespace

TEST_F(MainMenuFile, ItemStatesFollowTheActiveDrawing)
{
    DrawingMenuStates viewWithoutBlock;
    viewWithoutBlock.hasActiveView = 1;
    viewWithoutBlock.canUndo = 1;
    // The expected strings show, for example, that 1209 follows canUndo and 1208 canRedo, that
    // display 1, 2 and 3 each check exactly one of 1315 to 1317, and that view modes 1, 0 and 2
    // check 4039, 4040 and 5955 in turn.
    const struct {
        const char* name;
        DrawingMenuStates drawing;
        // 1212 1209 1208 1311 1315 1316 1317 4039 4040 5955 1230 1330 1335, each starting greyed
        // and checked.
        const char* expected;
    } cases[] = {
        {"no drawing: the drawing's items keep their states, 1330 and 1335 lose their marks",
         DrawingMenuStates{}, "ec gc gc gc gc gc gc gc gc gc gc gu gu "},
        {"undo, an attachment, display 2, paper space, page layout, input scale",
         Drawing(1, 0, 1, 2, 1, 1, 1), "ec ec gc ec eu ec eu ec eu eu gc gc gc "},
        {"redo, display 1, model space", Drawing(0, 1, 0, 1, 0, 0, 0), "ec gc ec gc ec eu eu eu ec eu gu gu gu "},
        {"display 3, viewport", Drawing(0, 0, 0, 3, 2, 0, 0), "ec gc gc gc eu eu ec eu eu ec gu gu gu "},
        {"an unknown display setting greys the three and marks none", Drawing(0, 0, 0, 7, 0, 2, 0),
         "ec gc gc gc gu gu gu eu ec eu gc gc gu "},
        {"a view without a block: 1330 keeps its mark", viewWithoutBlock, "ec ec gc gc gc gc gc gc gc gc gc gc gu "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMainMenu menu;
        ASSERT_EQ(menu.LoadFromText(StateItemsMenu()), 0);
        HMENU popup = GetSubMenu(menu.Menu(), 0);
        for (UINT id : kStateItems) {
            // Forcing every item greyed and checked first makes the expected string show which
            // states the update changes and which it leaves alone.
            EnableMenuItem(popup, id, MF_BYCOMMAND | MF_GRAYED);
            CheckMenuItem(popup, id, MF_BYCOMMAND | MF_CHECKED);
        }
        // No window is passed, and the update still reports 0.
        EXPECT_EQ(menu.UpdateItemStates(nullptr, c.drawing), 0);
        EXPECT_EQ(ItemStates(popup), c.expected);
    }
}

TEST_F(MainMenuFile, AHostileNestingDepthIsCutAndTheRestStillRead)
{
    std::string text;
    // 20000 open levels, far past kMaxMenuDepth, are followed by 20000 matching ENDs.
    for (int i = 0; i < 20000; ++i) text += "POPUP \"p\"\r\nBEGIN\r\n";
    for (int i = 0; i < 20000; ++i) text += "END\r\n";
    text += "POPUP \"after\"\r\nBEGIN\r\nEND\r\n";
    CMainMenu menu;
    ASSERT_EQ(menu.LoadFromText(text), 0);
    // The second bar item proves that the surplus ENDs are consumed and reading goes on after the
    // cut.
    ASSERT_EQ(GetMenuItemCount(menu.Menu()), 2) << "the lines after the deep block are read again";
    EXPECT_EQ(Caption(menu.Menu(), 1), "after");
    int depth = 0;
    // Follows the first submenu downward and counts each level that still has an item, which gives
    // the depth that was built.
    for (HMENU level = menu.Menu(); level != nullptr && GetMenuItemCount(level) > 0; level = GetSubMenu(level, 0)) ++depth;
    EXPECT_EQ(depth, kMaxMenuDepth);
}
