// A real drawing window in a main frame that answers the host messages as the program's start
// connects them (host services, element messages, drawing views), for the tests of the
// program's own sites whose actions reach the frame through its messages: opening a drawing
// file (a handed-over command line too, through the host the first start stage completes), a
// new drawing window.
#pragma once

#include "../view/DrawingInMainFrame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../../Engine/EngineFixture.h"
#include "DravikDb.h"
#include "commands/HostServiceDispatch.h"
#include "mainframe/FrameServices.h"
#include "mainframe/ProgramStages.h"
#include "view/ViewHostMessages.h"

class WiredDrawingInMainFrame : public DrawingInMainFrame {
protected:
    void SetUp() override
    {
        DrawingInMainFrame::SetUp();
        if (HasFatalFailure()) return;
        auto* frame = dynamic_cast<CMainFrame*>(WinKit::CWindowImplRoot::FromHandle(GetMainFrameWnd()));
        ASSERT_NE(frame, nullptr);
        m_savedServices = GetFrameServices();
        m_connected = true;
        ConnectHostServices(*frame);
        ConnectDrawingViews(*frame);
        InstallCommandLineHostCalls();
    }
    void TearDown() override
    {
        // A test that stopped with the table filled leaves no handle of no window to the close.
        if (m_tableFilled) EmptyViewTable();
        DrawingInMainFrame::TearDown();
        if (m_connected) GetFrameServices() = m_savedServices;
    }

    // The drawing views the program has open.
    static int ViewCount()
    {
        int count = 0;
        for (HWND v = WalkStart(); v != nullptr; v = GetNextView(v)) ++count;
        return count;
    }
    // The drawing views the program has open, in no particular order.
    static std::vector<HWND> Views()
    {
        std::vector<HWND> views;
        for (HWND v = WalkStart(); v != nullptr; v = GetNextView(v)) views.push_back(v);
        return views;
    }
    // The view that is not among the given ones; null when there is none.
    static HWND ViewBesides(const std::vector<HWND>& known)
    {
        for (HWND v : Views())
            if (std::find(known.begin(), known.end(), v) == known.end()) return v;
        return nullptr;
    }
    // Fills the view table up, as if 255 more drawings were open, with handles of no window: a
    // generation no window of this process has, so that no lookup takes one for a real window.
    void FillViewTable()
    {
        m_tableFilled = true;
        for (UINT_PTR i = 1; CountTableViews() < kViewTableSize; ++i)
            ASSERT_EQ(AddViewToTable(reinterpret_cast<HWND>(0x7FFF0000u | (0x20u + 2u * i))), 1);
    }
    // Takes the handles of FillViewTable out again; the views of windows stay.
    void EmptyViewTable()
    {
        for (int slot = kViewTableSize - 1; slot >= 0; --slot) {
            HWND held = GetViewInSlot(slot);
            if (held != nullptr && !IsWindow(held)) RemoveViewFromTable(held);
        }
        m_tableFilled = false;
    }
    // Writes a drawing file holding one line; true when it was written.
    static bool WriteOneLineDrawing(const std::string& path)
    {
        TestDb drawing;
        const ElementRecord line = MakeLine(0, 0, 10, 10);
        if (!drawing.created || ZUriAppendElement(&line, drawing.db()) == nullptr) return false;
        uint32_t flags = 0;
        return ZUriSaveFileOfCWX(path.c_str(), drawing.db(), &flags) == 1;
    }

private:
    FrameServices m_savedServices;
    bool m_connected = false;
    bool m_tableFilled = false;
};
