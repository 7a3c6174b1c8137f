// The open command's dialog as a user first sees it: its first file type, "図面ファイル" of the
// installed settings, lists every file the program opens as a drawing, PDF files included, and
// nothing else.
#include "GTest.h"

#include <commctrl.h>

#include <string>

#include "ProgramProcess.h"
#include "TempFolder.h"
#include "UserSettingsFiles.h"
#include "WindowText.h"

namespace {

// The list of the dialog's folder view, or null.
HWND FolderList(HWND dialog)
{
    HWND view = FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
    return view != nullptr ? FindWindowExA(view, nullptr, WC_LISTVIEWA, nullptr) : nullptr;
}

LRESULT ItemCount(HWND list)
{
    DWORD_PTR count = 0;
    SendMessageTimeoutA(list, LVM_GETITEMCOUNT, 0, 0, SMTO_BLOCK, 10000, &count);
    return static_cast<LRESULT>(count);
}

}  // namespace

TEST(OpenDialogFilter, TheDrawingFilesTypeListsTheDrawingFormatsAndPdfFiles)
{
    // The installed settings, as a user without a copy of their own gets them.
    UserFileAside ownSettings("ConfigData.xml");
    TempFolder folder;
    for (const char* name : {"plan.tcf", "site.DXF", "scan.pdf", "notes.txt", "photo.png"})
        ASSERT_TRUE(folder.Write(name, "x")) << name;

    ProgramProcess program;
    ASSERT_TRUE(program.Start());
    HWND frame = program.WaitForWindow("Brisco001", 60000);
    ASSERT_NE(frame, nullptr);

    PostMessageA(frame, WM_COMMAND, 4001, 0);
    HWND dialog = program.WaitForWindow("#32770", 20000);
    ASSERT_NE(dialog, nullptr) << "no open dialog";
    // Into the folder, with the first file type, which the dialog starts with.
    SendMessageA(GetDlgItem(dialog, 1148), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.Path().c_str()));
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    HWND list = FolderList(dialog);
    ASSERT_NE(list, nullptr) << "no folder view";
    for (DWORD start = GetTickCount(); ItemCount(list) != 3 && GetTickCount() - start < 10000;) Sleep(50);
    EXPECT_EQ(ItemCount(list), 3) << "plan.tcf, site.DXF and scan.pdf";

    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntilGone(dialog, 10000));
    PostMessageA(frame, WM_CLOSE, 0, 0);
    DWORD exitCode = 0;
    EXPECT_TRUE(program.WaitForExit(30000, &exitCode));
}
