/*
 * Answers the element-family messages that plug-ins send to the program: element reads and writes,
 * tags, user data, highlights, groups, marks, undo, searches, links and placement copies.
 * ProcessWindowMessage handles only message map 0 and passes each message to Answer, which tries
 * three switch functions in turn. Each function assumes it handles the message and clears handled
 * in its default case, so the first one that knows the message supplies the result. Most cases
 * pass the parameter record checked by Param to a service function, and raw pointers are probed
 * before they are read or written.
 */
#include "commands/ElementMessages.h"

#include "DravikDb.h"
#include "HostMessages.h"
#include "HostRecords.h"
#include "commands/ElementExtents.h"
#include "commands/ElementServiceSite.h"
#include "commands/ElementServices.h"
#include "commands/HostServiceDispatch.h"
#include "commands/LinkTags.h"
#include "commands/MarkServices.h"
#include "commands/PlacementCopy.h"
#include "commands/TempDatabase.h"
#include "commands/UndoServices.h"
#include "view/ViewServices.h"
#include "MemoryProbe.h"

namespace {

// A plain cast with no check; the cases that use it either probe the pointer themselves or hand it
// straight to a service.
template <typename T>
T* Ptr(LPARAM value)
{
    return reinterpret_cast<T*>(value);
}

LRESULT AsResult(void* pointer) { return reinterpret_cast<LRESULT>(pointer); }

void* VoidOf(INT_PTR value) { return reinterpret_cast<void*>(value); }

// A record the plug-in hands in: null, or too short to read, answers 0 before any field is read.
CmdParamRecord* Param(LPARAM lParam)
{
    auto* param = reinterpret_cast<CmdParamRecord*>(lParam);
    return param != nullptr && !IsBadReadMemory(param, sizeof *param) ? param : nullptr;
}

// Unknown messages set handled to false and answer 0; the caller must have set handled to true
// beforehand.
LRESULT MessageOfElements(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // Computed for every message, including those whose lParam is not a parameter record; those
    // cases ignore p and use Ptr instead.
    CmdParamRecord* p = Param(lParam);
    ElementServiceState& state = GetElementServiceState();
    switch (uMsg) {
    case WM_CADDB_READ_ELEMENT: return ReadElementService(p);
    // The element record is passed unprobed, unlike the record-based cases.
    case WM_CADDB_ADD_ELEMENT: return AsResult(AddElementToActiveDrawing(Ptr<const ElementRecord>(lParam)));
    case WM_CADDB_APPEND_ELEMENT: return AsResult(AppendElementService(p));
    case WM_CADDB_CHANGE_ELEMENT: return ChangeElementService(p);
    case WM_CADDB_DELETE_ELEMENT: return DeleteElementChecked(static_cast<int>(wParam), p);
    case WM_CADDB_DELETE_MARKED: return DeleteMarkedElements(Ptr<void>(lParam));
    // Tag number 0 is refused without an engine call.
    case WM_CADDB_GET_TAG: return wParam == 0 ? 0 : ZUriGetTag(Ptr<void>(lParam), static_cast<int>(wParam));
    case WM_CADDB_SET_TAG:
        if (wParam == 0 || p == nullptr) return 0;
        // The drawing is marked modified before the tag is set, whatever the engine answers.
        GetElementServiceSite().SetActiveDrawingModified();
        return ZUriSetTag(VoidOf(p->value1), static_cast<int>(wParam), static_cast<int>(p->value2));
    case WM_CADDB_GET_TAG_STRING: {
        if (p == nullptr) return 0;
        // A buffer too small for the text is refused instead of written past.
        const int needed = ZUriGetTagString(VoidOf(p->element), nullptr);
        // The first call, with a null buffer, returns the length the text needs. The probe runs
        // only when a buffer is given and the length is positive; with a null buffer the second
        // call receives null as well.
        if (p->text != nullptr && needed > 0 && IsBadWriteMemory(p->text, needed)) return 0;
        return ZUriGetTagString(VoidOf(p->element), p->text);
    }
    case WM_CADDB_SET_TAG_STRING:
        // The plug-in's text is probed for up to 1024 characters before it is stored.
        if (p == nullptr || (p->text != nullptr && IsBadStringMemory(p->text, 1024))) return 0;
        GetElementServiceSite().SetActiveDrawingModified();
        return ZUriSetTagString(VoidOf(p->element), p->text);
    case WM_CAD_GET_USERDATA:
        // User data is a fixed 256-byte block, probed for writing here and for reading in the set
        // case.
        if (lParam == 0 || IsBadWriteMemory(Ptr<void>(lParam), 256)) return 0;
        return ZUriGet256UserData(VoidOf(wParam), Ptr<void>(lParam));
    case WM_CAD_SET_USERDATA:
        if (lParam == 0 || IsBadReadMemory(Ptr<void>(lParam), 256)) return 0;
        GetElementServiceSite().SetActiveDrawingModified();
        return ZUriSet256UserData(VoidOf(wParam), Ptr<const void>(lParam));
    case WM_CADDB_FF_TAG: {
        // Reads the data pointer that WM_CADDB_SET_FF_TAG_DATA stored in the shared service state,
        // so that message must come first. A nonzero wParam selects the header variant.
        void* db = GetElementServiceSite().ViewDatabase(GetElementServiceSite().ActiveView());
        return wParam != 0 ? ZUriFFTagFasHeader(Ptr<void>(lParam), state.ffTagData, db)
                           : ZUriFFTagElement(Ptr<void>(lParam), state.ffTagData, db);
    }
    // Only the pointer is kept, so the plug-in's data must stay valid until the tag messages that
    // use it.
    case WM_CADDB_SET_FF_TAG_DATA: state.ffTagData = Ptr<void>(lParam); return 1;
    case WM_CAD_SET_APPEND_KEEP_FIELDS:
        // Plug-ins take 0 for an answer, whether the switch changed or not.
        if (wParam == 0 || wParam == 1) state.keepFields = static_cast<int>(wParam);
        return 0;
    case WM_CAD_HIGHLIGHT_ELEMENT: return HighlightElement(nullptr, Ptr<void>(lParam));
    case WM_CAD_CLEAR_ELEMENT_HIGHLIGHT:
        return ClearElementHighlight(GetElementServiceSite().ActiveView(), Ptr<void>(lParam));
    case WM_CAD_CLEAR_ALL_HIGHLIGHTS: {
        // A zero lParam means the database of the active view.
        void* db = lParam != 0 ? Ptr<void>(lParam)
                               : GetElementServiceSite().ViewDatabase(GetElementServiceSite().ActiveView());
        return ClearAllHighlights(db);
    }
    case WM_CADDB_MARK_MEMBERS: return SetMarkHighlight(static_cast<int>(wParam), Ptr<void>(lParam));
    case WM_CADDB_GROUP_HEADER: return AsResult(GroupHeaderService(p));
    case WM_CADDB_FIRST_MEMBER: return AsResult(FirstMemberService(p));
    case WM_CADDB_NEXT_MEMBER: return AsResult(NextMemberService(p));
    case WM_CADDB_APPEND_FGROUP: return AsResult(AppendFgroupService(p));
    case WM_CADDB_MAKE_GROUP: return AsResult(MakeGroupFromMark(p));
    case WM_CADDB_ADD_MEMBER: return AddMarkToGroup(p);
    case WM_CADDB_REPLACE_GROUP: return ExplodeGroupInstance(p);
    case WM_CADDB_COPY_MEMBERS: return ExplodeComposite(p);
    case WM_CAD_OPEN_DRAWING: return p ? OpenDrawingByName(p->text) : 0;
    case WM_CAD_CLOSE_DRAWING: return p ? CloseDrawingByName(p->text) : 0;
    case WM_CAD_CLEAR_KEEP_CMD_ON_CLOSE: SetKeepCommandOnClose(0); return 0;
    default: handled = false; return 0;
    }
}

// Same pattern as the element messages: handled is cleared only in the default case.
LRESULT MessageOfMarksAndUndo(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled)
{
    CmdParamRecord* p = Param(lParam);
    switch (uMsg) {
    case WM_CADDB_UNDO_BEGIN: return BeginUndoStep();
    case WM_CADDB_UNDO: return UndoLastStep();
    case WM_CADDB_REDO: return RedoLastStep();
    case WM_CADDB_UNDO_CLEAR: return ClearUndo(Ptr<void>(lParam));
    case WM_CADDB_CREATE_MARK: return AsResult(CadCreateMark(Ptr<void>(lParam)));
    case WM_CADDB_DESTROY_MARK: return CadDestroyMark(Ptr<void>(lParam));
    // The mark cases need a readable parameter record; without one they answer 0 and make no
    // engine call.
    case WM_CADDB_SET_MARK: return p ? CadSetMark(VoidOf(p->value1), VoidOf(p->value2)) : 0;
    case WM_CADDB_DEL_MARK: return p ? CadRemoveFromMark(VoidOf(p->value1), VoidOf(p->value2)) : 0;
    case WM_CADDB_NEXT_MARK: return p ? AsResult(CadGetNextMark(VoidOf(p->value1), VoidOf(p->value2))) : 0;
    case WM_CADDB_NEXT_MARK_EXT: return p ? AsResult(CadGetNextMarkMember(VoidOf(p->value1), VoidOf(p->value2))) : 0;
    case WM_CADDB_CHECK_MARK: return p ? CadCheckMark(VoidOf(p->record), VoidOf(p->element)) : 0;
    case WM_CADDB_MARK_COUNT: return CadGetMarkCount(Ptr<void>(lParam));
    case WM_CADDB_SET_SEARCH: return SetSearchSettings(static_cast<int>(wParam), lParam);
    case WM_CADDB_GET_SEARCH: return GetSearchSettings(static_cast<int>(wParam), Ptr<void>(lParam));
    case WM_CAD_SET_GROUP_SEARCH: ZUriSerchSetGrpFind(static_cast<int>(lParam)); return 0;
    case WM_CADDB_GET_FRAME_ELEMENT: {
        // A given condition is copied into this static after its memory is probed, so the search
        // reads the program's own copy. With lParam 0 the search gets null, not the condition
        // stored by an earlier call.
        static SearchBox condition;
        const SearchBox* given = Ptr<const SearchBox>(lParam);
        if (given != nullptr) {
            if (IsBadReadMemory(given, sizeof *given)) return 0;
            condition = *given;
        }
        return AsResult(FindFrameElement(given != nullptr ? &condition : nullptr));
    }
    default: handled = false; return 0;
    }
}

LRESULT MessageOfLinksAndPlacement(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled)
{
    CmdParamRecord* p = Param(lParam);
    switch (uMsg) {
    case WM_CAD_LINK_SET: return SetLinkEntry(p);
    case WM_CAD_LINK_GET: return GetLinkEntry(p);
    case WM_CAD_LINK_ENTRY_COUNT: return GetLinkEntryCount(p);
    case WM_CAD_LINK_UPDATE: return UpdateLinkEntry(p);
    case WM_CAD_LINK_REMOVE: return RemoveLink(p);
    case WM_CADDB_LINK_SEARCH: return AsResult(SearchLinks(p));
    case WM_CAD_ELEMENT_EXTENT:
        // The record field carries the box that receives the extent.
        return p ? GetElementExtent(p->view, VoidOf(p->value1), VoidOf(p->element), Ptr<SearchBox>(p->record)) : 0;
    case WM_CAD_TEMP_DB: return TempDbOperation(wParam, p);
    case WM_CAD_GET_TEMP_DB: return AsResult(GetTempDb());
    case WM_CADDB_SET_PLACEMENT:
        return SetPlacementTransform(static_cast<int>(wParam), Ptr<const PlacementTransformRecord>(lParam));
    // The plain append and change pass -1 as the layer; the extended messages take the layer from
    // value1.
    case WM_CADDB_APPEND: return AsResult(AppendMarkPlaced(Ptr<void>(lParam), -1));
    case WM_CADDB_CHANGE: return AsResult(ChangeMarkPlaced(static_cast<int>(wParam), Ptr<void>(lParam), -1));
    case WM_CADDB_APPEND_EX:
    case WM_CADDB_CHANGE_EX: {
        const bool change = uMsg == WM_CADDB_CHANGE_EX;
        // Refused without a record or for a wParam above 1.
        if (p == nullptr || wParam > 1) return 0;
        void* mark = VoidOf(p->transform);
        const int layer = static_cast<int>(p->value1);
        // With wParam 0, the mark comes from transform and the layer from value1. With wParam 1,
        // the page variants also take value2 and value3; for example, value1 2 and value2 3 call
        // AppendElementsToPage(0, mark, 2, 3, value3).
        if (wParam == 0) return AsResult(change ? ChangeMarkPlaced(0, mark, layer) : AppendMarkPlaced(mark, layer));
        const int page = static_cast<int>(p->value2), value = static_cast<int>(p->value3);
        return AsResult(change ? ChangeElementsOnPage(0, mark, layer, page, value)
                               : AppendElementsToPage(0, mark, layer, page, value));
    }
    case WM_CADDB_MEM_CHANGE: return TransformMarkedElements(VoidOf(wParam), Ptr<void>(lParam), -1);
    case WM_CADDB_APPEND_MEMBERS: {
        // Fast access stays on only while the group is built and goes off again whatever the
        // result.
        ZUriFastAccessOn();
        void* head = MakeCompositeFromMark(p, kElementGroup, 0);
        ZUriFastAccessOff();
        return AsResult(head);
    }
    default: handled = false; return 0;
    }
}

}  // namespace

// handled is set back to true before each group because the previous group's default case cleared
// it. Messages no group knows leave handled false.
LRESULT CCadSysCmdElement::Answer(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = true;
    LRESULT result = MessageOfElements(uMsg, wParam, lParam, handled);
    if (handled) return result;
    handled = true;
    result = MessageOfMarksAndUndo(uMsg, wParam, lParam, handled);
    if (handled) return result;
    handled = true;
    return MessageOfLinksAndPlacement(uMsg, wParam, lParam, handled);
}

BOOL CCadSysCmdElement::ProcessWindowMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                             DWORD mapId)
{
    // Messages of other maps are declined and lResult is left untouched.
    if (mapId != 0) return FALSE;
    bool handled = false;
    const LRESULT result = Answer(uMsg, wParam, lParam, handled);
    if (handled) lResult = result;
    return handled ? TRUE : FALSE;
}

void InstallElementMessages(CCadSysCmd& services)
{
    // The single static family object is registered each time this runs.
    static CCadSysCmdElement family;
    services.SetFamily(CCadSysCmd::kElementMember, &family);
}
