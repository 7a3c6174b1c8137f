// The item windows driven by real messages in a window of the test's own: the events they
// write, their kinds and values, and what disabled items do.
#include "GTest.h"

#include <imm.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../core/SettingsSandbox.h"
#include "Dravik.h"
#include "HostMessages.h"
#include "PanelEventSource.h"
#include "commands/InputEvent.h"
#include "commands/InputHistory.h"
#include "commands/InputWaitLoop.h"
#include "controls/KitFaces.h"
#include "core/CadSystem.h"
#include "core/ConfigData.h"
#include "core/Dbcs.h"
#include "mainframe/KeyPreTranslation.h"
#include "core/LocalSettings.h"
#include "core/ParameterPanelHandles.h"
#include "dialogs/Calculator.h"
#include "dialogs/CalculatorState.h"
#include "panels/AppPanelInputs.h"
#include "panels/AppPanelItems.h"
#include "panels/PanelComboDropDown.h"
#include "panels/RightMenu.h"
#include "panels/RightMenuPickList.h"
#include "panels/ParameterPanelItems.h"

namespace {

// Each test gets an unshown popup parent and an empty event record. Every view made through Make
// belongs to the fixture and is deleted in TearDown.
class AppPanelItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        event = InputEventRecord{};
    }
    void TearDown() override
    {
        for (CPboxItemView* view : made) {
            // A test may already have destroyed an item's window, so IsWindow keeps the second
            // destroy from running.
            if (IsWindow(view->ItemWindow())) DestroyWindow(view->ItemWindow());
            delete view;
        }
        DestroyWindow(parent);
    }

    HWND Make(CPboxItemView* view, PboxItem& item, const char* text)
    {
        // The view is recorded before the window is created, so it is freed even when creation
        // fails. The item's own x, y, width and height become the window rectangle.
        made.push_back(view);
        RECT rc = {item.x, item.y, item.x + item.width, item.y + item.height};
        return CreatePanelItemWindow(view, parent, rc, item.id, text);
    }

    // The default width of 93 gives a three-choice radio item three segments of 31 pixels each.
    // text is stored without const, so tests whose items write their text pass a buffer of their
    // own rather than a literal.
    static PboxItem Item(int type, int id, const char* text, int width = 93)
    {
        PboxItem item;
        item.type = type;
        item.id = id;
        item.text = const_cast<char*>(text);
        item.width = width;
        item.height = 20;
        return item;
    }

    // Dispatches whatever is queued, such as posted requests that close a typing field or a
    // drop-down, so their effects are visible to the checks that follow.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }

    void Press(HWND window, int x)
    {
        // Both messages are sent rather than posted, so the whole click has been handled when
        // Press returns.
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
    }

    HWND parent = nullptr;
    InputEventRecord event;
    std::vector<CPboxItemView*> made;
};

TEST_F(AppPanelItemsTest, RadioChoiceIsThePaintedSegmentAlwaysInRange)
{
    const struct {
        int x, width, n, choice;
    } cases[] = {
        {65, 93, 3, 2}, {0, 93, 3, 0}, {30, 93, 3, 0}, {31, 93, 3, 1}, {92, 93, 3, 2},
        {500, 93, 3, 2}, {-4, 93, 3, 0}, {5, 2, 3, 0}, {50, 100, 1, 0}, {50, 100, 0, 0},
    };
    // ChoiceAt splits the width into n equal segments and clamps the result. With width 93 and n 3
    // each segment is 31 pixels: x 30 gives 0, 31 gives 1 and 65 gives 2. x 500 clamps to the last
    // choice and -4 to the first. n of 0 or 1, or a width of 2 that is narrower than n, gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(CAppPanelRadioButton::ChoiceAt(c.x, c.width, c.n), c.choice) << c.x << " " << c.width << " " << c.n;
    // The third of three segments in width 93 starts at 2 * 31 = 62, and the test expects it to
    // end at 92.
    const RECT third = CAppPanelRadioButton::SegmentRect(2, 3, 93, 20);
    EXPECT_EQ(third.left, 62);
    EXPECT_EQ(third.right, 92);
}

TEST_F(AppPanelItemsTest, PushCheckAndRadioRaiseTheirKindsAndValues)
{
    PboxItem push = Item(kPboxPushButton, 1, "実行");
    PboxItem check = Item(kPboxCheckButton, 2, "確認");
    PboxItem radio = Item(kPboxRadioButton, 3, "A,B,C");
    HWND pushWindow = Make(new CAppPanelButton(&event, &push), push, push.text);
    HWND checkWindow = Make(new CAppPanelCheckButton(&event, &check), check, check.text);
    HWND radioWindow = Make(new CAppPanelRadioButton(&event, &radio), radio, radio.text);
    ASSERT_TRUE(pushWindow && checkWindow && radioWindow);

    // A push writes kEventPanelItem with its own kind and id.
    Press(pushWindow, 5);
    EXPECT_EQ(event.code, kEventPanelItem);
    EXPECT_EQ(event.kind, kItemPushButton);
    EXPECT_EQ(event.item, 1);

    // Starting unchecked, the first press gives 1 and the second 0, and each value is mirrored
    // into check.value2. The radio press at x 65 stores choice 2 in radio.value.
    for (int expected : {1, 0}) {
        event = InputEventRecord{};
        Press(checkWindow, 5);
        EXPECT_EQ(event.kind, kItemCheckBox);
        EXPECT_EQ(event.item, 2);
        EXPECT_EQ(event.value, expected);
        EXPECT_EQ(check.value2, expected);
    }

    event = InputEventRecord{};
    Press(radioWindow, 65);
    EXPECT_EQ(event.kind, kItemRadioButton);
    EXPECT_EQ(event.value, 2);
    EXPECT_EQ(radio.value, 2);
}

TEST_F(AppPanelItemsTest, PushReleaseEndsTheRightClickPopupsMark)
{
    PboxItem push = Item(kPboxPushButton, 1, "実行");
    HWND window = Make(new CAppPanelButton(&event, &push), push, push.text);
    ASSERT_NE(window, nullptr);
    GetRightMenuState().popupShown = 1;
    // A release without a press first leaves the popup as it is.
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(RightMenuPopupShown(), 1);
    Press(window, 5);
    EXPECT_EQ(RightMenuPopupShown(), 0);
    EXPECT_EQ(event.kind, kItemPushButton);
}

