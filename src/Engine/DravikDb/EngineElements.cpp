/*
 * Stores, validates, links and frees the elements of a drawing database. IsStorableRecord checks
 * each incoming record for a valid page and layer, a readable raster buffer and bounded
 * coordinates. AdoptRecordPayload then copies it and replaces the caller's text, image and raster
 * pointers with buffers the element owns. Top-level elements sit in db.chain sorted by their order
 * number, members sit in their owner's members vector, and figure headers sit in db.headers. After
 * each container change, the nextElement/prevElement/nextMember node links are rebuilt to match.
 * Unlinking and freeing are separate steps: an element an undo record still counts stays alive,
 * detached, until FreeIfUnused finds nothing holding it.
 */
#include "EngineDatabase.h"

#include "EngineMark.h"
#include "EngineSettings.h"
#include "EngineUndo.h"
#include "FigureReferences.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "MemoryProbe.h"

namespace dravikdb {

namespace {

// Reads the generic record's bytes as one typed record view. Copying through memcpy avoids reading
// one type through a pointer to another.
template <typename T>
T Overlay(const ElementRecord& record)
{
    T value;
    std::memcpy(&value, &record, sizeof value);
    return value;
}

// A stored double's bits without its sign. For any value that is not a NaN these order as the
// magnitudes do, and every NaN and infinity orders above the largest finite value.
uint64_t MagnitudeBits(const void* at)
{
    uint64_t bits;
    std::memcpy(&bits, at, sizeof bits);
    return bits & 0x7FFFFFFFFFFFFFFFull;
}

// Bit pattern of the largest finite double with a clear sign bit. Any magnitude pattern above it
// is an infinity or a NaN, so this limit rejects only non-finite values.
constexpr uint64_t kLargestFiniteBits = 0x7FEFFFFFFFFFFFFFull;

// Stops at the first listed field whose magnitude bits exceed `most`. For example, -3.0 loses its
// sign and is compared as 3.0.
template <size_t N>
bool AllWithin(const ElementRecord& record, const size_t (&offsets)[N], uint64_t most)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    for (size_t offset : offsets) {
        if (MagnitudeBits(bytes + offset) > most) return false;
    }
    return true;
}

// The coordinates of a record that must be finite (and within the maximum coordinate). Every
// stored element passes here, so each value is read in place and compared as bits, with the
// answers of isfinite and fabs(v) <= limit, without a copy of the record or a load into the FPU.
bool GeometryIsSound(const ElementRecord& record)
{
    const EngineSettings& settings = Settings();
    // Mode 0 turns the whole check off, so any coordinates are accepted.
    if (settings.elementCheckMode == 0) return true;
    // The limit is always finite and above zero (its setter refuses anything else).
    const uint64_t most = settings.maxCoordFlag != 0 ? MagnitudeBits(&settings.maxCoordValue) : kLargestFiniteBits;
    switch (record.type) {
    case kElementLine:
    // Image records are checked through the LineRecord field offsets, the same as lines.
    case kElementImage: {
        static constexpr size_t fields[] = {offsetof(LineRecord, x1), offsetof(LineRecord, y1), offsetof(LineRecord, z1),
                                            offsetof(LineRecord, x2), offsetof(LineRecord, y2), offsetof(LineRecord, z2)};
        return AllWithin(record, fields, most);
    }
    case kElementPoint: {
        static constexpr size_t fields[] = {offsetof(PointRecord, x), offsetof(PointRecord, y), offsetof(PointRecord, z)};
        return AllWithin(record, fields, most);
    }
    case kElementCircle: {
        static constexpr size_t fields[] = {offsetof(CircleRecord, cx), offsetof(CircleRecord, cy),
                                            offsetof(CircleRecord, cz), offsetof(CircleRecord, radius)};
        return AllWithin(record, fields, most);
    }
    case kElementArc: {
        static constexpr size_t fields[] = {offsetof(ArcRecord, cx),         offsetof(ArcRecord, cy),
                                            offsetof(ArcRecord, cz),         offsetof(ArcRecord, radius),
                                            offsetof(ArcRecord, startAngle), offsetof(ArcRecord, endAngle)};
        return AllWithin(record, fields, most);
    }
    case kElementText: {
        static constexpr size_t fields[] = {offsetof(TextRecord, x), offsetof(TextRecord, y), offsetof(TextRecord, z),
                                            offsetof(TextRecord, height), offsetof(TextRecord, angle)};
        return AllWithin(record, fields, most);
    }
    case kElementEllipse: {
        static constexpr size_t fields[] = {offsetof(EllipseRecord, cx), offsetof(EllipseRecord, cy),
                                            offsetof(EllipseRecord, cz), offsetof(EllipseRecord, ax),
                                            offsetof(EllipseRecord, ay), offsetof(EllipseRecord, az),
                                            offsetof(EllipseRecord, ratio)};
        return AllWithin(record, fields, most);
    }
    case kElementEllipticArc: {
        static constexpr size_t fields[] = {
            offsetof(EllipticArcRecord, cx),    offsetof(EllipticArcRecord, cy),         offsetof(EllipticArcRecord, cz),
            offsetof(EllipticArcRecord, ax),    offsetof(EllipticArcRecord, ay),         offsetof(EllipticArcRecord, az),
            offsetof(EllipticArcRecord, ratio), offsetof(EllipticArcRecord, startAngle), offsetof(EllipticArcRecord, endAngle)};
        return AllWithin(record, fields, most);
    }
    case kElementFigureReference: {
        static constexpr size_t fields[] = {offsetof(FigureReferenceRecord, scaleX), offsetof(FigureReferenceRecord, scaleY),
                                            offsetof(FigureReferenceRecord, angle),  offsetof(FigureReferenceRecord, x),
                                            offsetof(FigureReferenceRecord, y),      offsetof(FigureReferenceRecord, z)};
        return AllWithin(record, fields, most);
    }
    case kElementViewport: {
        static constexpr size_t fields[] = {offsetof(ViewportRecord, x1), offsetof(ViewportRecord, y1),
                                            offsetof(ViewportRecord, x2), offsetof(ViewportRecord, y2),
                                            offsetof(ViewportRecord, scale), offsetof(ViewportRecord, rotation)};
        return AllWithin(record, fields, most);
    }
    // Types without a case here, raster among them, have no coordinates checked.
    default:
        return true;
    }
}

// Gives a fresh pooled element its database back-pointer and role only. Order, payload and linkage
// are left for the caller to set.
Element* NewElement(Database& db, ElementRole role)
{
    Element* element = db.elements.Make();
    element->db = &db;
    element->role = role;
    return element;
}

// Members that still name this element as owner get a null owner, so they do not point at freed
// memory. The members themselves are not freed here.
void DeleteElementObject(Database& db, Element* element)
{
    for (Element* member : element->members) {
        if (member->owner == element) member->owner = nullptr;
    }
    db.elements.Free(element);
}

// Last node of a head's member chain (its own members included), or the head itself.
Element* LastInSubtree(Element* head)
{
    Element* node = head;
    while (!node->members.empty()) node = node->members.back();
    return node;
}

// Depth-first preorder of the members under `head`, with the head itself excluded. For head T with
// members A (holding A1) and B, it yields A, A1, B.
void AppendPreorder(Element* head, std::vector<Element*>& out)
{
    for (Element* member : head->members) {
        out.push_back(member);
        AppendPreorder(member, out);
    }
}

void UpdateHeadCount(Element* head)
{
    // A figure reference keeps its header's index in memberCount (set by AppendMember and
    // AppendFigureReference), so its count must not be overwritten.
    if (head->type() == kElementFigureReference) return;
    head->node.memberCount = static_cast<int32_t>(head->members.size());
}

// Linear search. Returns -1 when the element is not a registered header.
int HeaderIndex(const Database& db, const Element* header)
{
    for (size_t i = 0; i < db.headers.size(); ++i) {
        if (db.headers[i] == header) return static_cast<int>(i);
    }
    return -1;
}

void FreeSubtree(Database& db, Element* element)
{
    // The list is copied and cleared first, so DeleteElementObject below finds no members to
    // visit, and the recursion works on a stable copy.
    std::vector<Element*> members = element->members;
    element->members.clear();
    for (Element* member : members) {
        if (member->undoRefs > 0) {
            // An undo record still names it: it lives on, detached.
            member->owner = nullptr;
            member->linked = false;
            continue;
        }
        // Members without undo references are freed along with everything under them.
        FreeSubtree(db, member);
    }
    RemoveFromAllMarks(db, element);
    DeleteElementObject(db, element);
}

}  // namespace

