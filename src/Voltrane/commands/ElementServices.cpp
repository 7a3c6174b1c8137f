/*
 * Implements the element, highlight, group, drawing-event and file-name services behind the
 * plug-in messages. Each service takes its database from the view in a CmdParamRecord, or from the
 * active view through the element service site. Services that store or change a record copy the
 * caller's record first and check its page with CheckPageEditable. Unless keepFields is set in the
 * process-wide ElementServiceState, they also pass the copy through FlattenElementRecord before
 * the ZUri engine call. Successful changes mark the view modified through the site, and many entry
 * points first call RequestAuxViewRefresh. Services that work on a mark fetch the next handle with
 * ZUriGetNextMark before the current element can be deleted.
 */
#include "commands/ElementServices.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "DravikDb.h"
#include "HostMessages.h"
#include "commands/CommandRunState.h"
#include "commands/ElementServiceSite.h"
#include "commands/CommandCatalog.h"
#include "commands/SystemCommandDispatcher.h"
#include "core/Dbcs.h"
#include "drawing/DrawingOpen.h"
#include "mainframe/MainFrame.h"
#include "view/ViewTable.h"
#include "MemoryProbe.h"

namespace {

CElementServiceSite& Site() { return GetElementServiceSite(); }

// Element handles from the engine are cast straight to the engine's node layout, so callers check
// the handle first, as the highlight services do with IsUsableElement.
EngineNode* NodeOf(void* element) { return static_cast<EngineNode*>(element); }

// An element handle a plug-in handed in, confirmed by the engine: in the database when it is
// known, otherwise among all the engine's elements (a copy of an element's parameters onto itself
// answers 1 for a live element and changes nothing).
bool IsUsableElement(void* element, void* database)
{
    if (element == nullptr) return false;
    if (database != nullptr) return ZUriReadElement(element, 0, nullptr, database) == element;
    return ZUriElementParamCopy(element, element) == 1;
}

void SetDouble(ElementRecord& record, int offset, double value)
{
    // memcpy writes the double at a raw byte offset, which may be unaligned (49 is not a multiple
    // of 8), without breaking alignment or aliasing rules.
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + offset, &value, sizeof value);
}


// Zeroes each listed offset and then sets the unit offset to 1.0. For example, a circle gets
// offsets 49, 65 and 73 zeroed and offset 81 set to 1.0.
void ZeroThenUnit(ElementRecord& record, std::initializer_list<int> zeroes, int unit)
{
    for (int offset : zeroes) SetDouble(record, offset, 0.0);
    SetDouble(record, unit, 1.0);
}

int PageDetectBit(const EngineDbRecord& db, int page)
{
    // Each detectMask word covers 32 pages, and a set bit lets CheckPageEditable accept the page.
    // Page 70 reads word 2 (70/32) at bit 6 (70%32).
    return (db.pageState.detectMask[page / 32] >> (page % 32)) & 1;
}

// A null view means the active view, so the highlight services work with or without a view.
HWND ViewOrActive(HWND view) { return view != nullptr ? view : Site().ActiveView(); }

}  // namespace

ElementServiceState& GetElementServiceState()
{
    // A function-local static, created on the first call and shared by every service for the rest
    // of the process.
    static ElementServiceState state;
    return state;
}

void RequestAuxViewRefresh() { GetFrameFlags().auxViewRefresh = 1; }

void* ParamViewDatabase(const CmdParamRecord& param) { return Site().ViewDatabase(param.view); }

int CheckPageEditable(int page, void* database)
{
    CElementServiceSite& site = Site();
    // Negative pages are refused as well as pages above 511: both lie outside the page masks.
    if (page < 0 || page / 32 > 15) {
        char text[96];
        // snprintf bounds the text to the 96-byte buffer, and the box is shown before the page is
        // refused.
        std::snprintf(text, sizeof text, "現在のページ[%d]は不適切です。", page);
        site.ShowMessage(text, "エラー", MB_OK);
        return 0;
    }
    // Without a database, the active view's database is used. With no drawing at all, the page is
    // accepted, so callers that hold no database are not blocked.
    if (database == nullptr) database = site.ViewDatabase(site.ActiveView());
    if (database == nullptr) return 1;
    if (PageDetectBit(*static_cast<EngineDbRecord*>(database), page)) return 1;
    CommandRunState& run = GetCommandRunState();
    // The message is shown only while pageCheckMessage is 1. It is cleared below, so later
    // refusals in the same command stay silent until the run state is reset.
    if (run.pageCheckMessage == 1) {
        // A non-zero language setting picks the English message; zero picks the Japanese one.
        if (site.Settings().language)
            site.ShowMessage("Read Only.", "Check", MB_OK);
        else
            site.ShowMessage("現在のページは参照のため要素の編集はできません。", "要素チェック", MB_OK);
    }
    run.pageCheckMessage = 0;
    return 0;
}

