#include "ScreenPicture.h"

namespace {

// Long enough for a loaded machine; a picture that is still wrong then is wrong.
constexpr DWORD kPictureWaitMs = 5000;
// How long a read waits for a message before it reads again.
constexpr DWORD kReadAgainMs = 20;

void HandleWaitingMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

ScreenPicture ReadPicture(HWND window)
{
    HandleWaitingMessages();
    RECT client;
    GetClientRect(window, &client);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right, info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1, info.bmiHeader.biBitCount = 32;
    void* pixels = nullptr;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ScreenPicture picture;
    if (bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* first = static_cast<const DWORD*>(pixels);
        picture.assign(first, first + static_cast<size_t>(client.right) * client.bottom);
        for (DWORD& pixel : picture) pixel &= 0xFFFFFF;
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return picture;
}

size_t PictureDifferences(const ScreenPicture& a, const ScreenPicture& b)
{
    size_t n = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

ScreenPicture SettledPicture(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ScreenPicture last = ReadPicture(window);
    return PictureWhen(window, [&last](const ScreenPicture& now) {
        const bool still = now == last;
        last = now;
        return still;
    });
}

ScreenPicture PictureWhen(HWND window, const std::function<bool(const ScreenPicture&)>& check)
{
    const DWORD start = GetTickCount();
    for (;;) {
        GdiFlush();
        ScreenPicture picture = ReadPicture(window);
        if (check(picture) || GetTickCount() - start >= kPictureWaitMs) return picture;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kReadAgainMs, QS_ALLINPUT);
    }
}

std::function<bool(const ScreenPicture&)> SameAs(const ScreenPicture& expected)
{
    return [&expected](const ScreenPicture& picture) { return picture == expected; };
}

std::function<bool(const ScreenPicture&)> DiffersFrom(const ScreenPicture& other, size_t moreThan)
{
    return [&other, moreThan](const ScreenPicture& picture) { return PictureDifferences(other, picture) > moreThan; };
}
