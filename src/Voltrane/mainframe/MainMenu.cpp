/*
 * Builds a Win32 menu from text definition lines (POPUP, BEGIN, MENUITEM, END), read from a file
 * in the program folder, then finds the window submenu by its caption mark. ParseMenuLevel fills
 * one menu level and calls itself for each popup's BEGIN block, up to kMaxMenuDepth levels. While
 * items are added, a hook set from outside greys commands whose module is absent. UpdateItemStates
 * later enables and checks items by command id from the drawing state. GetWindowMenu and
 * SetMdiFrameMenu hand the menu and its window submenu to the MDI client.
 */
#include "mainframe/MainMenu.h"

#include <cstdlib>
#include <cstring>

#include "mainframe/DefinitionLines.h"

const char kWindowMenuMark[] = "ｳｨﾝﾄﾞｳ(&W)";

// While this stays null, no item is greyed by the module check; only the id 99999 greys an item.
int (*CMainMenu::s_isCommandModulePresent)(int commandId) = nullptr;

namespace {

constexpr int kGreyedItemId = 99999;

// Removes every occurrence of the keyword from the line.
std::string RemoveAll(std::string line, const char* keyword)
{
    size_t length = strlen(keyword);
    // The search resumes at the erased position, so the text after each removal is searched again
    // from there.
    for (size_t pos = line.find(keyword); pos != std::string::npos; pos = line.find(keyword, pos))
        line.erase(pos, length);
    return line;
}

// Strips leading blanks and double quotes, then trailing blanks and double quotes.
std::string StripBlanksAndQuotes(const std::string& text)
{
    size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t' || text[first] == '"')) ++first;
    size_t last = text.size();
    // Unlike the leading side, the trailing side also drops CR and LF, so a line's own line end
    // never reaches the caption.
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t' || text[last - 1] == '"' ||
                            text[last - 1] == '\r' || text[last - 1] == '\n'))
        --last;
    return text.substr(first, last - first);
}

std::string MenuItemCaption(HMENU menu, int position)
{
    char caption[512] = {};
    // The buffer starts zeroed, so an item that has no text, such as a separator, gives an empty
    // caption.
    GetMenuStringA(menu, position, caption, sizeof caption, MF_BYPOSITION);
    return caption;
}

}  // namespace

int IntArrayAdd(std::vector<int>& array, int value)
{
    array.push_back(value);
    // Returns the index of the value just appended: the first add to an empty array gives 0.
    return static_cast<int>(array.size()) - 1;
}

namespace {

// Skips the lines of a block up to its matching END.
void SkipMenuBlock(CDefinitionLineReader& reader)
{
    // Starts at 1 because the caller has already read the opening BEGIN. Nested BEGIN/END pairs
    // are counted, and the skip also ends when the input runs out.
    int open = 1;
    std::string line;
    while (open > 0 && reader.Next(line)) {
        if (StartsWith(line, "BEGIN")) ++open;
        else if (StartsWith(line, "END")) --open;
    }
}

}  // namespace

void ParseMenuLevel(CDefinitionLineReader& reader, HMENU menu, int depth)
{
    // The popup made by the latest POPUP line, waiting for its BEGIN. A BEGIN with no popup
    // waiting is passed over, so its items land in this menu and its END ends this level.
    HMENU pendingPopup = nullptr;
    std::string line;
    while (reader.Next(line)) {
        if (StartsWith(line, "POPUP")) {
            std::string rest = StripBlanksAndQuotes(RemoveAll(line, "POPUP"));
            std::vector<std::string> fields = SplitDefinitionFields(rest);
            std::string caption = fields.empty() ? std::string() : fields[0];
            pendingPopup = CreatePopupMenu();
            if (pendingPopup != nullptr &&
                !AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(pendingPopup), caption.c_str())) {
                // The popup belongs to no menu once the append fails, so it is destroyed here to
                // avoid a leak.
                DestroyMenu(pendingPopup);
                pendingPopup = nullptr;
            }
        } else if (StartsWith(line, "BEGIN")) {
            if (pendingPopup == nullptr) continue;
            HMENU popup = pendingPopup;
            pendingPopup = nullptr;
            // The popup is already appended, so at the depth cap it stays in the menu but empty
            // while its whole block is skipped.
            if (depth + 1 >= kMaxMenuDepth) {
                SkipMenuBlock(reader);
                continue;
            }
            ParseMenuLevel(reader, popup, depth + 1);
        } else if (StartsWith(line, "MENUITEM")) {
            std::string rest = RemoveAll(line, "MENUITEM");
            if (rest.find("SEPARATOR") != std::string::npos) {
                AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            std::vector<std::string> fields = SplitDefinitionFields(rest);
            std::string caption = fields.empty() ? std::string() : fields[0];
            // strtol gives 0 for a missing or non-numeric field.
            long id = fields.size() > 1 ? strtol(fields[1].c_str(), nullptr, 10) : 0;
            long flag = fields.size() > 2 ? strtol(fields[2].c_str(), nullptr, 10) : 0;
            UINT state = MF_ENABLED;
            // The id 99999 always greys an item. A flag of -1 exempts an item from the module
            // check, so it stays enabled.
            if (id == kGreyedItemId) {
                state = MF_GRAYED;
            } else if (flag != -1 && CMainMenu::s_isCommandModulePresent != nullptr &&
                       !CMainMenu::s_isCommandModulePresent(static_cast<int>(id))) {
                state = MF_GRAYED;
            }
            AppendMenuA(menu, MF_STRING | state, static_cast<UINT_PTR>(id), caption.c_str());
        } else if (StartsWith(line, "END")) {
            return;
        }
    }
}