void FlattenElementRecord(ElementRecord& r)
{
    // Each case writes raw byte offsets of that type's record layout. Any type not listed,
    // including groups and composites, is left unchanged.
    switch (r.type) {
    case kElementLine:
    case kElementImage:
        SetDouble(r, 49, 0.0);
        SetDouble(r, 73, 0.0);
        break;
    case kElementFigureReference: SetDouble(r, 73, 0.0); break;
    case kElementPoint: SetDouble(r, 49, 0.0); break;
    case kElementCircle: ZeroThenUnit(r, {49, 65, 73}, 81); break;
    case kElementArc: ZeroThenUnit(r, {49, 83, 91}, 99); break;
    case kElementText: ZeroThenUnit(r, {128, 140, 148}, 156); break;
    case kElementEllipse: ZeroThenUnit(r, {49, 73, 89, 97}, 105); break;
    case kElementEllipticArc: ZeroThenUnit(r, {49, 73, 107, 115}, 123); break;
    default: break;
    }
}

void PlayAlertSound(int kind) { Site().AlertSound(kind); }

// ---- reading, adding, changing, deleting ----

LRESULT ReadElementService(CmdParamRecord* param)
{
    if (param == nullptr) return 0;
    Site().RefreshPlacementFlag(param->view);
    void* db = ParamViewDatabase(*param);
    void* out = reinterpret_cast<void*>(param->value1);
    // A null output buffer is allowed and only the handle is answered. A non-null buffer must be
    // writable for a whole kElementRecordSize record, otherwise 0 is returned without reading.
    if (db == nullptr || (out != nullptr && IsBadWriteMemory(out, kElementRecordSize))) return 0;
    // param->record is passed as the read mode and value1 as the buffer; the engine's returned
    // handle becomes the message answer.
    return reinterpret_cast<LRESULT>(ZUriReadElement(reinterpret_cast<void*>(param->element),
                                                     static_cast<int>(param->record),
                                                     reinterpret_cast<void*>(param->value1), db));
}

namespace {
void* StoreNewElement(const ElementRecord* record, void* db)
{
    // Works on a local copy, so flattening never writes into the caller's record, and the page
    // check uses the copy's page before anything is stored.
    ElementRecord copy;
    std::memcpy(&copy, record, sizeof copy);
    if (!CheckPageEditable(copy.page, db)) return nullptr;
    if (!GetElementServiceState().keepFields) FlattenElementRecord(copy);
    return ZUriAppendElement(&copy, db);
}
}  // namespace

void* AddElementToActiveDrawing(const ElementRecord* record)
{
    CElementServiceSite& site = Site();
    if (record == nullptr || IsBadReadMemory(record, sizeof *record)) return nullptr;
    // The active drawing is marked modified before the view, database and page checks run, while
    // the view is marked only after a successful store.
    site.SetActiveDrawingModified();
    HWND view = site.ActiveView();
    void* db = site.ViewDatabase(view);
    if (view == nullptr || db == nullptr) return nullptr;
    void* element = StoreNewElement(record, db);
    if (element != nullptr) site.SetViewModified(view);
    return element;
}

void* AppendElementService(CmdParamRecord* param)
{
    if (param == nullptr) return nullptr;
    auto* record = reinterpret_cast<const ElementRecord*>(param->value1);
    void* db = ParamViewDatabase(*param);
    // value1 carries the record pointer, and a full ElementRecord must be readable there before
    // StoreNewElement copies it.
    if (db == nullptr || record == nullptr || IsBadReadMemory(record, sizeof *record)) return nullptr;
    void* element = StoreNewElement(record, db);
    if (element != nullptr) Site().SetViewModified(param->view);
    return element;
}

