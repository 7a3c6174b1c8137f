/*
 * Holds the open drawing views in a fixed table, g_views, whose used slots stay together from slot
 * 0. AddViewToTable fills the first free slot, and RemoveViewFromTable shifts the later slots up.
 * GetActiveView asks the active MDI child for its view and swaps that view into slot 0, so each
 * WalkStart/GetNextView walk starts at the active view and then goes on in slot order. Each view's
 * drawing block is its window long 0, and views of one drawing share a drawingId, over which the
 * modified flag, file name and captions are spread. The lock, the id counter and the save-prompt
 * list are file-wide state, and ReleaseDrawingView clears window long 0 and the slot of a closing
 * view.
 */
#include "view/ViewTable.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "core/Dbcs.h"
#include "core/SystemLog.h"
#include "mainframe/MainFrame.h"
#include "view/ViewCoordinates.h"
#include "view/ViewServices.h"

namespace {

// Given only the table functions below, null slots come after all used ones, which AddViewToTable
// and GetNextView rely on.
HWND g_views[kViewTableSize] = {};
// The flag and the locked view are set and cleared together, but IsViewLocked reads only the flag.
int g_lockFlag = 0;
HWND g_lockedView = nullptr;
// Starts at 0, so the first id handed out is 1.
int g_drawingIdCounter = 0;

// One entry per drawing already asked about during a close-all; entries are taken from the front
// and inUse 1 marks a taken one.
struct SavePromptEntry {
    int inUse;
    int drawingId;
    char fileName[257];
};
SavePromptEntry g_savePrompts[kViewTableSize] = {};

bool SameText(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }

}  // namespace

// ---- the table ----

void ClearViewTable()
{
    for (HWND& slot : g_views) slot = nullptr;
}

int AddViewToTable(HWND view)
{
    // The first null slot is the one just after the last used view, because removal keeps the used
    // slots together.
    for (HWND& slot : g_views) {
        if (slot == nullptr) {
            slot = view;
            return 1;
        }
    }
    return 0;
}

void RemoveViewFromTable(HWND view)
{
    const int slot = FindViewSlot(view);
    if (slot < 0) return;
    // Example: with A, B, C, D in slots 0 to 3, removing B moves C to slot 1 and D to slot 2, and
    // slot 3 becomes null through the copy from slot 4.
    for (int i = slot; i < kViewTableSize - 1; ++i) g_views[i] = g_views[i + 1];
    // The shift copies nothing into the last slot, so it is emptied here.
    g_views[kViewTableSize - 1] = nullptr;
}

// Full only when all 256 slots hold a handle.
int IsViewTableFull() { return CountTableViews() >= kViewTableSize; }

int FindViewSlot(HWND view)
{
    // Needed because empty slots hold null: without this test a null view would "find" the first
    // free slot.
    if (view == nullptr) return -1;
    for (int i = 0; i < kViewTableSize; ++i) {
        if (g_views[i] == view) return i;
    }
    return -1;
}

HWND GetViewInSlot(int slot) { return slot >= 0 && slot < kViewTableSize ? g_views[slot] : nullptr; }

int CountTableViews()
{
    int count = 0;
    for (HWND slot : g_views) count += slot != nullptr;
    return count;
}

PDBINFO* GetOwnViewBlock(HWND view)
{
    // IsWindow keeps a destroyed handle from being read; a view being released has window long 0
    // and so gives null.
    if (view == nullptr || !IsWindow(view)) return nullptr;
    return reinterpret_cast<PDBINFO*>(GetWindowLongPtrA(view, 0));
}

PDBINFO* GetViewBlock(HWND view)
{
    // The table test comes first, so window data of a window that is not a view is never read as a
    // block.
    if (FindViewSlot(view) < 0) return nullptr;
    return GetOwnViewBlock(view);
}

// Example: slots {null, A, B} give 2 when B answered, and 1 when the answer is null or is no view
// of the table.
int ChooseActiveViewSlot(const HWND* slots, int count, HWND answered)
{
    int candidate = -1;
    for (int i = 0; i < count; ++i) {
        if (slots[i] == nullptr) continue;
        if (answered != nullptr && slots[i] == answered) return i;
        if (candidate < 0) candidate = i;
    }
    return candidate;
}