TEST_F(AppPanelItemsTest, DisabledItemsRaiseNothing)
{
    PboxItem push = Item(kPboxPushButton, 1, "実行");
    PboxItem check = Item(kPboxCheckButton, 2, "確認");
    PboxItem radio = Item(kPboxRadioButton, 3, "A,B,C");
    push.enabled = check.enabled = radio.enabled = 0;
    HWND windows[] = {Make(new CAppPanelButton(&event, &push), push, push.text),
                      Make(new CAppPanelCheckButton(&event, &check), check, check.text),
                      Make(new CAppPanelRadioButton(&event, &radio), radio, radio.text)};
    for (HWND window : windows) {
        ASSERT_NE(window, nullptr);
        // x 65 would be choice 2 on an enabled radio. Disabled items must neither write an event
        // nor take the mouse capture, and their values stay 0.
        Press(window, 65);
        EXPECT_EQ(event.code, 0);
        EXPECT_EQ(GetCapture(), nullptr);
    }
    EXPECT_EQ(check.value2, 0);
    EXPECT_EQ(radio.value, 0);
}

TEST_F(AppPanelItemsTest, EditCommitAndEscape)
{
    char text[257] = "12";
    PboxItem edit = Item(kPboxEdit, 4, text, 120);
    // textSize gives the item the capacity of the caller's buffer, 257 bytes here, into which a
    // commit copies the typed text.
    edit.textSize = sizeof text;
    HWND window = Make(new CAppPanelEditBox(&event, &edit), edit, edit.text);
    ASSERT_NE(window, nullptr);

    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // A click on an edit item opens a child typing control with the id kPanelEditControlId.
    HWND typing = GetDlgItem(window, kPanelEditControlId);
    ASSERT_NE(typing, nullptr);
    SetWindowTextA(typing, "45");
    SendMessageA(typing, WM_KEYDOWN, VK_RETURN, 1);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(event.code, kEventPanelItem);
    EXPECT_EQ(event.kind, kItemEdit);
    EXPECT_EQ(event.item, 4);
    EXPECT_STREQ(edit.text, "45");
    EXPECT_FALSE(IsWindow(typing));

    event = InputEventRecord{};
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    typing = GetDlgItem(window, kPanelEditControlId);
    ASSERT_NE(typing, nullptr);
    SetWindowTextA(typing, "99");
    // Esc writes kEventEditEscape instead of kEventPanelItem and leaves edit.text as the last
    // commit left it.
    SendMessageA(typing, WM_KEYDOWN, VK_ESCAPE, 1);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(event.code, kEventEditEscape);
    EXPECT_EQ(event.kind, kItemEdit);
    EXPECT_STREQ(edit.text, "45") << "Esc keeps the text from before";
}

TEST_F(AppPanelItemsTest, ListRowsTakeTheNumberPrefix)
{
    int number = -1;
    // A leading "\n<number>\n" sets number, and the rest is split on commas, with "***A" kept as a
    // row text. A prefix without a second newline gives number 0. Text with no prefix gives 0 and
    // is split whole.
    auto rows = CAppPanelComboList::Rows("\n1\n***A,B,C", &number);
    EXPECT_EQ(number, 1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "***A");
    rows = CAppPanelComboList::Rows("\nbroken", &number);
    EXPECT_EQ(number, 0);
    rows = CAppPanelComboList::Rows("P,Q", &number);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(rows.size(), 2u);
}

TEST_F(AppPanelItemsTest, DropDownPlacementFollowsTheRoomBelowTheField)
{
    const RECT field = {100, 400, 220, 420};
    const struct {
        int screen;
        RECT initial, final;
    } cases[] = {
        {1024, {100, 420, 220, 600}, {100, 420, 220, 620}},   // room below
        {519, {100, 220, 220, 420}, {100, 420, 220, 519}},    // under 100 below: above at first, then to the edge
        {610, {100, 420, 220, 590}, {100, 420, 220, 610}},    // under 200 below
        {480, {100, 220, 220, 420}, {100, 220, 220, 420}},    // under 70 below: above
        {620, {100, 420, 220, 600}, {100, 420, 220, 620}},    // exactly 200 below
    };
    // The field's bottom is 420, so the room below is screen minus 420. 1024 leaves 604: the list
    // first spans 420 to 600, then ends at 620, 200 tall. 610 leaves 190: it first ends at 590,
    // then at the screen edge. 519 leaves 99: it opens above (220 to 420), then moves below up to
    // 519. 480 leaves 60: it stays above.
    for (const auto& c : cases) {
        const RECT initial = PanelDropDownInitialRect(field, c.screen);
        const RECT final = PanelDropDownFinalRect(field, c.screen);
        EXPECT_TRUE(EqualRect(&initial, &c.initial)) << c.screen << ": " << initial.top << "-" << initial.bottom;
        EXPECT_TRUE(EqualRect(&final, &c.final)) << c.screen << ": " << final.top << "-" << final.bottom;
    }
}

