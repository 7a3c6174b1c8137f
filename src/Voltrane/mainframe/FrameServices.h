// What the main frame needs from the subsystems below it: the drawing views, the command
// dispatchers, the panels, the backups and the settings. The table lets those subsystems serve
// the frame without the frame including them: each sets its own functions here when the
// program connects it at start, and the program refuses to start while an entry is empty.
#pragma once

#include <windows.h>

struct FrameServices {
    // The active drawing view window, or null (drawing views).
    HWND (*getActiveView)() = nullptr;
    // A new empty drawing window (command 4000); its view, or null when none was made.
    HWND (*createDrawingWindow)(HWND mainWnd) = nullptr;
    // 1 when the view is the locked drawing view, which takes no dropped files.
    int (*isLockedView)(HWND view) = nullptr;
    // The timer's blinks: the keyboard-cursor marker, and the flagged elements of every view
    // in the phase given (drawing views).
    void (*blinkKeyCursor)() = nullptr;
    void (*blinkFlaggedElements)(int phase) = nullptr;
    // Service commands 1200-1500 and view commands 3000-3999: 1 when done.
    int (*executeServiceCommand)(HWND mainWnd, WPARAM wParam, LPARAM lParam) = nullptr;
    int (*executeViewCommand)(HWND mainWnd, WPARAM wParam, LPARAM lParam) = nullptr;
    // A key for the typed-key matcher of the view commands (the frame's F10 entry).
    int (*appendTypedKeyName)(HWND window, int virtualKey) = nullptr;
    // 1 while a plug-in command runs (the system-command dispatcher).
    int (*isPluginCommandRunning)() = nullptr;
    // Restarts the timed-backup clock; the timer tick's timed-backup check.
    void (*restartBackupTimer)() = nullptr;
    void (*checkTimedBackup)() = nullptr;
    // Closes an open right-click menu or list pop-up; 1 when one was closed (panels).
    int (*closeRightMenu)() = nullptr;
    // Gives the keyboard focus back to the input target (host services).
    void (*restoreInputFocus)() = nullptr;
    // The application object's key filter: non-zero consumes the message.
    int (*preTranslateKey)(HWND mainWnd, MSG* msg, void* accelerator) = nullptr;
    // The boot command's option key ("/NUM") and option text; empty when none was posted.
    const char* (*bootOptionKey)() = nullptr;
    const char* (*bootOptionText)() = nullptr;
    // 1 when a drawing file was written during this run.
    int (*drawingWasSaved)() = nullptr;
    // Reads a text value of the program's configuration (section, key) into out.
    // An entry rather than a direct read only because MainFrameTest puts its own settings here.
    int (*readConfigText)(const char* section, const char* key, char* out, int size) = nullptr;
};

// The one table of the program.
FrameServices& GetFrameServices();

// The name of the first entry nobody filled ("getActiveView", ...), or null when all are.
const char* FirstMissingFrameService(const FrameServices& services);

// Calls through the table. An empty entry gives the answer for "nothing done" (null, 0, an
// empty text) only because unit tests build frames with part of the table; the program never
// runs with an empty entry.
HWND FrameActiveView();
HWND FrameCreateDrawingWindow(HWND mainWnd);
int FrameIsLockedView(HWND view);
int FrameExecuteServiceCommand(HWND mainWnd, WPARAM wParam, LPARAM lParam);
int FrameExecuteViewCommand(HWND mainWnd, WPARAM wParam, LPARAM lParam);
int FrameAppendTypedKeyName(HWND window, int virtualKey);
int FrameIsPluginCommandRunning();
void FrameRestartBackupTimer();
void FrameCheckTimedBackup();
int FrameCloseRightMenu();
void FrameRestoreInputFocus();
int FramePreTranslateKey(HWND mainWnd, MSG* msg, void* accelerator);
const char* FrameBootOptionKey();
const char* FrameBootOptionText();
int FrameDrawingWasSaved();
int FrameReadConfigText(const char* section, const char* key, char* out, int size);

// Writes a trace line of the frame: debugger output and the operation log at trace level.
void FrameTrace(const char* format, ...);
