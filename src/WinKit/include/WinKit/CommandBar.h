// A menu bar drawn as a flat toolbar (to sit in a rebar band): one text button per top-level
// item of a menu; pressing one drops its submenu down, owned by the frame window so that the
// frame gets the menu's WM_INITMENU, WM_INITMENUPOPUP and WM_COMMAND as from a window menu.
// Menu items show the pictures of toolbar buttons that stand for the same command: the owner
// chains the bar's map 1, which measures and draws them.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <map>

#include "WinKit/ToolBarResource.h"
#include "WinKit/Window.h"

namespace WinKit {

class CCommandBarCtrl : public CWindowImpl<CCommandBarCtrl> {
public:
    // Style of a command bar: child, visible, clipping, flat list toolbar without divider
    // that neither sizes nor places itself.
    static constexpr DWORD kDefaultStyle = 0x5600184C;
    // Ids of the bar's buttons (the top-level positions are added to it).
    static constexpr UINT kFirstButtonId = 0xFD00;

    CCommandBarCtrl() = default;
    ~CCommandBarCtrl() override;
    CCommandBarCtrl(const CCommandBarCtrl&) = delete;
    CCommandBarCtrl& operator=(const CCommandBarCtrl&) = delete;

    // Creates the bar as a child of parent; owner receives the menu's messages.
    HWND CreateBar(HWND parent, HWND owner, DWORD style = kDefaultStyle, UINT controlId = 0xE801);
    // Shows the menu's top-level items (null clears them). The caller keeps owning the menu.
    BOOL AttachMenu(HMENU menu);
    // Gives the menu back to the caller; the bar shows no items.
    HMENU DetachMenu();
    HMENU GetMenu() const { return m_menu; }
    HWND Owner() const { return m_owner; }
    // Drops the submenu of a top-level position down; the chosen command goes to the owner.
    void DropDown(int position);
    // The top-level position whose caption has the mnemonic "&c" (either case), or -1.
    int FindMnemonic(char c) const;

    // Takes the pictures of a toolbar resource (its button ids and the bitmap of the same id,
    // light grey 192,192,192 showing the background) for the menu items of the commands its
    // buttons stand for. false when the resource or its bitmap is missing.
    bool LoadImages(UINT resourceId, HINSTANCE instance = nullptr);
    // The same from a resource's data and its bitmap (the caller keeps the bitmap, whose
    // background pixels become black); every resource gives pictures of the first one's size.
    // false when nothing could be taken.
    bool AddImages(const ToolBarResourceData& data, HBITMAP bitmap);
    // The picture of a command's menu items in the image list, or -1.
    int ImageIndex(UINT commandId) const;
    HIMAGELIST Images() const { return m_images; }

    WK_BEGIN_MSG_MAP(CCommandBarCtrl)
        WK_MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLeftButtonDown)
    WK_ALT_MSG_MAP(1)  // the owner's messages
        WK_MESSAGE_HANDLER(WM_MEASUREITEM, OnMeasureMenuPicture)
        WK_MESSAGE_HANDLER(WM_DRAWITEM, OnDrawMenuPicture)
    WK_END_MSG_MAP()

protected:
    // Called before a submenu opens, with the whole menu (WM_INITMENU goes to the owner).
    virtual void OnBeforeDropDown(HMENU /*menu*/) {}
    // The command a toolbar button stands for (0: none); the button id itself unless a bar
    // knows its toolbars' commands.
    virtual UINT ImageCommandId(WORD buttonId) const { return buttonId; }

private:
    LRESULT OnLeftButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMeasureMenuPicture(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDrawMenuPicture(UINT, WPARAM, LPARAM, BOOL&);
    void RemoveButtons();
    // Marks the items of the menu and its submenus that have a picture as drawn by the owner.
    void ApplyImages(HMENU menu) const;

    HMENU m_menu = nullptr;
    HWND m_owner = nullptr;
    HIMAGELIST m_images = nullptr;
    SIZE m_imageSize = {0, 0};
    std::map<UINT, int> m_imageOfCommand;
};

}  // namespace WinKit
