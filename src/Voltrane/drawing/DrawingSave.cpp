/*
 * Saves a drawing window's database to a file. SaveDrawing picks the route from the mode: a
 * save-as goes through SaveAs and its dialog, an overwrite may ask first, and a forced save writes
 * straight away. Each route ends in WriteDrawingFile. It checks the type and releases the file
 * lock. Engine formats are written by the engine, through temporary files on removable drives,
 * while DXF and DWG go to a plug-in's export. After a good write, every view of the drawing takes
 * the new name and the lock, undo and modified state are reset. The forced-save name, the
 * saved-this-run flag and the dialog runner are module state shared by these calls.
 */
#include "drawing/DrawingSave.h"

#include <commdlg.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "commands/CommandCatalog.h"
#include "commands/ElementServices.h"
#include "commands/PluginModules.h"
#include "core/CadSystem.h"
#include "core/Dbcs.h"
#include "core/HandOffFiles.h"
#include "core/MessageCatalog.h"
#include "core/ProgramPaths.h"
#include "core/SettingsMessage.h"
#include "core/SystemLog.h"
#include "drawing/DrawingFileLock.h"
#include "drawing/DrawingFileType.h"
#include "drawing/WaitCursor.h"
#include "view/SavePreview.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"
#include "WinKit/LabelFit.h"