TEST_F(AppPanelItemsTest, ComboButtonOpensTheDropDownAndAPickCommits)
{
    PboxItem combo = Item(kPboxCombo, 6, "甲,乙,丙", 120);
    DbcsCopy(combo.text2, sizeof combo.text2, "甲");
    HWND window = Make(new CAppPanelComboBox(&event, &combo), combo, combo.text2);
    ASSERT_NE(window, nullptr);
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    // The combo item registers a window class of its own under this name.
    EXPECT_STREQ(className, "AppPanelComboBox");

    // Left of the button: the typing field; on it (the right 19 pixels): the drop-down.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 5));
    HWND typing = GetDlgItem(window, kPanelEditControlId);
    EXPECT_NE(typing, nullptr);
    EXPECT_EQ(PanelComboDropDownWindow(PanelEditSet::PanelItems), nullptr);
    if (typing != nullptr) DestroyWindow(typing);

    // 120 - 19 = 101 is the first pixel of the button, one pixel right of the press that opened
    // the typing field.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(101, 5));
    HWND dropDown = PanelComboDropDownWindow(PanelEditSet::PanelItems);
    ASSERT_NE(dropDown, nullptr);
    HWND list = GetDlgItem(dropDown, kPanelDropDownListId);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    // A digit typed into the open list is the list's, not the status bar's number line.
    EXPECT_EQ(GetParameterPanelHandles().openListBox, list);
    MSG digit = {list, WM_CHAR, '7', 1, 0, {0, 0}};
    EXPECT_EQ(PreTranslateKeyFor(nullptr, nullptr, &digit, nullptr), -1);
    RECT field, placed;
    GetWindowRect(window, &field);
    GetWindowRect(dropDown, &placed);
    // The drop-down lines up with the field's left edge and is exactly as wide as the field.
    EXPECT_EQ(placed.left, field.left);
    EXPECT_EQ(placed.right - placed.left, field.right - field.left);

    // Esc closes it with nothing picked.
    SendMessageA(list, WM_KEYDOWN, VK_ESCAPE, 1);
    // The close comes through queued messages. Afterwards openListBox must be cleared again and
    // text2 left as it was.
    Pump();
    EXPECT_EQ(PanelComboDropDownWindow(PanelEditSet::PanelItems), nullptr);
    EXPECT_EQ(GetParameterPanelHandles().openListBox, nullptr);
    EXPECT_EQ(event.code, 0);
    EXPECT_STREQ(combo.text2, "甲");

    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 5));
    dropDown = PanelComboDropDownWindow(PanelEditSet::PanelItems);
    ASSERT_NE(dropDown, nullptr);
    list = GetDlgItem(dropDown, kPanelDropDownListId);
    // Row 2 is 丙. Enter commits it: an event is written, and the row's text goes into text2 and
    // into the window's caption.
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    SendMessageA(list, WM_KEYDOWN, VK_RETURN, 1);
    Pump();
    EXPECT_EQ(PanelComboDropDownWindow(PanelEditSet::PanelItems), nullptr);
    EXPECT_EQ(event.code, kEventPanelItem);
    EXPECT_EQ(event.kind, kItemComboBox);
    EXPECT_EQ(event.item, 6);
    EXPECT_STREQ(combo.text2, "丙");
    char shown[16] = {};
    GetWindowTextA(window, shown, sizeof shown);
    EXPECT_STREQ(shown, "丙");
}

// An item window painted into a bitmap of its size, read back pixel by pixel.
class PaintedItem {
public:
    explicit PaintedItem(HWND window)
    {
        // The bitmap is made compatible with the screen, not with the new memory DC, because a
        // bitmap compatible with a fresh memory DC is monochrome.
        GetClientRect(window, &m_rc);
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, m_rc.right, m_rc.bottom);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        // WM_PRINTCLIENT asks the window to paint its client area into the memory DC, so pixels
        // can be read without showing the window.
        SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_dc), PRF_CLIENT);
    }
    ~PaintedItem()
    {
        // The bitmap is selected out first because GDI will not delete a bitmap that is still
        // selected into a DC.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }
    // Pixels of exactly the colour in the columns from x0 up to x1.
    int Count(COLORREF colour, int x0, int x1) const
    {
        int n = 0;
        for (int y = 0; y < m_rc.bottom; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y) == colour ? 1 : 0;
        return n;
    }

private:
    RECT m_rc = {0, 0, 0, 0};
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

// A drawing colour for an item's own colours, put back at the end.
class GreenColourThree {
public:
    // Items whose backColor or textColor is 3 paint in palette entry 3. A green no system colour
    // uses makes those pixels easy to tell apart, and the destructor puts the old entry back.
    GreenColourThree() : m_saved(GetConfigDataRuntime().palette[3]) { GetConfigDataRuntime().palette[3] = kGreen; }
    ~GreenColourThree() { GetConfigDataRuntime().palette[3] = m_saved; }
    static constexpr COLORREF kGreen = RGB(0, 200, 0);

private:
    COLORREF m_saved;
};

// An enabled field is framed by two dark lines and a light one inside them; a disabled one is
// sunken (dark shadow top and left, highlight bottom and right), and its own back colour shows
// through dots of the button face.
TEST_F(AppPanelItemsTest, EditFieldFramesShowWhetherItIsEnabledAndDotADisabledColour)
{
    GreenColourThree colours;
    const COLORREF green = GreenColourThree::kGreen;
    const COLORREF window = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_3DDKSHADOW), highlight = GetSysColor(COLOR_3DHIGHLIGHT);
    const COLORREF dark = 0x606060, light = 0xC0C0C0;
    struct Pixel {
        int x, y;
        COLORREF colour;
    };
    // Enabled frame: dark at x 0 and 1, light at 2 and the window colour from 3, mirrored at 119,
    // 118 and 117. The bottom has dark at 18 and light at 17. In the disabled dots, a pixel whose
    // x + y is even shows the face and an odd one the item's colour: (100,10) face, (101,10)
    // green, (100,11) green.
    const struct {
        int enabled, backColor;
        std::vector<Pixel> pixels;
    } cases[] = {
        {1, -1, {{0, 10, dark}, {1, 10, dark}, {2, 10, light}, {3, 10, window}, {60, 0, dark}, {60, 1, dark},
                 {60, 2, light}, {119, 10, dark}, {118, 10, dark}, {117, 10, light}, {60, 18, dark}, {60, 17, light}}},
        {1, 3, {{1, 10, dark}, {2, 10, light}, {3, 10, green}, {100, 10, green}, {116, 16, green}}},
        {0, -1, {{0, 10, shadow}, {60, 0, shadow}, {119, 10, highlight}, {60, 19, highlight}, {1, 10, face},
                 {100, 10, face}, {101, 10, face}}},
        {0, 3, {{0, 10, shadow}, {119, 10, highlight}, {100, 10, face}, {101, 10, green}, {100, 11, green},
                {101, 11, face}}},
    };
    // Incremented per case so every item window gets its own control id.
    int id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.enabled) + " " + std::to_string(c.backColor));
        // An empty text, so no glyph covers the sampled pixels.
        char text[257] = "";
        PboxItem item = Item(kPboxEdit, ++id, text, 120);
        item.textSize = sizeof text;
        item.enabled = c.enabled;
        item.backColor = c.backColor;
        HWND window = Make(new CAppPanelEditBox(&event, &item), item, text);
        ASSERT_NE(window, nullptr);
        PaintedItem painted(window);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(painted.At(p.x, p.y), p.colour) << p.x << "," << p.y;
        // Destroyed per case; TearDown's IsWindow check then skips it.
        DestroyWindow(window);
    }
}

