/*
 * Carries out what the file dialog chose. SplitDialogFileList turns the dialog's answer buffer
 * into full paths; the other functions take that list and open, delete, place or attach the files
 * one at a time. A failed open or delete is reported in a message box and the loop goes on with
 * the next path, while attaching stops at the first page that could not be added.
 */
#include "drawing/DrawingFileActions.h"
#include "drawing/PageDialogRecords.h"

#include <cstdio>
#include <cstring>

#include "commands/PluginModules.h"
#include "core/CadSystem.h"
#include "core/SettingsMessage.h"
#include "core/SystemLog.h"
#include "drawing/DrawingFileType.h"
#include "drawing/DrawingOpen.h"
#include "drawing/PasteDatabase.h"

namespace {

constexpr WPARAM kPlaceCommand = 5950;

bool English() { return GetCadSystem().config.LANGUAGE != 0; }

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    // A separator is added only when the folder lacks one, so "C:\d\" and "C:\d" both give
    // "C:\d\a.tcf"; an empty folder leaves the name alone.
    if (folder.empty() || folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

}  // namespace

// The buffer is a run of NUL-terminated texts closed by an empty one. One text is already a full
// path; several are the folder followed by bare names, so "C:\d", "a.tcf", "b.tcf" give
// "C:\d\a.tcf" and "C:\d\b.tcf". A null or empty buffer gives -1 and no paths.
int SplitDialogFileList(const char* buffer, std::vector<std::string>& paths)
{
    paths.clear();
    if (buffer == nullptr || buffer[0] == '\0') return -1;
    std::vector<std::string> texts;
    for (const char* p = buffer; *p != '\0'; p += std::strlen(p) + 1) texts.emplace_back(p);
    if (texts.size() == 1) {
        paths.push_back(texts[0]);
        return 0;
    }
    for (size_t i = 1; i < texts.size(); ++i) paths.push_back(JoinFolder(texts[0], texts[i]));
    return 0;
}

void OpenChosenFiles(HWND owner, const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        const int type = GetDrawingFileType(path.c_str());
        // Engine drawing types and TIF open as drawings; other types go to their import command
        // when they have one, and the rest are reported as not drawings.
        if (IsEngineFileType(type) || type == kFileTypeTif) {
            OpenDrawingFile(owner, path.c_str());
        } else if (int command = ImportCommandOfType(type)) {
            // DXF files go to the DWG import, which reads both.
            StartPluginCommand(type == kFileTypeDxf ? 5105 : command, path.c_str());
        } else {
            char text[400];
            std::snprintf(text, sizeof text, "%s\nファイルは、図面と認識できません。", path.c_str());
            ShowSettingsMessage(owner, text, "ERROR", MB_OK | MB_ICONERROR);
        }
    }
}

void DeleteChosenFiles(HWND owner, const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        // Only failures show a message; the closing message appears whatever happened, even for an
        // empty list.
        if (DeleteFileA(path.c_str())) continue;
        char text[600];
        if (English()) std::snprintf(text, sizeof text, "File could not be deleted.\n[%s]", path.c_str());
        else std::snprintf(text, sizeof text, "ファイルの削除に失敗しました\n[%s]\nファイルが使用中か、読取専用になっている可能性があります。", path.c_str());
        ShowSettingsMessage(owner, text, "ERR", MB_OK | MB_ICONWARNING);
    }
    ShowSettingsMessage(owner, English() ? "File Delete Ok" : "ファイルの削除が終了しました。", "", MB_OK);
}

// The file is loaded into the paste database and the placing command is posted, so placement runs
// after this returns; false when the load left nothing in the paste database.
bool PlaceChosenFile(HWND owner, const std::string& path)
{
    WriteSystemLog(2, "System Cmd", "ファイルを開く ファイル名:%s", path.c_str());
    LoadFileIntoPasteDb(owner, path.c_str(), nullptr, nullptr);
    if (!PasteDbLoaded()) return false;
    HWND main = GetMainFrameWnd();
    UpdateWindow(main);
    PostMessageA(main, WM_COMMAND, kPlaceCommand, 0);
    return true;
}

// The chosen files join the page manager's list as external-reference pages.
void AttachChosenFiles(const std::vector<std::string>& paths)
{
    // The first page that cannot be added ends the loop, and the later paths are not tried.
    for (const std::string& path : paths)
        if (!AddExternalReferencePage(path.c_str())) break;
}