HWND GetActiveView()
{
    HWND client = GetMdiClientWnd();
    if (client == nullptr || !IsWindow(client)) return nullptr;
    HWND child = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    // Frames that are not drawing frames answer 0, and the lookup then falls back to the first
    // used slot.
    HWND answered = child ? reinterpret_cast<HWND>(SendMessageA(child, WM_CAD_FRAME_VIEW, 0, 0)) : nullptr;
    int slot = ChooseActiveViewSlot(g_views, kViewTableSize, answered);
    if (slot < 0) return nullptr;
    HWND result = g_views[slot];
    // A stale handle gives null and the table is left as it is.
    if (!IsWindow(result)) return nullptr;
    // Every successful lookup reorders the table: with slots {A, B, C} and C active, they become
    // {C, B, A}.
    g_views[slot] = g_views[0];
    g_views[0] = result;
    return result;
}

// Every walk over the views starts at the active view (which the lookup moves to slot 0);
// without an MDI client to ask, at slot 0.
HWND WalkStart()
{
    HWND active = GetActiveView();
    return active != nullptr ? active : g_views[0];
}

HWND GetNextView(HWND view)
{
    // Returns the next used slot after the view's own, and null at the table's end or for a view
    // that is not in the table.
    int slot = FindViewSlot(view);
    if (slot < 0) return nullptr;
    for (int i = slot + 1; i < kViewTableSize; ++i) {
        if (g_views[i] != nullptr) return g_views[i];
    }
    return nullptr;
}

void* GetViewDb(HWND view)
{
    PDBINFO* block = GetViewBlock(view);
    return block ? block->engineDb : nullptr;
}

void* GetActiveDb() { return GetViewDb(GetActiveView()); }

HWND ActivateView(HWND view)
{
    // The view active before the switch is returned so the caller can switch back; the table is
    // reordered only at the next GetActiveView.
    HWND before = GetActiveView();
    HWND client = GetMdiClientWnd();
    HWND frame = view && IsWindow(view) ? GetParent(view) : nullptr;
    // Activation goes to the view's frame (its parent window), because the MDI client activates
    // children, not views.
    if (client != nullptr && frame != nullptr) SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame), 0);
    return before;
}

HWND FindViewByDb(void* db)
{
    for (HWND v = WalkStart(); v != nullptr; v = GetNextView(v)) {
        PDBINFO* block = GetViewBlock(v);
        // A view whose block reads null ends the whole search, so the views after it are not
        // looked at.
        if (block == nullptr) return nullptr;
        if (block->engineDb == db) return v;
    }
    return nullptr;
}

int CountDrawingViews(HWND view)
{
    PDBINFO* own = GetViewBlock(view);
    if (own == nullptr) return 0;
    int count = 0;
    for (HWND v = WalkStart(); v != nullptr; v = GetNextView(v)) {
        PDBINFO* block = GetViewBlock(v);
        // The view itself is counted, so a drawing shown once gives 1; a view that is not in the
        // table gives 0.
        if (block != nullptr && block->drawingId == own->drawingId) ++count;
    }
    return count;
}

HWND FindViewByFileName(const char* fileName, HWND view)
{
    HWND best = nullptr;
    int bestNumber = 0;
    if (fileName != nullptr && fileName[0] != '\0') {
        for (HWND v = WalkStart(); v != nullptr; v = GetNextView(v)) {
            PDBINFO* block = GetViewBlock(v);
            if (block == nullptr || !SameText(block->fileName, fileName)) continue;
            // The highest viewNumber wins, and ties keep the one met first, the active view first;
            // names are compared without case.
            if (best == nullptr || block->viewNumber > bestNumber) best = v, bestNumber = block->viewNumber;
        }
        return best;
    }
    PDBINFO* own = GetViewBlock(view);
    if (own == nullptr) return nullptr;
    // With no file name given, the same pick is made among the views of the given view's drawing,
    // stopping at the first view without a block.
    for (HWND v = WalkStart(); v != nullptr; v = GetNextView(v)) {
        PDBINFO* block = GetViewBlock(v);
        if (block == nullptr) break;
        if (block->drawingId != own->drawingId) continue;
        if (best == nullptr || block->viewNumber > bestNumber) best = v, bestNumber = block->viewNumber;
    }
    return best;
}

void InvalidateDrawingViews(HWND view)
{
    if (PDBINFO* own = GetViewBlock(view)) {
        for (HWND v = WalkStart(); v != nullptr; v = GetNextView(v)) {
            PDBINFO* block = GetViewBlock(v);
            if (block == nullptr) break;
            if (block->drawingId == own->drawingId) InvalidateRect(v, nullptr, TRUE);
        }
    }
    // The given view repaints even when it is not in the table, and it is invalidated a second
    // time when it is.
    if (view != nullptr && IsWindow(view)) InvalidateRect(view, nullptr, TRUE);
}

void InvalidateAllViews()
{
    for (HWND v : g_views) {
        if (v != nullptr && IsWindow(v)) InvalidateRect(v, nullptr, FALSE);
    }
}

