/*
 * Drives the engine's undo list from outside, the way the program does. ZUriMakUndoPass opens a
 * step before each edit, and ZUriUndoFgSet sets the depth, where 0 records nothing. UndoStep and
 * RedoStep walk the UndoRecord links from t.record.undoCurrent and call the ZUriUndo* call that
 * matches each record's kind. The tests then check that the element chain, the group members and
 * the raster bits come back in place. A record whose stepMark is 1 closes a step, so both helpers
 * rely on that mark to know where a step ends.
 */
#include "GTest.h"

#include "EngineFixture.h"

#include <vector>

namespace {

// Replays one step backward over the engine's undo list, the way the program's undo does.
bool UndoStep(TestDb& t)
{
    // undoCurrent is the newest record already applied; null means everything is undone or nothing
    // was recorded.
    auto* current = static_cast<UndoRecord*>(t.record.undoCurrent);
    if (current == nullptr) return false;
    std::vector<UndoRecord*> step;
    UndoRecord* r = current;
    step.push_back(r);
    // The step runs from current back to, but not including, the older record with stepMark 1,
    // which closes the previous step.
    for (r = r->older; r != nullptr && r->stepMark != 1; r = r->older) step.push_back(r);
    // Records are replayed newest first, so later edits are undone before the ones they built on.
    for (UndoRecord* u : step) {
        switch (u->kind) {
        case kUndoAdded:
            ZUriUndoDelElement(u->element, t.db());
            break;
        case kUndoDeleted:
            ZUriUndoAddElement(u->element, t.db(), 1, u->value);
            break;
        case kUndoChanged:
            // The same call serves undo and redo: in ChangeAndDeleteComeBackInPlace it brings back
            // x 2 one way and x 20 the other.
            ZUriUndoChgElement(u->element, u->savedState, t.db(), 0);
            break;
        case kUndoMemberAdded:
            ZUriUndoDelMemberElement(u->element, nullptr, t.db(), 0, u->memberValue);
            break;
        default:
            break;
        }
    }
    // undoCurrent now names the record that closed the previous step, or null when the walk ran
    // past the oldest record, so the next UndoStep returns false.
    t.record.undoCurrent = r;
    return true;
}

// Replays one step forward, the way the program's redo does.
bool RedoStep(TestDb& t)
{
    // With nothing undone, the step to redo starts at undoOldest rather than at current->newer.
    if (ZUriIsRedo(t.db()) == 0) return false;
    auto* current = static_cast<UndoRecord*>(t.record.undoCurrent);
    UndoRecord* r = current != nullptr ? current->newer : static_cast<UndoRecord*>(t.record.undoOldest);
    UndoRecord* last = nullptr;
    for (; r != nullptr; r = r->newer) {
        switch (r->kind) {
        case kUndoAdded:
            ZUriUndoAddElement(r->element, t.db(), 1, r->value);
            break;
        case kUndoDeleted:
            ZUriUndoDelElement(r->element, t.db());
            break;
        case kUndoChanged:
            ZUriUndoChgElement(r->element, r->savedState, t.db(), 0);
            break;
        case kUndoMemberAdded:
            ZUriUndoAddMemberElement(r->element, r->groupHead, t.db(), 0, r->memberValue);
            break;
        default:
            break;
        }
        last = r;
        // The record with stepMark 1 is included and ends the step.
        if (r->stepMark == 1) break;
    }
    // last is the step's closing record, or the newest record when none carried the mark.
    t.record.undoCurrent = last;
    return true;
}

std::vector<double> StartXs(TestDb& t)
{
    std::vector<double> xs;
    ElementRecord out;
    for (void* e = ZUriReadElement(nullptr, 0, &out, t.db()); e != nullptr; e = ZUriReadElement(e, 1, &out, t.db())) {
        // Every test here adds only lines, so x1 names each element by the x it was drawn at.
        xs.push_back(Typed<LineRecord>(out).x1);
    }
    return xs;
}

void AddLine(TestDb& t, double x)
{
    ElementRecord line = MakeLine(x, 0, x + 1, 0);
    ASSERT_NE(nullptr, ZUriAppendElement(&line, t.db()));
}

// The handles of the chain's elements, in order.
std::vector<void*> ChainHandles(TestDb& t)
{
    std::vector<void*> chain;
    // The record pointer is null here because only the handles are kept.
    for (void* e = ZUriReadElement(nullptr, 0, nullptr, t.db()); e != nullptr; e = ZUriReadElement(e, 1, nullptr, t.db()))
        chain.push_back(e);
    return chain;
}

// Each element's node names its neighbours in the chain, as plug-ins read them.
void ExpectNodesFollowTheChain(TestDb& t, const char* step)
{
    const std::vector<void*> chain = ChainHandles(t);
    for (size_t i = 0; i < chain.size(); ++i) {
        // The first element has no previous node and the last has no next; every node in between
        // must name its chain neighbours on both sides.
        EXPECT_EQ(Node(chain[i])->prevElement, i > 0 ? Node(chain[i - 1]) : nullptr) << step << ", element " << i;
        EXPECT_EQ(Node(chain[i])->nextElement, i + 1 < chain.size() ? Node(chain[i + 1]) : nullptr)
            << step << ", element " << i;
    }
}

}  // namespace

