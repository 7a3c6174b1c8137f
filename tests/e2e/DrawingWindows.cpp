/*
 * Helpers for the end-to-end tests that drive the running program from outside. They open, count
 * and close its drawing windows with posted and sent window messages. They write and read drawing
 * files by calling the engine functions directly. They also read a view's drawing block, and the
 * engine's information block behind it, out of the program's memory. The three block readers below
 * take the PDBINFO that ReadViewBlock filled and follow its engineDb pointer inside the program.
 */
#include "DrawingWindows.h"

#include <cstddef>
#include <cstring>

#include "DravikDb.h"
#include "DrawingWindowRecords.h"
#include "EngineRecords.h"
#include "HostMessages.h"
#include "ProgramProcess.h"
#include "WindowText.h"

HWND OpenEmptyDrawingWindow(HWND frame)
{
    HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    if (client == nullptr) return nullptr;
    // Resetting the caption first means an earlier "/C:Echo" caption cannot satisfy the wait
    // below.
    SetWindowTextA(frame, "Voltrane");
    PostMessageA(frame, WM_CADDB_NEW_WINDOW, 0, 0);
    // Posted messages are handled in order: once the command posted after the request has left
    // its trace, the request has been handled.
    PostMessageA(frame, WM_CAD_RUN_COMMAND, 5990, 0);
    if (!WaitForCaption(frame, "/C:Echo", 30000)) return nullptr;
    // The topmost MDI child is taken to be the window the request just opened.
    return GetWindow(client, GW_CHILD);
}

int DrawingWindowCount(HWND frame)
{
    HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    if (client == nullptr) return -1;
    int count = 0;
    // Hidden MDI children are not counted.
    for (HWND child = GetWindow(client, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child)) ++count;
    return count;
}

bool CloseProgramWithoutSaving(HWND frame, ProgramProcess& program)
{
    PostMessageA(frame, WM_CLOSE, 0, 0);
    DWORD exitCode = 0;
    bool ended = false;
    // Each round waits up to 200 ms for a dialog and 300 ms for the exit, so the wait runs at most
    // about 30 seconds. Every dialog seen in that time is answered "No".
    for (int i = 0; i < 60 && !ended; ++i) {
        if (HWND box = program.WaitForWindow("#32770", 200)) PostMessageA(box, WM_COMMAND, IDNO, 0);
        ended = program.WaitForExit(300, &exitCode);
    }
    if (!ended) program.Kill();
    return ended;
}

LRESULT SendToProgram(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    // On a timeout or failure, result keeps its 0, so the caller gets 0.
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_BLOCK, 10000, &result);
    return static_cast<LRESULT>(result);
}

bool WriteDrawing(const std::string& path, int count, const std::string& title)
{
    EngineDbRecord record;
    std::memset(&record, 0, sizeof record);
    if (ZUriCreateDB(&record) != 1) return false;
    if (!title.empty()) {
        // Being static, the record stays off the stack but is shared by every call.
        static DbInfoRecord info;  // 4 KB
        std::memset(&info, 0, sizeof info);
        ZUriGetDBInfo(&info, &record);
        // lstrcpynA cuts a long title to the field size and still ends it with a null.
        lstrcpynA(info.title, title.c_str(), sizeof info.title);
        ZUriSetDBInfo(&info, &record);
    }
    for (int i = 0; i < count; ++i) {
        LineRecord line;
        std::memset(&line, 0, sizeof line);
        // Type and colour are set through the common element header. Line i runs from (i*10, 0) to
        // (i*10+5, 5); for example, i = 2 gives (20,0)–(25,5).
        reinterpret_cast<ElementRecord*>(&line)->type = 1;
        reinterpret_cast<ElementRecord*>(&line)->colour = 2;
        line.x1 = i * 10, line.x2 = i * 10 + 5, line.y2 = 5;
        ZUriAppendElement(&line, &record);
    }
    uint32_t flags = 0;
    const int saved = ZUriSaveFileOfCWX(path.c_str(), &record, &flags);
    // The database is deleted whether or not the save worked.
    ZUriDeleteDB(&record);
    return saved == 1;
}

