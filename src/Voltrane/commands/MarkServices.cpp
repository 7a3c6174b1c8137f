/*
 * Wraps the engine's mark calls so the mark comes first, and turns highlighting on or off for
 * every element of a mark. The program's search block and pick filter live in one function-local
 * state, and the box searches around a point or the cursor run from here. Each search first copies
 * the kept block into the engine with ZUriDbSetSerch, so it follows the last block given to
 * SetSearchSettings. SearchAllKindsAtCursor is the exception: it swaps in a block of every kind
 * and then puts the engine's previous block back. The cursor searches destroy an empty mark and
 * hand back only a mark with members. PickElementAtPoint walks such a mark, asks the user to
 * confirm when several elements qualify, and destroys the mark before it returns.
 */
#include "commands/MarkServices.h"

#include <cstring>

#include "DravikDb.h"
#include "commands/CommandRunState.h"
#include "commands/ElementServiceSite.h"
#include "commands/ElementServices.h"
#include "core/LocalSettings.h"
#include "MemoryProbe.h"

namespace {

// Shared by every function here. search is the block handed to the engine before each search,
// filterFlags bit 0 turns on IsPickable's test, and lastPickMark is the last non-empty mark a
// cursor search returned.
struct PickState {
    SearchBlock search{};
    int filterFlags = 0;
    void* lastPickMark = nullptr;
};

// Created on first use and kept for the program's life, so values stored by SetSearchSettings and
// SetPickFilterFlags hold between calls.
PickState& State()
{
    static PickState state;
    return state;
}

CElementServiceSite& Site() { return GetElementServiceSite(); }

// Rejects null and any pointer whose first pointer-sized word can't be read; it does not check
// that the memory really is a mark.
bool IsMark(void* mark) { return mark != nullptr && !IsBadReadMemory(mark, sizeof(void*)); }

}  // namespace

void* CadCreateMark(void* database) { return ZUriCreateMark(database); }
int CadDestroyMark(void* mark) { return ZUriDestroyMark(mark); }
int CadSetMark(void* mark, void* element) { return ZUriSetMark(element, mark); }
int CadRemoveFromMark(void* mark, void* element) { return ZUriDelMark(element, mark); }
void* CadGetNextMark(void* mark, void* previous) { return ZUriGetNextMark(previous, mark); }
void* CadGetNextMarkMember(void* mark, void* previous) { return ZUriGetExtNextMark(previous, mark); }
void* CadGetPrevMark(void* mark, void* previous) { return ZUriGetBackMark(previous, mark); }
int CadCheckMark(void* mark, void* element) { return ZUriChkMark(element, mark); }
int CadGetMarkCount(void* mark) { return ZUriGetMarkNum(mark); }

// Returns 0 only for an unreadable mark pointer and 1 otherwise, including for a mark with no
// members.
int SetMarkHighlight(int set, void* mark)
{
    if (!IsMark(mark)) return 0;
    // The engine counts only marks it knows: an empty or unknown one leaves every database alone.
    if (ZUriGetMarkNum(mark) <= 0) return 1;
    // The mark's first word is taken as its database record; when that record is writable it is
    // flagged modified before any node changes.
    auto* db = *static_cast<EngineDbRecord**>(mark);
    if (db != nullptr && !IsBadWriteMemory(db, sizeof *db)) db->modified = 1;
    // Setting uses the colour held in the shared run state at the time of the call; clearing drops
    // only the flag and leaves each node's colour as it was.
    const int colour = GetCommandRunState().highlightColor;
    auto change = [&](EngineNode* node) {
        if (set) {
            node->flags |= kNodeHighlighted;
            node->highlightColour = colour;
        } else {
            node->flags &= ~kNodeHighlighted;
        }
    };
    // The extended walk is used. A node whose type IsHighlightComposite accepts also has its
    // members changed by the same lambda, so set and clear reach the same nodes.
    for (void* e = ZUriGetExtNextMark(nullptr, mark); e != nullptr; e = ZUriGetExtNextMark(e, mark)) {
        auto* node = static_cast<EngineNode*>(e);
        change(node);
        if (IsHighlightComposite(node->record.type, true)) ForEachCompositeMember(node, true, change);
    }
    return 1;
}