// Three adds after a single pass form one step, so one undo removes all three and one redo
// restores them in their order.
TEST(Undo, StepOfThreeAddsIsUndoneAndRedone)
{
    TestDb t;
    ZUriUndoFgSet(t.db(), 5);
    // Setting the depth records nothing, so there is nothing to undo yet.
    EXPECT_EQ(0, ZUriIsUndo(t.db()));
    ZUriMakUndoPass(t.db());
    for (double x : {1.0, 2.0, 3.0}) AddLine(t, x);
    EXPECT_EQ(1, ZUriIsUndo(t.db()));
    EXPECT_EQ(0, ZUriIsRedo(t.db()));
    ASSERT_TRUE(UndoStep(t));
    EXPECT_EQ(0, ZUriGetElmNum(t.db()));
    EXPECT_EQ(0, ZUriIsUndo(t.db()));
    EXPECT_EQ(1, ZUriIsRedo(t.db()));
    ASSERT_TRUE(RedoStep(t));
    EXPECT_EQ((std::vector<double>{1.0, 2.0, 3.0}), StartXs(t));
    EXPECT_EQ(0, ZUriIsRedo(t.db()));
}

TEST(Undo, ChangeAndDeleteComeBackInPlace)
{
    TestDb t;
    ZUriUndoFgSet(t.db(), 5);
    for (double x : {1.0, 2.0, 3.0}) AddLine(t, x);
    // The handle of the second element is read by stepping once from the first.
    void* second = ZUriReadElement(ZUriReadElement(nullptr, 0, nullptr, t.db()), 1, nullptr, t.db());

    // Each pass opens its own step, so the change and the delete are undone separately.
    ZUriMakUndoPass(t.db());
    ElementRecord changed = MakeLine(20, 0, 21, 0);
    ASSERT_NE(nullptr, ZUriChangeElement(second, &changed, t.db()));
    ZUriMakUndoPass(t.db());
    ASSERT_EQ(1, ZUriDeleteElement(second, t.db()));
    EXPECT_EQ((std::vector<double>{1.0, 3.0}), StartXs(t));

    ASSERT_TRUE(UndoStep(t));  // the delete
    EXPECT_EQ((std::vector<double>{1.0, 20.0, 3.0}), StartXs(t));
    ASSERT_TRUE(UndoStep(t));  // the change
    EXPECT_EQ((std::vector<double>{1.0, 2.0, 3.0}), StartXs(t));
    ASSERT_TRUE(RedoStep(t));
    EXPECT_EQ((std::vector<double>{1.0, 20.0, 3.0}), StartXs(t));
    ASSERT_TRUE(RedoStep(t));
    EXPECT_EQ((std::vector<double>{1.0, 3.0}), StartXs(t));
    EXPECT_FALSE(RedoStep(t));
}