// A combo field cuts its text to as many average characters as its width less 21 pixels holds,
// not its text part's width: the last character that would fit the text part is left out.
TEST_F(AppPanelItemsTest, ComboTextIsCutTwentyOnePixelsShortOfItsWidth)
{
    GreenColourThree colours;
    const char kText[] = "llllllllllllllll";
    HDC screen = GetDC(nullptr);
    // The text is measured in KitFont2 when it exists, or else in the screen DC's default font.
    HGDIOBJ old = KitFont2 != nullptr ? SelectObject(screen, KitFont2) : nullptr;
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);
    const int average = metrics.tmAveCharWidth;
    SIZE nine = {}, ten = {};
    GetTextExtentPoint32A(screen, kText, 9, &nine);
    GetTextExtentPoint32A(screen, kText, 10, &ten);
    if (old != nullptr) SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    ASSERT_GE(average, 3);
    // Ten characters fit the text part (the width less the 19-pixel button), nine the width less 21.
    const int width = 20 + 10 * average;
    // The test takes the text to start at half an average character. The tenth narrow "l" would
    // then run from the end of nine measured characters to the end of ten, stopping at the button
    // edge.
    const int tenthLeft = average / 2 + nine.cx;
    const int tenthRight = std::min(average / 2 + static_cast<int>(ten.cx), width - kPanelComboButtonWidth);
    // This proves the tenth glyph would be visible if drawn, so finding no green pixels in its
    // columns shows it was cut and not merely hidden.
    ASSERT_LT(tenthLeft, tenthRight) << "the tenth character would show in the text part";

    PboxItem combo = Item(kPboxCombo, 9, "甲", width);
    DbcsCopy(combo.text2, sizeof combo.text2, kText);
    // Text in colour 3, green, so counting green pixels locates the glyphs that were painted.
    combo.textColor = 3;
    HWND window = Make(new CAppPanelComboBox(&event, &combo), combo, combo.text2);
    ASSERT_NE(window, nullptr);
    PaintedItem painted(window);
    EXPECT_GT(painted.Count(GreenColourThree::kGreen, 0, tenthLeft), 0) << "the first nine characters";
    EXPECT_EQ(painted.Count(GreenColourThree::kGreen, tenthLeft, tenthRight), 0) << "the tenth character";
}

