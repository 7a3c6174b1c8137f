// The drawing window's frame in a real main frame: a window made without a title takes its
// class's, and the keyboard focus comes with it; its keys come from the key file or, without
// one, from its class; its edge buttons are raised and repeat while held; and each window's
// close waits for a running plug-in command ten times, whatever other windows did.
#include "DrawingInMainFrame.h"

#include <string>

#include "TempFolder.h"
#include "commands/CommandRunState.h"
#include "commands/InputEvent.h"
#include "core/ProgramPaths.h"
#include "resources/resource.h"

namespace {

constexpr UINT kForwardMessage = 0x037F;  // the main loop's offer of a message to the active child

// A top-level window of the test, active and holding the focus, as another program's would.
class FocusElsewhere {
public:
    FocusElsewhere()
        : m_window(CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_VISIBLE, 700, 500, 80, 30, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr))
    {
        SetForegroundWindow(m_window);
        SetActiveWindow(m_window);
        SetFocus(m_window);
    }
    ~FocusElsewhere() { DestroyWindow(m_window); }
    bool HasFocus() const { return m_window != nullptr && GetFocus() == m_window; }

private:
    HWND m_window;
};

bool IsSameOrInside(HWND outer, HWND window) { return window != nullptr && (window == outer || IsChild(outer, window)); }

TEST_F(DrawingInMainFrame, AWindowMadeWithoutATitleTakesTheClassTitleAndTheFocus)
{
    char classTitle[256] = {};
    ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), IDR_MAINFRAME, classTitle, sizeof classTitle), 0)
        << "the program's resources are linked into the tests";
    HWND client = GetMdiClientWnd();
    HWND main = GetParent(client);
    struct Row {
        const char* name;
        bool maximized;
    };
    for (const Row& row : {Row{"beside the others", false}, Row{"after a maximized window", true}}) {
        SCOPED_TRACE(row.name);
        HWND first = GetParent(window);
        SendMessageA(client, row.maximized ? WM_MDIMAXIMIZE : WM_MDIRESTORE, reinterpret_cast<WPARAM>(first), 0);
        FocusElsewhere other;
        ASSERT_TRUE(other.HasFocus());

        CRiririFrame* frame = MakeDrawingFrame(client, RECT{20, 20, 420, 320}, nullptr);
        ASSERT_NE(frame, nullptr);
        HWND made = frame->m_hWnd;
        char caption[256] = {};
        GetWindowTextA(made, caption, sizeof caption);
        EXPECT_STREQ(caption, classTitle);
        BOOL maximized = FALSE;
        SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
        EXPECT_EQ(maximized != FALSE, row.maximized);
        // The new window is where the keys go; opened maximized, through the main frame.
        EXPECT_TRUE(IsSameOrInside(row.maximized ? main : made, GetFocus()));
        EXPECT_FALSE(other.HasFocus());
        DestroyWindow(made);
    }
    SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(GetParent(window)), 0);
    GetCadSystem().mdiMaximized = 0;
}

// The program's key file in a program folder and per-user folders of a temporary folder: with
// keys, one custom key F8 for the edge mask command 1051 (which the main frame hands to the
// active drawing window); without, its sections empty.
class KeyFileFolders {
public:
    explicit KeyFileFolders(bool withKeys)
    {
        for (const char* sub : {"program", "appdata", "documents"})
            CreateDirectoryA(m_folder.File(sub).c_str(), nullptr);
        const std::string custom = withKeys ? "    \"VK_F8\",1051,VIRTKEY\r\n" : "";
        const std::string system = withKeys ? "    \"VK_HOME\",3038,VIRTKEY\r\n" : "";
        m_written = m_folder.Write("program\\RovOdidov.key", "[CustomKey]\r\nBEGIN\r\n" + custom +
                                                                 "END\r\n[SystemKey]\r\nBEGIN\r\n" + system + "END\r\n");
        OverrideProgramFolders(m_folder.File("program\\Voltrane.exe"), m_folder.File("appdata"),
                               m_folder.File("documents"));
    }
    ~KeyFileFolders() { OverrideProgramFolders("", "", ""); }
    bool Written() const { return m_written; }

private:
    TempFolder m_folder;
    bool m_written = false;
};

// What forwarding a key press to the frame answered, and the edge mask it left.
struct KeyResult {
    LRESULT translated;
    int edgeMask;
};

KeyResult ForwardKey(CRiririFrame& frame, WPARAM key)
{
    SendMessageA(frame.m_hWnd, WM_COMMAND, MAKEWPARAM(1051, 0), 0);
    MSG msg = {frame.View(), WM_KEYDOWN, key, 1, 0, {0, 0}};
    const LRESULT translated = SendMessageA(frame.m_hWnd, kForwardMessage, 0, reinterpret_cast<LPARAM>(&msg));
    return {translated, frame.EdgeMask()};
}