TEST(Undo, ANewChangeEndsTheRedoPath)
{
    TestDb t;
    ZUriUndoFgSet(t.db(), 5);
    ZUriMakUndoPass(t.db());
    AddLine(t, 1.0);
    ZUriMakUndoPass(t.db());
    AddLine(t, 2.0);
    ASSERT_TRUE(UndoStep(t));
    EXPECT_EQ(1, ZUriIsRedo(t.db()));
    ZUriMakUndoPass(t.db());
    AddLine(t, 5.0);
    EXPECT_EQ(0, ZUriIsRedo(t.db()));
    EXPECT_EQ((std::vector<double>{1.0, 5.0}), StartXs(t));
    ASSERT_TRUE(UndoStep(t));
    ASSERT_TRUE(UndoStep(t));
    EXPECT_EQ(0, ZUriGetElmNum(t.db()));
}

// With depth 0 the first add leaves no record at all, and undoOldest stays null.
TEST(Undo, DepthAndClearing)
{
    TestDb t;
    ZUriUndoFgSet(t.db(), 0);
    AddLine(t, 1.0);
    EXPECT_EQ(0, ZUriIsUndo(t.db()));
    EXPECT_EQ(nullptr, t.record.undoOldest);

    ZUriUndoFgSet(t.db(), 10);
    for (double x : {2.0, 3.0, 4.0}) {
        ZUriMakUndoPass(t.db());
        AddLine(t, x);
    }
    // A closing pass before ZUriCheckUndo(2, 0): afterwards only two steps can be undone, so the
    // 4.0 and 3.0 adds go and the 2.0 add stays.
    ZUriMakUndoPass(t.db());
    EXPECT_EQ(1, ZUriCheckUndo(2, 0, t.db()));
    ASSERT_TRUE(UndoStep(t));
    ASSERT_TRUE(UndoStep(t));
    EXPECT_FALSE(UndoStep(t));
    EXPECT_EQ((std::vector<double>{1.0, 2.0}), StartXs(t));

    ZUriMakUndoPass(t.db());
    AddLine(t, 9.0);
    // Clearing drops both undo and redo and empties the list.
    EXPECT_EQ(1, ZUriClearUndoElement(t.db()));
    EXPECT_EQ(0, ZUriIsUndo(t.db()));
    EXPECT_EQ(0, ZUriIsRedo(t.db()));
    EXPECT_EQ(nullptr, t.record.undoOldest);
}

// The member add after the pass is recorded as kUndoMemberAdded, which UndoStep reverses with
// ZUriUndoDelMemberElement.
TEST(Undo, MemberAddAndLinkMark)
{
    TestDb t;
    ZUriUndoFgSet(t.db(), 5);
    ElementRecord g = MakeComposite(), l = MakeLine(0, 0, 1, 1);
    void* group = ZUriAppendElement(&g, t.db());
    ZUriMakUndoPass(t.db());
    void* member = ZUriAppendMemberElement(&l, group, t.db());
    ASSERT_NE(nullptr, member);

    // A link mark takes undo records and holds their elements.
    void* link = ZUriCreateLinkMark(t.db());
    ASSERT_NE(nullptr, link);
    // The mark takes the current undo record, and its first held element is the new member.
    EXPECT_EQ(1, ZUriSetMark(t.record.undoCurrent, link));
    EXPECT_EQ(member, ZUriGetNextMark(nullptr, link));
    // The mark is destroyed before the undo, so the replay below never goes through it.
    ZUriDestroyMark(link);

    ASSERT_TRUE(UndoStep(t));
    EXPECT_EQ(0, ZUriGetMemberNum(group, t.db()));
    ASSERT_TRUE(RedoStep(t));
    EXPECT_EQ(1, ZUriGetMemberNum(group, t.db()));
    EXPECT_EQ(member, ZUriReadFirstMember(group, nullptr, t.db()));

    // A bogus saved state or element is refused by the replay calls.
    int bogus = 0;
    EXPECT_EQ(0, ZUriUndoChgElement(member, &bogus, t.db(), 0));
    EXPECT_EQ(0, ZUriUndoAddElement(&bogus, t.db(), 1, 0));
    EXPECT_EQ(0, ZUriUndoAddMemberElement(group, member, t.db(), 0, 0));
}