// Rows are padded to a multiple of 16 pixels, at 2 bytes per 16 pixels (one bit per pixel). For
// example, pixelsX 20 gives (20+15)/16*2 = 4 bytes per row, and pixelsY 10 gives 40 bytes. Returns
// 0 for a non-raster record, a non-positive dimension, or a size above kMaxRasterBytes.
uint64_t RasterBitsSize(const ElementRecord& record)
{
    if (record.type != kElementRaster) return 0;
    auto raster = Overlay<RasterRecord>(record);
    if (raster.pixelsX <= 0 || raster.pixelsY <= 0) return 0;
    const uint64_t rowBytes = (static_cast<uint64_t>(raster.pixelsX) + 15) / 16 * 2;
    const uint64_t size = rowBytes * static_cast<uint64_t>(raster.pixelsY);
    return size <= kMaxRasterBytes ? size : 0;
}

bool IsStorableRecord(const ElementRecord& record)
{
    // Page and layer are checked before anything else, so a record on an invalid page or layer
    // fails whatever its type.
    if (!IsValidPageNumber(record.page)) return false;
    if (!IsValidLayer(record.layer)) return false;
    if (record.type == kElementRaster) {
        // Bits whose size the pixel counts cannot give (or that would not fit in memory) are
        // refused: copying them would read past the caller's buffer.
        auto raster = Overlay<RasterRecord>(record);
        // A raster with no bits is allowed. Only a buffer that is actually given must match the
        // pixel counts and be readable.
        if (raster.bits != nullptr) {
            const uint64_t size = RasterBitsSize(record);
            if (size == 0 || IsBadReadMemory(raster.bits, static_cast<UINT_PTR>(size))) return false;
        }
    }
    return GeometryIsSound(record);
}

