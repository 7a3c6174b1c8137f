// Marks, search settings, the pick aperture and the interactive pick on real engine databases.
#include "ElementServiceFixture.h"

#include "HostMessages.h"
#include "commands/InputWaitLoop.h"
#include "commands/MarkServices.h"

namespace {

// MarkTest starts every test from one pick state. SetUp installs an all-zero SearchBlock, turns
// the lock-layer search mode off, clears the pick filter flags and sets elementHitForward to 0, so
// no setting made by an earlier test carries over.
class MarkTest : public ElementServiceTest {
protected:
    void SetUp() override
    {
        ElementServiceTest::SetUp();
        SearchBlock all{};
        SetSearchSettings(0, reinterpret_cast<INT_PTR>(&all));
        QmSetLockLaySearchMode(0);
        SetPickFilterFlags(0);
        site.settings.elementHitForward = 0;
    }
    void TearDown() override
    {
        // One test turns the lock-layer search mode on, so it is set back to 0 here, before the
        // base fixture tears down the drawing.
        QmSetLockLaySearchMode(0);
        ElementServiceTest::TearDown();
    }
    // Three points on one spot, the pick's candidates; and one far away.
    std::vector<void*> ThreeUnderTheCursor()
    {
        std::vector<void*> out;
        // The three candidates lie at x 0, 0.1 and 0.2 on y 0, close enough to share one pick, and
        // they are returned in append order.
        for (int i = 0; i < 3; ++i) out.push_back(Append(MakePoint(0.0 + i * 0.1, 0.0)));
        // The far point at (500, 500) stays outside any box around the origin, so a search there
        // must count exactly 3 and never 4.
        Append(MakePoint(500, 500));
        return out;
    }
};

// Builds a mark holding a and b through the host messages, then reads it back with the count, next
// and check messages. It deletes b and destroys the mark, and an lParam of 0 makes SET_MARK return
// 0.
TEST_F(MarkTest, MarkMessagesReadTheirFields)
{
    void* a = Append(MakePoint(1, 1));
    void* b = Append(MakePoint(2, 2));
    void* mark = reinterpret_cast<void*>(Send(WM_CADDB_CREATE_MARK, 0, reinterpret_cast<LPARAM>(drawing.db())));
    ASSERT_NE(mark, nullptr);
    CmdParamRecord p{};
    p.value1 = reinterpret_cast<INT_PTR>(mark);
    p.value2 = reinterpret_cast<INT_PTR>(a);
    EXPECT_EQ(Send(WM_CADDB_SET_MARK, 0, p), 1);
    p.value2 = reinterpret_cast<INT_PTR>(b);
    EXPECT_EQ(Send(WM_CADDB_SET_MARK, 0, p), 1);
    EXPECT_EQ(Send(WM_CADDB_MARK_COUNT, 0, reinterpret_cast<LPARAM>(mark)), 2);
    // With value2 cleared, both next-mark messages are expected to return a, the first element
    // set.
    p.value2 = 0;
    EXPECT_EQ(reinterpret_cast<void*>(Send(WM_CADDB_NEXT_MARK, 0, p)), a);
    EXPECT_EQ(reinterpret_cast<void*>(Send(WM_CADDB_NEXT_MARK_EXT, 0, p)), a);
    CmdParamRecord check{};
    check.element = reinterpret_cast<INT_PTR>(b);
    check.record = reinterpret_cast<INT_PTR>(mark);
    EXPECT_NE(Send(WM_CADDB_CHECK_MARK, 0, check), 0);
    p.value2 = reinterpret_cast<INT_PTR>(b);
    EXPECT_EQ(Send(WM_CADDB_DEL_MARK, 0, p), 1);
    EXPECT_EQ(Send(WM_CADDB_CHECK_MARK, 0, check), 0);
    EXPECT_EQ(Send(WM_CADDB_DESTROY_MARK, 0, reinterpret_cast<LPARAM>(mark)), 1);
    EXPECT_EQ(Send(WM_CADDB_SET_MARK, 0, 0), 0) << "no record";
}

// SetPickAperture returns the previous aperture. The first call returns 8 and the last returns 20.
// The out-of-range 999 and the 0 are refused with 0 and leave 20 in place.
TEST_F(MarkTest, SearchBlockAndApertureKeepTheirValues)
{
    SearchBlock block{};
    block.mode = 3;
    block.typeMask = 0x87fff;
    EXPECT_EQ(Send(WM_CADDB_SET_SEARCH, 0, reinterpret_cast<LPARAM>(&block)), 1);
    SearchBlock out{};
    EXPECT_EQ(Send(WM_CADDB_GET_SEARCH, 0, reinterpret_cast<LPARAM>(&out)), 1);
    EXPECT_EQ(out.typeMask, 0x87fffu);
    EXPECT_EQ(Send(WM_CADDB_SET_SEARCH, 0, 0), 0);
    EXPECT_EQ(SetPickAperture(20), 8);
    EXPECT_EQ(SetPickAperture(999), 0);
    EXPECT_EQ(SetPickAperture(0), 0);
    EXPECT_EQ(GetPickAperture(), 20);
    site.scale = 4;
    // An aperture of 20 at scale 4 is expected to give 5.0 drawing units, that is 20 / 4.
    EXPECT_DOUBLE_EQ(GetPickApertureInDrawingUnits(), 5.0);
    EXPECT_EQ(SetPickAperture(8), 20);
}

// One pick scenario. answers are queued for the questions in order, and forward becomes
// elementHitForward. expectIndex indexes the three candidates, and questions is how many questions
// must be asked.
struct PickCase {
    const char* name;
    std::vector<int> answers;
    int forward;          // bElmHit
    int expectIndex;      // -1: none
    size_t questions;
};

class PickTest : public MarkTest, public ::testing::WithParamInterface<PickCase> {};

// Before picking, points[1] is given flags 0x10 and highlight colour 33. After the pick both must
// be restored, and points[0] must not keep the highlighted bit.
TEST_P(PickTest, AsksAboutCandidatesInTurn)
{
    const PickCase& c = GetParam();
    std::vector<void*> points = ThreeUnderTheCursor();
    site.settings.elementHitForward = c.forward;
    site.answers.assign(c.answers.begin(), c.answers.end());
    Node(points[1])->flags = 0x10;
    Node(points[1])->highlightColour = 33;
    void* picked = nullptr;
    const int found = PickElementAtPoint(&picked, 0, 0, 0);
    // The pick is expected to return 1 only when a candidate was accepted, and 0 otherwise.
    EXPECT_EQ(found, c.expectIndex >= 0 ? 1 : 0);
    EXPECT_EQ(picked, c.expectIndex >= 0 ? points[c.expectIndex] : nullptr);
    EXPECT_EQ(site.questions.size(), c.questions);
    EXPECT_EQ(Node(points[1])->flags, 0x10u) << "the saved highlight state is put back";
    EXPECT_EQ(Node(points[1])->highlightColour, 33);
    EXPECT_EQ(Node(points[0])->flags & kNodeHighlighted, 0u);
}

// With No, No, Yes the backward order accepts index 0 and the forward order accepts index 2. The
// candidates are therefore offered 2, 1, 0 in one mode and 0, 1, 2 in the other. Cancel ends after
// one question, and three Noes end with nothing.
INSTANTIATE_TEST_SUITE_P(
    Answers, PickTest,
    ::testing::Values(PickCase{"NoNoYesBackward", {IDNO, IDNO, IDYES}, 0, 0, 3},
                      PickCase{"NoNoYesForward", {IDNO, IDNO, IDYES}, 1, 2, 3},
                      PickCase{"CancelAtFirst", {IDCANCEL}, 0, -1, 1},
                      PickCase{"AllNo", {IDNO, IDNO, IDNO}, 1, -1, 3}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// The second point sits on layer 5, which is locked through bit 5 (0x20) of lockMask[0]. With
// lock-layer search mode 1 only the free point is left, and it is taken without asking.
TEST_F(MarkTest, OneCandidateLeftBesideALockedLayerIsTakenWithoutAQuestion)
{
    void* free = Append(MakePoint(0, 0));
    ElementRecord locked = MakePoint(0.1, 0);
    locked.layer = 5;
    Append(locked);
    LayerInfoBlock layers{};
    ASSERT_NE(ZUriGetLayerInfo(0, &layers, drawing.db()), 0);
    layers.lockMask[0] |= 1u << 5;
    ASSERT_NE(ZUriSetLayerInfo(0, &layers, drawing.db()), 0);
    QmSetLockLaySearchMode(1);
    void* picked = nullptr;
    EXPECT_EQ(PickElementAtPoint(&picked, 0, 0, 0), 1);
    EXPECT_EQ(picked, free);
    EXPECT_TRUE(site.questions.empty());
}

TEST_F(MarkTest, GroupModeSkipsHiddenPointsWhileTheFilterIsOn)
{
    ElementRecord hidden = MakePoint(0, 0);
    hidden.colour = 0;
    Append(hidden);
    SetPickFilterFlags(1);
    void* picked = nullptr;
    // The last argument 1 selects group mode. A point of colour 0 is not found while filter flag 1
    // is on, and it is found once the flags are 0.
    EXPECT_EQ(PickElementAtPoint(&picked, 0, 0, 1), 0);
    SetPickFilterFlags(0);
    EXPECT_EQ(PickElementAtPoint(&picked, 0, 0, 1), 1);
}

TEST_F(MarkTest, PickWithoutAViewFindsNothing)
{
    ThreeUnderTheCursor();
    // With no active view, the pick must write nullptr over the 1 placed in picked. The search box
    // must fail as well.
    site.active = nullptr;
    void* picked = reinterpret_cast<void*>(1);
    EXPECT_EQ(PickElementAtPoint(&picked, 0, 0, 0), 0);
    EXPECT_EQ(picked, nullptr);
    void* mark = reinterpret_cast<void*>(1);
    EXPECT_EQ(SetSearchBoxAtCursor(&mark), 0);
}

TEST_F(MarkTest, SearchBoxAtTheCursorKeepsAMarkOnlyWhenSomethingIsThere)
{
    ThreeUnderTheCursor();
    void* mark = nullptr;
    // The mark created here belongs to the caller, which destroys it after checking its 3
    // elements.
    EXPECT_EQ(SetSearchBoxAtCursor(&mark), 1);
    EXPECT_EQ(ZUriGetMarkNum(mark), 3);
    ZUriDestroyMark(mark);
    site.cursor.x = 200;
    // At x 200 nothing lies in the box, so no mark is kept and the pointer is left null.
    EXPECT_EQ(FindFrameElementsAtCursor(&mark), 0);
    EXPECT_EQ(mark, nullptr);
}

// Without a cursor point (no drawing view to read it from) the searches at the cursor search
// nowhere: never in a box around the origin, where three points lie.
TEST_F(MarkTest, WithoutACursorPointTheSearchesAtTheCursorFindNothing)
{
    ThreeUnderTheCursor();
    site.cursorGiven = 0;
    void* mark = reinterpret_cast<void*>(1);
    EXPECT_EQ(SetSearchBoxAtCursor(&mark), 0);
    EXPECT_EQ(mark, nullptr);
    mark = reinterpret_cast<void*>(1);
    EXPECT_EQ(FindFrameElementsAtCursor(&mark), 0);
    EXPECT_EQ(mark, nullptr);
    EXPECT_EQ(SearchAllKindsAtCursor(), nullptr);

    // With the point there, the same searches find the three.
    site.cursorGiven = 1;
    void* found = SearchAllKindsAtCursor();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(ZUriGetMarkNum(found), 3);
    ZUriDestroyMark(found);
}

}  // namespace

namespace {

// CInputWaitSite goes through the same services. A single IDYES accepts the first candidate
// offered, and the pick box collects all three points. The click search ignores a narrowed search
// block and then puts that block back. At x 300 it finds nothing.
TEST_F(MarkTest, TheInputWaitsPickThroughTheseServices)
{
    std::vector<void*> points = ThreeUnderTheCursor();
    CInputWaitSite waitSite;
    site.answers = {IDYES};
    INT_PTR element = 0;
    HostPoint at{};
    EXPECT_EQ(waitSite.PickElementAtPoint(at, 0, &element), 1);
    EXPECT_EQ(reinterpret_cast<void*>(element), points[2]) << "the last candidate is offered first";
    INT_PTR mark = 0;
    EXPECT_EQ(waitSite.SelectInPickBox(&mark), 1);
    EXPECT_EQ(ZUriGetMarkNum(reinterpret_cast<void*>(mark)), 3);
    ZUriDestroyMark(reinterpret_cast<void*>(mark));
    SearchBlock narrow{};
    narrow.typeMask = 0x1;  // lines only: the click search still finds the points
    SetSearchSettings(0, reinterpret_cast<INT_PTR>(&narrow));
    void* click = waitSite.ClickSearchMark();
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(ZUriGetMarkNum(click), 3);
    ZUriDestroyMark(click);
    SearchBlock after{};
    // Reading the engine's search block back shows whether the click search left typeMask at 0x1.
    ZUriDbGetSerch(&after);
    EXPECT_EQ(after.typeMask, 0x1u) << "the engine's block is put back";
    site.cursor.x = 300;
    EXPECT_EQ(waitSite.ClickSearchMark(), nullptr);
}

}  // namespace
