/*
 * Turns a menu into a toolbar of text buttons, one per top-level item, and drops down the matching
 * popup when a button is clicked. Each button's id is kFirstButtonId plus the item's position, so
 * ids and positions convert both ways. Pictures come from toolbar resources loaded into one image
 * list of a single size. AddImages maps command ids to image indices, and ApplyImages marks the
 * matching menu items HBMMENU_CALLBACK, so the owner-draw handlers measure and draw them.
 * AttachMenu and DropDown work on the bar window that CreateBar makes and subclasses.
 */
#include "WinKit/CommandBar.h"

#include <string>

namespace WinKit {

namespace {

// Only a to z change, so other bytes, double-byte ones included, compare as they are.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Toolbar pictures show their background in light grey.
constexpr COLORREF kPictureBackground = RGB(192, 192, 192);
// Submenus deeper than this are left without pictures (a menu cannot hold itself, but a
// damaged menu file could nest deeply).
constexpr int kMaxPictureDepth = 16;

void ApplyImagesTo(HMENU menu, const std::map<UINT, int>& images, int depth)
{
    // Stops at null menus and below kMaxPictureDepth levels.
    if (menu == nullptr || depth > kMaxPictureDepth) return;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_BITMAP;
        if (!GetMenuItemInfoA(menu, i, TRUE, &info)) continue;
        // An item with a submenu gets no picture itself; only the items inside it do.
        if (info.hSubMenu != nullptr) {
            ApplyImagesTo(info.hSubMenu, images, depth + 1);
            continue;
        }
        // Skips separators, commands without a picture and items already set to the callback.
        if ((info.fType & MFT_SEPARATOR) || images.count(info.wID) == 0 || info.hbmpItem == HBMMENU_CALLBACK)
            continue;
        MENUITEMINFOA picture = {};
        picture.cbSize = sizeof picture;
        // Only the bitmap field is set, so the item's text, id and state stay.
        picture.fMask = MIIM_BITMAP;
        picture.hbmpItem = HBMMENU_CALLBACK;
        SetMenuItemInfoA(menu, i, TRUE, &picture);
    }
}

}  // namespace

CCommandBarCtrl::~CCommandBarCtrl()
{
    // The image list belongs to the control and lives until the control is destroyed.
    if (m_images != nullptr) ImageList_Destroy(m_images);
}

HWND CCommandBarCtrl::CreateBar(HWND parent, HWND owner, DWORD style, UINT controlId)
{
    // The 100×22 size is only a start, since AttachMenu autosizes the bar. The bitmap size 0×0
    // leaves no picture room on the text buttons, and mixed buttons show text only where
    // BTNS_SHOWTEXT is set.
    HWND bar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, style, 0, 0, 100, 22, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)),
                               GetModuleHandleA(nullptr), nullptr);
    if (bar == nullptr) return nullptr;
    ::SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELONG(0, 0));
    ::SendMessageA(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
    // The owner receives the commands of the dropped-down menus; with none, the parent window
    // does.
    m_owner = owner;
    // If subclassing fails, the bar window is destroyed and null is returned.
    if (!SubclassWindow(bar)) {
        ::DestroyWindow(bar);
        return nullptr;
    }
    return bar;
}

void CCommandBarCtrl::RemoveButtons()
{
    if (m_hWnd == nullptr) return;
    int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    // Buttons are deleted from the last to the first, so the remaining indices do not shift under
    // the loop.
    for (int i = count - 1; i >= 0; --i) SendMessage(TB_DELETEBUTTON, i);
}