// Copies `record` into the element and turns each pointer it carries (text, image handle, raster
// bits) into one the element owns. The stored record then never refers to the caller's memory.
void AdoptRecordPayload(Element& element, const ElementRecord& record)
{
    // The raster copy comes first: when it cannot be made, the element is left as it was.
    std::vector<uint8_t> bits;
    if (record.type == kElementRaster) {
        auto raster = Overlay<RasterRecord>(record);
        const uint64_t size = RasterBitsSize(record);
        if (raster.bits != nullptr && size != 0) {
            const auto* source = static_cast<const uint8_t*>(raster.bits);
            // The buffer is zero-filled, so any bytes the copy below does not reach read as blank.
            bits.assign(static_cast<size_t>(size), 0);
            if (!element.raster.empty() && source == element.raster.data()) {
                // The element's own bits handed back: never read past them when the pixel
                // counts grew; the new rows start blank.
                std::memcpy(bits.data(), source, std::min(bits.size(), element.raster.size()));
            } else {
                std::memcpy(bits.data(), source, bits.size());
            }
        }
    }
    // This copies the caller's pointers into the stored record. Each typed branch below overwrites
    // its pointer field with the element's own buffer.
    std::memcpy(&element.node.record, &record, sizeof record);
    if (record.type == kElementText) {
        auto text = Overlay<TextRecord>(record);
        // The copy is built before element.text is replaced, so a record that hands back the
        // element's own text pointer is read while that string still exists.
        std::string copy;
        if (text.text != nullptr) {
            size_t n = SafeTextLength(text.text, kMaxElementText);
            if (n == kMaxElementText) {
                // A text cut at the bound keeps whole characters: no lone first byte at its end.
                n = EngineSupport::WholeCharactersIn(text.text, n);
            }
            copy.assign(text.text, n);
        }
        element.text = std::move(copy);
        // A null text stays null, so the stored record keeps the difference between no text and an
        // empty string.
        const char* pointer = text.text != nullptr ? element.text.c_str() : nullptr;
        std::memcpy(reinterpret_cast<uint8_t*>(&element.node.record) + offsetof(TextRecord, text),
                    &pointer, sizeof pointer);
    } else {
        element.text.clear();
    }
    // The old handle is taken off the element first and freed only at the end. A handle handed
    // back unchanged can then be kept instead of freed.
    HGLOBAL oldImage = element.image;
    element.image = nullptr;
    if (record.type == kElementImage) {
        auto image = Overlay<ImageRecord>(record);
        HGLOBAL copy = nullptr;
        if (image.dib != nullptr && image.dib == oldImage) {
            copy = oldImage;  // the element's own image handed back unchanged
            oldImage = nullptr;
        } else if (image.dib != nullptr) {
            // The global block is duplicated byte for byte. If the size is zero, a lock fails or
            // the allocation fails, copy stays null and the element ends up with no image.
            SIZE_T size = GlobalSize(image.dib);
            const void* source = size != 0 ? GlobalLock(image.dib) : nullptr;
            if (source != nullptr) {
                copy = GlobalAlloc(GMEM_MOVEABLE, size);
                void* target = copy != nullptr ? GlobalLock(copy) : nullptr;
                if (target != nullptr) {
                    std::memcpy(target, source, size);
                    GlobalUnlock(copy);
                } else if (copy != nullptr) {
                    GlobalFree(copy);
                    copy = nullptr;
                }
                GlobalUnlock(image.dib);
            }
        }
        element.image = copy;
        std::memcpy(reinterpret_cast<uint8_t*>(&element.node.record) + offsetof(ImageRecord, dib),
                    &copy, sizeof copy);
    }
    // Reached for any record type, so an element that stops being an image also releases its old
    // block.
    if (oldImage != nullptr) GlobalFree(oldImage);

    // An empty vector here, when no bits were given, clears any earlier raster and leaves the
    // record's bits pointer null.
    element.raster = std::move(bits);
    if (record.type == kElementRaster) {
        const void* pointer = element.raster.empty() ? nullptr : element.raster.data();
        std::memcpy(reinterpret_cast<uint8_t*>(&element.node.record) + offsetof(RasterRecord, bits), &pointer,
                    sizeof pointer);
    }
}

