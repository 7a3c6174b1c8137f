// The panel table through the real panel messages: the records are built here as a plug-in would
// build them and handed to the host-service object that answers the messages.
#include "GTest.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "HostMessages.h"
#include "HostRecords.h"
#include "TempFolder.h"
#include "commands/CommandControlMessages.h"
#include "commands/HostServiceFamilies.h"
#include "commands/InputWaitLoop.h"
#include "dialogs/Calculator.h"
#include "panels/AppPanel.h"
#include "panels/ParameterPanelItems.h"
#include "panels/ParameterPanelModel.h"

namespace {

// Wraps one call to the host-service object: a fresh CCadSysCmdPbox answers each message, and the
// record's address travels in lParam. The EXPECT_TRUE checks that the message was handled at all.
// Result starts at -12345 so a handler that never writes it shows up as that number rather than a
// plausible 0 or 1.
LRESULT Send(UINT message, const void* record)
{
    CCadSysCmdPbox pbox;
    LRESULT result = -12345;
    EXPECT_TRUE(pbox.ProcessWindowMessage(nullptr, message, 0, reinterpret_cast<LPARAM>(record), result));
    return result;
}

// Same as Send, but lParam carries a plain value such as a panel number or a caption pointer
// instead of a record's address.
LRESULT SendValue(UINT message, INT_PTR value)
{
    CCadSysCmdPbox pbox;
    LRESULT result = -12345;
    EXPECT_TRUE(pbox.ProcessWindowMessage(nullptr, message, 0, value, result));
    return result;
}

// Every add gets the same box: x 4, y 40, width 80, height 20. The tests below show what the
// extras become per message: a radio's or check's extra lands in value2, a list's extra in value,
// a combo's extra is an initial-text pointer copied into text2, and a list's extra2 becomes a text
// prefix.
PboxAddRequest Add(int panel, int id, const char* text, INT_PTR extra = 0, int extra2 = 0)
{
    PboxAddRequest r = {};
    r.panel = panel;
    r.id = id;
    r.text = reinterpret_cast<INT_PTR>(text);
    r.x = 4;
    r.y = 40;
    r.width = 80;
    r.height = 20;
    r.extra = extra;
    r.extra2 = extra2;
    return r;
}

// The selector picks get (0) or set (1) for the value messages. Value is either the number itself
// or a pointer, depending on the message, as the getter and setter test shows.
PboxItemRequest Item(int panel, int id, char* text = nullptr, int selector = 0, INT_PTR value = 0, int value40 = 0)
{
    PboxItemRequest r = {};
    r.panel = panel;
    r.id = id;
    r.text = text;
    r.selector = selector;
    r.value = value;
    r.value40 = value40;
    return r;
}

// Calls the user-data service directly with the request's address rather than through a window
// message, and returns its answer unchanged.
LRESULT UserData(const PboxItemRequest& r)
{
    return GetCommandControlServices().PboxItemUserData(0, reinterpret_cast<LPARAM>(&r));
}

// A colour file of the test's own behind the button colour lookup.
class FileColors : public CPboxColorSource {
public:
    explicit FileColors(std::string path) : m_path(std::move(path)) {}
    // 5123 is the running command id the colour sections in ButtonColoursComeFromTheColourFile are
    // keyed on.
    int commandId = 5123;
    int RunningCommandId() override { return commandId; }
    void Read(const char* section, const char* key, char* out) override
    {
        // The empty default means a missing key reads as an empty string. The 256-byte limit
        // assumes the caller's buffer holds at least that much.
        GetPrivateProfileStringA(section, key, "", out, 256, m_path.c_str());
    }

private:
    std::string m_path;
};

// No colour file at all: the program's own would look for the user's settings folder.
class NoColors : public CPboxColorSource {
public:
    // Command id 0 and empty reads for every key, so no item takes a colour from a file.
    int RunningCommandId() override { return 0; }
    void Read(const char*, const char*, char* out) override { out[0] = '\0'; }
};

class ParameterPanelModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Closing every panel first lets each test count on Create handing out panel 1 first,
        // whatever an earlier test left busy.
        PboxCloseAllPanels();
        PboxSetColorSource(&noColors);
    }
    void TearDown() override
    {
        // Panels close before the colour source is cleared, and the application-panel handle is
        // dropped because each test destroys its own window. This keeps a dangling handle from
        // reaching the next test.
        PboxCloseAllPanels();
        PboxSetColorSource(nullptr);
        PboxSetApplicationPanel(nullptr);
    }
    NoColors noColors;
    // Radio items of two choices with these ids, in slot order.
    static void AddRadios(int panel, std::initializer_list<int> ids)
    {
        // Each radio has the two choices "X,Y" (extra 2). An ASSERT failure inside this void
        // helper only leaves the helper; the test goes on.
        for (int id : ids) {
            PboxAddRequest r = Add(panel, id, "X,Y", 2);
            ASSERT_EQ(Send(WM_PBOX_ADD_RADIO, &r), 1) << id;
        }
    }
    // The caption pointer goes as the message value. The answer is the panel number, or 0 when
    // none is free.
    int Create(const char* caption = "テスト") { return static_cast<int>(SendValue(WM_PBOX_CREATE, reinterpret_cast<INT_PTR>(caption))); }
};