BOOL CCommandBarCtrl::AttachMenu(HMENU menu)
{
    if (m_hWnd == nullptr) return FALSE;
    RemoveButtons();
    m_menu = menu;
    // A null menu leaves an empty bar and still succeeds.
    if (menu == nullptr) return TRUE;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char caption[256] = {};
        // Captions longer than 255 bytes are cut.
        GetMenuStringA(menu, i, caption, sizeof caption, MF_BYPOSITION);
        // A toolbar string list is ended by a double zero.
        std::string text(caption);
        text.push_back('\0');
        text.push_back('\0');
        // The returned index of the added string is the button's iString.
        INT_PTR stringIndex = SendMessage(TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(text.c_str()));
        TBBUTTON button = {};
        button.iBitmap = I_IMAGENONE;
        // DropDown and the hit test work with positions, and this id maps back to a position.
        button.idCommand = static_cast<int>(kFirstButtonId + i);
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
        button.iString = stringIndex;
        SendMessage(TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
    }
    SendMessage(TB_AUTOSIZE);
    ApplyImages(menu);
    return TRUE;
}

HMENU CCommandBarCtrl::DetachMenu()
{
    HMENU menu = m_menu;
    // The menu is handed back, not destroyed; the caller owns it.
    m_menu = nullptr;
    RemoveButtons();
    return menu;
}

void CCommandBarCtrl::DropDown(int position)
{
    if (m_menu == nullptr) return;
    HMENU popup = GetSubMenu(m_menu, position);
    // Items without a popup do nothing.
    if (popup == nullptr) return;
    RECT rc = {};
    // The button's rectangle is converted to screen coordinates for TrackPopupMenuEx.
    SendMessage(TB_GETITEMRECT, position, reinterpret_cast<LPARAM>(&rc));
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    UINT id = kFirstButtonId + position;
    // The button shows pressed while TrackPopupMenuEx runs, and it is released when the menu
    // closes.
    SendMessage(TB_PRESSBUTTON, id, MAKELONG(TRUE, 0));
    // Runs with the whole menu before the pictures are applied, so items it adds still get
    // pictures.
    OnBeforeDropDown(m_menu);
    ApplyImages(popup);  // items added since the menu was attached
    HWND owner = m_owner ? m_owner : GetParent();
    // The button's rectangle is excluded, so the popup opens below the button without covering it.
    TPMPARAMS params = {sizeof params, rc};
    ::TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_VERTICAL,
                       rc.left, rc.bottom, owner, &params);
    SendMessage(TB_PRESSBUTTON, id, MAKELONG(FALSE, 0));
}

int CCommandBarCtrl::FindMnemonic(char c) const
{
    // Gives -1 with no menu or for a zero character.
    if (m_menu == nullptr || c == 0) return -1;
    char wanted = UpperAscii(c);
    int count = GetMenuItemCount(m_menu);
    for (int i = 0; i < count; ++i) {
        char caption[256] = {};
        GetMenuStringA(m_menu, i, caption, sizeof caption, MF_BYPOSITION);
        for (const char* p = caption; *p; ++p) {
            // A lead byte skips its trail byte, so a trail byte is never taken for "&".
            if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) {
                ++p;
                continue;
            }
            if (*p != '&' || p[1] == '\0') continue;
            if (p[1] == '&') {  // "&&" shows one ampersand
                ++p;
                continue;
            }
            // Example: "&File" matches 'f' or 'F' and gives that item's position; the first "&"
            // letter found in a caption decides for it.
            if (UpperAscii(p[1]) == wanted) return i;
            ++p;
        }
    }
    return -1;
}

bool CCommandBarCtrl::LoadImages(UINT resourceId, HINSTANCE instance)
{
    // A null instance means the module of the running program.
    if (instance == nullptr) instance = GetModuleHandleA(nullptr);
    ToolBarResourceData data;
    // The resource gives the picture size and the button list, and the bitmap of the same id holds
    // the pictures.
    if (!LoadToolBarResource(instance, resourceId, data)) return false;
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap == nullptr) return false;
    const bool added = AddImages(data, bitmap);
    // The image list keeps its own copy, so the loaded bitmap is freed whether or not adding
    // worked.
    DeleteObject(bitmap);
    return added;
}