LRESULT ChangeElementService(CmdParamRecord* param)
{
    if (param == nullptr) return 0;
    auto* record = reinterpret_cast<const ElementRecord*>(param->value1);
    void* db = ParamViewDatabase(*param);
    if (db == nullptr || record == nullptr || IsBadReadMemory(record, sizeof *record)) return 0;
    // Reads the current node first; a handle that is not in the database answers 0 before anything
    // is copied.
    void* element = ZUriReadElement(reinterpret_cast<void*>(param->element), static_cast<int>(param->record),
                                    nullptr, db);
    if (element == nullptr) return 0;
    EngineNode image;
    // The copy starts as the whole engine node and only its record part is overlaid below, so node
    // fields outside the record survive the change.
    std::memcpy(&image, element, sizeof image);
    // The element's current DIB handle is remembered before the overlay, because the caller's
    // record may carry that same handle back.
    const HGLOBAL ownImage = NodeOf(element)->record.type == kElementImage
                                 ? reinterpret_cast<const ImageRecord*>(element)->dib
                                 : nullptr;
    std::memcpy(&image.record, record, sizeof image.record);
    // The page check uses the new record's page, so moving an element onto a reference page is
    // refused.
    if (!CheckPageEditable(image.record.page, db)) return 0;
    if (!GetElementServiceState().keepFields) FlattenElementRecord(image.record);
    void* changed = ZUriChangeElement(element, &image, db);
    // The engine keeps its own copy of an image block; the caller's block is released here,
    // but never the element's own block that a read handed out.
    if (changed != nullptr && image.record.type == kElementImage) {
        const HGLOBAL given = reinterpret_cast<const ImageRecord*>(&image.record)->dib;
        if (given != nullptr && given != ownImage) GlobalFree(given);
    }
    // The view is marked modified whether or not the engine accepted the change; the answer tells
    // the caller 1 or 0.
    Site().SetViewModified(param->view);
    return changed != nullptr ? 1 : 0;
}

LRESULT DeleteElementChecked(int switches, CmdParamRecord* param)
{
    RequestAuxViewRefresh();
    if (param == nullptr) return 0;
    void* db = ParamViewDatabase(*param);
    void* element = reinterpret_cast<void*>(param->element);
    ElementRecord record;
    // The record is read only to learn its page. A handle that does not read back answers 0
    // without touching the views.
    if (db == nullptr || element == nullptr || ZUriReadElement(element, 0, &record, db) != element) return 0;
    // Checked before the element leaves the screen, so a refused element stays visible.
    if (!CheckPageEditable(record.page, db)) return 0;
    // With switches bit 0 clear, the element is erased from the views with redraw mode 0 before it
    // is deleted.
    if ((switches & 1) == 0) Site().RedrawElementInViews(param->view, 0, element);
    Site().SetViewModified(param->view);
    return ZUriDeleteElement(element, db);
}

int DeleteMarkedElements(void* mark)
{
    RequestAuxViewRefresh();
    // mark points to a block whose first pointer is the database, so one pointer must be readable
    // before it is dereferenced.
    if (mark == nullptr || IsBadReadMemory(mark, sizeof(void*))) return 0;
    CElementServiceSite& site = Site();
    void* db = *static_cast<void**>(mark);
    void* working = ZUriCreateMark(db);
    if (working == nullptr) return 0;
    site.RedrawMarkInViews(site.ActiveView(), 0, mark);
    int deleted = 0;
    int result = 1;
    for (void* element = ZUriGetNextMark(nullptr, mark); element != nullptr;) {
        // The next mark entry is fetched first, so the walk does not need the element after it has
        // been deleted.
        void* next = ZUriGetNextMark(element, mark);
        ElementRecord record;
        // Handles that no longer read back from the database are skipped and are not counted as
        // failures.
        if (ZUriReadElement(element, 0, &record, db) == element) {
            // The first element on a non-editable page stops the walk with result 0, and the
            // elements deleted before it stay deleted.
            if (!CheckPageEditable(record.page, db)) {
                result = 0;
                break;
            }
            if (ZUriDeleteElement(element, db)) ++deleted;
        }
        element = next;
    }
    // The drawing counts as modified when the walk finished, or when at least one element was
    // deleted before a refusal.
    if (result == 1 || deleted > 0) site.SetActiveDrawingModified();
    ZUriDestroyMark(working);
    return result;
}