TEST_F(ParameterPanelModelTest, CreateHandsOutPanelsOneToFourThenNone)
{
    EXPECT_EQ(Create(), 1);
    EXPECT_EQ(Create(), 2);
    EXPECT_EQ(Create(), 3);
    EXPECT_EQ(Create(), 4);
    // All four numbers are taken at this point, so the fifth create is refused with 0.
    EXPECT_EQ(Create(), 0) << "a fifth panel while four are busy";
    EXPECT_EQ(SendValue(WM_PBOX_DESTROY, 2), 1);
    // Only panel 2 is free again, so Create hands out 2 rather than a fresh 5.
    EXPECT_EQ(Create(), 2) << "a destroyed panel is free again";
}

TEST_F(ParameterPanelModelTest, CaptionIsKeptToSixtyThreeCharactersAndNullLeavesItEmpty)
{
    // 70 characters in, 63 kept: the caption buffer keeps room for the terminator.
    Create(std::string(70, 'c').c_str());
    EXPECT_EQ(std::string(PboxCaption()), std::string(63, 'c'));
    PboxCloseAllPanels();
    // A null caption must not be read; the caption is simply left empty.
    Create(nullptr);
    EXPECT_STREQ(PboxCaption(), "");
}

TEST_F(ParameterPanelModelTest, EveryAddMessageStoresItsType)
{
    const int panel = Create();
    char initial[] = "初期";
    // Value and value2 record where each add message puts its extra. Radio 3 and check 1 land in
    // value2, a list's 2 in value, and LIST2 puts extra 1 in value and extra2 77 in value2.
    const struct {
        UINT message;
        int type;
        INT_PTR extra;
        int extra2;
        int value;
        int value2;
    } cases[] = {
        {WM_PBOX_ADD_BUTTON, kPboxPushButton, 0, 0, 0, 0},
        {WM_PBOX_ADD_RADIO, kPboxRadioButton, 3, 0, 0, 3},
        {WM_PBOX_ADD_CHECK, kPboxCheckButton, 1, 0, 0, 1},
        {WM_PBOX_ADD_LIST, kPboxList, 2, 0, 2, 0},
        {WM_PBOX_ADD_LIST2, kPboxList, 1, 77, 1, 77},
        {WM_PBOX_ADD_EDIT, kPboxEdit, 0, 0, 0, 0},
        {WM_PBOX_ADD_TEXT, kPboxText, 0, 0, 0, 0},
        {WM_PBOX_ADD_COMBO, kPboxCombo, reinterpret_cast<INT_PTR>(initial), 0, 0, 0},
    };
    // Pre-incremented in the loop, so the first item is 101 and the last, the combo, is 108.
    int id = 100;
    for (const auto& c : cases) {
        PboxAddRequest r = Add(panel, ++id, "A,B,C", c.extra, c.extra2);
        EXPECT_EQ(Send(c.message, &r), 1) << c.message;
        PboxItem* item = PboxFindItem(panel, id);
        ASSERT_NE(item, nullptr) << c.message;
        EXPECT_EQ(item->type, c.type) << c.message;
        EXPECT_STREQ(item->text, "A,B,C") << c.message;
        EXPECT_EQ(item->value, c.value) << c.message;
        EXPECT_EQ(item->value2, c.value2) << c.message;
        EXPECT_EQ(item->y, 40);
        EXPECT_EQ(item->enabled, 1);
        EXPECT_GE(item->textSize, kPboxMinTextBlock);
    }
    // Only the last case, the combo, passed a text pointer as its extra, and that text is copied
    // into text2.
    EXPECT_STREQ(PboxFindItem(panel, id)->text2, "初期");
}

