// MDI frame and child window bases. The frame answers unhandled messages through
// DefFrameProc with its MDI client; a child through DefMDIChildProc.
#pragma once

#include <windows.h>

#include "WinKit/Window.h"

namespace WinKit {

class CMDIFrameRoot : public CWindowImplRoot {
public:
    HWND m_hWndMDIClient = nullptr;

    LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, msg, wParam, lParam);
    }

    // Creates the MDI client filling the frame (control id and first child id as given).
    HWND CreateMDIClient(HMENU windowMenu = nullptr, UINT clientId = 0xE900,
                         UINT firstChildId = 0xFF00, DWORD exStyle = WS_EX_CLIENTEDGE);

    HWND MDIGetActive(BOOL* maximized = nullptr) const
    {
        return reinterpret_cast<HWND>(::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                     reinterpret_cast<LPARAM>(maximized)));
    }
};

template <class T>
class CMDIFrameWindowImpl : public CWindowImpl<T, CMDIFrameRoot> {
};

class CMDIChildRoot : public CWindowImplRoot {
public:
    LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return ::DefMDIChildProcA(m_hWnd, msg, wParam, lParam);
    }

    // The framework's treatment of a message the main loop forwards to the active child before
    // translating it: the accelerators of the child's class resource, whose commands go to the
    // child. TRUE when the message was translated.
    virtual BOOL PreTranslateMessage(MSG* pMsg)
    {
        return m_hAccel != nullptr && pMsg != nullptr && ::TranslateAcceleratorA(m_hWnd, m_hAccel, pMsg);
    }

protected:
    HACCEL m_hAccel = nullptr;  // from the class resource; the system frees it with the module
};

template <class T>
class CMDIChildWindowImpl : public CWindowImpl<T, CMDIChildRoot> {
public:
    // The id of the class resource: the title string of a child made without one, and the
    // accelerators of the framework's pre-translation. 0: none; a class declares its own.
    static UINT GetCommonResourceId() { return 0; }

    // Creates the child inside the MDI client; without a title it takes the class resource's.
    HWND CreateChild(HWND mdiClient, const RECT* rect = nullptr, const char* title = nullptr,
                     DWORD style = 0, DWORD exStyle = 0, void* createParam = nullptr)
    {
        style |= WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        const UINT resourceId = T::GetCommonResourceId();
        HINSTANCE instance = ::GetModuleHandleA(nullptr);
        char resourceTitle[256] = "";
        if (title == nullptr && resourceId != 0) {
            ::LoadStringA(instance, resourceId, resourceTitle, sizeof resourceTitle);
            title = resourceTitle;
        }
        HWND window = this->Create(mdiClient, rect, title, style, exStyle | WS_EX_MDICHILD,
                                   nullptr, createParam);
        if (window != nullptr && resourceId != 0 && this->m_hAccel == nullptr)
            this->m_hAccel = ::LoadAcceleratorsA(instance, MAKEINTRESOURCEA(resourceId));
        return window;
    }
};

}  // namespace WinKit
