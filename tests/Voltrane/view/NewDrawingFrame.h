// A drawing window's frame made by a test in an MDI client. The frame object goes with its
// window; when no window is made it goes at once, so that a failed make leaves nothing behind.
#pragma once

#include <windows.h>

#include <memory>

#include "view/RiririFrame.h"

inline CRiririFrame* MakeDrawingFrame(HWND mdiClient, const RECT& rect, const char* title)
{
    auto frame = std::make_unique<CRiririFrame>();
    if (frame->CreateEx(mdiClient, &rect, title) == nullptr) return nullptr;
    return frame.release();
}