TEST_F(ParameterPanelModelTest, TheFiftyFirstAddAndBadPanelsAreRefused)
{
    const int panel = Create();
    // Fills every one of the panel's kPboxItemCount slots with text items, so the next add of any
    // type has nowhere to go.
    for (int id = 0; id < kPboxItemCount; ++id) {
        PboxAddRequest r = Add(panel, id, "x");
        ASSERT_EQ(Send(WM_PBOX_ADD_TEXT, &r), 1);
    }
    PboxAddRequest more = Add(panel, 999, "x");
    EXPECT_EQ(Send(WM_PBOX_ADD_BUTTON, &more), 0);
    EXPECT_EQ(PboxFindItem(panel, 999), nullptr);
    // -1 lies below the table, while 5 and 100 lie past panels 0 to 4. Panel 0 is not bad: the
    // panel-zero test adds items to it.
    for (int bad : {-1, 5, 100}) {
        PboxAddRequest r = Add(bad, 1, "x");
        EXPECT_EQ(Send(WM_PBOX_ADD_BUTTON, &r), 0) << bad;
        int value = 0;
        // A get whose value pointer must stay untouched, since the panel is refused before any
        // item is looked up.
        PboxItemRequest get = Item(bad, 1, nullptr, 0, reinterpret_cast<INT_PTR>(&value));
        EXPECT_EQ(Send(WM_PBOX_VALUE, &get), 0) << bad;
        // 2646 answers -1 only for a missing item of a good panel.
        EXPECT_EQ(UserData(Item(bad, 1, nullptr, 0)), 0) << bad;
        EXPECT_EQ(UserData(Item(bad, 1, nullptr, 1, 0, 5)), 0) << bad;
        EXPECT_EQ(SendValue(WM_PBOX_DESTROY, bad), 0) << bad;
    }
}

TEST_F(ParameterPanelModelTest, ListPrefixIsStoredWithALongText)
{
    const int panel = Create();
    const std::string text(300, 'L');
    // Extra2 12 makes the list add store "\n12\n" in front of the 300-character text, 304
    // characters in all.
    PboxAddRequest r = Add(panel, 7, text.c_str(), 1, 12);
    ASSERT_EQ(Send(WM_PBOX_ADD_LIST, &r), 1);
    PboxItem* item = PboxFindItem(panel, 7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::string(item->text), "\n12\n" + text);
    EXPECT_GE(item->textSize, std::strlen(item->text) + 1);
    // 512 bytes hold the 304 characters and the terminator.
    char back[512] = {};
    PboxItemRequest get = Item(panel, 7, back);
    EXPECT_EQ(Send(WM_PBOX_GET_TEXT, &get), 1);
    EXPECT_EQ(std::string(back), "\n12\n" + text);
}

