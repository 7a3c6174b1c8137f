// The main menu of the running program as a user meets it: opened with Alt and a letter, its
// items show the pictures of their toolbar buttons, the undo item is greyed until there is a
// change to undo, and the window menu lists the open drawings for a pick.
#include "GTest.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "CatalogueSwap.h"
#include "DrawingWindowRecords.h"
#include "DrawingWindows.h"
#include "HostMessages.h"
#include "ProgramProcess.h"
#include "ViewScreen.h"
#include "WindowText.h"

namespace {

const char kCatalogue[] =
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
    "<LumbraCmd><CmdGroup>\n"
    "<Test><dir>%EXECDIR%</dir><data>\n"
    "<item>Echo;エコー,5990,TestPlugin.dll /C:Echo</item>\n"
    "<item>AddLineCircle;線と円,5993,TestPlugin.dll /C:AddLineCircle</item>\n"
    "</data></Test>\n"
    "</CmdGroup></LumbraCmd>\n";

int Channel(DWORD pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// What the first item of an open menu shows: its rows from the first one with ink on the
// menu's background, the popup's frame left out; nothing while the menu is not painted yet.
struct FirstItem {
    bool painted = false;  // ink found
    bool darkInk = false;  // the text of an enabled item (a greyed one is drawn mid-grey)
};

FirstItem LookAtFirstItem(const RECT& r, const std::vector<DWORD>& pixels)
{
    const int width = r.right - r.left, height = r.bottom - r.top;
    std::map<DWORD, int> counts;
    for (DWORD p : pixels) ++counts[p];
    const DWORD background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    // Until the menu has painted itself the screen shows what lies under it.
    const COLORREF menu = GetSysColor(COLOR_MENU);
    FirstItem item;
    if (background != static_cast<DWORD>(GetRValue(menu) << 16 | GetGValue(menu) << 8 | GetBValue(menu))) return item;
    auto ink = [&](DWORD p) {
        for (int shift : {0, 8, 16})
            if (std::abs(Channel(p, shift) - Channel(background, shift)) > 40) return true;
        return false;
    };
    for (int y = 4; y < height - 4 && !item.painted; ++y) {
        for (int x = 4; x < width - 4 && !item.painted; ++x) {
            if (!ink(pixels[y * width + x])) continue;
            item.painted = true;
            // The item is at least as tall as its picture: its next rows are still its own.
            for (int row = y; row < std::min(y + 16, height - 4); ++row) {
                for (int column = 4; column < width - 4; ++column) {
                    const DWORD p = pixels[row * width + column];
                    if (Channel(p, 0) + Channel(p, 8) + Channel(p, 16) < 192) item.darkInk = true;
                }
            }
        }
    }
    return item;
}

class MainMenuEndToEnd : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A modified drawing asks first: "No" lets the program end.
        if (frame != nullptr) {
            EXPECT_TRUE(CloseProgramWithoutSaving(frame, program));
        }
    }

    // Starts the program, with the test plug-in's commands as its catalogue or the installed one.
    void Start(bool testCommands)
    {
        if (testCommands) {
            catalogue.reset(new CatalogueSwap(kCatalogue));
            ASSERT_TRUE(catalogue->Written());
        }
        ASSERT_TRUE(program.Start());
        frame = program.WaitForWindow("Brisco001", 60000);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(WaitUntilResponsive(frame, 30000));
        client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
        ASSERT_NE(client, nullptr);
        // A user opens menus in the window in front: a frame that comes forward only as its
        // menu opens covers the menu.
        SetForegroundWindow(frame);
        for (DWORD start = GetTickCount(); GetForegroundWindow() != frame && GetTickCount() - start < 10000;)
            Sleep(50);
        ASSERT_EQ(GetForegroundWindow(), frame);
        ASSERT_TRUE(WaitUntilResponsive(frame, 10000));
    }

    // The menu of the bar with that mnemonic, opened as Alt and the letter open it; its popup.
    HWND OpenMenu(char mnemonic)
    {
        PostMessageA(frame, WM_SYSCOMMAND, SC_KEYMENU, mnemonic);
        for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(50)) {
            HWND popup = program.AnyWindow("#32768");
            if (popup != nullptr && IsWindowVisible(popup)) return popup;
        }
        return nullptr;
    }

    // The open menu's first item, once the menu is painted and the screen under it has held still
    // for 200 ms (5 seconds at most): a menu is put on the screen in parts as it paints, and a look
    // in between can miss its first item's text or see another window's through it.
    static FirstItem FirstItemOf(HWND popup)
    {
        constexpr int kStillLooks = 4;  // alike looks in a row, 50 ms apart
        std::vector<DWORD> last;
        int alike = 0;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(50)) {
            RECT r;
            if (!GetWindowRect(popup, &r)) break;
            std::vector<DWORD> pixels = ScreenPixels(r);
            alike = pixels == last ? alike + 1 : 1;
            last = std::move(pixels);
            if (alike < kStillLooks) continue;
            const FirstItem item = LookAtFirstItem(r, last);
            if (item.painted) return item;
        }
        return FirstItem{};
    }

    static void Key(HWND popup, WPARAM key) { PostMessageA(popup, WM_KEYDOWN, key, 1); }

    // The menu of the bar with that mnemonic, opened and shown on the screen; its popup, and its
    // first item as shown.
    HWND OpenMenuOnScreen(char mnemonic, FirstItem* first)
    {
        HWND popup = OpenMenu(mnemonic);
        if (popup == nullptr) return nullptr;
        *first = FirstItemOf(popup);
        if (!first->painted) {
            // On this test display, with no window manager, the X server can keep a new menu
            // beneath the frame (seen under load) although the program has it on top. Taken out
            // of the topmost windows and put back, it is stacked again, on top.
            SetWindowPos(popup, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            *first = FirstItemOf(popup);
        }
        return popup;
    }

    HWND ActiveDrawingWindow() { return reinterpret_cast<HWND>(SendToProgram(client, WM_MDIGETACTIVE)); }

    std::unique_ptr<CatalogueSwap> catalogue;
    ProgramProcess program;
    HWND frame = nullptr;
    HWND client = nullptr;
};

}  // namespace

