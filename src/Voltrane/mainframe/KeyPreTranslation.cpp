/*
 * Filters keystrokes before the main window's accelerators and dispatch. Keys bound for the
 * parameter panel's open list, dropped combo box or edit fields are held back or left alone. While
 * a number is typed on the status bar, the accelerator may run a command that reads it. Arrow keys
 * become scroll commands in key-cursor or jump mode, and digits, minus and a following decimal
 * point build the status bar's number line. An answer of 1 means the key was used.
 */
#include "mainframe/KeyPreTranslation.h"

#include "commands/InterruptCommands.h"
#include "core/CadSystem.h"
#include "core/ParameterPanelHandles.h"
#include "mainframe/CadStatusBar.h"
#include "mainframe/MainAccelerator.h"
#include "view/ViewCoordinates.h"

namespace {

// WM_USER code 3 of the status bar: one character for the number line (0 clears it).
void SendToNumberLine(HWND statusBar, int character)
{
    if (statusBar != nullptr) SendMessageA(statusBar, WM_USER, 3, static_cast<LPARAM>(character));
}

// Takes characters, not keys: digits and '-' always feed the number line. Typing "-2.5" sends '-',
// '2', '.' and '5' one by one, and the '.' is accepted only because "-2" is already there.
int CharacterStep(HWND statusBar, int character)
{
    if ((character >= '0' && character <= '9') || character == '-') {
        SendToNumberLine(statusBar, character);
        return 1;
    }
    if (character == '.') {
        // A decimal point alone starts no number: it goes on to translation and dispatch.
        if (statusBar == nullptr || !HasStatusBarInput(statusBar)) return 0;
        SendToNumberLine(statusBar, character);
        return 1;
    }
    return 0;
}

bool ModifierDown()
{
    // The high bit 0x8000 tells that the key is down at this moment, not when the message was
    // queued.
    return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0 || (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0 ||
           (GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
}

int KeyStep(HWND window, HWND statusBar, WPARAM key)
{
    // Any key combined with Shift, Ctrl or Alt goes on unchanged.
    if (ModifierDown()) return 0;
    // Arrows scroll only in these two modes; otherwise they reach the view as ordinary keys.
    if (IsKeyCursorMode() || IsInterruptJumpModeArmed()) {
        WORD command = 0;
        switch (key) {
        case VK_UP: command = kScrollUpCommand; break;
        case VK_DOWN: command = kScrollDownCommand; break;
        case VK_LEFT: command = kScrollLeftCommand; break;
        case VK_RIGHT: command = kScrollRightCommand; break;
        default: break;
        }
        if (command != 0) {
            // The scroll command goes synchronously to the window, and the key is consumed.
            SendMessageA(window, WM_COMMAND, command, 0);
            return 1;
        }
    }
    // Only the decimal point is taken from WM_KEYDOWN; digits and '-' arrive as WM_CHAR.
    if (key == VK_DECIMAL || key == VK_OEM_PERIOD) return CharacterStep(statusBar, '.');
    return 0;
}

}  // namespace

int PreTranslateKeyFor(HWND window, HWND statusBar, const MSG* msg, CMainAccelerator* accelerator)
{
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_CHAR)) return 0;
    const ParameterPanelHandles& panel = GetParameterPanelHandles();
    // Keys for an open list or dropped combo box answer -1, not 0, so they are told apart from
    // keys passed on.
    if (msg->hwnd != nullptr && (msg->hwnd == panel.openListBox || msg->hwnd == panel.droppedComboBox))
        return -1;
    // Keys typed into the panel's edit fields go on untranslated, so the field receives them.
    if (msg->hwnd != nullptr && (msg->hwnd == panel.editField || msg->hwnd == panel.pboxEditField)) return 0;

    // Runs only while the number line holds typed input; with an empty line the accelerator is not
    // consulted here.
    if (accelerator != nullptr && statusBar != nullptr && HasStatusBarInput(statusBar) &&
        accelerator->DispatchKey(window, msg, kTypedNumberAccelFlags)) {
        // The command has run and read the typed number; the line starts afresh.
        SendToNumberLine(statusBar, 0);
        return 1;
    }
    if (msg->message == WM_KEYDOWN) return KeyStep(window, statusBar, msg->wParam);
    return CharacterStep(statusBar, static_cast<int>(msg->wParam));
}

int PreTranslateKeyService(HWND mainWnd, MSG* msg, void* accelerator)
{
    // Its signature matches the preTranslateKey entry of the frame services, with the accelerator
    // passed untyped.
    return GetCadSystem().PreTranslateKey(mainWnd, msg, static_cast<CMainAccelerator*>(accelerator));
}

int CCadSystem::PreTranslateKey(HWND window, MSG* msg, CMainAccelerator* accelerator)
{
    return PreTranslateKeyFor(window, GetStatusBarWnd(), msg, accelerator);
}

int CCadSystem::TranslateAccel(HWND window, HACCEL table, MSG* msg)
{
    if (msg == nullptr) return 0;
    const ParameterPanelHandles& panel = GetParameterPanelHandles();
    // The same edit fields are kept from accelerator translation, so keys typed there are not
    // taken as commands.
    if (msg->hwnd != nullptr && (msg->hwnd == panel.editField || msg->hwnd == panel.pboxEditField)) return 0;
    return TranslateAcceleratorA(window, table, msg);
}