bool CCommandBarCtrl::AddImages(const ToolBarResourceData& data, HBITMAP bitmap)
{
    if (bitmap == nullptr || data.imageWidth <= 0 || data.imageHeight <= 0) return false;
    // The first load fixes the picture size, and later loads of another size are refused.
    if (m_images == nullptr) {
        m_images = ImageList_Create(data.imageWidth, data.imageHeight, ILC_COLOR24 | ILC_MASK, 16, 16);
        if (m_images == nullptr) return false;
        m_imageSize = {data.imageWidth, data.imageHeight};
    } else if (data.imageWidth != m_imageSize.cx || data.imageHeight != m_imageSize.cy) {
        return false;
    }
    const int first = ImageList_GetImageCount(m_images);
    // The light grey background becomes the transparent mask.
    if (ImageList_AddMasked(m_images, bitmap, kPictureBackground) < 0) return false;
    // The number of pictures is the bitmap width divided by the picture width. Example: a
    // 160-pixel bitmap of 16-pixel pictures adds 10.
    const int added = ImageList_GetImageCount(m_images) - first;
    // The bitmap holds one picture per button, in order; separators have none.
    int picture = 0;
    for (WORD button : data.items) {
        // Zero items are separators and use up no picture.
        if (button == 0) continue;
        if (picture >= added) break;
        const UINT command = ImageCommandId(button);
        // A button without a command still uses up its picture. emplace keeps a command's first
        // picture when it appears again.
        if (command != 0) m_imageOfCommand.emplace(command, first + picture);
        ++picture;
    }
    // The attached menu gets the new pictures at once.
    ApplyImages(m_menu);
    return true;
}

int CCommandBarCtrl::ImageIndex(UINT commandId) const
{
    auto found = m_imageOfCommand.find(commandId);
    return found != m_imageOfCommand.end() ? found->second : -1;
}

void CCommandBarCtrl::ApplyImages(HMENU menu) const { ApplyImagesTo(menu, m_imageOfCommand, 0); }

LRESULT CCommandBarCtrl::OnMeasureMenuPicture(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    // Other owner-draw items, and menu items without a picture, go on to default handling.
    if (measure == nullptr || measure->CtlType != ODT_MENU || ImageIndex(measure->itemID) < 0) {
        bHandled = FALSE;
        return 0;
    }
    // The item is made just the size of one picture.
    measure->itemWidth = static_cast<UINT>(m_imageSize.cx);
    measure->itemHeight = static_cast<UINT>(m_imageSize.cy);
    return TRUE;
}

LRESULT CCommandBarCtrl::OnDrawMenuPicture(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    const int index = draw != nullptr && draw->CtlType == ODT_MENU ? ImageIndex(draw->itemID) : -1;
    if (index < 0) {
        bHandled = FALSE;
        return 0;
    }
    const RECT& rc = draw->rcItem;
    // The picture is centred in the item's rectangle.
    const int x = rc.left + (rc.right - rc.left - m_imageSize.cx) / 2;
    const int y = rc.top + (rc.bottom - rc.top - m_imageSize.cy) / 2;
    // The icon is made for this drawing only and is destroyed right after it.
    if (draw->itemState & (ODS_GRAYED | ODS_DISABLED)) {
        // A command that cannot run shows its picture embossed, as its text is.
        HICON icon = ImageList_GetIcon(m_images, index, ILD_NORMAL);
        if (icon != nullptr) {
            DrawStateA(draw->hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, 0, 0,
                       DST_ICON | DSS_DISABLED);
            DestroyIcon(icon);
        }
    } else {
        // ILD_TRANSPARENT draws through the mask, so the grey background does not show.
        ImageList_Draw(m_images, index, draw->hDC, x, y, ILD_TRANSPARENT);
    }
    return TRUE;
}

LRESULT CCommandBarCtrl::OnLeftButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    // The short casts keep negative coordinates negative.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    int index = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
    int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    // Clicks on no button go on to the toolbar's own handling.
    if (index < 0 || index >= count) {
        bHandled = FALSE;
        return 0;
    }
    // A click on a button drops its menu down and is not passed on to the toolbar.
    DropDown(index);
    return 0;
}

}  // namespace WinKit