bool ReadViewBlock(DWORD processId, HWND view, PDBINFO* block)
{
    // Window long 0 holds an address in the program's memory, usable only through the process
    // handle.
    auto* address = reinterpret_cast<PDBINFO*>(GetWindowLongPtrA(view, 0));
    HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, processId);
    if (address == nullptr || process == nullptr) {
        if (process != nullptr) CloseHandle(process);
        return false;
    }
    SIZE_T read = 0;
    // A short read counts as a failure.
    const bool ok = ReadProcessMemory(process, address, block, sizeof *block, &read) && read == sizeof *block;
    CloseHandle(process);
    return ok;
}

namespace {

// Reads bytes at an offset of the engine's information block of the block's drawing.
bool ReadInfoBytes(DWORD processId, const PDBINFO& block, size_t offset, void* out, size_t size)
{
    HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, processId);
    if (process == nullptr) return false;
    EngineDbRecord record;
    SIZE_T read = 0;
    // Two reads are needed: first the engine record at block.engineDb, then its info pointer plus
    // the offset.
    bool ok = ReadProcessMemory(process, block.engineDb, &record, sizeof record, &read) && record.info != nullptr;
    ok = ok && ReadProcessMemory(process, static_cast<char*>(record.info) + offset, out, size, &read) && read == size;
    CloseHandle(process);
    return ok;
}

}  // namespace

int DrawingElementCount(DWORD processId, const PDBINFO& block)
{
    int32_t count = -1;
    return ReadInfoBytes(processId, block, offsetof(DbInfoBlock, elementCount), &count, sizeof count) ? count : -1;
}

bool ReadDrawingInfo(DWORD processId, const PDBINFO& block, DbInfoRecord* info)
{
    return ReadInfoBytes(processId, block, offsetof(DbInfoBlock, record), info, sizeof *info);
}

bool ReadDrawingColour(DWORD processId, const PDBINFO& block, int index, COLORREF* colour)
{
    if (index < 0 || index >= kColourCount) return false;
    ColourRecord entry;
    // Entry index sits index * sizeof entry past the colour table; for example, index 3 reads the
    // fourth entry.
    if (!ReadInfoBytes(processId, block, offsetof(DbInfoBlock, colours) + index * sizeof entry, &entry, sizeof entry))
        return false;
    *colour = RGB(entry.red & 0xFF, entry.green & 0xFF, entry.blue & 0xFF);
    return true;
}

std::string TitleOfFile(const std::string& path)
{
    EngineDbRecord record;
    std::memset(&record, 0, sizeof record);
    uint32_t flags = 0;
    if (ZUriLoadFileOfCWX(path.c_str(), &record, &flags) != 1) return std::string();
    DbInfoRecord info;
    std::memset(&info, 0, sizeof info);
    ZUriGetDBInfo(&info, &record);
    ZUriDeleteDB(&record);
    // strnlen stops at the field size if the title has no terminating null.
    return std::string(info.title, strnlen(info.title, sizeof info.title));
}

int ElementsOfFile(const std::string& path)
{
    EngineDbRecord record;
    std::memset(&record, 0, sizeof record);
    uint32_t flags = 0;
    if (ZUriLoadFileOfCWX(path.c_str(), &record, &flags) != 1) return -1;
    const int count = ZUriGetElmNum(&record);
    ZUriDeleteDB(&record);
    return count;
}

bool SaveActiveDrawingAs(ProgramProcess& program, HWND frame, const std::string& path)
{
    PostMessageA(frame, WM_COMMAND, 4002, 0);
    HWND dialog = program.WaitForWindow("#32770", 20000);
    // If the dialog is some other one, the function returns false and leaves that dialog open.
    if (dialog == nullptr || Caption(dialog) != "ファイルの保存") return false;
    // The text is sent rather than posted, so the path is in place before the IDOK below is
    // handled.
    SendMessageA(GetDlgItem(dialog, 1148), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return true;
}
