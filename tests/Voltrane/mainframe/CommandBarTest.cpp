// The menu bar built from the menu file: one button per top-level popup, opened by mnemonic,
// and the pictures of its menu items.
#include "GTest.h"

#include <commctrl.h>

#include <vector>

#include "WinKit/CommandBar.h"
#include "mainframe/MainFrame.h"
#include "mainframe/MainMenu.h"

TEST(CommandBar, ShowsTheTopLevelPopupsAndFindsMnemonics)
{
    HWND frame = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    CMainMenu menu;
    ASSERT_EQ(menu.LoadFromText("POPUP \"ファイル(&F)\"\r\nBEGIN\r\nMENUITEM \"x\",4000,-1\r\nEND\r\n"
                                "POPUP \"表示(&v)\"\r\nBEGIN\r\nEND\r\n"
                                "POPUP \"ｳｨﾝﾄﾞｳ(&W)\"\r\nBEGIN\r\nEND\r\n"
                                "POPUP \"A&&B\"\r\nBEGIN\r\nEND\r\n"),
              0);
    WinKit::CCommandBarCtrl bar;
    ASSERT_NE(bar.CreateBar(frame, frame), nullptr);
    ASSERT_TRUE(bar.AttachMenu(menu.Menu()));
    EXPECT_EQ(SendMessageA(bar.m_hWnd, TB_BUTTONCOUNT, 0, 0), 4);
    EXPECT_EQ(bar.FindMnemonic('f'), 0);
    EXPECT_EQ(bar.FindMnemonic('V'), 1);
    EXPECT_EQ(bar.FindMnemonic('w'), 2);
    EXPECT_EQ(bar.FindMnemonic('&'), -1) << "a doubled ampersand is no mnemonic";
    EXPECT_EQ(bar.FindMnemonic('B'), -1);
    EXPECT_EQ(bar.FindMnemonic('x'), -1);
    EXPECT_EQ(bar.DetachMenu(), menu.Menu());
    EXPECT_EQ(SendMessageA(bar.m_hWnd, TB_BUTTONCOUNT, 0, 0), 0);
    EXPECT_TRUE(IsMenu(menu.Menu())) << "the bar does not own the menu";
    DestroyWindow(frame);
}

namespace {

constexpr COLORREF kGrey = RGB(192, 192, 192);

// A strip of pictures as a toolbar bitmap has them: each a solid tile in its colour on the
// light grey that shows the background, two pixels wide round it.
HBITMAP PictureStrip(const std::vector<COLORREF>& colours, int width, int height)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width * static_cast<int>(colours.size()), height);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (size_t i = 0; i < colours.size(); ++i) {
        const int left = static_cast<int>(i) * width;
        RECT all = {left, 0, left + width, height}, tile = {left + 2, 2, left + width - 2, height - 2};
        HBRUSH grey = CreateSolidBrush(kGrey), colour = CreateSolidBrush(colours[i]);
        FillRect(dc, &all, grey);
        FillRect(dc, &tile, colour);
        DeleteObject(grey);
        DeleteObject(colour);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

HBITMAP ItemBitmap(HMENU menu, UINT id)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    return GetMenuItemInfoA(menu, id, FALSE, &info) ? info.hbmpItem : nullptr;
}

}  // namespace