// The drop-down is painted as the plug-ins' dialogs are, by the host library in the colours its
// host set: background, button and static control colours and owner-drawn buttons.
TEST_F(AppPanelItemsTest, TheDropDownTakesTheHostLibrarysDialogColours)
{
    // Dialog colours no default has: background, panel, button, static, edit, list, other; static,
    // button and other texts.
    const COLORREF colours[10] = {RGB(11, 22, 33), RGB(12, 23, 34), RGB(13, 24, 35), RGB(14, 25, 36),
                                  RGB(15, 26, 37), RGB(16, 27, 38), RGB(17, 28, 39), RGB(18, 29, 40),
                                  RGB(19, 30, 41), RGB(20, 31, 42)};
    // Ten distinct colours, so each check can tell which index was used: 0 for the background, 2
    // with text 8 for buttons, and 3 with text 7 for statics.
    ASSERT_EQ(QmCadApi_SetColor(-1, colours), 1);
    // The destructor runs on every exit, including a failed ASSERT. It sets the seven back colours
    // to the button face and the three text colours to the button text.
    struct SystemColoursAgain {
        ~SystemColoursAgain()
        {
            COLORREF system[10];
            for (int i = 0; i < 10; ++i) system[i] = GetSysColor(i < 7 ? COLOR_BTNFACE : COLOR_BTNTEXT);
            QmCadApi_SetColor(-1, system);
        }
    } systemColoursAgain;
    PboxItem combo = Item(kPboxCombo, 6, "甲,乙,丙", 120);
    HWND window = Make(new CAppPanelComboBox(&event, &combo), combo, "甲");
    ASSERT_NE(window, nullptr);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 5));
    HWND dropDown = PanelComboDropDownWindow(PanelEditSet::PanelItems);
    ASSERT_NE(dropDown, nullptr);

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // A non-zero answer means the background was erased. Pixel (5,5) of the 40 by 20 bitmap must
    // then be colour 0.
    EXPECT_NE(SendMessageA(dropDown, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
    EXPECT_EQ(GetPixel(dc, 5, 5), colours[0]) << "the background";
    const struct {
        UINT message;
        COLORREF back, text;
    } controls[] = {{WM_CTLCOLORBTN, colours[2], colours[8]}, {WM_CTLCOLORSTATIC, colours[3], colours[7]}};
    for (const auto& c : controls) {
        // The WM_CTLCOLOR answer is a brush whose LOGBRUSH gives its colour. The matching text
        // colour is left set on the DC passed in.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageA(dropDown, c.message, reinterpret_cast<WPARAM>(dc), 0));
        ASSERT_NE(brush, nullptr) << c.message;
        LOGBRUSH info = {};
        GetObjectA(brush, sizeof info, &info);
        EXPECT_EQ(info.lbColor, c.back) << c.message;
        EXPECT_EQ(GetTextColor(dc), c.text) << c.message;
    }
    DRAWITEMSTRUCT button = {};
    button.CtlType = ODT_BUTTON;
    button.CtlID = IDOK;
    button.hDC = dc;
    button.rcItem = {0, 0, 40, 20};
    SendMessageA(dropDown, WM_DRAWITEM, IDOK, reinterpret_cast<LPARAM>(&button));
    // The test expects a fixed face colour at the button's centre, not one of the ten set above.
    EXPECT_EQ(GetPixel(dc, 20, 10), RGB(0x64, 0x64, 0xFF)) << "the OK button's face";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // Esc closes the drop-down, so it does not outlive the test.
    SendMessageA(GetDlgItem(dropDown, kPanelDropDownListId), WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
}

// A window that never takes the activation or the focus, so a press on it leaves the drop-down's
// list focused: only the press itself can close the drop-down.
int g_pressesOnBystander = 0;
LRESULT CALLBACK BystanderProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // MA_NOACTIVATE keeps both activation and focus where they are. Counting presses shows that a
    // click which closes the drop-down is still delivered, not swallowed.
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (msg == WM_LBUTTONDOWN) ++g_pressesOnBystander;
    return DefWindowProcA(window, msg, wParam, lParam);
}

// Presses and releases the real left button at a screen point.
void RealClick(POINT at)
{
    SetCursorPos(at.x, at.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // The mouse events carry no move or absolute flag, so they act at the position just set.
    // Capture and hit testing then happen as for a real click.
    SendInput(2, in, sizeof(INPUT));
}

bool PumpUntil(const std::function<bool()>& done)
{
    // A deadline of 20 seconds. The signed difference stays correct when the tick count wraps.
    const DWORD end = GetTickCount() + 20000;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done()) return true;
        if (static_cast<int>(end - GetTickCount()) <= 0) return false;
        // Sleeps until input arrives or 20 ms pass, then pumps and checks again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

TEST_F(AppPanelItemsTest, APressOutsideClosesTheDropDownAndAPressOnARowPicks)
{
    PboxItem combo = Item(kPboxCombo, 8, "甲,乙,丙", 120);
    DbcsCopy(combo.text2, sizeof combo.text2, "甲");
    HWND window = Make(new CAppPanelComboBox(&event, &combo), combo, combo.text2);
    ASSERT_NE(window, nullptr);
    // Shown without activation, so the real clicks land on real windows.
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BystanderProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "DropDownBystander";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    // A topmost bystander spanning 250 to 350 by 100 to 160. The click at (300,130) falls in its
    // middle, away from the drop-down.
    HWND bystander = CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOPMOST, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 250,
                                     100, 100, 60, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(bystander, nullptr);
    g_pressesOnBystander = 0;
    // The pointer ends in the screen's far corner, away from the windows later tests make.
    struct PointerAway {
        ~PointerAway() { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1); }
    } pointerAway;

    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 5));
    HWND dropDown = PanelComboDropDownWindow(PanelEditSet::PanelItems);
    ASSERT_NE(dropDown, nullptr);
    HWND list = GetDlgItem(dropDown, kPanelDropDownListId);
    ASSERT_NE(list, nullptr);
    // The real click is sent only once the list has the focus, which is the condition the
    // bystander's comment describes.
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == list; }));

    RealClick(POINT{300, 130});
    EXPECT_TRUE(PumpUntil([] { return PanelComboDropDownWindow(PanelEditSet::PanelItems) == nullptr; })) << "a press elsewhere closes it";
    EXPECT_EQ(g_pressesOnBystander, 1) << "the press still reaches its window";
    EXPECT_EQ(event.code, 0);
    EXPECT_STREQ(combo.text2, "甲");

    // A press on a row of its own list is no press outside: the release picks the row.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 5));
    dropDown = PanelComboDropDownWindow(PanelEditSet::PanelItems);
    ASSERT_NE(dropDown, nullptr);
    list = GetDlgItem(dropDown, kPanelDropDownListId);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == list; }));
    RECT row = {};
    // Row 1 is 乙. The centre of its rectangle is turned into screen coordinates for the real
    // click.
    ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)), LB_ERR);
    POINT at = {(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    ClientToScreen(list, &at);
    RealClick(at);
    // Waits for both the close and the event, since each is checked only once pumping has
    // delivered it.
    EXPECT_TRUE(PumpUntil([&] { return PanelComboDropDownWindow(PanelEditSet::PanelItems) == nullptr && event.code != 0; }));
    EXPECT_EQ(event.kind, kItemComboBox);
    EXPECT_STREQ(combo.text2, "乙");
    DestroyWindow(bystander);
}

TEST_F(AppPanelItemsTest, ListPickRaisesEveryPickAlsoOfTheRowAlreadyChosen)
{
    PboxItem list = Item(kPboxList, 7, "A,B,C", 120);
    HWND window = Make(new CAppPanelComboList(&event, &list), list, list.text);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(list.listWindow, nullptr);
    auto pick = [&](int row) {
        SendMessageA(list.listWindow, CB_SETCURSEL, row, 0);
        // CBN_CLOSEUP is what makes a list item report a pick. The lambda selects a row and then
        // sends the close.
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(kPanelListControlId, CBN_CLOSEUP), reinterpret_cast<LPARAM>(list.listWindow));
    };
    pick(2);
    EXPECT_EQ(event.kind, kItemList);
    EXPECT_EQ(event.value, 2);
    EXPECT_EQ(list.value, 2);
    event = InputEventRecord{};
    // Choosing row 2 again, when it is already list.value, still writes a full event.
    pick(2);
    EXPECT_EQ(event.code, kEventPanelItem);
    EXPECT_EQ(event.kind, kItemList);
    EXPECT_EQ(event.value, 2);
    // Closed with nothing selected: no pick.
    event = InputEventRecord{};
    // CB_SETCURSEL with -1 leaves nothing selected, so the close writes no event.
    pick(-1);
    EXPECT_EQ(event.code, 0);
}

// A command waiting for a pick hears the row that was already chosen, picked again.
TEST_F(AppPanelItemsTest, PickingTheChosenRowAgainEndsTheWaitOfACommand)
{
    HWND source = CreatePanelEventSource();
    ASSERT_NE(source, nullptr);
    const InputEventRecord saved = GetInputEventRecord();
    PboxItem list = Item(kPboxList, 7, "A,B,C", 120);
    list.value = 2;
    // The item writes into the program's own record, which WaitUserInput reads.
    HWND window = Make(new CAppPanelComboList(&GetInputEventRecord(), &list), list, list.text);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(SendMessageA(list.listWindow, CB_GETCURSEL, 0, 0), 2);

    // The list closes on its chosen row; a later event of another item would end the wait too.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(kPanelListControlId, CBN_CLOSEUP), reinterpret_cast<LPARAM>(list.listWindow));
    PostMessageA(source, kRaisePanelEvent, 999, 0);
    // Both messages are only queued so far, so this reset does not undo them. WaitUserInput's own
    // loop handles them, and the list's close comes first in the queue, which is why the record
    // names item 7.
    GetInputEventRecord() = InputEventRecord{};
    GetInputEventRecord().acceptMask = kAcceptPanelItem;
    InputWaitRecord record = {};
    EXPECT_EQ(WaitUserInput(nullptr, &record), kWaitPanelItem);
    EXPECT_EQ(record.item, 7);
    EXPECT_EQ(record.kind, kItemList);
    EXPECT_EQ(record.value, 2);
    // Handles whatever the wait left queued, such as the 999 event, so it does not reach later
    // tests. The saved record is then put back.
    Pump();
    GetInputEventRecord() = saved;
    DestroyWindow(source);
}