void DeleteElementWithUndo(void* element, INT_PTR value, int startStep)
{
    HWND main = Site().MainWindow();
    if (main == nullptr) return;
    // A non-zero startStep first sends message 2514 to the main window. The view then comes from
    // the main window's answer to 2429.
    if (startStep != 0) SendMessageA(main, 2514, 0, 0);
    CmdParamRecord param{};
    param.view = reinterpret_cast<HWND>(SendMessageA(main, 2429, 0, 0));
    param.element = reinterpret_cast<INT_PTR>(element);
    param.record = value;
    // Routes through DeleteElementChecked with switches 0, so the element is page-checked and
    // erased from the views like a plug-in delete.
    DeleteElementChecked(0, &param);
}

// ---- highlights ----

namespace {
void* DatabaseOfView(HWND view) { return Site().ViewDatabase(ViewOrActive(view)); }

void MarkDatabaseChanged(HWND view)
{
    // Sets the modified flag directly on the engine database record of the given or active view;
    // nothing happens when that view has no database.
    if (auto* db = static_cast<EngineDbRecord*>(DatabaseOfView(view))) db->modified = 1;
}

void Highlight(EngineNode* node, uint32_t flags, int colour, bool wholeWord)
{
    // wholeWord replaces the entire flags word with the given value. Otherwise only
    // kNodeHighlighted is added and the other flags stay. The colour is written in both cases.
    if (wholeWord) {
        node->flags = flags;
    } else {
        node->flags |= kNodeHighlighted;
    }
    node->highlightColour = colour;
}
}  // namespace

int SetElementHighlight(HWND view, void* element, uint32_t flags, int colour)
{
    RequestAuxViewRefresh();
    if (!IsUsableElement(element, DatabaseOfView(view))) return 0;
    EngineNode* node = NodeOf(element);
    Highlight(node, flags, colour, true);
    // Groups, composites and the other composite type also pass the same flags and colour to every
    // member that ForEachCompositeMember counts from the head.
    if (IsHighlightComposite(node->record.type, true))
        ForEachCompositeMember(node, true, [&](EngineNode* m) { Highlight(m, flags, colour, true); });
    MarkDatabaseChanged(view);
    Site().RedrawElementInViews(ViewOrActive(view), -2, element);
    return 1;
}

int HighlightElement(HWND view, void* element)
{
    RequestAuxViewRefresh();
    if (!IsUsableElement(element, DatabaseOfView(view))) return 0;
    // The colour comes from the per-command run state, not from the caller.
    const int colour = GetCommandRunState().highlightColor;
    EngineNode* node = NodeOf(element);
    Highlight(node, 0, colour, false);
    if (IsHighlightComposite(node->record.type, true))
        ForEachCompositeMember(node, true, [&](EngineNode* m) { Highlight(m, 0, colour, false); });
    MarkDatabaseChanged(view);
    Site().RedrawElementInViews(ViewOrActive(view), -2, element);
    return 1;
}

int GetElementHighlight(void* element, uint32_t* flags, int* colour)
{
    // No database is given, so the handle is checked against all engine elements. Either output
    // pointer may be null.
    if (!IsUsableElement(element, nullptr)) return 0;
    if (flags) *flags = NodeOf(element)->flags;
    if (colour) *colour = NodeOf(element)->highlightColour;
    return 1;
}

int ClearElementHighlight(HWND view, void* element)
{
    RequestAuxViewRefresh();
    if (!IsUsableElement(element, DatabaseOfView(view))) return 0;
    EngineNode* node = NodeOf(element);
    node->flags &= ~kNodeHighlighted;
    // Members are walked with withOther70 false, so a head or nested member of the other composite
    // type does not extend the walk here.
    if (IsHighlightComposite(node->record.type, false))
        ForEachCompositeMember(node, false, [](EngineNode* m) { m->flags &= ~kNodeHighlighted; });
    // With a null view, nothing is repainted.
    if (view != nullptr) Site().RedrawElementInViews(view, -2, element);
    return 1;
}

int ClearAllHighlights(void* database)
{
    RequestAuxViewRefresh();
    // A null database counts as success, since there is nothing to clear.
    if (database == nullptr) return 1;
    // Mode 0 from a null handle gives the first element and mode 1 the one after the given handle,
    // so the loop visits each element this read walk returns.
    for (void* e = ZUriReadElement(nullptr, 0, nullptr, database); e != nullptr;
         e = ZUriReadElement(e, 1, nullptr, database)) {
        EngineNode* node = NodeOf(e);
        node->flags &= ~kNodeHighlighted;
        // Member chains are followed through nextMember to their end, not limited by memberCount
        // as ForEachCompositeMember is.
        for (EngineNode* m = node->nextMember; m != nullptr; m = m->nextMember) m->flags &= ~kNodeHighlighted;
    }
    return 1;
}