TEST_F(MainMenuEndToEnd, TheUndoItemIsGreyedUntilAChangeAndThenUndoesIt)
{
    Start(true);
    ASSERT_NE(OpenEmptyDrawingWindow(frame), nullptr);
    HWND view = reinterpret_cast<HWND>(SendToProgram(frame, WM_CAD_ACTIVE_VIEW));
    ASSERT_NE(view, nullptr);

    // "編集(&E)" begins with the undo item.
    FirstItem undo;
    HWND popup = OpenMenuOnScreen('e', &undo);
    ASSERT_NE(popup, nullptr) << "no menu opened";
    ASSERT_TRUE(undo.painted);
    EXPECT_FALSE(undo.darkInk) << "the undo item is enabled with nothing to undo";
    Key(popup, VK_ESCAPE);
    ASSERT_TRUE(WaitUntilGone(popup, 10000));

    PostMessageA(frame, WM_COMMAND, 5993, 0);
    ASSERT_TRUE(WaitForCaption(frame, "AddLineCircle 2", 10000)) << Caption(frame);
    PDBINFO block;
    ASSERT_TRUE(ReadViewBlock(program.ProcessId(), view, &block));
    ASSERT_EQ(DrawingElementCount(program.ProcessId(), block), 2);

    popup = OpenMenuOnScreen('e', &undo);
    ASSERT_NE(popup, nullptr) << "no menu opened";
    ASSERT_TRUE(undo.painted);
    EXPECT_TRUE(undo.darkInk) << "the undo item is greyed after a change";
    // Chosen with the keys, it takes the change back.
    Key(popup, VK_DOWN);
    Key(popup, VK_RETURN);
    ASSERT_TRUE(WaitUntilGone(popup, 10000));
    int elements = -1;
    for (DWORD start = GetTickCount(); elements != 0 && GetTickCount() - start < 10000; Sleep(50))
        elements = DrawingElementCount(program.ProcessId(), block);
    EXPECT_EQ(elements, 0);
}

TEST_F(MainMenuEndToEnd, TheWindowMenuListsTheOpenDrawingsAndAPickBringsOneForward)
{
    Start(true);
    HWND first = OpenEmptyDrawingWindow(frame);
    HWND second = OpenEmptyDrawingWindow(frame);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    ASSERT_EQ(ActiveDrawingWindow(), second);

    // The window menu numbers the drawing windows: "1" picks the first, "2" the second.
    const struct {
        WPARAM key;
        HWND window;
    } picks[] = {{'1', first}, {'2', second}, {'1', first}};
    for (const auto& pick : picks) {
        SCOPED_TRACE(static_cast<char>(pick.key));
        HWND popup = OpenMenu('w');
        ASSERT_NE(popup, nullptr) << "no menu opened";
        Key(popup, pick.key);
        EXPECT_TRUE(WaitUntilGone(popup, 10000));
        HWND active = nullptr;
        for (DWORD start = GetTickCount(); active != pick.window && GetTickCount() - start < 10000; Sleep(50))
            active = ActiveDrawingWindow();
        EXPECT_EQ(active, pick.window);
    }
}

TEST_F(MainMenuEndToEnd, MenuItemsShowThePicturesOfTheirToolbarButtons)
{
    Start(false);
    // Over a drawing window, as a user works (on this test display, with no window manager, the
    // frame alone would come up over its own menu).
    ASSERT_EQ(SendToProgram(frame, WM_CADDB_NEW_WINDOW), 1);
    // "ファイル(&F)": new, open, save, save as and drawing information have toolbar buttons.
    FirstItem first;
    HWND popup = OpenMenuOnScreen('f', &first);
    ASSERT_NE(popup, nullptr) << "no menu opened";
    ASSERT_TRUE(first.painted);
    RECT r;
    GetWindowRect(popup, &r);
    // Menu text, background and frame are greys; the pictures are in colour.
    int coloured = 0;
    for (DWORD p : ScreenPixels(r)) {
        const int red = Channel(p, 16), green = Channel(p, 8), blue = Channel(p, 0);
        if (std::max({red, green, blue}) - std::min({red, green, blue}) > 60) ++coloured;
    }
    EXPECT_GT(coloured, 100) << "no pictures in the menu";
    Key(popup, VK_ESCAPE);
    EXPECT_TRUE(WaitUntilGone(popup, 10000));
}