TEST_F(ParameterPanelModelTest, LongTextsAreCutAtEveryField)
{
    const int panel = Create();
    const std::string longText(400, 'T');
    const std::string added300(300, 'a');
    PboxAddRequest shortItem = Add(panel, 1, "短い");
    PboxAddRequest longItem = Add(panel, 2, added300.c_str());
    ASSERT_EQ(Send(WM_PBOX_ADD_EDIT, &shortItem), 1);
    ASSERT_EQ(Send(WM_PBOX_ADD_EDIT, &longItem), 1);
    // The block for a 300-byte added text is 301 bytes: the text plus its terminator.
    EXPECT_EQ(PboxFindItem(panel, 2)->textSize, 301u);

    std::string source = longText;
    PboxItemRequest set1 = Item(panel, 1, &source[0]);
    PboxItemRequest set2 = Item(panel, 2, &source[0]);
    EXPECT_EQ(Send(WM_PBOX_SET_TEXT, &set1), 1);
    EXPECT_EQ(Send(WM_PBOX_SET_TEXT, &set2), 1);
    // A 400-byte set is cut to what each item's block holds. The short item keeps 256 bytes; the
    // item added with 300 bytes keeps 300, its 301-byte block minus the terminator.
    EXPECT_EQ(std::strlen(PboxFindItem(panel, 1)->text), 256u);
    EXPECT_EQ(std::strlen(PboxFindItem(panel, 2)->text), 300u);

    EXPECT_EQ(Send(WM_PBOX_SET_TEXT2, &set1), 1);
    // Text2 has its own limit and keeps 255 of the 400 bytes.
    EXPECT_EQ(std::strlen(PboxFindItem(panel, 1)->text2), 255u);

    // Double-byte characters are never cut in half: 31 characters (62 bytes) fit 63 bytes.
    std::string kana;
    for (int i = 0; i < 40; ++i) kana += "あ";
    // Forty 2-byte characters make 80 bytes. With a 63-byte limit, cutting at 63 would split the
    // 32nd character, so only 62 bytes (31 characters) are kept.
    PboxItemRequest label = Item(panel, 1, &kana[0], 0);
    EXPECT_EQ(Send(WM_PBOX_ITEM_STRING, &label), 1);
    EXPECT_EQ(std::strlen(PboxFindItem(panel, 1)->label), 62u);
    // Selector 1 stores the same label field from the single-byte source, which can fill all 63
    // bytes.
    PboxItemRequest labelCut = Item(panel, 1, &source[0], 1);
    EXPECT_EQ(Send(WM_PBOX_ITEM_STRING, &labelCut), 1);
    EXPECT_EQ(std::strlen(PboxFindItem(panel, 1)->label), 63u);

    // A set with selector 1 stores both the text, cut to 63 bytes, and the number 42 from value40.
    // A later get with selector 0 answers that number.
    PboxItemRequest user = Item(panel, 1, &source[0], 1, 0, 42);
    EXPECT_EQ(UserData(user), 1);
    EXPECT_EQ(std::strlen(PboxFindItem(panel, 1)->userText), 63u);
    PboxItemRequest userGet = Item(panel, 1, nullptr, 0);
    EXPECT_EQ(UserData(userGet), 42);
}

TEST_F(ParameterPanelModelTest, GettersSettersAndMissingItems)
{
    const int panel = Create();
    PboxAddRequest list = Add(panel, 5, "A,B,C", 1);
    PboxAddRequest combo = Add(panel, 6, "x,y", reinterpret_cast<INT_PTR>("y"));
    ASSERT_EQ(Send(WM_PBOX_ADD_LIST, &list), 1);
    ASSERT_EQ(Send(WM_PBOX_ADD_COMBO, &combo), 1);

    // WM_PBOX_VALUE set stores the request's value itself (7), while its get writes through the
    // value pointer.
    PboxItemRequest setValue = Item(panel, 5, nullptr, 1, 7);
    EXPECT_EQ(Send(WM_PBOX_VALUE, &setValue), 1);
    EXPECT_EQ(PboxFindItem(panel, 5)->value, 7) << "2556 set takes the value itself";
    int out = 0;
    PboxItemRequest getValue = Item(panel, 5, nullptr, 0, reinterpret_cast<INT_PTR>(&out));
    EXPECT_EQ(Send(WM_PBOX_VALUE, &getValue), 1);
    EXPECT_EQ(out, 7);

    // The variable's name does not match its content: 9 is what WM_PBOX_VALUE2 must read through
    // the pointer.
    int seven = 9;
    PboxItemRequest setValue2 = Item(panel, 5, nullptr, 1, reinterpret_cast<INT_PTR>(&seven));
    EXPECT_EQ(Send(WM_PBOX_VALUE2, &setValue2), 1);
    EXPECT_EQ(PboxFindItem(panel, 5)->value2, 9) << "2557 set reads through the pointer";
    int two = 2;
    // The combo-select set also reads through the pointer, and it writes the item's value field
    // even on this list item.
    PboxItemRequest select = Item(panel, 5, nullptr, 1, reinterpret_cast<INT_PTR>(&two));
    EXPECT_EQ(Send(WM_PBOX_COMBO_SELECT, &select), 1);
    EXPECT_EQ(PboxFindItem(panel, 5)->value, 2);

    // Selector 0 disables. The answer is the state before the call: 1 the first time, 0 once
    // already disabled.
    PboxItemRequest disable = Item(panel, 5, nullptr, 0);
    EXPECT_EQ(Send(WM_PBOX_ENABLE, &disable), 1) << "the previous state";
    EXPECT_EQ(Send(WM_PBOX_ENABLE, &disable), 0);

    char text2[300] = {};
    PboxItemRequest get2 = Item(panel, 6, text2);
    // The string getter answers the combo's text2, the "y" passed as its extra.
    EXPECT_EQ(Send(WM_PBOX_GET_ITEM_STRING, &get2), 1);
    EXPECT_STREQ(text2, "y");

    // A missing item changes nothing and says so.
    int untouched = -7;
    const struct {
        UINT message;
        PboxItemRequest request;
    } missing[] = {
        {WM_PBOX_GET_TEXT, Item(panel, 99, text2)},
        {WM_PBOX_SET_TEXT, Item(panel, 99, text2)},
        {WM_PBOX_SET_TEXT2, Item(panel, 99, text2)},
        {WM_PBOX_GET_ITEM_STRING, Item(panel, 99, text2)},
        {WM_PBOX_VALUE, Item(panel, 99, nullptr, 0, reinterpret_cast<INT_PTR>(&untouched))},
        {WM_PBOX_VALUE2, Item(panel, 99, nullptr, 0, reinterpret_cast<INT_PTR>(&untouched))},
        {WM_PBOX_COMBO_SELECT, Item(panel, 99, nullptr, 0, reinterpret_cast<INT_PTR>(&untouched))},
        {WM_PBOX_ENABLE, Item(panel, 99, nullptr, 1)},
        {WM_PBOX_SET_COLORS, Item(panel, 99, nullptr, 1, 0, 1)},
        {WM_PBOX_PRESS, Item(panel, 99)},
        {WM_PBOX_ITEM_STRING, Item(panel, 99, text2)},
    };
    for (const auto& m : missing) EXPECT_EQ(Send(m.message, &m.request), 0) << m.message;
    EXPECT_EQ(untouched, -7);
    // The user-data get differs from the other getters: a missing item of a good panel answers -1,
    // not 0.
    EXPECT_EQ(UserData(Item(panel, 99, nullptr, 0)), -1) << "2646 get of a missing item";
    EXPECT_EQ(UserData(Item(panel, 99, nullptr, 1)), 0) << "2646 set of a missing item";
    EXPECT_EQ(UserData(Item(7, 5, nullptr, 0)), 0) << "2646 get on a bad panel";
    // The query constant in the panel field makes the service answer whether the numeric pad is
    // enabled instead of touching any panel.
    EXPECT_EQ(UserData(Item(kPboxNumericPadQuery, 5, nullptr, 1)), IsNumericPadEnabled());
    EXPECT_EQ(SendValue(WM_PBOX_NOP, 0), 1);
    EXPECT_EQ(SendValue(WM_PBOX_NOP2, 0), 1);
}