// The tests' resources give the drawing windows' class the key F9 for 1051; the program's own
// carry none: there a window whose key file gives no keys has no keys at all.
TEST_F(DrawingInMainFrame, ForwardedKeysAreTheKeyFilesElseTheClasses)
{
    // A window holding the mouse turns a key into no command at all.
    ReleaseCapture();
    for (bool withKeyFile : {true, false}) {
        SCOPED_TRACE(withKeyFile ? "with keys in the key file" : "without");
        CRiririFrame* frame = nullptr;
        {
            KeyFileFolders folders(withKeyFile);
            ASSERT_TRUE(folders.Written());
            frame = MakeDrawingFrame(GetMdiClientWnd(), RECT{20, 20, 420, 320}, "鍵");
        }
        ASSERT_NE(frame, nullptr);
        HWND made = frame->m_hWnd;
        ASSERT_EQ(reinterpret_cast<HWND>(SendMessageA(GetMdiClientWnd(), WM_MDIGETACTIVE, 0, 0)), made);
        const KeyResult fileKey = ForwardKey(*frame, VK_F8), classKey = ForwardKey(*frame, VK_F9);
        if (withKeyFile) {
            // The key file's command goes the way of every command, through the main frame.
            EXPECT_EQ(fileKey.translated, TRUE);
            EXPECT_EQ(fileKey.edgeMask, 1);
            EXPECT_EQ(classKey.translated, FALSE);
            EXPECT_EQ(classKey.edgeMask, 0);
        } else {
            EXPECT_EQ(fileKey.translated, FALSE);
            EXPECT_EQ(fileKey.edgeMask, 0);
            EXPECT_EQ(classKey.translated, TRUE);
            EXPECT_EQ(classKey.edgeMask, 1) << "the class's key reaches the window";
        }
        DestroyWindow(made);
    }
}

TEST_F(DrawingInMainFrame, EdgeButtonsAreRaisedAndRepeatWhileHeld)
{
    auto* frame = static_cast<CRiririFrame*>(WinKit::CWindowImplRoot::FromHandle(GetParent(window)));
    ASSERT_NE(frame, nullptr);
    for (int edge = 0; edge < 4; ++edge) {
        for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(frame->ZoomButton(edge, kind).StyleBits(), 0x62) << edge;
        for (int side = 0; side < 2; ++side) EXPECT_EQ(frame->ScrollButton(edge, side).StyleBits(), 0x22) << edge;
    }

    // Holding the zoom-in button of the top edge zooms in again and again before it is let go.
    SendMessageA(frame->m_hWnd, WM_COMMAND, MAKEWPARAM(1051, 0xFF), 0);
    HWND zoomIn = frame->ZoomButton(0, 0).m_hWnd;
    ASSERT_TRUE(IsWindowVisible(zoomIn));
    RECT r;
    GetWindowRect(zoomIn, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    double scale = block->mode0.scale;
    SendMessageA(zoomIn, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    int steps = 0;
    for (DWORD start = GetTickCount(); steps < 2 && GetTickCount() - start < 30000;) {
        MSG msg;
        while (steps < 2 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
            if (block->mode0.scale > scale) ++steps;
            scale = block->mode0.scale;
        }
        if (steps < 2) MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    EXPECT_EQ(steps, 2) << "the held button zoomed in " << steps << " times";
    EXPECT_EQ(GetCapture(), zoomIn) << "still held";
    ReleaseCapture();
}

// Closes a drawing window while a plug-in command runs, dropping the close it posts again for
// later; whether the close was held (the window stays).
bool CloseIsHeld(HWND frame)
{
    SendMessageA(frame, WM_CLOSE, 0, 0);
    MSG msg;
    while (PeekMessageA(&msg, frame, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
    }
    return IsWindow(frame) != FALSE;
}

TEST_F(DrawingInMainFrame, EachWindowWaitsTenTimesForARunningCommand)
{
    HWND firstFrame = GetParent(window);
    auto* first = static_cast<CRiririFrame*>(WinKit::CWindowImplRoot::FromHandle(firstFrame));
    ASSERT_NE(first, nullptr);
    GetCommandRunState().pluginCommandRunning = 1;
    EXPECT_TRUE(CloseIsHeld(firstFrame));
    EXPECT_EQ(first->CloseRetries(), 1);

    // A window made while the first one waits has its ten tries all the same.
    CRiririFrame* second = MakeDrawingFrame(GetMdiClientWnd(), RECT{60, 60, 460, 360}, "図面2");
    ASSERT_NE(second, nullptr);
    HWND secondFrame = second->m_hWnd;
    AddViewToTable(second->View());
    EXPECT_EQ(second->CloseRetries(), 0);
    int held = 0;
    while (held < 20 && CloseIsHeld(secondFrame)) ++held;
    EXPECT_EQ(held, 10);
    EXPECT_FALSE(IsWindow(secondFrame)) << "after ten tries the window closes";
    EXPECT_EQ(first->CloseRetries(), 1) << "the other window's count is its own";

    GetCommandRunState() = CommandRunState();
    ConsumeInputEvent();
}

}  // namespace