// ---- groups and composites ----

void* GroupHeaderService(CmdParamRecord* param)
{
    if (param == nullptr) return nullptr;
    // Without a view, value1 itself carries the database handle.
    void* db = param->view != nullptr ? ParamViewDatabase(*param) : reinterpret_cast<void*>(param->value1);
    if (db == nullptr) return nullptr;
    return ZUriGetFgroupHeaderIdx(reinterpret_cast<void*>(param->element), db);
}

void* FirstMemberService(CmdParamRecord* param)
{
    if (param == nullptr) return nullptr;
    void* db = ParamViewDatabase(*param);
    if (db == nullptr) return nullptr;
    ElementRecord scratch;
    // scratch receives the member's record, which is not passed back; only the handle is answered.
    return ZUriReadFirstMember(reinterpret_cast<void*>(param->element), &scratch, db);
}

void* NextMemberService(CmdParamRecord* param)
{
    // mode must be 1, and elementRecord holds the previous member handle the walk continues from.
    if (param == nullptr || param->mode != 1) return nullptr;
    void* db = ParamViewDatabase(*param);
    if (db == nullptr) return nullptr;
    ElementRecord scratch;
    return ZUriReadNextMember(param->elementRecord, &scratch, db);
}

void* AppendFgroupService(CmdParamRecord* param)
{
    if (param == nullptr) return nullptr;
    void* db = ParamViewDatabase(*param);
    auto* given = static_cast<const ElementRecord*>(param->elementRecord);
    if (db == nullptr || given == nullptr || IsBadReadMemory(given, sizeof *given)) return nullptr;
    ElementRecord record = *given;
    if (!CheckPageEditable(record.page, db)) return nullptr;
    // Without keepFields, only a figure reference has offset 73 zeroed, the same offset
    // FlattenElementRecord clears for that type; other types are stored as given.
    if (!GetElementServiceState().keepFields && record.type == kElementFigureReference) SetDouble(record, 73, 0.0);
    void* instance = ZUriAppendFgroup(reinterpret_cast<void*>(param->element), &record, db);
    if (instance != nullptr) Site().SetViewModified(param->view);
    return instance;
}

namespace {
// Moves the marked elements into the group head as members. A source is deleted only after its
// copy was stored; a refused copy stops the walk and keeps that source.
int MoveMarkIntoGroup(HWND view, void* db, void* head, void* mark)
{
    // The marked elements are erased from the view that shows this database before they are moved.
    Site().RedrawMarkInViews(Site().FindViewByDatabase(db), 0, mark);
    int result = 1;
    for (void* element = ZUriGetNextMark(nullptr, mark); element != nullptr;) {
        ElementRecord record;
        void* next = ZUriGetNextMark(element, mark);
        if (ZUriReadElement(element, 0, &record, db) != element) {
            element = next;
            continue;
        }
        // The trans flag is 0 only around the member append and is set to 1 afterwards, whatever
        // it was before.
        ZUriSetTransFg(0);
        void* member = ZUriAppendMemberElement(&record, head, db);
        ZUriSetTransFg(1);
        if (member == nullptr) {
            result = 0;
            break;
        }
        // The new member takes the source's parameters and is tied to the head before the source
        // is deleted.
        ZUriElementParamCopy(element, member);
        NodeOf(member)->groupHeader = static_cast<EngineNode*>(head);
        ZUriDeleteElement(element, db);
        element = next;
    }
    // The view is marked modified even when the walk stopped, since members appended before the
    // stop remain in the group.
    Site().SetViewModified(view);
    return result;
}

const ElementRecord* ParamRecord52(const CmdParamRecord& param)
{
    auto* record = static_cast<const ElementRecord*>(param.elementRecord);
    // Answers the record at elementRecord only when a whole ElementRecord can be read there,
    // otherwise null.
    return record != nullptr && !IsBadReadMemory(record, sizeof *record) ? record : nullptr;
}
}  // namespace

