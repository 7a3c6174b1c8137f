/*
 * Tests the helpers behind a view's cursor messages: the two-line coordinate text for the command
 * grid, the snap-point name table with its tip width, the message window that command messages
 * show and hide, and the shared snap tip. The message window is positioned from the live cursor.
 * The snap tip comes from one shared instance, so its state carries between calls.
 */
#include "GTest.h"

#include <cstring>
#include <string>

#include "view/CursorMessageWindows.h"
#include "view/ViewCoordinates.h"

namespace {

// Both numbers are padded to the wider one's length. For example, 5 and 12345 pad X to five
// places. Fractions round, and -0.4 keeps its sign as "-0".
TEST(FormatGridMessageLines, RightAlignsBothNumbersToTheLonger)
{
    struct Case {
        double dx, dy;
        const char* line1;
        const char* line2;
    } cases[] = {
        {250, -20, " X:250 ", " Y:-20 "},
        {5, 12345, " X:    5 ", " Y:12345 "},
        {0.4, -0.4, " X: 0 ", " Y:-0 "},
    };
    for (const Case& c : cases) {
        std::string a, b;
        FormatGridMessageLines(c.dx, c.dy, &a, &b);
        EXPECT_EQ(a, c.line1);
        EXPECT_EQ(b, c.line2);
    }
}

// Names exist between indices 1 and 5; 0 and 6 give null. Widths 20 through 32 all give the
// minimum of 37, while 40 gives 45.
TEST(SnapPointName, TableAndTipWidth)
{
    EXPECT_STREQ(SnapPointName(1), "端点");
    EXPECT_STREQ(SnapPointName(5), "中心");
    EXPECT_EQ(SnapPointName(0), nullptr);
    EXPECT_EQ(SnapPointName(6), nullptr);
    EXPECT_EQ(SnapTipWidth(20), 37);
    EXPECT_EQ(SnapTipWidth(31), 37);
    EXPECT_EQ(SnapTipWidth(32), 37);
    EXPECT_EQ(SnapTipWidth(40), 45);
}

TEST(CursorMessageCommand, TheMessageWindowShowsTheTextAndHidesAgain)
{
    char text[] = "始点を指示してください";
    CViewCursorMessages messages;
    // Low word 8000 with high word 1 shows the text passed in lParam; high word 0 hides it again.
    messages.OnCommand(MAKEWPARAM(8000, 1), reinterpret_cast<LPARAM>(text));
    HWND window = messages.Message().Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    RECT rect;
    GetWindowRect(window, &rect);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(rect.left, cursor.x + 8) << "below right of the cursor";
    EXPECT_EQ(rect.top, cursor.y + 8);
    // A plain message leaves grid snapping off.
    EXPECT_FALSE(GetViewGridSnap().active);
    messages.OnCommand(MAKEWPARAM(8000, 0), 0);
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST(SnapTip, ShowsTheNameAndHidesWhenTheCursorLeaves)
{
    POINT away = {5000, 5000};
    CSnapWin& tip = GetSnapWin();
    tip.ShowSnapName(1, &away);
    ASSERT_NE(tip.Window(), nullptr);
    RECT rect;
    GetWindowRect(tip.Window(), &rect);
    EXPECT_GE(rect.right - rect.left, 37) << "never narrower than the short-name tip";
    // The cursor is far from the anchor: the next tick hides the tip.
    SendMessageA(tip.Window(), WM_TIMER, 10, 0);
    // After the tick the tip reports no window at all, not just a hidden one.
    EXPECT_EQ(tip.Window(), nullptr);
    tip.ShowSnapName(2, &away);
    tip.ShowSnapName(0, nullptr);
    EXPECT_EQ(tip.Window(), nullptr) << "index 0 hides";
}

}  // namespace
