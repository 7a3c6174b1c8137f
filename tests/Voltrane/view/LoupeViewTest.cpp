// The loupe over the active drawing view: its world window is a twentieth of the view's visible
// width about the cursor, a move in it gives its world point until that is cleared, and the
// input point of a waiting command comes from it while the cursor is inside it.
#include "LoupeOverView.h"

#include <cmath>

#include "view/InputScale.h"

namespace {

TEST_F(LoupeOverView, AMoveInTheLoupeGivesItsPointUntilCleared)
{
    // The loupe places itself at its own size when it is made, and takes its world window then.
    RECT client;
    GetClientRect(loupe, &client);
    ASSERT_GT(client.right, 0);
    ASSERT_GT(client.bottom, 0);
    const double visibleWidth = viewClient.right / 2.0;
    const double e = visibleWidth * 0.5 * 0.05, e2 = e * client.bottom / client.right;
    double world[4];
    GetLoupeWorldWindow(world);
    EXPECT_DOUBLE_EQ(world[0], 120 - e);
    EXPECT_DOUBLE_EQ(world[2], 120 + e);
    EXPECT_DOUBLE_EQ(world[1], -40 + e2);
    EXPECT_DOUBLE_EQ(world[3], -40 - e2);

    const int mx = client.right / 4, my = client.bottom * 3 / 4;
    MoveInLoupe(mx, my);
    EXPECT_EQ(IsCursorOverLoupe(), 1);
    EXPECT_EQ(PendingInputEvent(), kEventCursorMoved);
    double x = 0, y = 0;
    GetLoupePoint(&x, &y);
    EXPECT_DOUBLE_EQ(x, 120 - e + 2 * e / client.right * mx);
    EXPECT_DOUBLE_EQ(y, -40 + e2 - 2 * e2 / client.bottom * my);
    EXPECT_DOUBLE_EQ(GetLoupeTolerance(), 8 * 2 * e2 / client.bottom);
    ClearOverLoupe();
    EXPECT_EQ(IsCursorOverLoupe(), 0);

    // Asked again (2222) after the cursor moved, it centres on the new point.
    SetLastViewMousePoint(viewClient.right / 2, viewClient.bottom / 2);  // world (100, -50)
    SendMessageA(loupe, WM_COMMAND, 2222, 0);
    GetLoupeWorldWindow(world);
    EXPECT_DOUBLE_EQ((world[0] + world[2]) / 2, 100);
    EXPECT_DOUBLE_EQ((world[1] + world[3]) / 2, -50);

    // Closing only hides it.
    ShowWindow(loupe, SW_SHOWNOACTIVATE);
    SendMessageA(loupe, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(loupe));
    EXPECT_FALSE(IsWindowVisible(loupe));
}

// The cursor's world point for an input loop: inside the shown loupe the grid point when the
// grid snaps, else the loupe's point; elsewhere, or with the loupe hidden, the view's point.
TEST_F(LoupeOverView, TheInputPointInsideTheLoupeIsTheGridPointElseTheLoupePoint)
{
    SetDrawnGridPitch(7, 7);
    SetWindowPos(loupe, HWND_TOPMOST, 300, 300, 200, 150, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SendMessageA(loupe, WM_COMMAND, 2222, 0);
    MoveInLoupe(30, 20);
    double loupeX = 0, loupeY = 0;
    GetLoupePoint(&loupeX, &loupeY);
    double viewX = 0, viewY = 0, gridX = 0, gridY = 0;
    ASSERT_TRUE(GetCursorWorldPoint(&viewX, &viewY));
    ASSERT_TRUE(GetGridCursorPoint(&gridX, &gridY, nullptr));
    ASSERT_NE(gridX, viewX) << "the grid moves the point";
    ASSERT_NE(loupeX, viewX);
    struct Row {
        const char* name;
        POINT cursor;
        bool shown;
        int gridOn;
        double x, y;
    };
    const Row rows[] = {
        {"inside the loupe", {330, 320}, true, 0, loupeX, loupeY},
        {"inside, grid snapping on", {330, 320}, true, 1, gridX, gridY},
        {"outside the loupe", {250, 320}, true, 0, viewX, viewY},
        {"outside, grid snapping on", {250, 320}, true, 1, viewX, viewY},
        {"on the loupe's edge", {300, 320}, true, 0, viewX, viewY},
        {"where the hidden loupe was", {330, 320}, false, 0, viewX, viewY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShowWindow(loupe, row.shown ? SW_SHOWNOACTIVATE : SW_HIDE);
        SetCursorPos(row.cursor.x, row.cursor.y);
        SetGridOn(row.gridOn);
        double point[3] = {0, 0, 0};
        EXPECT_EQ(GetInputCursorPoint(point), 1);
        EXPECT_DOUBLE_EQ(point[0], row.x);
        EXPECT_DOUBLE_EQ(point[1], row.y);
        EXPECT_EQ(point[2], 0.0);
    }
    // A position given is the one that counts, wherever the cursor is.
    ShowWindow(loupe, SW_SHOWNOACTIVATE);
    SetGridOn(0);
    for (const Row& row : {Row{"given inside", {330, 320}, true, 0, loupeX, loupeY},
                           Row{"given outside", {250, 320}, true, 0, viewX, viewY}}) {
        SCOPED_TRACE(row.name);
        SetCursorPos(row.cursor.x == 330 ? 250 : 330, 320);
        double point[3] = {0, 0, 0};
        EXPECT_EQ(GetInputCursorPoint(point, &row.cursor), 1);
        EXPECT_DOUBLE_EQ(point[0], row.x);
        EXPECT_DOUBLE_EQ(point[1], row.y);
    }
    SetLayoutViewWindows(savedLayout, nullptr);
    SetCursorPos(330, 320);
    double point[3] = {0, 0, 0};
    EXPECT_EQ(GetInputCursorPoint(point), 1);
    EXPECT_DOUBLE_EQ(point[0], viewX) << "no loupe at all";
    SetDrawnGridPitch(0, 0);
}

}  // namespace