int SetDrawingModified(HWND view)
{
    // A null view means the active view.
    if (view == nullptr) view = GetActiveView();
    PDBINFO* own = GetViewBlock(view);
    if (own == nullptr) return 0;
    for (HWND v = WalkStart(); v != nullptr; v = GetNextView(v)) {
        PDBINFO* block = GetViewBlock(v);
        if (block != nullptr && block->drawingId == own->drawingId) block->modified = 1;
    }
    // Own is also reached by the walk; setting it here covers a walk that does not reach it.
    own->modified = 1;
    return 1;
}

int ClearDrawingModified()
{
    HWND active = GetActiveView();
    PDBINFO* own = GetViewBlock(active);
    // Returns 1 even with no active view, so callers cannot tell that nothing was cleared.
    if (own == nullptr) return 1;
    for (HWND v = WalkStart(); v != nullptr; v = GetNextView(v)) {
        PDBINFO* block = GetViewBlock(v);
        // A view without a block ends the walk with 1, before own is cleared and before the log
        // line.
        if (block == nullptr) return 1;
        if (block->drawingId == own->drawingId) block->modified = 0;
    }
    own->modified = 0;
    WriteSystemLogText(2, "Undo clear", "");
    return 1;
}

int SetDrawingFileName(HWND view, const char* name)
{
    if (view == nullptr) view = GetActiveView();
    PDBINFO* own = GetViewBlock(view);
    if (own == nullptr) return 0;
    const int drawing = own->drawingId;
    // Starts at the view's own slot and runs to the table's end, so only views of the drawing in
    // that slot or later get the new name and caption.
    for (int i = FindViewSlot(view); i >= 0 && i < kViewTableSize; ++i) {
        PDBINFO* block = GetViewBlock(g_views[i]);
        if (block == nullptr || block->drawingId != drawing) continue;
        // A null name is stored as an empty string.
        DbcsCopy(block->fileName, sizeof block->fileName, name ? name : "");
        // A view's caption carries its number only while its severalViews is 1.
        UpdateViewTitle(g_views[i], block->engineDb, block->severalViews == 1 ? block->viewNumber : 0);
    }
    return 1;
}

long GetViewElementCount(HWND view)
{
    if (view == nullptr) view = GetActiveView();
    void* db = GetViewDb(view);
    if (db == nullptr) return 0;
    int count = ZUriGetElmNum(db);
    // Negative counts from the engine are reported as 0.
    return count > 0 ? count : 0;
}

void RefreshDrawingViews(HWND view)
{
    PDBINFO* own = GetViewBlock(view);
    if (own == nullptr) return;
    SetDrawingModified(view);
    // With more than one view of the drawing, each caption gets its view number; a single view
    // shows none.
    if (CountDrawingViews(view) > 1) {
        for (HWND v = WalkStart(); v != nullptr; v = GetNextView(v)) {
            PDBINFO* block = GetViewBlock(v);
            if (block != nullptr && block->drawingId == own->drawingId) {
                UpdateViewTitle(v, block->engineDb, block->viewNumber);
            }
        }
    } else {
        UpdateViewTitle(view, own->engineDb, 0);
    }
    own->untitledNumber = 0;
    FitViewToPaper();
    // The new drawing brings its own paper and scale (an import sets them after the window was
    // made and the tool panel had shown the new window's default paper).
    RefreshToolPanelPaperAndScale();
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
}

void CloseUntouchedViews()
{
    for (HWND v = WalkStart(); v != nullptr; v = GetNextView(v)) {
        PDBINFO* block = GetViewBlock(v);
        if (block == nullptr) break;
        if (block->fileName[0] != '\0' || block->modified != 0) continue;
        // Only views with no file name, no changes, and no database or no elements are closed.
        if (block->engineDb == nullptr || ZUriGetElmNum(block->engineDb) <= 0) {
            // Posting WM_CLOSE to the frame defers the close, so the table is not changed while
            // this walk is still running over it.
            PostMessageA(GetParent(v), WM_CLOSE, 0, 0);
        }
    }
}

void CenterViewScrollBars(HWND view)
{
    // Passes for a table view and also for a view whose own window long 0 is set but which is not
    // in the table.
    if (GetViewBlock(view) == nullptr && GetOwnViewBlock(view) == nullptr) return;
    SetScrollPos(view, SB_HORZ, 50, TRUE);
    SetScrollPos(view, SB_VERT, 50, TRUE);
}