// Lives in the test program itself. If it were called it would set itemData to 0x5A5A, so itemData
// staying 0 shows it was not.
void WINAPI RowDrawnByTheProgram(DRAWITEMSTRUCT* drawItem) { drawItem->itemData = 0x5A5A; }

TEST_F(AppPanelItemsTest, OwnerDrawnRowsCallOnlyAFunctionOfALoadedPlugin)
{
    PboxItem list = Item(kPboxList, 8, "A,B", 120);
    list.value2 = static_cast<int>(reinterpret_cast<INT_PTR>(&RowDrawnByTheProgram));
    HWND window = Make(new CAppPanelComboList(&event, &list), list, list.text);
    ASSERT_NE(window, nullptr);
    // A non-zero value2 makes the list owner-drawn.
    EXPECT_NE(GetWindowLongA(list.listWindow, GWL_STYLE) & CBS_OWNERDRAWFIXED, 0);

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 14);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT drawItem = {};
    drawItem.CtlType = ODT_COMBOBOX;
    drawItem.itemID = 1;
    drawItem.hwndItem = list.listWindow;
    drawItem.hDC = dc;
    drawItem.rcItem = {0, 0, 120, 14};
    // An address in the program itself is no plug-in's: the row is drawn as text.
    EXPECT_EQ(SendMessageA(window, WM_DRAWITEM, kPanelListControlId, reinterpret_cast<LPARAM>(&drawItem)), 1);
    EXPECT_EQ(drawItem.itemData, 0u);
    EXPECT_EQ(GetPixel(dc, 100, 7), GetSysColor(COLOR_WINDOW));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// Clicks on the items while a numeric field's calculator is open: played by a timer inside the
// calculator's own loop.
struct CalculatorOpenClicks {
    std::vector<HWND> items;
    int codeSeen = -1;
    bool played = false;
};
CalculatorOpenClicks* g_clicks = nullptr;

void CALLBACK ClickWhileCalculatorOpen(HWND, UINT, UINT_PTR timer, DWORD)
{
    // Timers without a window are dispatched by whatever message loop runs, here the calculator's
    // own. The played flag and KillTimer make the clicks happen only once, and only while the
    // calculator is open.
    if (g_clicks == nullptr || g_clicks->played || !IsCalculatorOpen()) return;
    g_clicks->played = true;
    KillTimer(nullptr, timer);
    for (HWND item : g_clicks->items) {
        // x 70 falls in the third radio segment and inside each other item, so every item is
        // pressed.
        SendMessageA(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 5));
        SendMessageA(item, WM_LBUTTONUP, 0, MAKELPARAM(70, 5));
    }
    // Read right after the clicks: anything other than 0 would mean a click got through while the
    // calculator was open.
    g_clicks->codeSeen = GetInputEventRecord().code;
    for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(top, name, sizeof name);
        DWORD process = 0;
        GetWindowThreadProcessId(top, &process);
        // Only this process's calculator windows get the cancel, which ends the calculator's loop.
        if (process == GetCurrentProcessId() && std::string(name) == "DENTAKU")
            PostMessageA(top, WM_COMMAND, kCalcKeyCancel, 0);
    }
}

TEST_F(AppPanelItemsTest, ClicksWhileTheCalculatorIsOpenAreIgnored)
{
    RegisterCalculatorClass(GetModuleHandleA(nullptr));
    LocalSettingsLive& settings = GetLocalSettingsLive();
    const int savedPad = settings.setup.bDspNumDlgFg;
    // With the setting on and userValue 3, a click on the numeric field opens the calculator, as
    // this test relies on. The old setting is restored after the click returns.
    settings.setup.bDspNumDlgFg = 1;

    PboxItem push = Item(kPboxPushButton, 1, "実行");
    PboxItem check = Item(kPboxCheckButton, 2, "確認");
    PboxItem radio = Item(kPboxRadioButton, 3, "A,B,C");
    char text[257] = "12";
    PboxItem numeric = Item(kPboxEdit, 4, text, 120);
    numeric.textSize = sizeof text;
    numeric.userValue = 3;
    // The items report to the program's record here, which the timer reads.
    InputEventRecord& record = GetInputEventRecord();
    record = InputEventRecord{};
    CalculatorOpenClicks clicks;
    clicks.items = {Make(new CAppPanelButton(&record, &push), push, push.text),
                    Make(new CAppPanelCheckButton(&record, &check), check, check.text),
                    Make(new CAppPanelRadioButton(&record, &radio), radio, radio.text)};
    HWND field = Make(new CAppPanelEditBox(&record, &numeric), numeric, numeric.text);
    ASSERT_NE(field, nullptr);
    clicks.items.push_back(field);
    g_clicks = &clicks;
    SetTimer(nullptr, 0, 50, ClickWhileCalculatorOpen);
    // Sent, so the call returns only once the calculator has been cancelled by the timer.
    SendMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // Cleared once the calculator has returned, so a late timer call finds nothing to do.
    g_clicks = nullptr;
    settings.setup.bDspNumDlgFg = savedPad;

    EXPECT_TRUE(clicks.played);
    EXPECT_EQ(clicks.codeSeen, 0);
    EXPECT_EQ(record.code, 0) << "a cancelled calculator raises nothing";
    EXPECT_EQ(check.value2, 0);
    EXPECT_EQ(radio.value, 0);
    EXPECT_STREQ(numeric.text, "12");
    record = InputEventRecord{};
}

// ---- the typing field laid over an edit or combo item ----

bool InputMethodOpen(HWND window)
{
    HIMC context = ImmGetContext(window);
    // A window without an input context counts as closed.
    const bool open = context != nullptr && ImmGetOpenStatus(context) != FALSE;
    if (context != nullptr) ImmReleaseContext(window, context);
    return open;
}

