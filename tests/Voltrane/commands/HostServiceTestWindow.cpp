/*
 * Implements the hidden test window. The constructor creates the window, stores the object in the
 * window's user data and installs it as the command host. The window procedure sends the script
 * message to `script` and offers every other message to the host services' message map. The host
 * callbacks record each call as a text line, which `Count` and `Has` look up. The destructor
 * undoes these steps in reverse and then drains the queue.
 */
#include "GTest.h"

#include "HostServiceTestWindow.h"

namespace {

const char kWindowClass[] = "HostServiceTestMainWindow";

LRESULT CALLBACK WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The user data is zero while `CreateWindowA` runs and after the destructor clears it, so
    // those messages reach only `DefWindowProcA`.
    auto* test = reinterpret_cast<HostServiceTestWindow*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (test == nullptr) return DefWindowProcA(hWnd, msg, wParam, lParam);
    if (msg == kScriptMessage) {
        if (test->script) test->script(wParam);
        return 0;
    }
    LRESULT result = 0;
    // The services' message map answers first; a message it does not handle falls through to the
    // default procedure.
    if (test->services.ProcessWindowMessage(hWnd, msg, wParam, lParam, result, 0)) return result;
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

HostServiceTestWindow::HostServiceTestWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);  // a second registration fails harmlessly
    window = CreateWindowA(kWindowClass, "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetCommandHost(this);
}

HostServiceTestWindow::~HostServiceTestWindow()
{
    SetCommandHost(nullptr);
    // Clearing the pointer before `DestroyWindow` keeps the messages sent during destruction away
    // from an object that is being torn down.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
    DrainQueue();
}

void HostServiceTestWindow::DrainQueue()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE)) {
    }
}

int HostServiceTestWindow::ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    Add(std::string("Box ") + (owner == window ? "main" : "other") + " " + (caption ? caption : "") + " " +
        std::to_string(type) + " " + (text ? text : ""));
    return messageBoxAnswer;
}

int HostServiceTestWindow::ShowErrorMessage(const char* text)
{
    Add(std::string("Error ") + (text ? text : ""));
    return IDOK;
}

void HostServiceTestWindow::WriteLog(int level, const char* title, const char* text)
{
    Add("Log " + std::to_string(level) + " " + (title ? title : "-") + " " + (text ? text : ""));
}

void HostServiceTestWindow::SendStatus(int code, LPARAM value)
{
    std::string line = "Status " + std::to_string(code);
    // For codes 1 and 2 the value is a text pointer: the text " " gives "Status 1 [ ]" and null
    // gives "Status 1 0".
    if (code == 1 || code == 2) {
        const char* text = reinterpret_cast<const char*>(value);
        line += text ? std::string(" [") + text + "]" : " 0";
    } else {
        line += " " + std::to_string(value);
    }
    Add(line);
}

size_t HostServiceTestWindow::Count(const std::string& line) const
{
    size_t count = 0;
    // Each exact match adds one, since the comparison converts true to 1.
    for (const std::string& each : lines) count += each == line;
    return count;
}