void* MakeGroupFromMark(CmdParamRecord* param)
{
    RequestAuxViewRefresh();
    if (param == nullptr) return nullptr;
    void* db = ParamViewDatabase(*param);
    const ElementRecord* headRecord = ParamRecord52(*param);
    // transform carries the mark handle, and the head record's page is checked before the head is
    // created.
    void* mark = reinterpret_cast<void*>(param->transform);
    if (db == nullptr || headRecord == nullptr || mark == nullptr) return nullptr;
    if (!CheckPageEditable(headRecord->page, db)) return nullptr;
    void* head = ZUriCreateFgroupHead(headRecord, db);
    if (head == nullptr) return nullptr;
    // When the move stops early, the answer is null while the created head and any members already
    // moved stay in the database.
    return MoveMarkIntoGroup(param->view, db, head, mark) ? head : nullptr;
}

// Same move as MakeGroupFromMark, into an existing head given in element. The record at
// elementRecord only supplies the page to check.
int AddMarkToGroup(CmdParamRecord* param)
{
    RequestAuxViewRefresh();
    if (param == nullptr) return 0;
    void* db = ParamViewDatabase(*param);
    const ElementRecord* record = ParamRecord52(*param);
    void* mark = reinterpret_cast<void*>(param->transform);
    void* head = reinterpret_cast<void*>(param->element);
    if (db == nullptr || record == nullptr || mark == nullptr || head == nullptr) return 0;
    if (!CheckPageEditable(record->page, db)) return 0;
    return MoveMarkIntoGroup(param->view, db, head, mark);
}

void PlaceMemberRecord(ElementRecord& record, double angle, double scaleX, double scaleY, double dx, double dy,
                       double ox, double oy);

int ExplodeGroupInstance(CmdParamRecord* param)
{
    if (param == nullptr) return 0;
    void* db = ParamViewDatabase(*param);
    void* instance = param->elementRecord;
    FigureReferenceRecord ref;
    // The first header word must be the figure reference type. Any other element, or a handle not
    // in the database, returns 0.
    if (db == nullptr || instance == nullptr ||
        ZUriReadElement(instance, 0, &ref, db) != instance || ref.header[0] != kElementFigureReference)
        return 0;
    ElementRecord asRecord;
    // The reference record is viewed as a plain ElementRecord only to reach its page.
    std::memcpy(&asRecord, &ref, sizeof asRecord);
    if (!CheckPageEditable(asRecord.page, db)) return 0;
    RequestAuxViewRefresh();
    void* header = ZUriGetFgroupHeaderIdx(instance, db);
    if (header == nullptr) return 0;
    Site().RedrawElementInViews(param->view, 0, instance);
    const auto* headerRecord = reinterpret_cast<const FigureHeaderRecord*>(header);
    // Members are fetched count times with ZUriReadFirstMember from the previous handle, and a
    // chain shorter than the count just ends the loop.
    const int count = ZUriGetMemberNum(header, db);
    void* from = header;
    for (int i = 0; i < count; ++i) {
        ElementRecord member;
        void* next = ZUriReadFirstMember(from, &member, db);
        if (next == nullptr) break;
        from = next;
        // Each member copy is placed through PlaceMemberRecord from the instance's angle, scale
        // and position and the header's origin before it is appended.
        PlaceMemberRecord(member, ref.angle, ref.scaleX, ref.scaleX, ref.x, ref.y, headerRecord->originX,
                          headerRecord->originY);
        void* added = ZUriAppendElement(&member, db);
        // The instance stays when a member cannot be stored: nothing of the drawing is lost.
        if (added == nullptr) return 0;
        Site().RedrawElementInViews(param->view, -2, added);
    }
    // The instance is deleted only after every member has been appended.
    ZUriDeleteElement(instance, db);
    Site().SetViewModified(param->view);
    return 1;
}

void ClearElementExtraData(void* element, int flags);