TEST_F(ParameterPanelModelTest, TheWaitReadsTheOffsetItemsOfPanelZeroAsNumbers)
{
    // Panel 0 is never handed out, but takes items like the others.
    const std::string longOffset = "7.25" + std::string(296, ' ');
    PboxAddRequest x = Add(0, 333, "12.5");
    PboxAddRequest y = Add(0, 444, longOffset.c_str());
    ASSERT_EQ(Send(WM_PBOX_ADD_EDIT, &x), 1);
    ASSERT_EQ(Send(WM_PBOX_ADD_EDIT, &y), 1);
    CInputWaitSite site;
    double number = 0;
    ASSERT_EQ(site.PanelItemNumber(333, &number), 1);
    EXPECT_DOUBLE_EQ(number, 12.5);
    ASSERT_EQ(site.PanelItemNumber(444, &number), 1);
    EXPECT_DOUBLE_EQ(number, 7.25);
    number = 99;
    // A missing id answers 0 and leaves the caller's 99 as it was.
    EXPECT_EQ(site.PanelItemNumber(555, &number), 0);
    EXPECT_DOUBLE_EQ(number, 99);
    // Panel 0 was never created through Create, so its items are released here.
    PboxReleaseItems(0);
}

TEST_F(ParameterPanelModelTest, ColourNumbersOutsideTheTableBecomeDefault)
{
    const int panel = Create();
    PboxAddRequest r = Add(panel, 3, "x");
    ASSERT_EQ(Send(WM_PBOX_ADD_TEXT, &r), 1);
    const struct {
        int text, back, wantText, wantBack;
    } cases[] = {{257, 5, -1, 5}, {256, 0, 256, 0}, {-5, 300, -1, -1}};
    for (const auto& c : cases) {
        PboxItemRequest colors = Item(panel, 3, nullptr, c.text, 0, c.back);
        EXPECT_EQ(Send(WM_PBOX_SET_COLORS, &colors), 1);
        EXPECT_EQ(PboxFindItem(panel, 3)->textColor, c.wantText);
        EXPECT_EQ(PboxFindItem(panel, 3)->backColor, c.wantBack);
    }
}

