// The MDI child frame of one drawing window: it owns the drawing view, the window's drawing
// database and its accelerator table, answers WM_CAD_FRAME_VIEW with its view, hands the main
// menu with its window list to the MDI client when it becomes active, and its close handler
// asks whether to save a modified drawing, lets a running plug-in command end first and
// releases the view.
#pragma once

#include <windows.h>

#include <string>

#include "WinKit/Mdi.h"
#include "drawing/CadDatabase.h"
#include "mainframe/MainMenu.h"
#include "resources/resource.h"
#include "view/RiririScrollButton.h"
#include "view/RiririView.h"
#include "view/ViewTable.h"

// The text of the save question for a frame caption and the catalogue's question text.
void FormatSaveQuestion(char* out, size_t size, const char* caption, const char* question);

class CRiririFrame : public WinKit::CMDIChildWindowImpl<CRiririFrame> {
public:
    static WinKit::CWndClassInfo& GetWndClassInfo();
    // The class resource: the drawing windows' icon, and the title of one made without a title.
    static UINT GetCommonResourceId() { return IDR_MAINFRAME; }

    CRiririFrame();
    ~CRiririFrame() override;

    // Creates the MDI child in the client (without a title, with the class resource's), puts
    // the focus into it or, opened maximized, into the main frame, and loads the window's
    // accelerators; the frame window or null. The object deletes itself when its window is gone.
    HWND CreateEx(HWND mdiClient, const RECT* rect, const char* title);

    HWND View() const { return m_view.m_hWnd; }
    int EdgeMask() const { return m_edgeMask; }
    // The edge buttons: zoom buttons by edge (0 top, 1 bottom, 2 left, 3 right) and kind
    // (0 zoom in, 1 fit, 2 zoom out); scroll buttons by pair (up, down, left, right) and side.
    CRiririScrollButton& ZoomButton(int edge, int kind) { return m_zoomButtons[edge][kind]; }
    CRiririScrollButton& ScrollButton(int pair, int side) { return m_scrollButtons[pair][side]; }
    // How often this window's close has been held for a running plug-in command since it was
    // made or last closed.
    int CloseRetries() const { return m_closeRetries; }
    CCadDatabase& Database() { return m_database; }

    WK_BEGIN_MSG_MAP(CRiririFrame)
        WK_MESSAGE_HANDLER(WM_CREATE, OnCreate)
        WK_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        WK_MESSAGE_HANDLER(WM_SIZE, OnSize)
        WK_MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        WK_MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
        WK_MESSAGE_HANDLER(WM_CLOSE, OnClose)
        WK_MESSAGE_HANDLER(WM_QUERYENDSESSION, OnClose)
        WK_MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        WK_MESSAGE_HANDLER(WM_INITMENU, OnInitMenu)
        WK_MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenu)
        WK_MESSAGE_HANDLER(WM_MDIACTIVATE, OnMdiActivate)
        WK_MESSAGE_HANDLER(0x037F /* WM_FORWARDMSG */, OnForwardMsg)
        WK_MESSAGE_HANDLER(WM_CAD_FRAME_VIEW, OnFrameView)
    WK_END_MSG_MAP()

    void OnFinalMessage(HWND) override { delete this; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetFocus(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetText(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnInitMenu(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMdiActivate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnForwardMsg(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnFrameView(UINT, WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(m_view.m_hWnd); }

    void Layout();
    void CreateEdgeButtons();
    // An edge button's scroll of the view, which forgets its cross-hair first.
    void ScrollView(UINT scrollMessage, WPARAM code);
    // Copies the main menu and the place of its window menu into the frame's menu state.
    void TakeMainMenu();
    // The close is held while a plug-in command runs, at most ten times; true when it is held.
    bool HoldCloseForRunningCommand(UINT msg, WPARAM wParam, LPARAM lParam, LONG* cancel);

    CRiririView m_view;
    CCadDatabase m_database;
    HACCEL m_accelerator = nullptr;
    CRiririScrollButton m_zoomButtons[4][3];
    CRiririScrollButton m_scrollButtons[4][2];
    // Each window waits for a running plug-in command on its own: a count shared by all would
    // let one window's waiting shorten another's.
    int m_closeRetries = 0;
    int m_stripEnabled = 1;
    int m_edgeMask = 0;  // bit 0 top, 1 bottom, 2 left, 3 right
    // The main menu, shared with the main frame and every drawing window (the main menu object
    // owns it), with the place of its window menu.
    HMENU m_menu = nullptr;
    int m_windowMenuPosition = 2;
    std::string m_windowMenuCaption;
};

// The thickness of the edge buttons for a screen of that height.
int EdgeButtonThickness(int screenHeight);