int ExplodeComposite(CmdParamRecord* param)
{
    RequestAuxViewRefresh();
    if (param == nullptr) return 0;
    ElementServiceState& state = GetElementServiceState();
    void* db = ParamViewDatabase(*param);
    void* composite = param->elementRecord;
    ElementRecord head;
    if (db == nullptr || composite == nullptr || ZUriReadElement(composite, 0, &head, db) != composite) return 0;
    const int savedAppendMode = state.appendMode;
    // appendMode is 1 while members are appended. The Restore guard puts back the previous value
    // on every return, including the early page-check return.
    state.appendMode = 1;
    struct Restore {
        ElementServiceState& s;
        int v;
        ~Restore() { s.appendMode = v; }
    } restore{state, savedAppendMode};
    if (!CheckPageEditable(head.page, db)) return 0;
    void* result = ZUriCreateMark(db);
    if (result == nullptr) return 0;
    int ok = 1;
    ElementRecord member;
    for (void* m = ZUriReadFirstMember(composite, &member, db); m != nullptr;
         m = ZUriReadNextMember(m, &member, db)) {
        // Nested groups and composites are not copied as elements. Lines through elliptic arcs
        // whose colour is 0 are skipped too.
        if (member.type == kElementGroup || member.type == kElementComposite) continue;
        if (member.type >= kElementLine && member.type <= kElementEllipticArc && member.colour == 0) continue;
        void* added = ZUriAppendElement(&member, db);
        if (added == nullptr) {
            ok = 0;
            break;
        }
        // The copy takes the member's parameters, then loses its extra data (flags 3) and its
        // member links, so it stands alone instead of pointing into the composite.
        ZUriElementParamCopy(m, added);
        ClearElementExtraData(added, 3);
        ZUriSetMark(added, result);
        EngineNode* node = NodeOf(added);
        node->memberCount = 0;
        node->groupHeader = nullptr;
        node->nextMember = nullptr;
    }
    // The composite goes only when every member was stored beside it.
    if (ok) ZUriDeleteElement(composite, db);
    // The collected mark is repainted with mode -1 and then destroyed, whether or not every member
    // was stored.
    Site().RedrawMarkInViews(param->view, -1, result);
    ZUriDestroyMark(result);
    return ok;
}

namespace {
// Copies the source head's direct members in order, each appended after the previous copy, and
// recurses into composite members. The first failed append stops the whole copy with false.
bool CopyDirectMembers(void* sourceHead, void* targetHead, void* targetDb)
{
    void* previous = nullptr;
    for (void* m = ZUriReadNextMember2(sourceHead, nullptr); m != nullptr; m = ZUriReadNextMember2(sourceHead, m)) {
        const ElementRecord& record = NodeOf(m)->record;
        void* added = previous != nullptr ? ZUriAppendMemberElementExt(&record, targetHead, targetDb, previous)
                                          : ZUriAppendMemberElement(&record, targetHead, targetDb);
        if (added == nullptr) return false;
        ZUriElementParamCopy(m, added);
        if (IsCompositeType(record.type) && !CopyDirectMembers(m, added, targetDb)) return false;
        previous = added;
    }
    return true;
}
}  // namespace

void* CopyGroupToDb(void* sourceDb, void* targetDb, void* head)
{
    if (sourceDb == nullptr || targetDb == nullptr || head == nullptr) return nullptr;
    ElementRecord headRecord;
    // The header record is read from the source database and recreated in the target before its
    // members are copied.
    if (ZUriReadFgroupElement(head, &headRecord, sourceDb) == nullptr) return nullptr;
    void* copy = ZUriCreateFgroupHead(&headRecord, targetDb);
    if (copy == nullptr) return nullptr;
    return CopyDirectMembers(head, copy, targetDb) ? copy : nullptr;
}

// ---- drawing event commands ----

namespace {
// 1 while any event command runs; read by IsDrawingEventRunning.
int g_eventRunning = 0;

LRESULT RunEventCommand(int id, LPARAM argument)
{
    // A nested event command (a save inside a close command) leaves the flag to the outer one.
    const int outer = g_eventRunning;
    g_eventRunning = 1;
    const LRESULT result = ExecuteSystemCommandNotified(Site().ActiveView(), static_cast<WPARAM>(id), argument);
    g_eventRunning = outer;
    return result;
}
}  // namespace

int IsDrawingEventRunning() { return g_eventRunning; }