// The setters write panel 4's item of the same slot too: while panel 4 is free, or holds the
// right-click copy of the panel addressed. A panel 4 that a command created for itself is not
// written: that would change another panel's values.
TEST_F(ParameterPanelModelTest, SettersAlsoWriteTheSameSlotOfPanelFourUnlessItHoldsAPanelOfItsOwn)
{
    // The first Create takes panel 1, so the second is panel 2.
    Create();
    const int source = Create();
    ASSERT_EQ(source, 2);
    // The filler takes slot 0, so the radio lands in slot 1, the slot menuSlot refers to in panel
    // 4.
    PboxAddRequest filler = Add(source, 10, "x");
    PboxAddRequest a = Add(source, 11, "A,B", 2);
    ASSERT_EQ(Send(WM_PBOX_ADD_BUTTON, &filler), 1);
    ASSERT_EQ(Send(WM_PBOX_ADD_RADIO, &a), 1);
    PboxItem& menuSlot = PboxGetPanel(kPboxMenuPanel)->items[1];

    // Panel 4 free: slot 1 of panel 2 and slot 1 of panel 4 change together.
    ASSERT_EQ(PboxIsPanelFree(kPboxMenuPanel), 1);
    PboxItemRequest set = Item(source, 11, nullptr, 1, 1);
    EXPECT_EQ(Send(WM_PBOX_VALUE, &set), 1);
    EXPECT_EQ(menuSlot.value, 1);
    int three = 3;
    PboxItemRequest set2 = Item(source, 11, nullptr, 1, reinterpret_cast<INT_PTR>(&three));
    EXPECT_EQ(Send(WM_PBOX_VALUE2, &set2), 1);
    EXPECT_EQ(menuSlot.value2, 3);
    PboxItemRequest disable = Item(source, 11, nullptr, 0);
    EXPECT_EQ(Send(WM_PBOX_ENABLE, &disable), 1);
    EXPECT_EQ(menuSlot.enabled, 0);
    PboxItemRequest colors = Item(source, 11, nullptr, 3, 0, 4);
    EXPECT_EQ(Send(WM_PBOX_SET_COLORS, &colors), 1);
    EXPECT_EQ(menuSlot.textColor, 3);
    EXPECT_EQ(menuSlot.backColor, 4);

    // Panel 4 created by the command for itself is left alone.
    Create();
    const int ordinary = Create();
    ASSERT_EQ(ordinary, kPboxMenuPanel);
    AddRadios(ordinary, {44, 45});
    PboxItemRequest again = Item(source, 11, nullptr, 1, 1);
    EXPECT_EQ(Send(WM_PBOX_VALUE, &again), 1);
    EXPECT_EQ(PboxFindItem(ordinary, 45)->value, 0) << "an ordinary panel 4 is not written";
    // Frees panel 4 so the copy below can use it. Panel 3 stays busy and is the "third" panel used
    // later.
    SendValue(WM_PBOX_DESTROY, ordinary);

    // Panel 4 as the right-click copy of panel 2 follows panel 2 only; a set addressed to the
    // copy itself changes only the copy.
    PboxCopyItems(source);
    PboxItemRequest back = Item(source, 11, nullptr, 1, 0);
    EXPECT_EQ(Send(WM_PBOX_VALUE, &back), 1);
    EXPECT_EQ(PboxFindItem(kPboxMenuPanel, 11)->value, 0);
    // Panel 3 was created at the second pair of Creates and still holds no items until AddRadios
    // here.
    const int third = 3;
    AddRadios(third, {31, 32});
    PboxItemRequest elsewhere = Item(third, 32, nullptr, 1, 1);
    EXPECT_EQ(Send(WM_PBOX_VALUE, &elsewhere), 1);
    EXPECT_EQ(PboxFindItem(kPboxMenuPanel, 11)->value, 0) << "the copy of panel 2 does not follow panel 3";
    PboxItemRequest fromCopy = Item(kPboxMenuPanel, 11, nullptr, 1, 1);
    EXPECT_EQ(Send(WM_PBOX_VALUE, &fromCopy), 1);
    EXPECT_EQ(PboxFindItem(kPboxMenuPanel, 11)->value, 1);
    EXPECT_EQ(PboxFindItem(source, 11)->value, 0) << "a set on the copy stays in the copy";
    // The copy points at the source's texts rather than holding texts of its own.
    EXPECT_EQ(PboxFindItem(kPboxMenuPanel, 11)->text, PboxFindItem(source, 11)->text) << "texts are shared";

    // Releasing the copy leaves the source's texts alone; panel 4 then owns texts again.
    EXPECT_EQ(PboxDestroyPanel(kPboxMenuPanel, 1), 1);
    EXPECT_STREQ(PboxFindItem(source, 11)->text, "A,B");
    EXPECT_EQ(PboxGetPanel(kPboxMenuPanel)->textsBorrowed, 0);
}