namespace {

constexpr int kMessageDiskFull = 1005;
constexpr int kMessageSaveTitle = 5124;
constexpr int kMessageOverwriteName = 5125;
constexpr int kMessageOverwriteCaption = 5126;
constexpr int kMessageNotWritable = 7217;
constexpr int kMessageSameNameInReference = 7422;
constexpr int kRasterExportCommand = 7805;
constexpr int kDxfExportCommand = 5111;
constexpr int kDwgExportCommand = 5106;
// Size in pixels of the preview bitmap that RebuildPreview stores in the engine record.
constexpr int kPreviewWidth = 176;
constexpr int kPreviewHeight = 126;

const char kSaveFailed[] = "ファイルの保存に失敗しました";
// Appended to OK/Cancel questions so the text says which button saves.
const char kOkCancelTail[] = "\n\n[  OK  ]----保存する\n[ｷｬﾝｾﾙ ]--保存しない";

// The file name that kSaveForcedByName looks up a view by; SetForcedSaveFileName sets it, and it
// stays empty until then.
char g_forcedSaveName[MAX_PATH] = {};
// Set to 1 by each successful engine-format write in WriteDrawingFile and never reset here;
// DrawingWasSavedThisRun reads it.
int g_drawingSaved = 0;

BOOL RunCommonSaveDialog(OPENFILENAMEA* request) { return GetSaveFileNameA(request); }
// The dialog that SaveAs runs; SetSaveDialogRunner swaps it.
SaveDialogRunner g_saveDialog = RunCommonSaveDialog;

int Box(HWND owner, const char* text, const char* caption, UINT flags)
{
    // A null owner falls back to the main frame; WriteBackupDrawing relies on that.
    return ShowSettingsMessage(owner != nullptr ? owner : GetMainFrameWnd(), text, caption, flags);
}

template <class F>
void ForEachDrawingView(const PDBINFO* own, F f)
{
    // Walks the view list from the active view and calls f for each view whose block has own's
    // drawingId, so the views of one drawing change together.
    for (HWND v = GetActiveView(); v != nullptr; v = GetNextView(v)) {
        PDBINFO* block = GetViewBlock(v);
        if (block != nullptr && block->drawingId == own->drawingId) f(v, block);
    }
}

void SetNameOfDrawing(HWND view, PDBINFO* own, const char* name)
{
    ForEachDrawingView(own, [&](HWND v, PDBINFO* block) {
        DbcsCopy(block->fileName, sizeof block->fileName, name);
        UpdateViewTitle(v, block->engineDb, block->severalViews == 1 ? block->viewNumber : 0);
    });
    // own is set again after the walk, so it holds the name even when no listed view carries own's
    // block.
    DbcsCopy(own->fileName, sizeof own->fileName, name);
    (void)view;
}

void ClearModifiedOfDrawing(PDBINFO* own)
{
    ForEachDrawingView(own, [](HWND, PDBINFO* block) { block->modified = 0; });
    own->modified = 0;
}

void SetReferenceModeOfDrawing(PDBINFO* own, int on)
{
    ForEachDrawingView(own, [&](HWND v, PDBINFO* block) {
        block->referenceMode = on;
        UpdateViewTitle(v, block->engineDb, block->severalViews == 1 ? block->viewNumber : 0);
    });
    own->referenceMode = on;
}

// The engine's save of an engine format.
struct EngineSave {
    // Carried through SaveThroughTemporaryFiles' void* context to SaveWithEngine; type chooses the
    // CWU save for Otcf and CWX for every other type.
    void* db;
    int type;
};

int SaveWithEngine(const char* path, void* context, uint32_t* flags)
{
    auto* save = static_cast<EngineSave*>(context);
    return save->type == kFileTypeOtcf ? ZUriSaveFileOfCWU(path, save->db, flags)
                                       : ZUriSaveFileOfCWX(path, save->db, flags);
}

bool IsRemovableTarget(const char* path)
{
    // Only drive-letter paths such as "E:\plans\a.tcf" (root "E:\") can count as removable; UNC
    // and relative paths never do.
    if (std::strlen(path) < 3 || path[1] != ':' || path[2] != '\\') return false;
    char root[4] = {path[0], ':', '\\', '\0'};
    return GetDriveTypeA(root) == DRIVE_REMOVABLE;
}

// A fresh preview for the file: the view's picture on the drawing background.
void RebuildPreview(HWND view, EngineDbRecord* record)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kPreviewWidth, kPreviewHeight);
    // The memory DC is made only when the bitmap exists; when the bitmap fails, the record keeps
    // its old preview.
    HDC dc = bitmap != nullptr ? CreateCompatibleDC(screen) : nullptr;
    if (dc != nullptr) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, kPreviewWidth, kPreviewHeight};
        HBRUSH brush = CreateSolidBrush(GetDrawingBackColor());
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        RenderSavePreview(view, dc);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    ReleaseDC(nullptr, screen);
    if (bitmap == nullptr) return;
    // The old preview is deleted only once a new bitmap exists; the record then owns the new one.
    if (record->preview != nullptr) DeleteObject(record->preview);
    record->preview = bitmap;
}

// Type 1 with picture data: the raster plug-in prepares the data the engine stores.
bool PrepareRasterData(HWND view, EngineDbRecord* record)
{
    auto* raster = static_cast<RasterAttachment*>(record->rasterAttachment);
    // No attachment or no picture bits leaves nothing to prepare, and that counts as success.
    if (raster == nullptr || raster->bits == nullptr) return true;
    std::string module, arguments;
    CLumbraCmd& catalog = GetLumbraCmd();
    HMODULE library = LoadCommandModule(catalog, kRasterExportCommand, module, arguments, nullptr);
    // A module that does not load fails the save; WriteEngineFile shows the failure and returns
    // -1.
    if (library == nullptr) return false;
    using Export = int(WINAPI*)(HWND, HWND*);
    auto prepare = reinterpret_cast<Export>(GetProcAddress(library, "TiffMakeDataForKnl"));
    HWND target = view;
    // A missing export counts as failure. target goes by address, but its value is not read
    // afterwards.
    const int result = prepare != nullptr ? prepare(GetMainFrameWnd(), &target) : 0;
    // The module is freed whether or not the export ran.
    catalog.FreeCommandModule();
    return result != 0;
}