CMainMenu::~CMainMenu()
{
    if (m_menu != nullptr) DestroyMenu(m_menu);
}

HMENU CMainMenu::Detach()
{
    HMENU menu = m_menu;
    m_menu = nullptr;
    return menu;
}

int CMainMenu::Load(const char* fileName)
{
    // An existing menu is never reloaded: each load entry returns 1 for it, -1 when the file or
    // menu cannot be made, and 0 after a parse.
    if (m_menu != nullptr) return 1;
    return LoadFromPath((ProgramFolder() + (fileName ? fileName : "RovOdidov.mnu")).c_str());
}

int CMainMenu::LoadFromPath(const char* path)
{
    if (m_menu != nullptr) return 1;
    std::string content;
    if (!ReadDefinitionFile(path, content)) return -1;
    return LoadFromText(content);
}

int CMainMenu::LoadFromText(const std::string& content)
{
    if (m_menu != nullptr) return 1;
    m_menu = CreateMenu();
    if (m_menu == nullptr) return -1;
    CDefinitionLineReader reader(content);
    ParseMenuLevel(reader, m_menu);
    FindWindowMenu();
    return 0;
}

void CMainMenu::FindWindowMenu()
{
    int count = GetMenuItemCount(m_menu);
    for (int i = 0; i < count; ++i) {
        std::string caption = MenuItemCaption(m_menu, i);
        if (caption.find(kWindowMenuMark) != std::string::npos) {
            // Kept as a distance from the end: with 6 items and the mark at index 4 this stores 2,
            // and GetWindowMenu turns it back into index 6 - 2 = 4.
            m_windowMenuPosition = count - i;
            m_windowMenuCaption = caption;
            return;
        }
    }
}

int CMainMenu::UpdateItemStates(HMENU menu, const DrawingMenuStates& drawing)
{
    // A null menu means the object's own menu; the result is 0 in every case.
    if (menu == nullptr) menu = m_menu;
    if (menu == nullptr) return 0;
    auto enable = [menu](UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    auto check = [menu](UINT id, bool on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
    enable(1212, true);
    enable(1209, drawing.canUndo != 0);
    enable(1208, drawing.canRedo != 0);
    enable(1311, drawing.hasAttachedDrawing != 0);
    if (drawing.hasBlock) {
        const int display = drawing.displaySetting;
        // A setting of 1 to 3 enables ids 1315 to 1317 and checks only the matching one; any other
        // value greys all three and checks none.
        const bool known = display >= 1 && display <= 3;
        for (int setting = 1; setting <= 3; ++setting) {
            enable(1314 + setting, known);
            check(1314 + setting, display == setting);
        }
        for (UINT id : {4039u, 4040u, 5955u}) enable(id, true);
        check(4040, drawing.viewMode == 0);
        check(4039, drawing.viewMode == 1);
        check(5955, drawing.viewMode == 2);
        check(1230, drawing.pageLayout != 0);
        check(1330, drawing.pageLayout != 0);
    } else if (!drawing.hasActiveView) {
        check(1330, false);
    }
    check(1335, drawing.inputScaleActive != 0);
    return 0;
}

HMENU GetWindowMenu(HMENU menu, int position, const char* caption)
{
    if (menu == nullptr || !IsMenu(menu)) return nullptr;
    int count = GetMenuItemCount(menu);
    if (count <= 0) return nullptr;
    // A position out of range falls back to 2, the second item from the end.
    if (position <= 0 || position > count) position = 2;
    int index = count - position;
    std::string itemCaption = MenuItemCaption(menu, index);
    if (itemCaption.empty()) return nullptr;
    if (caption != nullptr && caption[0] != '\0') {
        if (itemCaption != caption) return nullptr;
    } else if (itemCaption.find(kWindowMenuMark) == std::string::npos) {
        return nullptr;
    }
    return GetSubMenu(menu, index);
}

void SetMdiFrameMenu(HWND mdiClient, HMENU menu, int windowMenuPosition, const char* windowMenuCaption)
{
    if (mdiClient == nullptr) return;
    HMENU windowMenu = GetWindowMenu(menu, windowMenuPosition, windowMenuCaption);
    // A null window menu here leaves the MDI client's current window submenu in place. The frame's
    // menu bar is then redrawn, since the frame is the client's parent.
    SendMessageA(mdiClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu),
                 reinterpret_cast<LPARAM>(windowMenu));
    SendMessageA(mdiClient, WM_MDIREFRESHMENU, 0, 0);
    DrawMenuBar(GetParent(mdiClient));
}