void SetInputMethod(HWND window, bool open)
{
    HIMC context = ImmGetContext(window);
    // The ASSERT returns only from this helper. The test itself goes on.
    ASSERT_NE(context, nullptr);
    ImmSetOpenStatus(context, open ? TRUE : FALSE);
    ImmReleaseContext(window, context);
}

// A main frame of the test's own: it counts the requests to hand the focus back.
int g_focusRequests = 0;
LRESULT CALLBACK FocusCountingFrameProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Counts the requests to hand the focus back. Every other message is left to the default
    // procedure.
    if (msg == WM_CAD_FOCUS_INPUT) ++g_focusRequests;
    return DefWindowProcA(window, msg, wParam, lParam);
}

class InPlaceEditTest : public AppPanelItemsTest {
protected:
    void SetUp() override
    {
        AppPanelItemsTest::SetUp();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = FocusCountingFrameProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "InPlaceEditTestFrame";
        RegisterClassA(&wc);
        frame = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(frame, nullptr);
        // The process-wide main frame is replaced by the counting one for each test. TearDown
        // restores it before the base TearDown frees the items.
        savedFrame = GetMainFrameWnd();
        SetMainFrameWnd(frame);
        g_focusRequests = 0;
        // The typing field takes the focus only in a shown, active window.
        ShowWindow(parent, SW_SHOW);
        SetForegroundWindow(parent);
        SetActiveWindow(parent);
    }
    void TearDown() override
    {
        SetMainFrameWnd(savedFrame);
        DestroyWindow(frame);
        AppPanelItemsTest::TearDown();
    }
    // Opens the typing field of an edit or combo item with a click on its text.
    static HWND Typing(HWND window)
    {
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        // A full click at (5,5). GetDlgItem answers null when no typing control opened.
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        return GetDlgItem(window, kPanelEditControlId);
    }
    // An edit item over the text buffer, and its window.
    HWND MakeEdit(PboxItem& edit, char* text, size_t size)
    {
        edit = Item(kPboxEdit, 4, text, 120);
        // The caller's buffer and its size, so a commit has room to copy the typed text.
        edit.textSize = size;
        return Make(new CAppPanelEditBox(&event, &edit), edit, edit.text);
    }
    static std::string TextOf(HWND window)
    {
        char text[300] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }

    HWND frame = nullptr;
    HWND savedFrame = nullptr;
};

// User value 7 switches the input method on for the typing and off again after it; any other
// plain field switches it off.
TEST_F(InPlaceEditTest, TypingSwitchesTheInputMethodOnOnlyForUserValueSeven)
{
    const struct {
        int type;
        int userValue;
        bool on;
    } cases[] = {{kPboxEdit, 7, true}, {kPboxEdit, 0, false}, {kPboxCombo, 7, true}, {kPboxCombo, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.userValue));
        char text[257] = "abc";
        PboxItem item = Item(c.type, 4, text, 120);
        item.textSize = sizeof text;
        item.userValue = c.userValue;
        DbcsCopy(item.text2, sizeof item.text2, "abc");
        CPboxItemView* view = c.type == kPboxEdit ? static_cast<CPboxItemView*>(new CAppPanelEditBox(&event, &item))
                                                  : new CAppPanelComboBox(&event, &item);
        HWND window = Make(view, item, "abc");
        ASSERT_NE(window, nullptr);
        // Starts the input method in the opposite state, so each case must actually switch it.
        SetInputMethod(parent, !c.on);
        HWND typing = Typing(window);
        ASSERT_NE(typing, nullptr);
        ASSERT_EQ(GetFocus(), typing);
        EXPECT_EQ(InputMethodOpen(typing), c.on);
        SendMessageA(typing, WM_KEYDOWN, VK_RETURN, 1);
        Pump();
        EXPECT_FALSE(IsWindow(typing));
        // In every case, whatever value it had during the typing, the parent's input method is off
        // once the typing ends.
        EXPECT_FALSE(InputMethodOpen(parent)) << "the input method goes off after the typing";
        DestroyWindow(window);
    }
}

// Enter and Esc forwarded as commands carrying 13 or 27 (the right-click popup's OK and
// Cancel do so) end the typing as the keys do.
TEST_F(InPlaceEditTest, CommandsCarryingThirteenOrTwentySevenActAsEnterOrEsc)
{
    const struct {
        UINT message;
        WPARAM key;
        int code;
        const char* text;
    } cases[] = {
        {WM_COMMAND, 13, kEventPanelItem, "45"},
        {WM_COMMAND, 27, kEventEditEscape, "12"},
        {kPanelEditKeyMessage, 13, kEventPanelItem, "45"},
        {kPanelEditKeyMessage, 27, kEventEditEscape, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.key));
        char text[257] = "12";
        PboxItem edit;
        HWND window = MakeEdit(edit, text, sizeof text);
        ASSERT_NE(window, nullptr);
        event = InputEventRecord{};
        HWND typing = Typing(window);
        ASSERT_NE(typing, nullptr);
        SetWindowTextA(typing, "45");
        // Posted, not sent, so the command arrives from the queue during Pump. A commit keeps the
        // typed 45; an escape keeps the old 12.
        PostMessageA(typing, c.message, c.key, 0);
        Pump();
        EXPECT_FALSE(IsWindow(typing));
        EXPECT_EQ(event.code, c.code);
        EXPECT_EQ(event.kind, kItemEdit);
        EXPECT_STREQ(edit.text, c.text);
        DestroyWindow(window);
    }
}

// Plays the history menu shown by a right click: records its entries and picks the first or
// closes it.
struct HistoryMenuPlay {
    bool pick = false;
    std::vector<std::string> entries;
    bool seen = false;
};
HistoryMenuPlay* g_menuPlay = nullptr;

void CALLBACK PlayHistoryMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    // #32768 is the system class of popup menu windows. The call waits until the right-click menu
    // is actually on screen.
    HWND menuWindow = FindWindowA("#32768", nullptr);
    if (menuWindow == nullptr || !IsWindowVisible(menuWindow) || g_menuPlay == nullptr || g_menuPlay->seen) return;
    KillTimer(nullptr, timer);
    g_menuPlay->seen = true;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        g_menuPlay->entries.push_back(text);
    }
    // From no selection, Down highlights the first entry and Return then chooses it. Escape alone
    // closes the menu.
    if (g_menuPlay->pick) PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menuWindow, WM_KEYDOWN, g_menuPlay->pick ? VK_RETURN : VK_ESCAPE, 0);
}

