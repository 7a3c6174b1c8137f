/*
 * Keeps the one FrameServices table and the thin wrappers the frame calls through it. Each wrapper
 * reads its entry at call time, so an entry filled after start-up is used from then on. An empty
 * entry yields a neutral answer instead of a call. FirstMissingFrameService walks the entries in
 * declaration order to name the first gap, and FrameTrace sends formatted lines to the debugger
 * and the log.
 */
#include "mainframe/FrameServices.h"

#include <cstdarg>
#include <cstdio>

#include "core/SystemLog.h"

FrameServices& GetFrameServices()
{
    // A function-local static, created on first use with every entry null by the member
    // initialisers, so every subsystem fills the same table.
    static FrameServices services;
    return services;
}

const char* FirstMissingFrameService(const FrameServices& services)
{
    // The order of this table decides which gap is named when several entries are empty.
    const struct {
        const char* name;
        bool filled;
    } entries[] = {
        {"getActiveView", services.getActiveView != nullptr},
        {"createDrawingWindow", services.createDrawingWindow != nullptr},
        {"isLockedView", services.isLockedView != nullptr},
        {"blinkKeyCursor", services.blinkKeyCursor != nullptr},
        {"blinkFlaggedElements", services.blinkFlaggedElements != nullptr},
        {"executeServiceCommand", services.executeServiceCommand != nullptr},
        {"executeViewCommand", services.executeViewCommand != nullptr},
        {"appendTypedKeyName", services.appendTypedKeyName != nullptr},
        {"isPluginCommandRunning", services.isPluginCommandRunning != nullptr},
        {"restartBackupTimer", services.restartBackupTimer != nullptr},
        {"checkTimedBackup", services.checkTimedBackup != nullptr},
        {"closeRightMenu", services.closeRightMenu != nullptr},
        {"restoreInputFocus", services.restoreInputFocus != nullptr},
        {"preTranslateKey", services.preTranslateKey != nullptr},
        {"bootOptionKey", services.bootOptionKey != nullptr},
        {"bootOptionText", services.bootOptionText != nullptr},
        {"drawingWasSaved", services.drawingWasSaved != nullptr},
        {"readConfigText", services.readConfigText != nullptr},
    };
    // The table holds function pointers only: an entry added there and not here fails to build.
    static_assert(sizeof(FrameServices) == sizeof entries / sizeof entries[0] * sizeof(void (*)()),
                  "every entry of FrameServices is checked");
    for (const auto& entry : entries) {
        if (!entry.filled) return entry.name;
    }
    return nullptr;
}

void FrameTrace(const char* format, ...)
{
    // vsnprintf cuts a longer trace to 511 characters and always ends the text.
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    OutputDebugStringA(text);
    // The same text goes to both places, so a trace seen in the debugger is also in the log.
    WriteSystemLogText(3, "MainFrame", text);
}

HWND FrameActiveView()
{
    auto fn = GetFrameServices().getActiveView;
    return fn ? fn() : nullptr;
}

HWND FrameCreateDrawingWindow(HWND mainWnd)
{
    auto fn = GetFrameServices().createDrawingWindow;
    return fn ? fn(mainWnd) : nullptr;
}

int FrameIsLockedView(HWND view)
{
    auto fn = GetFrameServices().isLockedView;
    // A null view answers 0 without calling the entry, so the entry is never asked about a null
    // window.
    return fn && view ? fn(view) : 0;
}

int FrameExecuteServiceCommand(HWND mainWnd, WPARAM wParam, LPARAM lParam)
{
    auto fn = GetFrameServices().executeServiceCommand;
    return fn ? fn(mainWnd, wParam, lParam) : 0;
}

int FrameExecuteViewCommand(HWND mainWnd, WPARAM wParam, LPARAM lParam)
{
    auto fn = GetFrameServices().executeViewCommand;
    return fn ? fn(mainWnd, wParam, lParam) : 0;
}

int FrameAppendTypedKeyName(HWND window, int virtualKey)
{
    auto fn = GetFrameServices().appendTypedKeyName;
    return fn ? fn(window, virtualKey) : 0;
}

int FrameIsPluginCommandRunning()
{
    auto fn = GetFrameServices().isPluginCommandRunning;
    return fn ? fn() : 0;
}

void FrameRestartBackupTimer()
{
    // Entries that give no answer are simply skipped when empty.
    if (auto fn = GetFrameServices().restartBackupTimer) fn();
}

void FrameCheckTimedBackup()
{
    if (auto fn = GetFrameServices().checkTimedBackup) fn();
}

int FrameCloseRightMenu()
{
    auto fn = GetFrameServices().closeRightMenu;
    return fn ? fn() : 0;
}

void FrameRestoreInputFocus()
{
    if (auto fn = GetFrameServices().restoreInputFocus) fn();
}

int FramePreTranslateKey(HWND mainWnd, MSG* msg, void* accelerator)
{
    auto fn = GetFrameServices().preTranslateKey;
    return fn ? fn(mainWnd, msg, accelerator) : 0;
}

const char* FrameBootOptionKey()
{
    auto fn = GetFrameServices().bootOptionKey;
    const char* key = fn ? fn() : nullptr;
    // Both a missing entry and an entry that answers null become the empty text, so callers can
    // compare or print the result without a null test.
    return key ? key : "";
}

const char* FrameBootOptionText()
{
    auto fn = GetFrameServices().bootOptionText;
    const char* text = fn ? fn() : nullptr;
    return text ? text : "";
}

int FrameDrawingWasSaved()
{
    auto fn = GetFrameServices().drawingWasSaved;
    return fn ? fn() : 0;
}

int FrameReadConfigText(const char* section, const char* key, char* out, int size)
{
    // Answers -1 when there is no buffer or no room. out is cleared before the entry is called, so
    // a caller that ignores the answer reads an empty text when the entry is empty or leaves the
    // buffer untouched.
    if (out == nullptr || size <= 0) return -1;
    out[0] = '\0';
    auto fn = GetFrameServices().readConfigText;
    return fn ? fn(section, key, out, size) : -1;
}