// The toolbar buttons' pictures go to the menu items of the buttons' commands; the bar measures
// and draws them for its owner, the picture's grey letting the menu show through, embossed for
// an item that is greyed.
TEST(CommandBar, MenuItemsShowThePicturesOfTheirCommandsButtons)
{
    HWND frame = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    CMainMenu menu;
    ASSERT_EQ(menu.LoadFromText("POPUP \"編集(&E)\"\r\nBEGIN\r\n"
                                "MENUITEM \"元に戻す\",1209,-1\r\nMENUITEM \"やり直す\",1208,-1\r\n"
                                "MENUITEM SEPARATOR\r\nMENUITEM \"新規\",4000,-1\r\n"
                                "POPUP \"その他\"\r\nBEGIN\r\nMENUITEM \"元に戻す\",1209,-1\r\nEND\r\n"
                                "END\r\n"),
              0);
    HMENU edit = GetSubMenu(menu.Menu(), 0);
    CMDICommandBarCtrlEx bar;
    ASSERT_NE(bar.CreateBar(frame, frame), nullptr);
    ASSERT_TRUE(bar.AttachMenu(menu.Menu()));

    // The undo and redo buttons of the edit toolbar, a separator and a button the catalogue
    // does not know.
    WinKit::ToolBarResourceData data;
    data.imageWidth = 24;
    data.imageHeight = 23;
    data.items = {45719, 0, 45720, 45999};
    HBITMAP strip = PictureStrip({RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)}, 24, 23);
    ASSERT_TRUE(bar.AddImages(data, strip));
    DeleteObject(strip);
    EXPECT_EQ(bar.ImageIndex(1209), 0);
    EXPECT_EQ(bar.ImageIndex(1208), 1);
    EXPECT_EQ(bar.ImageIndex(4000), -1);
    EXPECT_EQ(bar.ImageIndex(45999), -1);
    EXPECT_EQ(ItemBitmap(edit, 1209), HBMMENU_CALLBACK);
    EXPECT_EQ(ItemBitmap(edit, 1208), HBMMENU_CALLBACK);
    EXPECT_EQ(ItemBitmap(GetSubMenu(edit, 4), 1209), HBMMENU_CALLBACK) << "submenus too";
    EXPECT_EQ(ItemBitmap(edit, 4000), nullptr);
    // Another size than the first pictures' is refused.
    data.imageWidth = 16;
    HBITMAP narrow = PictureStrip({RGB(255, 0, 0)}, 16, 23);
    EXPECT_FALSE(bar.AddImages(data, narrow));
    DeleteObject(narrow);

    // The owner's messages, as the menu sends them.
    auto ownerMessage = [&](UINT message, void* record, LRESULT* result) {
        return bar.ProcessWindowMessage(frame, message, 0, reinterpret_cast<LPARAM>(record), *result, 1);
    };
    LRESULT result = 0;
    MEASUREITEMSTRUCT measure = {ODT_MENU, 0, 1209, 0, 0, 0};
    ASSERT_TRUE(ownerMessage(WM_MEASUREITEM, &measure, &result));
    EXPECT_EQ(measure.itemWidth, 24u);
    EXPECT_EQ(measure.itemHeight, 23u);
    measure.itemID = 4000;
    EXPECT_FALSE(ownerMessage(WM_MEASUREITEM, &measure, &result)) << "not a picture of the bar";

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 40, 40);
    HGDIOBJ old = SelectObject(dc, canvas);
    ReleaseDC(nullptr, screen);
    const COLORREF background = RGB(255, 255, 255);
    const struct {
        UINT id;
        UINT state;
        COLORREF centre;  // at the picture's centre; its grey border shows the background
    } cases[] = {
        {1209, 0, RGB(255, 0, 0)},
        {1208, 0, RGB(0, 255, 0)},
        {1208, ODS_GRAYED, CLR_INVALID},  // embossed: no colour of the picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.state);
        RECT all = {0, 0, 40, 40};
        HBRUSH white = CreateSolidBrush(background);
        FillRect(dc, &all, white);
        DeleteObject(white);
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_MENU;
        draw.itemID = c.id;
        draw.itemState = c.state;
        draw.hDC = dc;
        draw.rcItem = {8, 8, 32, 31};
        ASSERT_TRUE(ownerMessage(WM_DRAWITEM, &draw, &result));
        EXPECT_EQ(GetPixel(dc, 8, 8), background) << "the picture's grey is not drawn";
        if (c.centre != CLR_INVALID) {
            EXPECT_EQ(GetPixel(dc, 20, 19), c.centre);
        } else {
            for (int y = 8; y < 31; ++y) {
                for (int x = 8; x < 32; ++x) {
                    const COLORREF p = GetPixel(dc, x, y);
                    ASSERT_TRUE(GetRValue(p) == GetGValue(p) && GetGValue(p) == GetBValue(p)) << x << "," << y;
                }
            }
        }
    }
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    DestroyWindow(frame);
}