TEST_F(ParameterPanelModelTest, ButtonColoursComeFromTheColourFile)
{
    TempFolder folder;
    // Three sections: the running command id joined to a caption, the caption alone, and the
    // command id alone. The tests below show this order of preference.
    ASSERT_TRUE(folder.Write("bottoncolor.ini",
                             "[5123_SELECT ELEM]\r\n実行_TextColor=3\r\n実行_BakColor=7\r\n"
                             "[SELECT ELEM]\r\n戻る_TextColor=9\r\n戻る_BakColor=300\r\n"
                             "[5123]\r\n実行_TextColor=1\r\n実行_BakColor=2\r\n片方_TextColor=4\r\n"));
    FileColors colors(folder.File("bottoncolor.ini"));
    PboxSetColorSource(&colors);

    const int select = Create("SELECT ELEM");
    PboxAddRequest run = Add(select, 1, "実行");
    PboxAddRequest back = Add(select, 2, "戻る");
    ASSERT_EQ(Send(WM_PBOX_ADD_BUTTON, &run), 1);
    ASSERT_EQ(Send(WM_PBOX_ADD_CHECK, &back), 1);
    // The command-and-caption section wins over the plain [5123] entry for the same button text.
    EXPECT_EQ(PboxFindItem(select, 1)->textColor, 3);
    EXPECT_EQ(PboxFindItem(select, 1)->backColor, 7);
    // The caption's own section applies, and it holds colours for a check as well as a button.
    EXPECT_EQ(PboxFindItem(select, 2)->textColor, 9) << "the caption's own section";
    EXPECT_EQ(PboxFindItem(select, 2)->backColor, -1) << "300 is no colour number";

    const int plain = Create("other");
    PboxAddRequest run2 = Add(plain, 1, "実行");
    PboxAddRequest half = Add(plain, 2, "片方");
    ASSERT_EQ(Send(WM_PBOX_ADD_RADIO, &run2), 1);
    ASSERT_EQ(Send(WM_PBOX_ADD_BUTTON, &half), 1);
    // With no caption section, the [5123] section supplies both colours; a radio takes them too.
    EXPECT_EQ(PboxFindItem(plain, 1)->textColor, 1);
    EXPECT_EQ(PboxFindItem(plain, 1)->backColor, 2);
    EXPECT_EQ(PboxFindItem(plain, 2)->textColor, -1) << "one key alone changes nothing";
    EXPECT_EQ(PboxFindItem(plain, 2)->backColor, -1);
}

TEST_F(ParameterPanelModelTest, CloseAllPanelsFreesThemForTheNextCommand)
{
    for (int i = 0; i < 4; ++i) {
        const int panel = Create();
        PboxAddRequest r = Add(panel, 1, "x");
        Send(WM_PBOX_ADD_BUTTON, &r);
    }
    EXPECT_EQ(Create(), 0);
    // Both accessors return references, so the test plants state to prove that closing resets it.
    PboxShownPanel() = 3;
    PboxDefaultButton().set = 1;
    PboxCloseAllPanels();
    EXPECT_EQ(PboxShownPanel(), -1);
    EXPECT_EQ(PboxDefaultButton().set, 0);
    EXPECT_EQ(PboxFindItem(1, 1), nullptr);
    EXPECT_EQ(Create(), 1) << "a command that ended by a fault leaves no panel busy";
}

