// A real drawing window for the view tests that need the program's active view: a main frame
// with its MDI client and one drawing frame with its view and database. The frame's start-up
// stage (start action, DDE) is taken off its queue: only the windows are the program's.
#pragma once

#include "GTest.h"

#include <windows.h>

#include "NewDrawingFrame.h"
#include "WinKit/Window.h"
#include "core/CadSystem.h"
#include "mainframe/FrameMessages.h"
#include "mainframe/MainFrame.h"
#include "view/RiririFrame.h"
#include "view/RiririView.h"
#include "view/ViewTable.h"

class DrawingInMainFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearViewTable();
        ASSERT_NE(m_frame.CreateEx(), nullptr);
        MSG msg;
        while (PeekMessageA(&msg, m_frame.m_hWnd, WM_CAD_FRAME_STARTUP, WM_CAD_FRAME_STARTUP, PM_REMOVE)) {
        }
        ASSERT_NE(GetMdiClientWnd(), nullptr);
        m_savedMainFrame = GetMainFrameWnd();
        SetMainFrameWnd(m_frame.m_hWnd);
        m_frame.ShowWindow(SW_SHOWNORMAL);
        CRiririFrame* drawing = MakeDrawingFrame(GetMdiClientWnd(), RECT{0, 0, 600, 400}, "図面");
        ASSERT_NE(drawing, nullptr);
        window = drawing->View();
        ASSERT_NE(window, nullptr);
        if (FindViewSlot(window) < 0) AddViewToTable(window);
        ASSERT_EQ(GetActiveView(), window);
        view = dynamic_cast<CRiririView*>(WinKit::CWindowImplRoot::FromHandle(window));
        ASSERT_NE(view, nullptr);
        block = GetViewBlock(window);
        ASSERT_NE(block, nullptr);
    }
    void TearDown() override
    {
        if (m_frame.m_hWnd != nullptr) DestroyWindow(m_frame.m_hWnd);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        ClearViewTable();
        SetMainFrameWnd(m_savedMainFrame);
    }

    HWND window = nullptr;
    CRiririView* view = nullptr;
    PDBINFO* block = nullptr;

private:
    CMainFrame m_frame;
    HWND m_savedMainFrame = nullptr;
};