// Returns 0 only for a null or unreadable argument of operations 0 and 101. Operation 100 and any
// unknown operation return 1, and an unknown one changes nothing.
int SetSearchSettings(int operation, INT_PTR value)
{
    switch (operation) {
    case 0: {
        auto* block = reinterpret_cast<const SearchBlock*>(value);
        if (block == nullptr || IsBadReadMemory(block, sizeof *block)) return 0;
        // The block is copied into the kept state before the engine gets it, so later searches
        // re-send this copy and the caller's buffer is not needed afterwards.
        State().search = *block;
        ZUriDbSetSerch(&State().search);
        return 1;
    }
    case 100: QmSetLockLaySearchMode(1); return 1;
    case 101: {
        // pair[0] is read as the option and pair[1] is overwritten with the engine's answer, which
        // is why the check covers two ints.
        auto* pair = reinterpret_cast<int*>(value);
        if (pair == nullptr || IsBadWriteMemory(pair, 2 * sizeof(int))) return 0;
        pair[1] = ZUriDbSetSerchOption(pair[0]);
        return 1;
    }
    default: return 1;
    }
}

// Copies out the kept block (operation 0) or the lock-layer search mode (100). Any other operation
// writes nothing and still returns 1; 0 comes only from an unwritable out.
int GetSearchSettings(int operation, void* out)
{
    if (operation == 0) {
        if (out == nullptr || IsBadWriteMemory(out, sizeof(SearchBlock))) return 0;
        std::memcpy(out, &State().search, sizeof(SearchBlock));
    } else if (operation == 100) {
        if (out == nullptr || IsBadWriteMemory(out, sizeof(int))) return 0;
        *static_cast<int*>(out) = QmGetLockLaySearchMode();
    }
    return 1;
}

const SearchBlock& CurrentSearchBlock() { return State().search; }

// Starts from a zero block, so every field not set here stays 0.
SearchBlock MakeProgramSearchBlock(uint32_t typeMask, uint32_t word4)
{
    SearchBlock block{};
    block.mode = 3;
    block.typeMask = typeMask;
    block.word2 = -1;
    block.word3 = 0xffff;
    block.word4 = word4;
    block.word5 = 255;
    block.word6 = 255;
    return block;
}

// The aperture is the per-user setting itself, so that the picks follow the settings as they
// are read.
int GetPickAperture() { return GetLocalSettingsLive().iCursorFindArea; }

// With the aperture at 5, SetPickAperture(10) stores 10 and returns 5; a following
// SetPickAperture(999) returns 0 and the 10 stays. The write goes through a reference into the
// live per-user settings.
int SetPickAperture(int pixels)
{
    if (pixels < 1 || pixels > 998) return 0;
    int& aperture = GetLocalSettingsLive().iCursorFindArea;
    const int previous = aperture;
    aperture = pixels;
    return previous;
}

double GetPickApertureInDrawingUnits()
{
    const double scale = Site().ViewModeScale(Site().ActiveView());
    const int aperture = GetPickAperture();
    return scale > 0.0 ? aperture / scale : aperture;
}

void SetPickFilterFlags(int flags) { State().filterFlags = flags; }

// Searches the active view's database with the caller's box and the kept block. It returns the
// engine's mark, empty or not, or null when there is no view or database.
void* FindFrameElement(const SearchBox* condition)
{
    HWND view = Site().ActiveView();
    void* db = Site().ViewDatabase(view);
    if (view == nullptr || db == nullptr) return nullptr;
    ZUriDbSetSerch(&State().search);
    return ZUriGetWakuElement(condition, db, Site().ViewDataBlock(view));
}