// A right click in the typing cancels it and offers the item's own input history; a pick from
// the menu becomes the item's text as a typed one would.
TEST_F(InPlaceEditTest, ARightClickInTheTypingCancelsItAndOffersTheItemsHistory)
{
    SettingsSandbox sandbox;
    // Both entries go under the item's label, 右履歴, so the typing below finds them. The menu is
    // expected to list the newest first: 30, then 12.5.
    AddInputHistory("12.5", "右履歴");
    AddInputHistory("30", "右履歴");
    const struct {
        bool pick;
        int code;
        const char* text;
    } cases[] = {{true, kEventPanelItem, "30"}, {false, kEventEditEscape, "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick ? "picked" : "closed");
        char text[257] = "7";
        PboxItem edit;
        HWND window = MakeEdit(edit, text, sizeof text);
        DbcsCopy(edit.label, sizeof edit.label, "右履歴");
        ASSERT_NE(window, nullptr);
        event = InputEventRecord{};
        HWND typing = Typing(window);
        ASSERT_NE(typing, nullptr);
        SetWindowTextA(typing, "99");
        HistoryMenuPlay play;
        play.pick = c.pick;
        g_menuPlay = &play;
        SetTimer(nullptr, 0, 50, PlayHistoryMenu);
        // The right click runs the menu's modal loop, in which the timer plays it. The call
        // returns after the menu ends.
        SendMessageA(typing, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 5));
        g_menuPlay = nullptr;
        Pump();
        EXPECT_TRUE(play.seen) << "no history menu";
        EXPECT_EQ(play.entries, (std::vector<std::string>{"30", "12.5"}));
        EXPECT_FALSE(IsWindow(typing));
        EXPECT_EQ(event.code, c.code);
        EXPECT_STREQ(edit.text, c.text) << "the typed 99 is never taken";
        DestroyWindow(window);
    }
}

// A combo's typing holds the mouse: a click outside it, or the loss of the focus, ends it without
// changing the field and asks the main frame to take the focus back. The right-click copy's field
// starts from the text of the field it copies; a field of its own from the text it shows, not
// from another field's last text.
TEST_F(InPlaceEditTest, AComboTypingHoldsTheMouseAndStartsFromTheRightText)
{
    // Source and copy share id 6. SetTwin makes the copy's typing start from the source's text 源
    // instead of its own 旧.
    PboxItem source = Item(kPboxCombo, 6, "甲,乙", 120);
    DbcsCopy(source.text2, sizeof source.text2, "源");
    auto* sourceView = new CAppPanelComboBox(&event, &source);
    ASSERT_NE(Make(sourceView, source, source.text2), nullptr);
    PboxItem copy = Item(kPboxCombo, 6, "甲,乙", 120);
    copy.y = 30;
    DbcsCopy(copy.text2, sizeof copy.text2, "旧");
    auto* copyView = new CAppPanelComboBox(&event, &copy);
    HWND copyWindow = Make(copyView, copy, copy.text2);
    ASSERT_NE(copyWindow, nullptr);
    copyView->SetTwin(sourceView);

    HWND typing = Typing(copyWindow);
    ASSERT_NE(typing, nullptr);
    EXPECT_EQ(TextOf(typing), "源");
    ASSERT_EQ(GetFocus(), typing);
    // The typing control holds the capture, so presses outside it still reach it.
    EXPECT_EQ(GetCapture(), typing);
    // A press inside keeps the typing and the hold.
    SendMessageA(typing, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(typing, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(GetCapture(), typing);
    Pump();
    EXPECT_EQ(g_focusRequests, 0);
    // A press outside ends it, unchanged, and asks the frame to take the focus back.
    SetWindowTextA(typing, "捨");
    // (-20,200) lies outside the typing control. The press ends the typing without a commit, and
    // the frame gets one focus request.
    SendMessageA(typing, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-20, 200));
    Pump();
    EXPECT_EQ(g_focusRequests, 1);
    EXPECT_FALSE(IsWindow(typing));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_STREQ(copy.text2, "旧");
    EXPECT_EQ(event.code, 0);
    // So does the loss of the focus.
    typing = Typing(copyWindow);
    ASSERT_NE(typing, nullptr);
    // Losing the focus ends the typing the same way: no change, no event, and a second focus
    // request.
    SetFocus(parent);
    Pump();
    EXPECT_FALSE(IsWindow(typing));
    EXPECT_EQ(g_focusRequests, 2);
    EXPECT_STREQ(copy.text2, "旧");
    EXPECT_EQ(event.code, 0);

    // A commit in one field of its own, then the typing of another starts from its own text.
    PboxItem other = Item(kPboxCombo, 8, "x", 120);
    other.y = 60;
    DbcsCopy(other.text2, sizeof other.text2, "自");
    HWND otherWindow = Make(new CAppPanelComboBox(&event, &other), other, other.text2);
    ASSERT_NE(otherWindow, nullptr);
    typing = Typing(copyWindow);
    ASSERT_NE(typing, nullptr);
    SetWindowTextA(typing, "他");
    SendMessageA(typing, WM_KEYDOWN, VK_RETURN, 1);
    Pump();
    EXPECT_STREQ(copy.text2, "他");
    EXPECT_EQ(event.kind, kItemComboBox);
    typing = Typing(otherWindow);
    ASSERT_NE(typing, nullptr);
    // The earlier commit of 他 in the copy's field must not carry over, so this field's typing
    // starts from its own 自.
    EXPECT_EQ(TextOf(typing), "自");
    // Esc only closes a combo's typing.
    event = InputEventRecord{};
    SetWindowTextA(typing, "捨");
    SendMessageA(typing, WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    EXPECT_FALSE(IsWindow(typing));
    EXPECT_STREQ(other.text2, "自");
    // Unlike an edit item, which writes kEventEditEscape, a combo's Esc writes no event at all.
    EXPECT_EQ(event.code, 0);
}

}  // namespace