int HasAttachedDb(HWND view, void* db)
{
    // With a view, its database is tested; with a null view, the given db is tested directly.
    void* record = view != nullptr ? GetViewDb(view) : db;
    if (record == nullptr) return 0;
    // The database pointer is read as an EngineDbRecord, whose rasterAttachment holds the attached
    // database.
    auto* attachment = static_cast<RasterAttachment*>(static_cast<EngineDbRecord*>(record)->rasterAttachment);
    return attachment != nullptr && attachment->attachedDb != nullptr ? 1 : 0;
}

void* ReadAttachedDbElement(HWND view, void* element, int mode, void* out)
{
    void* record = GetViewDb(view);
    if (record == nullptr) return nullptr;
    auto* attachment = static_cast<RasterAttachment*>(static_cast<EngineDbRecord*>(record)->rasterAttachment);
    if (attachment == nullptr || attachment->attachedDb == nullptr) return nullptr;
    return ZUriReadElement(element, mode, out, attachment->attachedDb);
}

namespace {

bool IsLayoutCell(HWND window)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // Every child whose class is not "SCBTN" counts as a layout cell.
    return lstrcmpiA(name, "SCBTN") != 0;
}

}  // namespace

HWND GetFirstLayoutCell(HWND view)
{
    if (view == nullptr) return nullptr;
    // Children are visited in z-order, skipping the "SCBTN" windows.
    HWND child = GetWindow(view, GW_CHILD);
    while (child != nullptr && !IsLayoutCell(child)) child = GetWindow(child, GW_HWNDNEXT);
    return child;
}

HWND GetNextLayoutCell(HWND cell)
{
    if (cell == nullptr) return nullptr;
    HWND next = GetWindow(cell, GW_HWNDNEXT);
    while (next != nullptr && !IsLayoutCell(next)) next = GetWindow(next, GW_HWNDNEXT);
    return next;
}

// ---- captions ----

