/*
 * Runs the built-in drawing file commands by id and hands the backup clock to the main frame. Most
 * ids go straight to the dialog, save or new-drawing code. The paste command waits until the copy
 * command has finished writing, finds the copied file in the user's folder, loads it into the
 * paste database and posts the placing command. The backup helpers only forward to the one backup
 * manager, and ConnectDrawingFiles stores them with the saved flag in the frame's services table.
 */
#include "drawing/DrawingFileCommands.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/CadSystem.h"
#include "core/ConfigIo.h"
#include "core/ProgramPaths.h"
#include "core/SettingsMessage.h"
#include "core/SystemLog.h"
#include "drawing/CadFileBackup.h"
#include "drawing/DrawingFileDialog.h"
#include "drawing/DrawingFileType.h"
#include "drawing/DrawingOpen.h"
#include "drawing/DrawingSave.h"
#include "drawing/FileListCache.h"
#include "drawing/NewDrawingDialog.h"
#include "drawing/PasteDatabase.h"
#include "mainframe/FrameServices.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"

namespace {

constexpr WPARAM kPastePlacementCommand = 7002;

// The scale input window is closed and the active view saved in the given mode when there is one;
// the answer is 1 even with no view.
int SaveActiveDrawing(int mode)
{
    CloseInputScaleWindow();
    if (HWND view = GetActiveView()) SaveDrawing(view, mode);
    ClearStatusText();
    return 1;
}

// Command 4051: the drawing the copy command left in the user's folder goes into the paste
// database, and the placing command takes it from there. The paste itself is that posted
// command's: this one answers 0 whatever it did.
int PasteCopiedDrawing(HWND context)
{
    if (GetActiveView() == nullptr) return 0;
    if (!WaitUntilCopyIsWritten(GetMainFrameWnd())) {
        FreeFileList();
        return 0;
    }
    const std::string base = ExpandPathMacros("%USER_LOCAL_APPDATA%$CopyPaste", false);
    std::string path;
    // ".tcf" is tried before ".otcf", and the first that exists is used.
    for (const char* extension : {".tcf", ".otcf"}) {
        if (FindFirstFileExists((base + extension).c_str())) {
            path = base + extension;
            break;
        }
    }
    if (path.empty()) {
        ShowSettingsMessage(GetMainFrameWnd(), "貼り付ける図形が選択されていません。「コピー選択」を実行してください。", "確認",
                            MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    SetOpenRequestFlag(1);
    LoadFileIntoPasteDb(context, path.c_str(), nullptr, nullptr);
    if (PasteDbLoaded()) {
        HWND main = GetMainFrameWnd();
        UpdateWindow(main);
        PostMessageA(main, WM_COMMAND, kPastePlacementCommand, 0);
    }
    // The file list is freed whether or not the load filled the paste database.
    FreeFileList();
    return 0;
}

void RestartBackupTimer() { GetCadFileBackup().RestartTimer(); }

bool CopyIsBeingWritten()
{
    char value[257] = {};
    // The flag is read as text with "0" as default; any non-zero number means the copy command is
    // still writing.
    ReadSonotaString("COPY_SELECT", "FileWriting", "0", value);
    return std::atoi(value) != 0;
}
void CheckTimedBackup() { GetCadFileBackup().CheckTimedBackup(); }

}  // namespace

void ClearStatusText()
{
    if (HWND bar = GetStatusBarWnd()) SendMessageA(bar, WM_USER, 1, 0);
}

bool WaitUntilCopyIsWritten(HWND owner)
{
    // The flag is read again before each question. After a third yes with the flag still set, the
    // failure message is shown and false returned; a no at any question gives false at once, and a
    // cleared flag gives true.
    for (int asked = 0; CopyIsBeingWritten(); ++asked) {
        if (asked == 3) {
            ShowSettingsMessage(owner, "貼り付けに失敗しました。処理を中止します。", "確認", MB_OK);
            return false;
        }
        if (ShowSettingsMessage(owner, "現在コピー選択中なので、貼り付けはできません。もう一度実行しますか？", "確認",
                                MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return false;
    }
    return true;
}

int RunDrawingFileCommand(HWND context, int id)
{
    // The dialog commands 4001, 4013 and 4027 answer 1 even when no dialog was shown or nothing
    // was chosen.
    switch (id) {
    case 4000: return RunNewDrawingCommand(context);
    case 4021: return RunDrawingInfoCommand(context);
    case 4001:
        RunDrawingFileDialog(context, kFileDialogOpen);
        return 1;
    case 4002: return SaveActiveDrawing(0);
    case 4012: return SaveActiveDrawing(1);
    case 4013:
        RunDrawingFileDialog(context, kFileDialogDelete);
        return 1;
    case 4051: return PasteCopiedDrawing(context);
    case 4027:
        if (GetActiveView() != nullptr) RunDrawingFileDialog(context, kFileDialogPlace);
        return 1;
    default:
        return 0;
    }
}

void ConnectDrawingFiles()
{
    FrameServices& services = GetFrameServices();
    // The frame reaches these only through its services table, so this must run before the frame
    // uses them.
    services.restartBackupTimer = RestartBackupTimer;
    services.checkTimedBackup = CheckTimedBackup;
    services.drawingWasSaved = DrawingWasSavedThisRun;
}
