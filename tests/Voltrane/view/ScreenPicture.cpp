/*
 * Reads a window's client area back from the screen as one 24-bit colour per pixel, row by row
 * from the top, and waits in short steps for such a read to pass a check. PictureWhen is the loop
 * the others share: it flushes GDI, reads, tests the read and waits up to 20 ms on the message
 * queue, and after 5 seconds it gives up and returns the last read. SettledPicture and
 * PictureShows feed it checks, and PictureDifferences and WhereTheyDiffer turn a mismatch into a
 * count and a message.
 */
#include "ScreenPicture.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// Long enough for a loaded machine; a picture that is still wrong then is wrong.
constexpr DWORD kPictureWaitMs = 5000;
// How long a read waits for a message before it reads again.
constexpr DWORD kReadAgainMs = 20;

// Handles every message already queued for this thread without blocking, so paints and moves
// posted so far reach their windows before the next read.
void HandleWaitingMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

void ParkPointerAway()
{
    // The bottom-right pixel: the metrics are sizes, so the last pixel is one less, e.g. (1919,
    // 1079) on a 1920x1080 primary screen.
    const POINT corner = {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1};
    SetCursorPos(corner.x, corner.y);
    // Still: seen at the corner in this many reads in a row, messages handled between them.
    constexpr int kStillReads = 10;
    const DWORD start = GetTickCount();
    // Ends after ten corner reads in a row or at the 5 s limit. A read away from the corner, say
    // the seventh, sets the count back to 0 and moves the pointer back. The unsigned subtraction
    // stays right across a tick-count wrap.
    for (int still = 0; still < kStillReads && GetTickCount() - start < kPictureWaitMs;) {
        HandleWaitingMessages();
        POINT now;
        const bool there = GetCursorPos(&now) && now.x == corner.x && now.y == corner.y;
        still = there ? still + 1 : 0;
        if (!there) SetCursorPos(corner.x, corner.y);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kReadAgainMs, QS_ALLINPUT);
    }
}

ScreenPicture ReadPicture(HWND window)
{
    HandleWaitingMessages();
    RECT client;
    GetClientRect(window, &client);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // A negative height makes the section top-down, so pixel (x, y) sits at index y * width + x,
    // the order WhereTheyDiffer decodes.
    info.bmiHeader.biWidth = client.right, info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1, info.bmiHeader.biBitCount = 32;
    void* pixels = nullptr;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ScreenPicture picture;
    // If the section cannot be made, the picture stays empty.
    if (bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
        // Lets GDI finish the copy before its pixels are read through the raw pointer.
        GdiFlush();
        const auto* first = static_cast<const DWORD*>(pixels);
        picture.assign(first, first + static_cast<size_t>(client.right) * client.bottom);
        // Drops the top byte, which is not part of the colour, so comparisons see only red, green
        // and blue.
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
    // The difference in length counts as differing pixels, then each mismatch in the common part:
    // 6 pixels against 4 with one mismatch gives 2 + 1 = 3.
    size_t n = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

std::string WhereTheyDiffer(HWND window, const ScreenPicture& a, const ScreenPicture& b)
{
    RECT client;
    GetClientRect(window, &client);
    // Clamped to 1 so an empty client area does not divide by zero.
    const long width = client.right > 0 ? client.right : 1;
    long left = LONG_MAX, top = LONG_MAX, right = -1, bottom = -1;
    // a.size() marks that no difference has been found yet. It stays so when the common part
    // matches, and the message then gives only the sizes.
    size_t first = a.size();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (first == a.size()) first = i;
        // Index to position: at width 500, index 1003 is x 3, y 2.
        const long x = static_cast<long>(i % width), y = static_cast<long>(i / width);
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    char text[160];
    if (first == a.size()) {
        std::snprintf(text, sizeof text, "sizes %zu and %zu", a.size(), b.size());
    } else {
        std::snprintf(text, sizeof text, "differ in (%ld,%ld)-(%ld,%ld) of %ldx%ld; first at (%ld,%ld): %06lX, then %06lX",
                      left, top, right, bottom, width, static_cast<long>(client.bottom),
                      static_cast<long>(first % width), static_cast<long>(first / width),
                      static_cast<unsigned long>(a[first]), static_cast<unsigned long>(b[first]));
    }
    return text;
}

ScreenPicture SettledPicture(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The read before the loop gives the check something to compare with. Each read then replaces
    // `last`, so the wait ends at two equal reads in a row.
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
        // On time-out the last read is returned whether or not it passed, so callers must check it
        // again.
        if (check(picture) || GetTickCount() - start >= kPictureWaitMs) return picture;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kReadAgainMs, QS_ALLINPUT);
    }
}

std::function<bool(const ScreenPicture&)> SameAs(const ScreenPicture& expected)
{
    // The check keeps a reference, so `expected` must live as long as the check is used.
    return [&expected](const ScreenPicture& picture) { return picture == expected; };
}

std::function<bool(const ScreenPicture&)> DiffersFrom(const ScreenPicture& other, size_t moreThan)
{
    return [&other, moreThan](const ScreenPicture& picture) { return PictureDifferences(other, picture) > moreThan; };
}

::testing::AssertionResult PictureShows(HWND window, const ScreenPicture& expected)
{
    const ScreenPicture shown = PictureWhen(window, SameAs(expected));
    // Compared again because PictureWhen also returns on time-out.
    if (shown == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << PictureDifferences(expected, shown) << " pixels "
                                         << WhereTheyDiffer(window, expected, shown);
}