int WriteEngineFile(HWND view, PDBINFO* block, const char* path, int type, uint32_t* flags)
{
    auto* record = static_cast<EngineDbRecord*>(block->engineDb);
    if (auto* info = static_cast<DbInfoBlock*>(record->info)) {
        PDBINFO* active = GetViewBlock(GetActiveView());
        // The file stores the active view's current layer, or this block's when there is no active
        // view block.
        info->layers.currentLayer = (active != nullptr ? active : block)->currentLayer;
    }
    // Raster data is prepared only for the Otcf type.
    if (type == kFileTypeOtcf && !PrepareRasterData(view, record)) {
        Box(view, kSaveFailed, "Error", MB_OK | MB_ICONERROR);
        return -1;
    }
    // Only for Tcf does the record point back at the block during the write; it is cleared after
    // every write, so no back pointer outlives the call.
    if (type == kFileTypeTcf) record->drawingBlock = block;
    EngineSave save{block->engineDb, type};
    int result;
    // On a removable drive the engine writes into temporary files in the backup folder, and the
    // result is then copied over the target.
    if (IsRemovableTarget(path)) {
        result = SaveThroughTemporaryFiles(path, GetResolvedFilePaths().backupDir, SaveWithEngine, &save, flags);
    } else {
        result = SaveWithEngine(path, &save, flags);
    }
    record->drawingBlock = nullptr;
    return result;
}

// What a file looked like before a plug-in's export: whether it was there, when it was last
// written and its size.
struct FileStamp {
    bool exists = false;
    FILETIME written = {};
    DWORD sizeLow = 0, sizeHigh = 0;
};

FileStamp StampOf(const char* path)
{
    FileStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    // A path whose attributes cannot be read gives a stamp with exists false.
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return stamp;
    stamp.exists = true;
    stamp.written = data.ftLastWriteTime;
    stamp.sizeLow = data.nFileSizeLow, stamp.sizeHigh = data.nFileSizeHigh;
    return stamp;
}

// Whether the file was written since the stamp was taken.
bool WrittenSince(const char* path, const FileStamp& before)
{
    const FileStamp now = StampOf(path);
    if (!now.exists) return false;
    // The file counts as written when it now exists and did not before, or when its time or either
    // size word differs.
    return !before.exists || CompareFileTime(&now.written, &before.written) != 0 || now.sizeLow != before.sizeLow ||
           now.sizeHigh != before.sizeHigh;
}

// DXF and DWG go to the export command of their plug-in. That the command ran says nothing of
// the file (the user may have cancelled the exporter's own dialog, or it failed): the export
// counts only when the file was written. 1 written, else 0.
int ExportWithPlugin(const char* path, int type)
{
    const FileStamp before = StampOf(path);
    // Only a start result of exactly 1 counts as the command having run.
    if (StartPluginCommand(type == kFileTypeDxf ? kDxfExportCommand : kDwgExportCommand, path) != 1) return 0;
    return WrittenSince(path, before) ? 1 : 0;
}

}  // namespace

SaveDialogRunner SetSaveDialogRunner(SaveDialogRunner runner)
{
    SaveDialogRunner previous = g_saveDialog;
    // nullptr restores the common dialog; the old runner is returned so a caller can put it back.
    g_saveDialog = runner != nullptr ? runner : RunCommonSaveDialog;
    return previous;
}

void SetForcedSaveFileName(const char* name) { DbcsCopy(g_forcedSaveName, sizeof g_forcedSaveName, name ? name : ""); }

int DrawingWasSavedThisRun() { return g_drawingSaved; }