// Rebuilds the whole member chain of the outermost owner, not only of `head`, because nextMember
// runs across nesting levels. For top T with members A (holding A1) and B, the links become
// T→A→A1→B→null.
void RefreshMemberChain(Element* head)
{
    Element* top = TopOwner(head);
    if (top->members.empty()) {
        // Most elements have no members: nothing to chain.
        top->node.nextMember = nullptr;
        UpdateHeadCount(top);
        return;
    }
    std::vector<Element*> order;
    AppendPreorder(top, order);
    top->node.nextMember = order.empty() ? nullptr : &order.front()->node;
    for (size_t i = 0; i < order.size(); ++i) {
        Element* e = order[i];
        e->node.nextMember = i + 1 < order.size() ? &order[i + 1]->node : nullptr;
        e->node.memberOwner = e->owner != nullptr ? &e->owner->node : nullptr;
        // Members are not in the top-level list, so their element links are cleared.
        e->node.nextElement = nullptr;
        e->node.prevElement = nullptr;
        UpdateHeadCount(e);
    }
    UpdateHeadCount(top);
}

// Relinks every top-level element in chain order and rebuilds each member chain. Figure headers
// get no element neighbours, only their member chains.
void RefreshLinks(Database& db)
{
    Element* previous = nullptr;
    for (Element& entry : db.chain) {
        Element* e = &entry;
        e->node.prevElement = previous != nullptr ? &previous->node : nullptr;
        e->node.nextElement = nullptr;
        if (previous != nullptr) previous->node.nextElement = &e->node;
        previous = e;
        RefreshMemberChain(e);
    }
    for (Element* header : db.headers) {
        header->node.nextElement = nullptr;
        RefreshMemberChain(header);
    }
}

// Deep copy: user data gets its own array instead of sharing the source's. A source without params
// leaves the target without params too.
void CopyParams(const Element& from, Element& to)
{
    if (!from.params) {
        to.params.reset();
        return;
    }
    auto copy = std::make_unique<ElementParams>();
    const ElementParams& source = *from.params;
    copy->tags = source.tags;
    copy->hasTagString = source.hasTagString;
    copy->tagString = source.tagString;
    if (source.userData) copy->userData = std::make_unique<std::array<uint8_t, kUserDataSize>>(*source.userData);
    copy->extraData = source.extraData;
    copy->ffTag = source.ffTag;
    to.params = std::move(copy);
}

