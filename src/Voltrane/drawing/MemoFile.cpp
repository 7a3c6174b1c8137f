/*
 * Shows the open-file dialog over memo files and reports only whether a file was chosen. The
 * chosen path stays in a local buffer and is dropped on return.
 */
#include "drawing/MemoFile.h"

#include <commdlg.h>

const char kMemoFileFilter[] = "memoファイル (*.mem)\0*.mem\0すべてのファイル (*.*)\0*.*\0";

int ChooseMemoFile(HWND owner)
{
    char name[1024] = {};
    OPENFILENAMEA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = kMemoFileFilter;
    request.nFilterIndex = 1;
    request.lpstrFile = name;
    request.nMaxFile = sizeof name;
    request.lpstrTitle = "メモの読込";
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return GetOpenFileNameA(&request) ? 1 : 0;
}
