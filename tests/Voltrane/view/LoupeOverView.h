// A drawing view in a real main frame with the program's loupe over it: the view shows the world
// at scale 2 with the origin 100 units left of and 50 above its centre, its last mouse point is
// world (120, -40), and the loupe is the program's class, registered as the start does, made
// hidden and published as the loupe until the test ends.
#pragma once

#include "DrawingInMainFrame.h"

#include "commands/InputEvent.h"
#include "view/LayoutOverview.h"
#include "view/LoupeView.h"
#include "view/ViewCoordinates.h"
#include "view/ViewServices.h"

class LoupeOverView : public DrawingInMainFrame {
protected:
    void SetUp() override
    {
        DrawingInMainFrame::SetUp();
        if (HasFatalFailure()) return;
        block->viewMode = 0;
        block->mode0 = ViewModeInfo{-100, 50, 2.0};
        GetClientRect(window, &viewClient);
        SetLastViewMousePoint(viewClient.right / 2 + 40, viewClient.bottom / 2 - 20);  // world (120, -40)
        RegisterLayoutWindowClasses(GetModuleHandleA(nullptr));
        savedLayout = GetLayoutViewWindow();
        savedLoupe = GetLoupeViewWindow();
        loupe = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "#ROUPEVIEW#", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(loupe, nullptr);
        SetLayoutViewWindows(savedLayout, loupe);
        ClearOverLoupe();
    }
    void TearDown() override
    {
        SetLayoutViewWindows(savedLayout, savedLoupe);
        if (loupe) DestroyWindow(loupe);
        ClearOverLoupe();
        SetGridOn(0);
        DrawingInMainFrame::TearDown();
    }

    // The loupe point of a move to the client point of the loupe.
    void MoveInLoupe(int x, int y)
    {
        ConsumeInputEvent();  // the loupe takes no move while an event is unread
        SendMessageA(loupe, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }

    RECT viewClient = {};
    HWND loupe = nullptr, savedLayout = nullptr, savedLoupe = nullptr;
};