// Follows owner links to the root. Returns null only for null input. A member unlinked by
// UnlinkElement still has its owner set, so this can climb through it.
Element* TopOwner(Element* element)
{
    while (element != nullptr && element->owner != nullptr) element = element->owner;
    return element;
}

// Counts only top-level chain elements, without members or figure headers.
int ElementCount(const Database& db)
{
    return static_cast<int>(db.chain.size());
}

Element* FirstElement(const Database& db)
{
    return db.chain.empty() ? nullptr : const_cast<Element*>(&*db.chain.begin());
}

Element* NextElement(const Database& db, const Element* element)
{
    // Members, headers and unlinked elements are not in db.chain, so they have no successor to
    // report.
    if (element == nullptr || !element->linked || element->role != ElementRole::TopLevel ||
        !element->chainLink.is_linked())
        return nullptr;
    auto it = db.chain.iterator_to(*element);
    ++it;
    return it == db.chain.end() ? nullptr : const_cast<Element*>(&*it);
}

void RelinkElement(Database& db, Element* element)
{
    // Relinking an element that is already linked does nothing, so repeated calls are harmless.
    if (element->linked) return;
    if (element->owner != nullptr) {
        // It was a member: it comes back as a top-level element.
        Element* head = element->owner;
        auto it = std::find(head->members.begin(), head->members.end(), element);
        if (it != head->members.end()) head->members.erase(it);
        element->owner = nullptr;
        RefreshMemberChain(head);
    }
    element->role = ElementRole::TopLevel;
    // An append needs the last element to know where the element goes and what it follows.
    Element* last = LastInChain(db.chain);
    auto endsChain = [last](uint64_t order) { return last == nullptr || last->order < order; };
    // Orders stay unique, and a kept order puts the element back where it stood. For example, with
    // orders 1, 2 and 5, order 3 goes between 2 and 5. Order 2 collides, so the element takes
    // db.nextOrder and is placed by that new value.
    if (element->order == 0 || (!endsChain(element->order) && db.chain.count(element->order) != 0)) {
        element->order = db.nextOrder++;
    }
    Element* prev = nullptr;
    Element* next = nullptr;
    // The push_back path is taken only when the order exceeds the last element's, which keeps the
    // chain sorted.
    if (endsChain(element->order)) {
        // Appended (or re-added last): no search, and nothing follows it.
        db.chain.push_back(*element);
        prev = last;
    } else {
        auto it = db.chain.insert(*element).first;
        prev = it == db.chain.begin() ? nullptr : &*std::prev(it);
        auto nextIt = std::next(it);
        next = nextIt == db.chain.end() ? nullptr : &*nextIt;
    }
    element->linked = true;
    element->node.memberOwner = nullptr;
    element->node.prevElement = prev != nullptr ? &prev->node : nullptr;
    element->node.nextElement = next != nullptr ? &next->node : nullptr;
    // Only the element and its two neighbours change, so the whole chain does not need rebuilding.
    if (prev != nullptr) prev->node.nextElement = &element->node;
    if (next != nullptr) next->node.prevElement = &element->node;
    RefreshMemberChain(element);
}

void RelinkMember(Database& db, Element* head, Element* member, int index)
{
    (void)db;
    // A member already linked under this head stays where it is, so `index` is ignored in that
    // case.
    if (member->linked && member->owner == head) return;
    // Detaching from its former place first takes it out of marks and out of the old owner's list
    // or the top-level chain.
    if (member->linked) UnlinkElement(db, member);
    member->role = ElementRole::Member;
    member->owner = head;
    member->linked = true;
    // An index out of range, such as -1, means append at the end.
    if (index < 0 || index > static_cast<int>(head->members.size())) {
        index = static_cast<int>(head->members.size());
    }
    head->members.insert(head->members.begin() + index, member);
    RefreshMemberChain(head);
}