namespace {
// A square of half-width a centred on the point, in the order x - a, y + a, x + a, y - a. For the
// point (10, 20) with a = 2 this gives (8, 22, 12, 18).
SearchBox BoxAround(double x, double y)
{
    const double a = GetPickApertureInDrawingUnits();
    return SearchBox{x - a, y + a, x + a, y - a};
}

// A mark with members goes to the caller and is remembered as lastPickMark. An empty mark is
// destroyed here, so callers never receive one. *mark is written in both cases whenever mark is
// non-null.
int KeepIfFound(void* found, void** mark)
{
    if (found != nullptr && ZUriGetMarkNum(found) > 0) {
        State().lastPickMark = found;
        if (mark) *mark = found;
        return 1;
    }
    if (found != nullptr) ZUriDestroyMark(found);
    if (mark) *mark = nullptr;
    return 0;
}

// Both cursor searches share this path. The extended one focuses the view first and calls the
// engine's Ex search with the extra argument 100; the plain one uses ZUriGetWakuElement.
int SearchAtCursor(void** mark, bool extended)
{
    HWND view = Site().ActiveView();
    void* db = Site().ViewDatabase(view);
    if (view == nullptr || db == nullptr) {
        if (mark) *mark = nullptr;
        return 0;
    }
    // No cursor point, no search: never a box around the origin.
    HostPoint at{};
    if (!Site().CursorWorldPoint(&at)) {
        if (mark) *mark = nullptr;
        return 0;
    }
    const SearchBox box = BoxAround(at.x, at.y);
    if (extended) Site().FocusView(view);
    // The kept block is sent again just before the search, so the search uses the program's block
    // whatever the engine was given in the meantime.
    ZUriDbSetSerch(&State().search);
    void* found = extended ? ZUriGetWakuElementEx(&box, db, Site().ViewDataBlock(view), 100)
                           : ZUriGetWakuElement(&box, db, Site().ViewDataBlock(view));
    return KeepIfFound(found, mark);
}
}  // namespace

int SetSearchBoxAtCursor(void** mark) { return SearchAtCursor(mark, false); }

// Returns a non-empty mark or null. Unlike SetSearchBoxAtCursor, it does not record the mark in
// lastPickMark and does not use the kept block.
void* SearchAllKindsAtCursor()
{
    HWND view = Site().ActiveView();
    void* db = Site().ViewDatabase(view);
    HostPoint at{};
    if (view == nullptr || db == nullptr || !Site().CursorWorldPoint(&at)) return nullptr;
    const SearchBox box = BoxAround(at.x, at.y);
    // The engine's current block is saved here and restored after the search, so the block built
    // by MakeProgramSearchBlock(0, 0xffffff) is in force for this one search only.
    SearchBlock saved{};
    ZUriDbGetSerch(&saved);
    const SearchBlock all = MakeProgramSearchBlock(0, 0xffffff);
    ZUriDbSetSerch(&all);
    void* found = ZUriGetWakuElement(&box, db, Site().ViewDataBlock(view));
    ZUriDbSetSerch(&saved);
    if (found != nullptr && ZUriGetMarkNum(found) <= 0) {
        ZUriDestroyMark(found);
        found = nullptr;
    }
    return found;
}
int FindFrameElementsAtCursor(void** mark) { return SearchAtCursor(mark, true); }

namespace {
// The host library's element read and highlight colour come back to this program as messages;
// the program reads the same values directly.
bool IsPickable(void* element, void* db)
{
    // Without filter bit 0 every element passes. With it, an element that can't be read is
    // rejected, and so is a point element whose colour field is 0.
    if ((State().filterFlags & 1) == 0) return true;
    ElementRecord record{};
    if (ZUriReadElement(element, 0, &record, db) != element) return false;
    return !(record.type == kElementPoint && record.colour == 0);
}

// Iterates a mark in the order a pick uses: in group mode through the extended member walk,
// otherwise forwards or backwards as the elementHitForward setting says.
struct Candidates {
    void* mark;
    bool groupMode;
    bool forward;

