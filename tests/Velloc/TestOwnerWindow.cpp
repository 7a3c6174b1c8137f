/*
 * Builds three windows that are never shown, from classes registered once per process: an owner, a
 * frame and a view that is a child of the frame. The owner and frame store the object's pointer in
 * window long 0, and their window procedures are replaced after creation. The owner answers the
 * active-view message with the view handle. It answers the font-service message by filling the
 * record the caller passes. The frame counts WM_CLOSE instead of closing, and the view's long 0
 * points at the object's byte block.
 */
#include "TestOwnerWindow.h"

#include <cstring>

#include "HostMessages.h"
#include "HostRecords.h"

namespace {

const char kOwnerClass[] = "VellocTestOwner";
const char kViewClass[] = "VellocTestView";
const char kFrameClass[] = "VellocTestFrame";

void RegisterClasses()
{
    // The static flag limits registration to the first construction, so later objects reuse the
    // same three classes.
    static bool registered = false;
    if (registered) return;
    WNDCLASSA owner = {};
    owner.lpfnWndProc = DefWindowProcA;
    owner.hInstance = GetModuleHandleA(nullptr);
    owner.lpszClassName = kOwnerClass;
    // The one LONG_PTR of extra window memory is the slot at index 0 that the procedures and the
    // tests read.
    owner.cbWndExtra = sizeof(LONG_PTR);
    RegisterClassA(&owner);
    WNDCLASSA view = owner;
    view.lpszClassName = kViewClass;
    RegisterClassA(&view);
    WNDCLASSA frame = owner;
    frame.lpszClassName = kFrameClass;
    RegisterClassA(&frame);
    registered = true;
}

}  // namespace

TestOwnerWindow::TestOwnerWindow()
{
    RegisterClasses();
    m_owner = CreateWindowA(kOwnerClass, "owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    m_frame = CreateWindowA(kFrameClass, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The pointer is stored before the procedure switch, so every message FrameProc receives
    // already finds the object.
    SetWindowLongPtrA(m_frame, 0, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(m_frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameProc));
    m_view = CreateWindowA(kViewClass, "view", WS_CHILD, 0, 0, 10, 10, m_frame, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(m_view, 0, reinterpret_cast<LONG_PTR>(m_viewBlock));
    SetWindowLongPtrA(m_owner, 0, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(m_owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerProc));
}

TestOwnerWindow::~TestOwnerWindow()
{
    DestroyWindow(m_view);
    DestroyWindow(m_frame);
    DestroyWindow(m_owner);
}

int16_t TestOwnerWindow::ViewCurrentLayer() const
{
    int16_t layer;
    // memcpy reads the two bytes at offset 108 with no alignment requirement on the block.
    std::memcpy(&layer, m_viewBlock + 108, sizeof layer);
    return layer;
}

LRESULT CALLBACK TestOwnerWindow::OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<TestOwnerWindow*>(GetWindowLongPtrA(window, 0));
    // When SetHasView(false) was called, the answer is 0, meaning no active view.
    if (self != nullptr && message == WM_CAD_ACTIVE_VIEW) {
        return self->m_hasView ? reinterpret_cast<LRESULT>(self->m_view) : 0;
    }
    if (self != nullptr && message == WM_CAD_FONT_SERVICE) {
        return self->AnswerFontService(static_cast<int>(wParam), reinterpret_cast<uint8_t*>(lParam));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK TestOwnerWindow::FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<TestOwnerWindow*>(GetWindowLongPtrA(window, 0));
    if (self != nullptr && message == WM_CLOSE) {
        ++self->m_closeRequests;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT TestOwnerWindow::AnswerFontService(int subCode, uint8_t* bytes)
{
    ++fontQuestions;
    auto* record = reinterpret_cast<DicFunctionRecord*>(bytes);
    // An index outside the list gives an empty string; for example, index 5 of three fonts yields
    // "".
    auto entry = [](const std::vector<std::string>& list, INT_PTR index) {
        return index >= 0 && static_cast<size_t>(index) < list.size() ? list[index] : std::string();
    };
    switch (subCode) {
    case 23:
        record->value8 = static_cast<int32_t>(textFonts.size());
        return 1;
    case 24: {
        const std::string name = entry(textFonts, record->value8);
        // The caller's buffer behind value682 must hold the name plus its terminator.
        std::memcpy(reinterpret_cast<char*>(record->value682), name.c_str(), name.size() + 1);
        return 1;
    }
    case 21:
        if (record->value8 == 1) record->value12 = static_cast<INT_PTR>(vectorListA.size());
        if (record->value8 == 2) record->value12 = static_cast<INT_PTR>(vectorListB.size());
        if (record->value8 == 3 || record->value8 == 4) {
            const std::string name = entry(record->value8 == 3 ? vectorListA : vectorListB, record->value12);
            // strncpy copies at most one byte less than name380, so longer names are cut.
            std::strncpy(record->name380, name.c_str(), sizeof record->name380 - 1);
        }
        return 1;
    default:
        // A return of 0 tells the sender that the sub-code was not answered.
        return 0;
    }
}