void UnlinkElement(Database& db, Element* element)
{
    if (!element->linked) return;
    // Marks are cleared on every unlink path, so a mark never refers to an unlinked element.
    RemoveFromAllMarks(db, element);
    if (element->role == ElementRole::Member && element->owner != nullptr) {
        Element* head = element->owner;
        auto it = std::find(head->members.begin(), head->members.end(), element);
        if (it != head->members.end()) head->members.erase(it);
        element->node.nextMember = nullptr;
        element->linked = false;
        // The owner is kept so that a replay knows the head; it no longer lists the member.
        RefreshMemberChain(head);
        return;
    }
    // A header leaves only db.headers. Its node links and its members are left untouched.
    if (element->role == ElementRole::FigureHeader) {
        auto it = std::find(db.headers.begin(), db.headers.end(), element);
        if (it != db.headers.end()) db.headers.erase(it);
        element->linked = false;
        return;
    }
    if (element->chainLink.is_linked()) {
        auto it = db.chain.iterator_to(*element);
        Element* prev = it == db.chain.begin() ? nullptr : &*std::prev(it);
        auto nextIt = std::next(it);
        Element* next = nextIt == db.chain.end() ? nullptr : &*nextIt;
        // The neighbours are joined to each other before the erase, while the iterator is still
        // valid.
        if (prev != nullptr) prev->node.nextElement = next != nullptr ? &next->node : nullptr;
        if (next != nullptr) next->node.prevElement = prev != nullptr ? &prev->node : nullptr;
        db.chain.erase(it);
    }
    element->node.nextElement = nullptr;
    element->node.prevElement = nullptr;
    element->linked = false;
}

void FreeIfUnused(Database& db, Element* element)
{
    // An element is never freed while it is linked or while an undo record counts it.
    if (element == nullptr || element->linked || element->undoRefs > 0) return;
    if (element->owner != nullptr) {
        Element* head = element->owner;
        auto it = std::find(head->members.begin(), head->members.end(), element);
        // An owner that still lists it has re-adopted it, so freeing it would leave that list
        // pointing at freed memory.
        if (it != head->members.end()) return;  // still listed: not ours to free
    }
    FreeSubtree(db, element);
}

Element* AppendElement(Database& db, const ElementRecord& record, bool recordUndo)
{
    // An invalid record returns null before any element is allocated.
    if (!IsStorableRecord(record)) return nullptr;
    Element* element = NewElement(db, ElementRole::TopLevel);
    AdoptRecordPayload(*element, record);
    // Taken from nextOrder, which RelinkElement then uses to place the element in the chain.
    element->order = db.nextOrder++;
    RelinkElement(db, element);
    if (recordUndo) RecordAdded(db, element);
    return element;
}

Element* AppendMember(Database& db, Element* head, const ElementRecord& record, Element* after,
                      bool recordUndo, Element* referenced)
{
    if (head == nullptr || head->db != &db) return nullptr;
    if (!IsStorableRecord(record)) return nullptr;
    // Place: after the direct member of `head` that holds `after`.
    int index = static_cast<int>(head->members.size());
    // An `after` nested deeper is mapped to the direct member that contains it. For example, with
    // members [A, B, C] and `after` inside B, the new member goes between B and C. An `after`
    // outside the head appends at the end.
    if (after != nullptr && after != head) {
        Element* direct = after;
        while (direct != nullptr && direct->owner != head) direct = direct->owner;
        if (direct != nullptr && direct != head->members.back()) {
            auto it = std::find(head->members.begin(), head->members.end(), direct);
            if (it != head->members.end()) index = static_cast<int>(it - head->members.begin()) + 1;
        }
    }
    Element* member = NewElement(db, ElementRole::Member);
    AdoptRecordPayload(*member, record);
    member->owner = head;
    member->linked = true;
    // The owner and header links are set before the cycle test, because MakesReferenceCycle reads
    // them from the new member.
    member->node.memberOwner = &head->node;
    if (head->role == ElementRole::FigureHeader) member->node.groupHeader = &head->node;
    // A reference to a header records that header and its index in db.headers. This is why
    // UpdateHeadCount leaves memberCount alone for figure references.
    if (referenced != nullptr && referenced->role == ElementRole::FigureHeader && member->type() == kElementFigureReference) {
        member->node.groupHeader = &referenced->node;
        member->node.memberCount = HeaderIndex(db, referenced);
    }
    if (MakesReferenceCycle(*member)) {
        // The rejected member was never listed anywhere, so its object can simply be freed.
        DeleteElementObject(db, member);
        return nullptr;
    }
    if (index == static_cast<int>(head->members.size())) {
        // The common case, appending at the end: only two links change.
        Element* predecessor = LastInSubtree(head);
        head->members.push_back(member);
        // The new node takes over whatever followed the head's subtree, which can be a node of an
        // outer owner, and the old last node now points to it.
        member->node.nextMember = predecessor->node.nextMember;
        predecessor->node.nextMember = &member->node;
        UpdateHeadCount(head);
    } else {
        head->members.insert(head->members.begin() + index, member);
        RefreshMemberChain(head);
    }
    // The undo entry keeps the insertion index, so a replay can put the member back in the same
    // slot.
    if (recordUndo) RecordMemberAdded(db, member, head, index);
    return member;
}