void FormatViewCaption(char* out, size_t size, const char* title, int number, const char* fileName,
                       int referenceMode)
{
    // A null or zero-sized buffer gets nothing written.
    if (out == nullptr || size == 0) return;
    char text[1024];
    const char* name = title ? title : "";
    // A title that is a full path names where a batch import first saved the drawing, not the
    // drawing: its last part is the name, and the file name says where the drawing is now. Any
    // other title is a name a user gave, slashes and all ("1/100 平面図").
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    // A full path begins with a drive letter, a colon and a separator, or with two separators.
    const bool fullPath = (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' && isSeparator(name[2])) ||
                          (isSeparator(name[0]) && isSeparator(name[1]));
    const size_t separator = fullPath ? DbcsFindLastSeparator(name, std::strlen(name)) : static_cast<size_t>(-1);
    // Example: "C:\data\plan" shows as "plan"; a path ending in a separator keeps the whole title.
    if (separator != static_cast<size_t>(-1) && name[separator + 1] != '\0') name += separator + 1;
    if (fileName != nullptr && fileName[0] != '\0') {
        // Text is cut at 1023 bytes by snprintf.
        if (number != 0) std::snprintf(text, sizeof text, "%s : %d -[%s]", name, number, fileName);
        else std::snprintf(text, sizeof text, "%s -[%s]", name, fileName);
    } else {
        if (number != 0) std::snprintf(text, sizeof text, "%s : %d", name, number);
        else std::snprintf(text, sizeof text, "%s", name);
    }
    if (referenceMode) DbcsAppend(text, sizeof text, " (参照)");
    DbcsCopy(out, size, text);
}

void UpdateViewTitle(HWND view, void* db, int number)
{
    // Needs the block of the view that owns db; a database shown in no view leaves the caption
    // unchanged.
    PDBINFO* block = GetViewBlock(FindViewByDb(db));
    if (block == nullptr) return;
    // Static storage is shared between calls, so it is cleared again on each call.
    static DbInfoRecord info;  // 4 KB: kept off the stack of the window procedures
    std::memset(&info, 0, sizeof info);
    ZUriGetDBInfo(&info, db);
    // Terminates the title even if the engine filled the whole field.
    info.title[sizeof info.title - 1] = '\0';
    PDBINFO* own = GetViewBlock(view);
    // The file name and reference mode come from the view's own block, or from the db's view when
    // the view is not in the table.
    const PDBINFO* shown = own ? own : block;
    char caption[1024];
    FormatViewCaption(caption, sizeof caption, info.title, number, shown->fileName, shown->referenceMode);
    if (view != nullptr && IsWindow(view)) SetWindowTextA(GetParent(view), caption);
    // Makes the MDI window menu list show the new caption.
    if (HWND client = GetMdiClientWnd()) SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
}

// ---- the view lock ----

void LockActiveView()
{
    g_lockFlag = 1;
    // With no active view, the flag is set but no view is the locked one.
    g_lockedView = GetActiveView();
}

void UnlockView()
{
    g_lockFlag = 0;
    g_lockedView = nullptr;
}

int IsViewLocked() { return g_lockFlag; }
// Null never counts as the locked view.
int IsLockedView(HWND view) { return view != nullptr && view == g_lockedView ? 1 : 0; }
HWND GetLockedView() { return g_lockedView; }

// ---- the drawing-id counter ----

int NextDrawingId() { return ++g_drawingIdCounter; }
// The last id handed out, or 0 before the first.
int CurrentDrawingId() { return g_drawingIdCounter; }

// ---- closing ----

int DecideSavePrompt(const PDBINFO* block, int views, int closingAll)
{
    // No question for a missing block, a block without a database, or an unchanged drawing.
    if (block == nullptr || block->engineDb == nullptr || block->modified == 0) return 0;
    // Outside a close-all, only the last view of a drawing asks.
    if (!closingAll) return views > 1 ? 0 : 1;
    for (SavePromptEntry& entry : g_savePrompts) {
        // Entries fill from the front, so a drawing already asked about is found before the first
        // free entry. Example: closing views of drawings 5, 5, 7 asks for 5, skips the second 5
        // and asks for 7.
        if (entry.inUse != 1) {
            entry.inUse = 1;
            entry.drawingId = block->drawingId;
            DbcsCopy(entry.fileName, sizeof entry.fileName, block->fileName);
            return 1;
        }
        if (entry.drawingId == block->drawingId) return 0;
    }
    // When all 256 entries are taken, every further drawing asks.
    return 1;
}

int IsSavePromptNeeded(HWND view, int closingAll)
{
    return DecideSavePrompt(GetViewBlock(view), CountDrawingViews(view), closingAll);
}

// Empties the list, so the next close-all asks about every drawing again.
void ClearSavePromptList() { std::memset(g_savePrompts, 0, sizeof g_savePrompts); }

void ReleaseDrawingView(HWND view)
{
    // Leaves the keyboard-cursor mode and cancels the running command unless the keep flag is set;
    // both happen even when the block cannot be read.
    LeaveKeyCursorMode();
    if (!IsKeepCommandOnClose()) {
        if (HWND main = GetMainFrameWnd()) SendMessageA(main, WM_CAD_CANCEL_COMMAND, 0, 0);
    }
    PDBINFO* own = GetViewBlock(view);
    if (own == nullptr) {
        WriteSystemLogText(0, "Error", "Windowデータが読み取れません");
        // Without a block, the window long, the tool panel and the table slot are left untouched.
        return;
    }
    WriteSystemLog(3, "Window Exit", "HANDLE=%ld", static_cast<long>(reinterpret_cast<LONG_PTR>(view)));
    // A view whose severalViews is not 1 counts as the only view, and so its drawing's file is
    // unlocked.
    const int views = own->severalViews == 1 ? CountDrawingViews(view) : 0;
    // With two views left before this close, the other view (with the same file name) becomes
    // single: no number in its caption, severalViews 0, viewNumber 1.
    if (views == 2) {
        for (HWND v = WalkStart(); v != nullptr; v = GetNextView(v)) {
            PDBINFO* block = GetViewBlock(v);
            if (block == nullptr || v == view || block->drawingId != own->drawingId) continue;
            if (!SameText(block->fileName, own->fileName)) continue;
            UpdateViewTitle(v, block->engineDb, 0);
            block->severalViews = 0;
            block->viewNumber = 1;
        }
    } else if (views > 2) {
        // With more views, the others are renumbered from 1 in walk order. Example: closing view 2
        // of 1, 2, 3 leaves views 1 and 2.
        int number = 0;
        for (HWND v = WalkStart(); v != nullptr; v = GetNextView(v)) {
            PDBINFO* block = GetViewBlock(v);
            if (block == nullptr || v == view || block->drawingId != own->drawingId) continue;
            block->viewNumber = ++number;
            UpdateViewTitle(v, block->engineDb, number);
        }
    } else if (own->engineDb != nullptr) {
        // The file lock is released only when this was the drawing's last view.
        UnlockDrawingFile(own);
    }
    // From here GetViewBlock and GetOwnViewBlock give null for this view.
    SetWindowLongPtrA(view, 0, 0);
    NotifyToolPanelDrawingChanged();
    RemoveViewFromTable(view);
    // Closing the locked view also clears the lock.
    if (g_lockedView == view) UnlockView();
    WriteSystemLogText(3, "Window Exit", "End");
}
