// What a user sees of the program's windows: the caption buttons are wine's pictures from its
// font Marlett, not letters, and a drawing window's caption names its drawing once.
#include "GTest.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DrawingWindows.h"
#include "ProgramProcess.h"
#include "TempFolder.h"
#include "ViewScreen.h"
#include "WindowText.h"

namespace {

int CALLBACK NoteFamily(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// The dark pixels of a picture, cut to their bounding box: what a glyph looks like.
struct GlyphMask {
    int width = 0, height = 0;
    std::vector<bool> dark;
    int Count() const { return static_cast<int>(std::count(dark.begin(), dark.end(), true)); }
    bool operator==(const GlyphMask& other) const
    {
        return width == other.width && height == other.height && dark == other.dark;
    }
    // The dark pixels that have no dark pixel at the mirrored place (left to right, and top to
    // bottom): few for the close button's cross, many for a letter.
    int UnmatchedWhenMirrored() const
    {
        int unmatched = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) && (!At(width - 1 - x, y) || !At(x, height - 1 - y))) ++unmatched;
        return unmatched;
    }
    bool At(int x, int y) const { return dark[static_cast<size_t>(y) * width + x]; }
};

GlyphMask MaskOf(const std::vector<DWORD>& pixels, int width, int height)
{
    auto darkAt = [&](int x, int y) {
        const DWORD p = pixels[static_cast<size_t>(y) * width + x];
        return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 80;
    };
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (darkAt(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                                bottom = std::max(bottom, y);
    GlyphMask mask;
    if (right < 0) return mask;
    mask.width = right - left + 1, mask.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) mask.dark.push_back(darkAt(x, y));
    return mask;
}

// The letter drawn black on white in the caption font, in a box of the given size.
GlyphMask LetterInCaptionFont(char letter, int width, int height)
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateTopDownBitmap(screen, width, height, &bits);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT box = {0, 0, width, height};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, &letter, 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    GdiFlush();
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + width * height);
    for (DWORD& p : pixels) p &= 0xFFFFFF;
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return MaskOf(pixels, width, height);
}

// The inside of the close button of a captioned, sizable top-level window, on the screen: the
// rightmost caption button, SM_CXSIZE by SM_CYSIZE inside the sizing frame, without its edges.
RECT CloseButtonInside(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    const int insideRight = r.right - GetSystemMetrics(SM_CXFRAME);
    const int insideTop = r.top + GetSystemMetrics(SM_CYFRAME);
    RECT button = {insideRight - GetSystemMetrics(SM_CXSIZE), insideTop + 2, insideRight - 2,
                   insideTop + GetSystemMetrics(SM_CYSIZE) - 2};
    InflateRect(&button, -2, -2);
    return button;
}

// The drawing window shown in the frame's MDI client, once there is one.
HWND WaitForDrawingWindow(HWND frame, DWORD timeoutMs)
{
    HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(100))
        for (HWND child = GetWindow(client, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            if (IsWindowVisible(child)) return child;
    return nullptr;
}

}  // namespace

TEST(WindowLook, ThePrefixOffersWinesCaptionButtonFont)
{
    HDC screen = GetDC(nullptr);
    LOGFONTA wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(wanted.lfFaceName, "Marlett");
    bool found = false;
    EnumFontFamiliesExA(screen, &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(found) << "no Marlett: caption buttons show the letters 0, 1, 2 and r";
}

// A drawing that a batch import saved under one folder (its title is that path), opened from
// another: the caption names it once, with where it is now; the main window's close button shows
// a cross, not the letter "r".
TEST(WindowLook, ADrawingWindowNamesItsDrawingOnceAndTheCaptionButtonsArePictures)
{
    TempFolder folder;
    const std::string path = folder.File("x.tcf");
    ASSERT_TRUE(WriteDrawing(path, 3, folder.Path() + "pages\\x.tcf"));
    ProgramProcess program;
    ASSERT_TRUE(program.Start("\"" + path + "\""));
    HWND frame = program.WaitForWindow("Brisco001", 60000);
    ASSERT_NE(frame, nullptr);
    HWND drawing = WaitForDrawingWindow(frame, 30000);
    ASSERT_NE(drawing, nullptr) << "the drawing did not open";
    EXPECT_TRUE(WaitForCaption(drawing, "x.tcf -[" + path + "]", 20000)) << Caption(drawing);

    const RECT inside = CloseButtonInside(frame);
    const int width = inside.right - inside.left, height = inside.bottom - inside.top;
    ASSERT_GT(width, 4);
    ASSERT_GT(height, 4);
    GlyphMask glyph;
    // The frame paints its caption once it is shown and laid out.
    for (DWORD start = GetTickCount(); glyph.Count() < 6 && GetTickCount() - start < 20000; Sleep(200))
        glyph = MaskOf(ScreenPixels(inside), width, height);
    ASSERT_GE(glyph.Count(), 6) << "no glyph on the close button";
    const GlyphMask letter = LetterInCaptionFont('r', width, height);
    ASSERT_GE(letter.Count(), 6);
    EXPECT_FALSE(glyph == letter) << "the close button shows the letter r";
    // A cross is the same mirrored; the letter is not (which keeps the measure honest).
    EXPECT_LE(glyph.UnmatchedWhenMirrored() * 5, glyph.Count()) << "the close button's glyph is no cross";
    EXPECT_GT(letter.UnmatchedWhenMirrored() * 5, letter.Count());
    if (HasFailure()) SaveScreen("WindowLookTest.bmp");
    EXPECT_TRUE(CloseProgramWithoutSaving(frame, program));
}
