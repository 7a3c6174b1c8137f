#include "GTest.h"

#include <cmath>

#include "commands/InputEvent.h"
#include "view/LoupeView.h"

namespace {

TEST(LoupeView, AMoveInTheLoupeGivesItsPointUntilCleared)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = LoupeViewWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "LoupeViewTest";
    RegisterClassA(&wc);
    HWND loupe = CreateWindowExA(0, "LoupeViewTest", "", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(loupe, nullptr);
    ClearOverLoupe();
    EXPECT_EQ(IsCursorOverLoupe(), 0);
    // The loupe places itself at its own size when it is made.
    RECT client;
    GetClientRect(loupe, &client);
    ASSERT_GT(client.right, 0);
    ASSERT_GT(client.bottom, 0);
    const int mx = client.right / 2, my = client.bottom / 2;
    ConsumeInputEvent();  // the loupe takes no move while an event is unread
    SendMessageA(loupe, WM_MOUSEMOVE, 0, MAKELPARAM(mx, my));
    EXPECT_EQ(IsCursorOverLoupe(), 1);
    double window[4];
    GetLoupeWorldWindow(window);
    double x = 0, y = 0;
    GetLoupePoint(&x, &y);
    EXPECT_DOUBLE_EQ(x, window[0] + std::abs(window[2] - window[0]) / client.right * mx);
    EXPECT_DOUBLE_EQ(y, window[1] - std::abs(window[1] - window[3]) / client.bottom * my);
    ClearOverLoupe();
    EXPECT_EQ(IsCursorOverLoupe(), 0);
    // Closing only hides it.
    ShowWindow(loupe, SW_SHOWNOACTIVATE);
    SendMessageA(loupe, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(loupe));
    EXPECT_FALSE(IsWindowVisible(loupe));
    DestroyWindow(loupe);
    UnregisterClassA("LoupeViewTest", GetModuleHandleA(nullptr));
}

}  // namespace