LRESULT RunDrawingEventCommand(void* block, int kind)
{
    ElementServiceState& state = GetElementServiceState();
    // Once the frame is closing, eventSwitch is set and is not cleared here, so every later kind 0
    // call runs 6201.
    if (GetFrameFlags().frameClosing) state.eventSwitch = 1;
    switch (kind) {
    case 0: return RunEventCommand(state.eventSwitch == 1 ? 6201 : 6200, 0);
    case 1: {
        auto* own = static_cast<PDBINFO*>(block);
        // A null block answers 0. Otherwise every other view block with the same drawing id, and
        // then the given block, has its save option cleared, answering 1.
        if (own == nullptr) return 0;
        // Every view of the same drawing, found by its drawing id.
        for (int slot = 0; slot < kViewTableSize; ++slot) {
            PDBINFO* other = GetViewBlock(GetViewInSlot(slot));
            if (other != nullptr && other != own && other->drawingId == own->drawingId) {
                other->saveOption = 0;
            }
        }
        own->saveOption = 0;
        return 1;
    }
    case 3: {
        char line[MAX_PATH * 2];
        // 6202 runs only when the catalogue has a command line for it. Without one, the event
        // counts as handled with answer 1.
        if (!GetLumbraCmd().GetCommandLineById(6202, line, sizeof line)) return 1;
        return RunEventCommand(6202, 0);
    }
    case 4: {
        // Static storage keeps the empty argument valid for as long as the command may read it.
        static const char kNoArgument[] = "";
        if (HWND main = Site().MainWindow())
            SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return RunEventCommand(6203, reinterpret_cast<LPARAM>(kNoArgument));
    }
    default: return 1;
    }
}

// ---- drawings by file name ----

namespace {
std::string InDrawingFolder(const std::string& name)
{
    std::string folder = Site().Settings().drawingFolder;
    // A backslash is added unless the folder is empty or already ends with one. For example,
    // folder C:\Draw and name plan give C:\Draw\plan.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder + name;
}
}  // namespace

int OpenDrawingByName(const char* name)
{
    RequestAuxViewRefresh();
    CElementServiceSite& site = Site();
    // The name must be readable for up to MAX_PATH characters before it is copied.
    if (name == nullptr || IsBadStringMemory(name, MAX_PATH)) return 0;
    std::string path = name;
    // A name shorter than 4 characters, or one with no colon at index 1 that does not start with a
    // backslash, goes into the drawing folder. For example, plan.x is placed in the folder and
    // D:\a\plan.x stays as given.
    if (path.size() < 4 || (path[1] != ':' && path[0] != '\\')) path = InDrawingFolder(path);
    // A name that does not fit a path with the drawing folder is refused, not cut.
    if (path.size() >= MAX_PATH) return 0;
    // An already open drawing is only activated, not opened again, answering 1.
    if (HWND view = site.FindViewByFileName(path.c_str())) {
        site.ActivateView(view);
        return 1;
    }
    // With the setting, the views nobody touched close before and behind the new one (unless
    // the plug-in asked to keep them, file service 1), and the running command survives their
    // closing until the posted 2670 clears the switch again. Without it they stay.
    const bool closeUntouched = site.Settings().openClosesUntouched != 0;
    SetCloseUntouchedOnOpen(closeUntouched ? 1 : 0);
    if (closeUntouched) site.SetKeepCommandOnClose(1);
    const int result = site.OpenDrawingFile(path.c_str());
    if (closeUntouched) {
        if (DrawingOpenSwitch(1) != 1) site.CloseUntouchedViews();
        if (HWND main = site.MainWindow()) PostMessageA(main, WM_CAD_CLEAR_KEEP_CMD_ON_CLOSE, 0, 0);
    }
    // The close-untouched switch returns to 1 afterwards, whatever it was set to for this open.
    SetCloseUntouchedOnOpen(1);
    return result;
}

int CloseDrawingByName(const char* name)
{
    RequestAuxViewRefresh();
    CElementServiceSite& site = Site();
    if (name == nullptr || IsBadStringMemory(name, MAX_PATH)) return 0;
    std::string path = name;
    bool hasBackslash = false;
    // Scans byte by byte for a backslash and skips the trail byte after each Shift-JIS lead byte,
    // since a trail byte can have the backslash code.
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsSjisLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (path[i] == '\\') hasBackslash = true;
    }
    // Only names containing no backslash at all go into the drawing folder, unlike the drive test
    // in OpenDrawingByName.
    if (!hasBackslash) path = InDrawingFolder(path);
    if (path.size() >= MAX_PATH) return 0;
    // A drawing that is not open, or whose window stays, was not closed.
    HWND view = site.FindViewByFileName(path.c_str());
    return view != nullptr ? site.CloseViewByCommand(view) : 0;
}