// The docked show in a hidden application panel: item windows, the default-button mark and
// the destroy that leaves the application panel alive.
TEST_F(ParameterPanelModelTest, DockedShowBuildsItemWindowsAndMarksTheDefaultButton)
{
    CAppPanel appPanel;
    RECT rc = {0, 0, 300, 400};
    // A hidden 300x400 popup becomes the application panel that WM_PBOX_BUILD docks into.
    ASSERT_NE(appPanel.Create(nullptr, &rc, "", WS_POPUP, 0), nullptr);
    PboxSetApplicationPanel(appPanel.m_hWnd);

    const struct {
        const char* text;
        int marks;
    } cases[] = {{"OK", 1}, {"完了", 1}, {"Ok", 1}, {"ok", 0}, {" OK", 0}};
    for (const auto& c : cases) {
        const int panel = Create();
        PboxAddRequest button = Add(panel, 21, c.text);
        PboxAddRequest radio = Add(panel, 22, "A,B,C", 3);
        ASSERT_EQ(Send(WM_PBOX_ADD_BUTTON, &button), 1);
        ASSERT_EQ(Send(WM_PBOX_ADD_RADIO, &radio), 1);
        // The show reuses the add record: panel names what to build. The id and text fields carry
        // the show's own numbers.
        PboxAddRequest show = {};
        show.panel = panel;
        show.id = 200;
        show.text = 79;
        EXPECT_EQ(Send(WM_PBOX_BUILD, &show), 1);
        EXPECT_EQ(PboxShownPanel(), panel);
        EXPECT_EQ(PboxGetPanel(panel)->host, appPanel.m_hWnd);
        // Slot 0 holds the button, so its window must be a child of the application panel with the
        // item id as its control id.
        ASSERT_NE(PboxGetPanel(panel)->itemWindows[0], nullptr);
        HWND window = PboxGetPanel(panel)->itemWindows[0]->ItemWindow();
        EXPECT_EQ(GetParent(window), appPanel.m_hWnd);
        EXPECT_EQ(GetDlgCtrlID(window), 21);
        EXPECT_EQ(PboxDefaultButton().set, c.marks) << c.text;
        if (c.marks) {
            EXPECT_EQ(PboxDefaultButton().id, 21);
        }
        // Destroying the panel removes its item windows, the shown mark and the default-button
        // mark, but must not destroy the application panel.
        EXPECT_EQ(SendValue(WM_PBOX_DESTROY, panel), 1);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(PboxShownPanel(), -1);
        EXPECT_EQ(PboxDefaultButton().set, 0);
        EXPECT_TRUE(IsWindow(appPanel.m_hWnd));
    }
    DestroyWindow(appPanel.m_hWnd);
}

TEST_F(ParameterPanelModelTest, ShowingAPanelTwiceReplacesItsWindowsAndKeepsY)
{
    CAppPanel appPanel;
    RECT rc = {0, 0, 300, 400};
    ASSERT_NE(appPanel.Create(nullptr, &rc, "", WS_POPUP, 0), nullptr);
    PboxSetApplicationPanel(appPanel.m_hWnd);
    const int panel = Create();
    PboxAddRequest button = Add(panel, 1, "実行");
    ASSERT_EQ(Send(WM_PBOX_ADD_BUTTON, &button), 1);
    PboxAddRequest show = {};
    show.panel = panel;
    show.text = 40;
    ASSERT_EQ(Send(WM_PBOX_BUILD, &show), 1);
    // The second build replaces the first build's windows, so the application panel ends with one
    // child, not two.
    ASSERT_EQ(Send(WM_PBOX_BUILD, &show), 1);
    int children = 0;
    for (HWND child = GetWindow(appPanel.m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++children;
    EXPECT_EQ(children, 1);
    // Building does not move the item: y stays at the 40 given when it was added.
    EXPECT_EQ(PboxFindItem(panel, 1)->y, 40);
    DestroyWindow(appPanel.m_hWnd);
}

TEST_F(ParameterPanelModelTest, DockedShowWithoutAnApplicationPanelFails)
{
    const int panel = Create();
    PboxAddRequest show = {};
    show.panel = panel;
    show.text = 10;
    // TearDown cleared the application panel, so there is nowhere to dock and the build answers 0.
    EXPECT_EQ(Send(WM_PBOX_BUILD, &show), 0);
    PboxShownPanel() = -1;
    // With no panel shown and no window given, this build also answers 0.
    EXPECT_EQ(PboxBuildItemWindows(nullptr, nullptr, 1), 0) << "no docked panel to copy";
}

}  // namespace