std::string ApplyFilterExtension(const std::string& name, const std::string& pattern)
{
    // Examples: "plan" with "*.dxf" gives "plan.dxf"; "plan.tcf" with "*.dwg;*.DWG" keeps only
    // ".dwg" and gives "plan.dwg"; "PLAN.DWG" with "*.dwg" stays as it is (case-insensitive);
    // "*.*" contains '*' and leaves the name alone.
    if (name.empty()) return name;
    const size_t dot = pattern.find('.');
    if (dot == std::string::npos) return name;
    std::string extension = pattern.substr(dot);
    const size_t end = extension.find(';');
    if (end != std::string::npos) extension.resize(end);
    if (extension.find('*') != std::string::npos || extension.size() < 2) return name;
    const size_t slash = name.find_last_of("\\/:");
    const size_t nameDot = name.rfind('.');
    // A dot before the last separator, as in "C:\a.b\plan", belongs to a folder, so the extension
    // is appended.
    if (nameDot == std::string::npos || (slash != std::string::npos && nameDot < slash))
        return name + extension;
    if (lstrcmpiA(name.c_str() + nameDot, extension.c_str()) == 0) return name;
    return name.substr(0, nameDot) + extension;
}

int SaveThroughTemporaryFiles(const char* target, const char* folder,
                              int (*save)(const char* path, void* context, uint32_t* flags), void* context,
                              uint32_t* flags)
{
    char oldCopy[MAX_PATH] = {}, newFile[MAX_PATH] = {};
    // GetTempFileNameA with 0 creates each file. If either name fails, a temp file already made is
    // deleted and the save goes straight to the target with flags reset.
    if (GetTempFileNameA(folder, "vto", 0, oldCopy) == 0 || GetTempFileNameA(folder, "vtn", 0, newFile) == 0) {
        if (oldCopy[0] != '\0') DeleteFileA(oldCopy);
        if (flags != nullptr) *flags = 0;
        return save(target, context, flags);
    }
    const bool hadOld = GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES;
    // The old file is copied aside before any write so it can be put back.
    const bool oldCopied = hadOld && CopyFileA(target, oldCopy, FALSE);
    // The save writes into the new temp file; the target is untouched until the copy below.
    int result = save(newFile, context, flags);
    if (result == 1 && !CopyFileA(newFile, target, FALSE)) {
        const DWORD error = GetLastError();
        result = 0;
        // A full disk sets kSaveFlagDiskFull, so WriteDrawingFile shows the disk-full message.
        if (flags != nullptr && (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)) *flags |= kSaveFlagDiskFull;
        // The copy may have left a part of the new file over the old one.
        if (oldCopied) CopyFileA(oldCopy, target, FALSE);
    }
    // Both temp files go on every path once their names were made.
    DeleteFileA(newFile);
    DeleteFileA(oldCopy);
    return result;
}

int WriteDrawingFile(HWND view, char* path)
{
    CloseInputScaleWindow();
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr || block->engineDb == nullptr || path == nullptr) return 0;
    const int type = GetDrawingFileType(path);
    // Only engine types, DXF and DWG are written; Jwc gets its own message.
    if (type == kFileTypeJwc || (!IsEngineFileType(type) && type != kFileTypeDxf && type != kFileTypeDwg)) {
        Box(view, type == kFileTypeJwc ? "現在、この図面フォーマットには対応していません" : "ファイルの種類が判断できません",
            "Error", MB_OK | MB_ICONERROR);
        // path is the caller's buffer; an unsupported type clears it.
        path[0] = '\0';
        return 0;
    }
    WaitCursor wait;
    WriteSystemLog(2, "Save File", "%s", path);
    // The lock is released so the file can be written; each later failure locks it again if it was
    // locked before.
    const bool wasLocked = block->fileLocked == 1;
    UnlockDrawingFile(block);
    if (!IsFileWritableForSave(path)) {
        Box(view, GetMessageText(kMessageNotWritable), "Error", MB_OK | MB_ICONERROR);
        if (wasLocked) LockDrawingFile(block);
        return 0;
    }
    auto* record = static_cast<EngineDbRecord*>(block->engineDb);
    // The preview is rebuilt before every write, plug-in exports included.
    RebuildPreview(view, record);

    uint32_t flags = 0;
    int result;
    if (IsEngineFileType(type)) {
        result = WriteEngineFile(view, block, path, type, &flags);
        // -1 means the raster preparation failed and its message was already shown.
        if (result < 0) {
            if (wasLocked) LockDrawingFile(block);
            return 0;
        }
    } else {
        result = ExportWithPlugin(path, type);
    }

    if (result == 1) {
        // Engine formats rename the drawing to path and lock it unless saveOption is set. An
        // export keeps the drawing's old name and only restores the earlier lock.
        if (IsEngineFileType(type)) {
            SetNameOfDrawing(view, block, path);
            if (block->saveOption == 0) LockDrawingFile(block);
            g_drawingSaved = 1;
        } else if (wasLocked) {
            LockDrawingFile(block);
        }
        // Undo and modified state are cleared after both kinds of write.
        ZUriClearUndoElement(block->engineDb);
        ClearModifiedOfDrawing(block);
        return 1;
    }
    if (wasLocked) LockDrawingFile(block);
    // The flags word is logged as a number before the message box.
    if (flags != 0) WriteSystemLog(0, "Error", "%ld ファイルの保存に失敗しました", static_cast<long>(flags));
    Box(view, (flags & kSaveFlagDiskFull) ? GetMessageText(kMessageDiskFull) : kSaveFailed, "Error",
        MB_OK | MB_ICONERROR);
    return 0;
}

