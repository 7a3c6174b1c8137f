/*
 * Holds the program's single application object together with the process-wide frame and
 * status-bar handles, link mode and terminating flag, plus small helpers for start-up and coloured
 * buttons. GetCadSystem builds the object on its first call, and the handle and mode accessors
 * read file-local values that the start stages store. ChooseStartAction turns a StartActionInput
 * into the one command the second stage posts, while GetStartMode and AdjustShowCommand derive
 * behaviour from the stored link mode. The button helpers map a button kind to a COLOR_BTN_ATTR
 * entry of the settings record and read or paint with it.
 */
#include "core/CadSystem.h"

#include <string>

#include "CommandIds.h"
#include "Dravik.h"
#include "HostMessages.h"
#include "core/ProgramPaths.h"
#include "core/SettingsFiles.h"

const char kMainFrameClassName[] = "Brisco001";

namespace {

HWND g_mainFrameWnd = nullptr;
HWND g_statusBarWnd = nullptr;
// Starts at -1, so GetStartMode answers 0 and AdjustShowCommand changes nothing until a link mode
// is stored.
int g_linkMode = -1;
bool g_isTerminating = false;

}  // namespace

CCadSystem& GetCadSystem()
{
    // Built on the first call as a function-local static; the private constructor leaves this
    // friend as the only place an instance is made.
    static CCadSystem system;
    return system;
}

HWND GetMainFrameWnd() { return g_mainFrameWnd; }
void SetMainFrameWnd(HWND mainFrame) { g_mainFrameWnd = mainFrame; }
HWND GetStatusBarWnd() { return g_statusBarWnd; }
void SetStatusBarWnd(HWND statusBar) { g_statusBarWnd = statusBar; }
int GetLinkMode() { return g_linkMode; }
void SetLinkMode(int linkMode) { g_linkMode = linkMode; }
bool IsTerminating() { return g_isTerminating; }
void SetTerminating(bool terminating) { g_isTerminating = terminating; }

int CCadSystem::WriteLocalSettingsIni(const char* iniPath)
{
    // A null path takes the per-user path, and either path then goes through
    // LocalSettingsIniPathFor before the colour is written.
    std::string path = iniPath != nullptr ? std::string(iniPath) : GetLocalSettingsIniPath(false, false);
    path = LocalSettingsIniPathFor(path.c_str());
    setup.WriteHighlightColor(path, true);
    return 0;
}

void CCadSystem::SetCommandPanelButtonMode(WORD mode)
{
    HWND frame = GetMainFrameWnd();
    // Before the second start stage there is no frame, so the call does nothing.
    if (frame == nullptr) return;
    HWND panel = reinterpret_cast<HWND>(SendMessageA(frame, WM_CAD_GET_PANEL_WINDOW, 0, 0));
    // The mode travels as the high word of wParam, with kCmdPanelTooltipMode as the command id in
    // the low word; a frame that reports no panel gets nothing sent.
    if (panel != nullptr) SendMessageA(panel, WM_COMMAND, MAKEWPARAM(kCmdPanelTooltipMode, mode), 0);
}

int LinkCommandOf(int linkMode)
{
    switch (linkMode) {
    case 1: return kCmdLinkMode1;
    case 2: return kCmdLinkMode2;
    case 3: return kCmdLinkMode3;
    case 4: return kCmdLinkMode4;
    case 5: return kCmdLinkMode5;
    default: return 0;
    }
}

WPARAM ChooseStartAction(const StartActionInput& input, bool* linkCommand)
{
    if (linkCommand != nullptr) *linkCommand = false;
    // A hand-off start wins over everything else, crash recovery included. For startMode 2 with
    // link mode 7, LinkCommandOf gives 0, so the result is 0 and *linkCommand stays false.
    if (input.startMode == 2) {
        int command = LinkCommandOf(input.linkMode);
        if (command != 0 && linkCommand != nullptr) *linkCommand = true;
        return static_cast<WPARAM>(command);
    }
    // Recovery is offered only when a callback is set; a 0 answer means the backups were reopened,
    // so no further start action is posted.
    if (input.previousRunCrashed && input.offerRecovery && input.offerRecovery() == 0) return 0;
    // AUTOCMD applies only when the command line has not already posted a boot command.
    if (input.autoCommand != 0 && input.startActionDone == 0) return static_cast<WPARAM>(input.autoCommand);
    // A drawing window the command line asked for counts as the view that is there: the start
    // dialog would be a second start action beside it.
    if (input.commandLineFileFound == 0 && input.startOpenDialogSetting == 0 && input.hasActiveView == 0 &&
        input.newWindowPosted == 0 && input.startActionDone == 0)
        return kStartDialogCommand;
    return 0;
}

int CCadSystem::GetStartMode() const
{
    switch (g_linkMode) {
    case 0:
    case 99:
        return 1;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return 2;
    case 10:
        return 3;
    default:
        return 0;
    }
}

void CCadSystem::AdjustShowCommand(int* showCommand) const
{
    // A null pointer is left alone; link modes 0, 99 and 10 keep the caller's show command.
    if (showCommand != nullptr && g_linkMode >= 1 && g_linkMode <= 5) *showCommand = SW_HIDE;
}

int ColorButtonEntryOfKind(int kind)
{
    switch (kind) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 4: return 0;
    // Kind 3 falls here too. The defaults fill only entries 0 to 8, so entry 19 starts with colour
    // values 0.
    default: return 19;
    }
}

COLORREF GetDialogBackColor() { return GetCadSystem().config.color.COLOR_DLG_BK.value; }

COLORREF GetColorButtonBkColor(int kind)
{
    return GetCadSystem().config.color.COLOR_BTN_ATTR[ColorButtonEntryOfKind(kind)].bkColor;
}

COLORREF GetColorButtonTextColor(int kind)
{
    return GetCadSystem().config.color.COLOR_BTN_ATTR[ColorButtonEntryOfKind(kind)].textColor;
}

COLORREF GetColorButtonDisabledColor(int kind)
{
    return GetCadSystem().config.color.COLOR_BTN_ATTR[ColorButtonEntryOfKind(kind)].disabledColor;
}

void DrawColorButton(const DRAWITEMSTRUCT* item)
{
    // Uses entry 0, which ColorButtonEntryOfKind gives to kind 4, not kind 0's entry 1.
    const ColorBtnAttrEx& attr = GetCadSystem().config.color.COLOR_BTN_ATTR[0];
    QmCadApi_ColorBtn_DrawItem(item, attr.bkColor, attr.textColor, attr.disabledColor);
}

void DrawColorButtonOfKind(const DRAWITEMSTRUCT* item, int kind)
{
    const ColorBtnAttrEx& attr = GetCadSystem().config.color.COLOR_BTN_ATTR[ColorButtonEntryOfKind(kind)];
    QmCadApi_ColorBtn_DrawItem(item, attr.bkColor, attr.textColor, attr.disabledColor);
}