// Header records are not checked by IsStorableRecord. A header is linked at once, has no order and
// records no undo.
Element* CreateFigureHeader(Database& db, const ElementRecord& record)
{
    Element* header = NewElement(db, ElementRole::FigureHeader);
    AdoptRecordPayload(*header, record);
    // A record that left the type at 0 is stored as a figure header.
    if (header->node.record.type == 0) header->node.record.type = kElementFigureHeader;
    header->linked = true;
    db.headers.push_back(header);
    return header;
}

Element* AppendFigureReference(Database& db, Element* header, const ElementRecord& record,
                               bool recordUndo)
{
    if (header == nullptr || header->role != ElementRole::FigureHeader || header->db != &db) return nullptr;
    // Undo is suppressed here, so the single undo entry below is recorded only after the header
    // links are set.
    Element* instance = AppendElement(db, record, false);
    if (instance == nullptr) return nullptr;
    instance->node.groupHeader = &header->node;
    instance->node.memberCount = HeaderIndex(db, header);
    if (recordUndo) RecordAdded(db, instance);
    return instance;
}

Element* ChangeElement(Database& db, Element* element, const ElementRecord& record, bool recordUndo)
{
    if (element == nullptr || element->db != &db) return nullptr;
    // Figure headers skip the storability check, matching CreateFigureHeader.
    if (element->role != ElementRole::FigureHeader && !IsStorableRecord(record)) return nullptr;
    if (record.type == kElementFigureReference && element->type() != kElementFigureReference) {
        // The links stay, so the element would draw the header they name.
        const uint16_t oldType = element->node.record.type;
        // The type is set temporarily so the cycle test sees the element as a reference through
        // its existing links, and it is restored before the check result is acted on. If the check
        // fails, the element is returned unchanged as null.
        element->node.record.type = kElementFigureReference;
        const bool cycle = MakesReferenceCycle(*element);
        element->node.record.type = oldType;
        if (cycle) return nullptr;
    }
    std::unique_ptr<ElementSnapshot> before;
    // The snapshot is taken before the payload is replaced, so the undo entry holds the old state.
    if (recordUndo) before = TakeSnapshot(*element);
    AdoptRecordPayload(*element, record);
    if (before) RecordChanged(db, element, std::move(before));
    return element;
}

bool DeleteElement(Database& db, Element* element, bool recordUndo)
{
    if (element == nullptr || element->db != &db || !element->linked) return false;
    Element* head = element->role == ElementRole::Member ? element->owner : nullptr;
    // The index is read before UnlinkElement, because unlinking removes the member from the head's
    // list.
    int index = -1;
    if (head != nullptr) {
        auto it = std::find(head->members.begin(), head->members.end(), element);
        index = it == head->members.end() ? -1 : static_cast<int>(it - head->members.begin());
    }
    UnlinkElement(db, element);
    // Deleting a figure header records no undo.
    if (recordUndo && element->role != ElementRole::FigureHeader) {
        if (head != nullptr) {
            RecordMemberDeleted(db, element, head, index);
        } else {
            RecordDeleted(db, element);
        }
    }
    // Clearing the owner after the undo record keeps FreeIfUnused from treating the head's list as
    // a claim on the element.
    if (element->role == ElementRole::Member) element->owner = nullptr;
    // The element may be freed here, so callers must not use the pointer after a true return
    // unless an undo record still holds it.
    FreeIfUnused(db, element);
    return true;
}

}  // namespace dravikdb