// Always an engine CWX save, whatever the path's extension; the name, lock and modified state of
// the drawing are left alone.
int WriteBackupDrawing(HWND view, const char* path)
{
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr || block->engineDb == nullptr) return 0;
    WaitCursor wait;
    HWND bar = GetStatusBarWnd();
    if (bar != nullptr) {
        SendMessageA(bar, WM_USER + 1, 0, 0);
        SendMessageA(bar, WM_USER, 2, reinterpret_cast<LPARAM>("バックアップ保存中です"));
    }
    uint32_t flags = 0;
    const int result = ZUriSaveFileOfCWX(path, block->engineDb, &flags);
    // A save that reports success but leaves no file counts as a failure and returns 0.
    const bool missing = result == 1 && !PathFileExistsA(path);
    if (result != 1 || missing) {
        // The disk-full message is used only when the save itself failed.
        const bool full = result != 1 && (flags & kSaveFlagDiskFull) != 0;
        Box(nullptr, full ? GetMessageText(kMessageDiskFull) : "バックアップファイルの書き込みに失敗しました", "Error",
            MB_OK | MB_ICONERROR);
        WriteSystemLog(0, "Error", "%ld %s ファイルの書き込みに失敗しました", static_cast<long>(flags), path);
    }
    if (bar != nullptr) {
        SendMessageA(bar, WM_USER, 2, 0);
        SendMessageA(bar, WM_USER + 2, 0, 0);
    }
    // Otherwise the engine's own result goes back unchanged.
    return missing ? 0 : result;
}