    void* First() const { return Next(nullptr); }
    void* Next(void* previous) const
    {
        if (groupMode) return CadGetNextMarkMember(mark, previous);
        return forward ? CadGetNextMark(mark, previous) : CadGetPrevMark(mark, previous);
    }
};
}  // namespace

// Returns 1 with *element set to the chosen element, or 0 with it null. Once the search has run,
// every path destroys the mark, switches group finding back off and restores the cursor's screen
// position.
int PickElementAtPoint(void** element, double x, double y, int groupMode)
{
    if (element) *element = nullptr;
    HWND view = Site().ActiveView();
    void* db = Site().ViewDatabase(view);
    if (view == nullptr || db == nullptr) return 0;
    ZUriSerchSetGrpFind(groupMode ? 1 : 0);
    POINT savedCursor{};
    GetCursorPos(&savedCursor);

    const SearchBox box = BoxAround(x, y);
    ZUriDbSetSerch(&State().search);
    void* mark = ZUriGetWakuElement(&box, db, Site().ViewDataBlock(view));
    const Candidates walk{mark, groupMode != 0, Site().Settings().elementHitForward != 0};
    const bool lockMode = QmGetLockLaySearchMode() == 1;
    // A candidate fails if it is on a locked layer while the lock-layer search mode is 1. In group
    // mode it also fails when IsPickable rejects it.
    auto usable = [&](void* e) {
        if (lockMode && QmIsLockLayer(e, db, nullptr)) return false;
        return !walk.groupMode || IsPickable(e, db);
    };

    void* chosen = nullptr;
    const int count = mark != nullptr ? ZUriGetMarkNum(mark) : 0;
    // With exactly one find, only the group-mode filter applies and no question is asked.
    if (count == 1) {
        void* only = walk.First();
        if (only != nullptr && (!walk.groupMode || IsPickable(only, db))) chosen = only;
    } else if (count > 1) {
        // The first pass counts usable candidates so that a single usable one is taken without a
        // question; with two or more, each is offered in turn.
        int usableCount = 0;
        for (void* e = walk.First(); e != nullptr; e = walk.Next(e))
            if (usable(e)) ++usableCount;
        const bool ask = usableCount > 1;
        CommandRunState& run = GetCommandRunState();
        for (void* e = walk.First(); e != nullptr && usableCount > 0; e = walk.Next(e)) {
            if (!usable(e)) continue;
            if (!ask) {
                chosen = e;
                break;
            }
            uint32_t savedFlags = 0;
            int savedColour = 0;
            // Each offered element is shown in a temporary colour. Its own flags and colour are
            // saved, and the run-state colour is set to the local highlight colour plus 257 just
            // for HighlightElement. The saved look is put back after the answer.
            GetElementHighlight(e, &savedFlags, &savedColour);
            Site().RedrawElementInViews(view, 2, e);
            const int savedValue = run.highlightColor;
            run.highlightColor = GetLocalSettingsLive().iHighlightColor + 257;
            HighlightElement(nullptr, e);
            run.highlightColor = savedValue;
            const int answer = Site().AskYesNoCancel(Site().Settings().yesNoText.c_str());
            SetElementHighlight(nullptr, e, savedFlags, savedColour);
            // Yes takes this element, No moves on to the next usable one, and Cancel ends with
            // none. Answering No to every candidate also leaves none chosen.
            if (answer == IDYES) {
                chosen = e;
                break;
            }
            if (answer == IDCANCEL) break;
        }
    }
    ZUriSerchSetGrpFind(0);
    SetCursorPos(savedCursor.x, savedCursor.y);
    if (mark != nullptr) ZUriDestroyMark(mark);
    if (element) *element = chosen;
    return chosen != nullptr ? 1 : 0;
}