// ZUriChkDspElement takes the page first and the layer second, and returns 1 only if both bits are
// set in their display masks. Page 3 is off on a new database and layer 5 is on.
TEST(Undo, DisplayCheckFollowsPageAndLayerMasks)
{
    TestDb t;
    EXPECT_EQ(1, ZUriChkDspElement(0, 5, 0, 0, t.db()));
    EXPECT_EQ(0, ZUriChkDspElement(3, 5, 0, 0, t.db()));
    t.record.pageState.displayMask[0] |= 1u << 3;
    EXPECT_EQ(1, ZUriChkDspElement(3, 5, 0, 0, t.db()));
    auto* info = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(0, t.db()));
    // Clearing bit 5 of layer word 0 hides layer 5 even on page 0.
    info->layers.displayMask[0] &= ~(1u << 5);
    EXPECT_EQ(0, ZUriChkDspElement(0, 5, 0, 0, t.db()));
    // Layer 1024 and page 512 lie beyond the masks and are never shown.
    EXPECT_EQ(0, ZUriChkDspElement(0, 1024, 0, 0, t.db()));
    EXPECT_EQ(0, ZUriChkDspElement(512, 0, 0, 0, t.db()));
    // Page 256 is bit 0 of word 8 of the page masks.
    EXPECT_EQ(0, ZUriChkDspElement(256, 0, 0, 0, t.db()));
    t.record.pageState.displayMask[8] = 1;
    EXPECT_EQ(1, ZUriChkDspElement(256, 0, 0, 0, t.db()));
}

// ZUriMakeGroupExtrIdx takes the two top-level lines out of the chain into one group, so the
// element count drops from 2 to 1.
TEST(Undo, GroupingAndDeletingAGroupComeBack)
{
    TestDb t;
    ZUriUndoFgSet(t.db(), 5);
    for (double x : {1.0, 2.0}) AddLine(t, x);
    void* handles[2] = {ZUriReadElement(nullptr, 0, nullptr, t.db()), nullptr};
    handles[1] = ZUriReadElement(handles[0], 1, nullptr, t.db());

    ZUriMakUndoPass(t.db());
    void* group = ZUriMakeGroupExtrIdx(2, handles, t.db());
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(1, ZUriGetElmNum(t.db()));
    ASSERT_TRUE(UndoStep(t));
    EXPECT_EQ((std::vector<double>{1.0, 2.0}), StartXs(t));
    ASSERT_TRUE(RedoStep(t));
    EXPECT_EQ(1, ZUriGetElmNum(t.db()));
    EXPECT_EQ(2, ZUriGetMemberNum(group, t.db()));

    // The group goes with its members and comes back whole.
    ZUriMakUndoPass(t.db());
    ASSERT_EQ(1, ZUriDeleteElement(group, t.db()));
    EXPECT_EQ(0, ZUriGetElmNum(t.db()));
    ASSERT_TRUE(UndoStep(t));
    EXPECT_EQ(1, ZUriGetElmNum(t.db()));
    EXPECT_EQ(2, ZUriGetMemberNum(group, t.db()));
    ElementRecord member;
    ASSERT_NE(nullptr, ZUriReadFirstMember(group, &member, t.db()));
    EXPECT_DOUBLE_EQ(1.0, Typed<LineRecord>(member).x1);

    // Clearing the list frees what only it held; the database stays sound.
    ASSERT_TRUE(RedoStep(t));
    EXPECT_EQ(1, ZUriClearUndoElement(t.db()));
    EXPECT_EQ(0, ZUriGetElmNum(t.db()));
    EXPECT_EQ(nullptr, ZUriReadElement(group, 0, nullptr, t.db()));
}