namespace {

// The save dialog's hook: centred on the work area, the chosen type's extension in the name.
UINT_PTR CALLBACK SaveDialogHook(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        auto* notify = reinterpret_cast<OFNOTIFYA*>(lParam);
        // CDN_INITDONE: the dialog frame (the hook's parent) is centred in the work area.
        if (notify->hdr.code == CDN_INITDONE) {
            HWND frame = GetParent(hook);
            RECT work, rect;
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
            GetWindowRect(frame, &rect);
            SetWindowPos(frame, nullptr, work.left + (work.right - work.left - (rect.right - rect.left)) / 2,
                         work.top + (work.bottom - work.top - (rect.bottom - rect.top)) / 2, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
            WinKit::FitFileDialogLabels(hook);
        } else if (notify->hdr.code == CDN_TYPECHANGE) {
            const char* filter = notify->lpOFN->lpstrFilter;
            // Filters come in pairs: the shown text, then the pattern.
            for (DWORD i = 1; filter != nullptr && *filter != '\0'; ++i) {
                const char* pattern = filter + std::strlen(filter) + 1;
                if (i == notify->lpOFN->nFilterIndex) {
                    // The name field is the combo box cmb13 of the Explorer dialog; edt1 of
                    // older templates where there is no cmb13.
                    HWND frame = GetParent(hook);
                    HWND field = GetDlgItem(frame, cmb13);
                    if (field == nullptr) field = GetDlgItem(frame, edt1);
                    char name[MAX_PATH] = {};
                    GetWindowTextA(field, name, sizeof name);
                    std::string changed = ApplyFilterExtension(name, pattern);
                    // The field is rewritten only when the name changed.
                    if (changed != name) SetWindowTextA(field, changed.c_str());
                    break;
                }
                filter = pattern + std::strlen(pattern) + 1;
            }
        }
    }
    return 0;
}

// The name part of a path without folder and extension.
std::string BareName(const char* path)
{
    // Only backslashes separate folders: "C:\d\plan.tcf" gives "plan".
    const char* slash = std::strrchr(path, '\\');
    std::string name = slash != nullptr ? slash + 1 : path;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

std::string FolderOf(const char* path)
{
    const char* slash = std::strrchr(path, '\\');
    // A path without a backslash gives an empty folder.
    return slash != nullptr ? std::string(path, slash - path) : std::string();
}

int SaveAs(HWND view, PDBINFO* block)
{
    const ResolvedFilePaths& paths = GetResolvedFilePaths();
    char result[1024] = {};
    std::string initialFolder = paths.drawingDir;
    char remembered[MAX_PATH] = {};
    DbcsCopy(result, sizeof result, BareName(block->fileName).c_str());
    const bool wasLocked = block->fileLocked == 1;
    // A name longer than four characters is kept in remembered, and its folder starts the dialog.
    // The lock is released and every view shows no name while the dialog is open. Shorter names
    // leave remembered empty, so restore does nothing.
    if (std::strlen(block->fileName) > 4) {
        DbcsCopy(remembered, sizeof remembered, block->fileName);
        initialFolder = FolderOf(remembered);
        UnlockDrawingFile(block);
        SetNameOfDrawing(view, block, "");
    }
    // Puts the drawing back as it was wherever nothing was written.
    auto restore = [&] {
        if (remembered[0] == '\0') return;
        SetNameOfDrawing(view, block, remembered);
        if (wasLocked) LockDrawingFile(block);
    };

    OPENFILENAMEA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = view;
    request.lpstrFilter = paths.saveFilter0;
    request.nFilterIndex = 1;
    request.lpstrFile = result;
    // The limit stays below the 1024-byte buffer.
    request.nMaxFile = 1020;
    request.lpstrInitialDir = initialFolder.c_str();
    request.lpstrTitle = GetMessageText(kMessageSaveTitle);
    // No "file must exist": a save names a new file as often as an old one.
    request.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.lpstrDefExt = "";
    request.lpfnHook = SaveDialogHook;
    const BOOL chosenName = g_saveDialog(&request);
    // The dialog's message loop may have let the window go.
    if (GetViewBlock(view) != block) return 0;
    if (!chosenName) {
        restore();
        return 0;
    }
    char chosen[MAX_PATH] = {};
    DbcsCopy(chosen, sizeof chosen, result);
    int written = 0;
    // In reference mode the same name (case-sensitive) is refused. Another name drops reference
    // mode for the write, and reference mode comes back when the write fails.
    if (block->referenceMode) {
        if (std::strcmp(chosen, remembered) == 0) {
            Box(view, GetMessageText(kMessageSameNameInReference), "ERR", MB_OK | MB_ICONERROR);
            restore();
            return 0;
        }
        RunDrawingEventCommand(block, 1);
        SetReferenceModeOfDrawing(block, 0);
        written = WriteDrawingFile(view, chosen);
        if (!written) SetReferenceModeOfDrawing(block, 1);
    } else if (lstrcmpiA(chosen, remembered) != 0) {
        RunDrawingEventCommand(block, 1);
        written = WriteDrawingFile(view, chosen);
    } else {
        std::string question = std::string(chosen) + "\n上書きしていいですか？" + kOkCancelTail;
        const int answer = Box(view, question.c_str(), GetMessageText(kMessageOverwriteCaption), MB_OKCANCEL | MB_ICONQUESTION);
        if (GetViewBlock(view) != block) return 0;
        // Cancel leaves written at 0, so restore runs below.
        if (answer == IDOK) written = block->saveOption ? static_cast<int>(RunDrawingEventCommand(block, 0)) : WriteDrawingFile(view, chosen);
    }
    if (!written) restore();
    return written;
}

}  // namespace

int SaveDrawing(HWND view, int mode)
{
    // The service's save-as is treated as a plain save-as.
    if (mode == kSaveAsService) mode = kSaveAs;
    if (GetCadSystem().config.file.RDONLY != 0) {
        Box(view, "読込専用の設定なので図面を保存できません", "エラー", MB_OK | MB_ICONERROR);
        return 0;
    }
    // Forced-by-name finds its view by g_forcedSaveName; when no view matches, the block is null
    // and the call returns 0.
    if (mode == kSaveForcedByName) view = FindViewByFileName(g_forcedSaveName, nullptr);
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr) return 0;
    if (mode != kSaveOverwrite && mode != kSaveForced && mode != kSaveForcedByName) return SaveAs(view, block);
    // Without saveOption, an unnamed drawing goes to save-as. With SAVENAME on, so does any type
    // other than Otcf, Dwg and Tcf.
    if (block->saveOption == 0) {
        const int type = GetDrawingFileType(block->fileName);
        if (block->fileName[0] == '\0') return SaveAs(view, block);
        if (GetCadSystem().config.SAVENAME != 0 && type != kFileTypeOtcf && type != kFileTypeDwg && type != kFileTypeTcf)
            return SaveAs(view, block);
    }
    // Reference mode refuses every overwrite and forced save.
    if (block->referenceMode) {
        Box(view, "参照モードで開かれているので保存できません", "エラー", MB_OK | MB_ICONERROR);
        return 0;
    }
    char path[MAX_PATH] = {};
    DbcsCopy(path, sizeof path, block->fileName);
    // Forced saves write without a question or the event command.
    if (mode == kSaveForced || mode == kSaveForcedByName) return WriteDrawingFile(view, path);
    // With link mode 0 there is no question. saveOption hands the save to the event command, and a
    // good write is followed by CreateFromCadAtrFile.
    if (GetLinkMode() == 0) {
        if (block->saveOption) return static_cast<int>(RunDrawingEventCommand(block, 0));
        const int written = WriteDrawingFile(view, path);
        if (written) CreateFromCadAtrFile();
        return written;
    }
    static DbInfoRecord info;
    // The static record is zeroed on each call before the engine fills it.
    std::memset(&info, 0, sizeof info);
    ZUriGetDBInfo(&info, block->engineDb);
    // The title is the user's text: it never becomes a format.
    char nameLine[600];
    // The catalog text is the format here and path its argument.
    std::snprintf(nameLine, sizeof nameLine, GetMessageText(kMessageOverwriteName), path);
    char question[1200];
    std::snprintf(question, sizeof question, "%s\n\n%s%s", info.title, nameLine, kOkCancelTail);
    const int answer = Box(view, question, GetMessageText(kMessageOverwriteCaption), MB_OKCANCEL | MB_ICONQUESTION);
    // The window may have gone during the question; then nothing is written.
    if (answer != IDOK || GetViewBlock(view) != block) return 0;
    return block->saveOption ? static_cast<int>(RunDrawingEventCommand(block, 0)) : WriteDrawingFile(view, path);
}