// Raster rows take 2 bytes for each 16 pixels across: 16 x 2 gives 4 bytes, and 16 x 3 gives 6
// bytes.
TEST(Undo, ARasterChangeIsUndoneWithItsBits)
{
    TestDb t;
    ZUriUndoFgSet(t.db(), 5);
    // 16 x 2 pixels: two rows of 2 bytes.
    uint8_t first[4] = {0x11, 0x22, 0x33, 0x44};
    RasterRecord raster{};
    SetHeader(raster.header, kElementRaster);
    raster.width = raster.height = 10;
    raster.pixelsX = 16;
    raster.pixelsY = 2;
    raster.bits = first;
    ElementRecord in = AsRecord(raster);
    void* element = ZUriAppendElement(&in, t.db());
    ASSERT_NE(nullptr, element);
    ZUriMakUndoPass(t.db());

    // The change brings other bits of another size; the caller's buffers are overwritten after.
    uint8_t second[6] = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6};
    raster.pixelsY = 3;
    raster.bits = second;
    ElementRecord changed = AsRecord(raster);
    ASSERT_NE(nullptr, ZUriChangeElement(element, &changed, t.db()));
    ZUriMakUndoPass(t.db());
    // Zeroing the caller's buffers proves the engine keeps its own copy of each set of bits.
    std::memset(first, 0, sizeof first);
    std::memset(second, 0, sizeof second);

    auto bitsNow = [&]() {
        ElementRecord out;
        EXPECT_EQ(element, ZUriReadElement(element, 0, &out, t.db()));
        auto r = Typed<RasterRecord>(out);
        std::vector<uint8_t> bytes;
        // Reading pixelsY * 2 bytes holds only because every raster here is 16 pixels wide.
        if (r.bits != nullptr) bytes.assign(static_cast<uint8_t*>(r.bits), static_cast<uint8_t*>(r.bits) + r.pixelsY * 2);
        return bytes;
    };
    EXPECT_EQ((std::vector<uint8_t>{0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}), bitsNow());
    ASSERT_TRUE(UndoStep(t));
    EXPECT_EQ((std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}), bitsNow());
    ASSERT_TRUE(RedoStep(t));
    EXPECT_EQ((std::vector<uint8_t>{0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}), bitsNow());
    // A second undo after the redo gives the first bits again, so both copies survive repeated
    // replays.
    ASSERT_TRUE(UndoStep(t));
    EXPECT_EQ((std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}), bitsNow());
}

// Deleted elements must return between their old neighbours with both node links mended, at the
// tail and at the head alike, and appends afterwards must link to the true last node.
TEST(Undo, DeletedElementsComeBackBetweenTheirNeighboursAtEitherEnd)
{
    TestDb t;
    ZUriUndoFgSet(t.db(), 10);
    for (double x : {1.0, 2.0, 3.0, 4.0}) AddLine(t, x);

    ZUriMakUndoPass(t.db());
    ASSERT_EQ(1, ZUriDeleteElement(ChainHandles(t).at(3), t.db()));
    ExpectNodesFollowTheChain(t, "the last deleted");
    ASSERT_TRUE(UndoStep(t));
    EXPECT_EQ((std::vector<double>{1.0, 2.0, 3.0, 4.0}), StartXs(t));
    ExpectNodesFollowTheChain(t, "the last back");

    ZUriMakUndoPass(t.db());
    ASSERT_EQ(1, ZUriDeleteElement(ChainHandles(t).at(0), t.db()));
    ASSERT_TRUE(UndoStep(t));
    EXPECT_EQ((std::vector<double>{1.0, 2.0, 3.0, 4.0}), StartXs(t));
    ExpectNodesFollowTheChain(t, "the first back");

    AddLine(t, 5.0);
    ExpectNodesFollowTheChain(t, "appended after the undos");

    // The last two go in one step and come back last first: the one that ended the chain, then
    // the one before it.
    ZUriMakUndoPass(t.db());
    ASSERT_EQ(1, ZUriDeleteElement(ChainHandles(t).at(3), t.db()));
    // Index 3 now names the 5.0 line, which followed the 4.0 line just deleted.
    ASSERT_EQ(1, ZUriDeleteElement(ChainHandles(t).at(3), t.db()));
    ExpectNodesFollowTheChain(t, "the last two deleted");
    ASSERT_TRUE(UndoStep(t));
    EXPECT_EQ((std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0}), StartXs(t));
    ExpectNodesFollowTheChain(t, "the last two back");
    AddLine(t, 6.0);
    EXPECT_EQ((std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}), StartXs(t));
    ExpectNodesFollowTheChain(t, "appended at the end");
}
