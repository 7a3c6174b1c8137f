// The element services answered through the program's own element-service site, on a real main
// frame with a real drawing window: what the services ask of the drawing views (the current
// page, the input scale, the drawing a file name names) comes from the program, not from a
// site a test set up.
#include "GTest.h"

#include "WiredDrawingInMainFrame.h"

#include <string>
#include <vector>

#include "DravikDb.h"
#include "HostMessages.h"
#include "AnsweredBoxes.h"
#include "TempFolder.h"
#include "commands/CommandRunState.h"
#include "commands/ElementMessages.h"
#include "commands/ElementServiceSite.h"
#include "commands/ElementServices.h"
#include "commands/LinkTags.h"
#include "commands/MarkServices.h"
#include "commands/PlacementCopy.h"
#include "commands/TempDatabase.h"
#include "core/CadSystem.h"
#include "drawing/DrawingOpen.h"
#include "drawing/PageOperations.h"
#include "view/ViewCoordinates.h"
#include "view/InputScale.h"

namespace {

class ElementServicesInTheFrame : public WiredDrawingInMainFrame {
protected:
    void SetUp() override
    {
        WiredDrawingInMainFrame::SetUp();
        if (HasFatalFailure()) return;
        SetElementServiceSite(nullptr);
        CommandRunState& run = GetCommandRunState();
        m_savedRun = run;
        // A refused page would tell the user in a message box; these cases expect none.
        run.pageCheckMessage = 0;
        run.undoRecording = 1;
        run.undoBeginSuppressed = 0;
        GetElementServiceState() = ElementServiceState{};
        const PlacementTransformRecord identity{1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1};
        SetPlacementTransform(1, &identity);
    }
    void TearDown() override
    {
        CloseInputScaleWindow();
        const PlacementTransformRecord identity{1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1};
        SetPlacementTransform(1, &identity);
        GetElementServiceState() = ElementServiceState{};
        GetCommandRunState() = m_savedRun;
        WiredDrawingInMainFrame::TearDown();
    }

    static LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        bool handled = false;
        const LRESULT result = CCadSysCmdElement::Answer(message, wParam, lParam, handled);
        EXPECT_TRUE(handled) << "message " << message;
        return result;
    }
    void* Db() const { return block->engineDb; }
    EngineDbRecord& DbRecord() const { return *static_cast<EngineDbRecord*>(block->engineDb); }

private:
    CommandRunState m_savedRun;
};

// A copy from another drawing into the window's drawing lands on the page the drawing shows and
// takes the drawing's input scale: with the scale window at 1/50 on a drawing of 1/100, a circle
// of radius 1 arrives with radius 2. Without the window the radius stays.
TEST_F(ElementServicesInTheFrame, CrossCopyLandsOnTheCurrentPageAtTheInputScale)
{
    DbInfoRecord info;
    ASSERT_TRUE(ZUriGetDBInfo(&info, Db()));
    info.scale = 0.01;
    ASSERT_TRUE(ZUriSetDBInfo(&info, Db()));
    DbRecord().pageState.detectMask[0] |= 1u << 3;
    ASSERT_EQ(SetCurrentPage(3), 1);
    ASSERT_EQ(GetCurrentPage(), 3);

    TestDb source;
    ASSERT_TRUE(source.created);
    const ElementRecord circle = MakeCircle(0, 0, 1);
    void* element = ZUriAppendElement(&circle, source.db());
    ASSERT_NE(element, nullptr);
    void* mark = ZUriCreateMark(source.db());
    ZUriSetMark(element, mark);

    const struct {
        bool scaleWindow;
        double radius;
    } cases[] = {{false, 1}, {true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scaleWindow ? "input scale 1/50" : "no input scale");
        if (c.scaleWindow) {
            ASSERT_EQ(RegisterInputScaleWindowClass(GetModuleHandleA(nullptr), GetMainFrameWnd()), 1);
            ASSERT_EQ(ShowInputScaleWindow(), 1);
            ASSERT_EQ(GetInputScaleDb(), Db());
            HWND combo = GetDlgItem(GetInputScaleWindow(), kInputScaleInputCombo);
            SetWindowTextA(combo, "1/50");
            SendMessageA(GetInputScaleWindow(), WM_COMMAND, MAKEWPARAM(kInputScaleInputCombo, CBN_EDITCHANGE),
                         reinterpret_cast<LPARAM>(combo));
            ASSERT_DOUBLE_EQ(GetViewDrawingToInputFactor(window), 2.0);
        }
        const int before = ZUriGetElmNum(Db());
        void* copies = reinterpret_cast<void*>(Send(WM_CADDB_APPEND, 0, reinterpret_cast<LPARAM>(mark)));
        ASSERT_NE(copies, nullptr);
        EXPECT_EQ(ZUriGetElmNum(Db()), before + 1) << "the copy is in the window's drawing";
        ElementRecord copied;
        ASSERT_NE(ZUriReadElement(ZUriGetNextMark(nullptr, copies), 0, &copied, Db()), nullptr);
        EXPECT_EQ(copied.page, 3) << "the drawing's current page";
        EXPECT_DOUBLE_EQ(Typed<CircleRecord>(copied).radius, c.radius);
        ZUriDestroyMark(copies);
        const PlacementTransformRecord identity{1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1};
        SetPlacementTransform(1, &identity);
    }
    EXPECT_EQ(ZUriGetElmNum(source.db()), 1) << "a copy leaves the source as it was";
    ZUriDestroyMark(mark);
}

// A bare file name opens from the drawing folder of the settings in a window of its own; asked
// again while another drawing is active, the open window comes to the front and nothing opens
// twice. Closed by the same name, its window goes.
TEST_F(ElementServicesInTheFrame, OpenByNameOpensFromTheDrawingFolderOnceAndCloseByNameClosesIt)
{
    TempFolder folder;
    const std::string path = folder.File("plan.tcf");
    ASSERT_TRUE(WriteOneLineDrawing(path));
    ConfigData& config = GetCadSystem().config;
    const ConfigData saved = config;
    config.file.ZUMENDIR = folder.Path();
    config.CMDFILEOPN_NOZUMEN = 0;  // the untitled window stays

    CmdParamRecord p{};
    char name[] = "plan.tcf";
    p.text = name;
    EXPECT_EQ(Send(WM_CAD_OPEN_DRAWING, 0, reinterpret_cast<LPARAM>(&p)), 1);
    HWND opened = FindViewByFileName(path.c_str(), nullptr);
    ASSERT_NE(opened, nullptr) << "no window shows " << path;
    EXPECT_NE(opened, window);
    EXPECT_EQ(GetActiveView(), opened);
    EXPECT_EQ(ZUriGetElmNum(GetViewDb(opened)), 1) << "the file's line";
    EXPECT_EQ(ViewCount(), 2);

    ActivateView(window);
    ASSERT_EQ(GetActiveView(), window);
    EXPECT_EQ(Send(WM_CAD_OPEN_DRAWING, 0, reinterpret_cast<LPARAM>(&p)), 1);
    EXPECT_EQ(GetActiveView(), opened) << "the open window comes to the front";
    EXPECT_EQ(ViewCount(), 2) << "opened twice";

    EXPECT_EQ(Send(WM_CAD_CLOSE_DRAWING, 0, reinterpret_cast<LPARAM>(&p)), 1);
    EXPECT_FALSE(IsWindow(opened));
    EXPECT_EQ(FindViewByFileName(path.c_str(), nullptr), nullptr);
    EXPECT_EQ(ViewCount(), 1);
    EXPECT_EQ(Send(WM_CAD_CLOSE_DRAWING, 0, reinterpret_cast<LPARAM>(&p)), 0) << "nothing left to close";
    config = saved;
}

// An element on a page the drawing keeps for reference stays where it is, and the user is told
// once in a message box of the main window; on an editable page the delete takes it out of the
// window's drawing and marks the drawing modified.
TEST_F(ElementServicesInTheFrame, DeleteOnAReferencePageTellsTheUserOnceAndAnEditablePageTakesIt)
{
    const ElementRecord line = MakeLine(0, 0, 10, 10, 0, 4);
    void* element = ZUriAppendElement(&line, Db());
    ASSERT_NE(element, nullptr);
    block->modified = 0;
    CmdParamRecord p{};
    p.view = window;
    p.element = reinterpret_cast<INT_PTR>(element);
    GetCommandRunState().pageCheckMessage = 1;

    std::vector<ShownBox> boxes;
    ModalScript script({AnswerBox("要素チェック", &boxes)});
    EXPECT_EQ(script.Run([&] { return Send(WM_CADDB_DELETE_ELEMENT, 0, reinterpret_cast<LPARAM>(&p)); }), 0);
    EXPECT_FALSE(script.TimedOut());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "現在のページは参照のため要素の編集はできません。");
    EXPECT_EQ(boxes[0].owner, GetMainFrameWnd());
    EXPECT_EQ(ZUriGetElmNum(Db()), 1);
    EXPECT_EQ(block->modified, 0);
    // The second refusal of the same command is silent: a box now would wait for ever.
    EXPECT_EQ(Send(WM_CADDB_DELETE_ELEMENT, 0, reinterpret_cast<LPARAM>(&p)), 0);

    DbRecord().pageState.detectMask[0] |= 1u << 4;
    EXPECT_EQ(Send(WM_CADDB_DELETE_ELEMENT, 0, reinterpret_cast<LPARAM>(&p)), 1);
    EXPECT_EQ(ZUriGetElmNum(Db()), 0);
    EXPECT_EQ(block->modified, 1);
}

// A link written on an element of the window's drawing marks the drawing modified, and a click
// at the element finds its anchor link in the window; removed, the link is found no more.
TEST_F(ElementServicesInTheFrame, LinksMarkTheDrawingModifiedAndAnAnchorIsFoundAtItsElement)
{
    const ElementRecord point = MakePoint(50, 50);
    void* element = ZUriAppendElement(&point, Db());
    ASSERT_NE(element, nullptr);
    block->modified = 0;
    char key[] = "Z01LINK", value[] = "CMDEXEC:5990";
    CmdParamRecord p{};
    p.view = window;
    p.element = reinterpret_cast<INT_PTR>(element);
    p.text = key;
    p.key = reinterpret_cast<INT_PTR>(value);
    EXPECT_EQ(Send(WM_CAD_LINK_SET, 0, reinterpret_cast<LPARAM>(&p)), 1);
    EXPECT_EQ(block->modified, 1);
    EXPECT_EQ(Send(WM_CAD_LINK_ENTRY_COUNT, 0, reinterpret_cast<LPARAM>(&p)), 1);
    EXPECT_EQ(FindLinkAtPoint(window, 50, 50, 0, 1), 1);
    EXPECT_EQ(FindLinkAtPoint(window, 300, 300, 0, 1), 0) << "nothing under the point";

    block->modified = 0;
    EXPECT_EQ(Send(WM_CAD_LINK_REMOVE, 0, reinterpret_cast<LPARAM>(&p)), 1);
    EXPECT_EQ(block->modified, 1);
    EXPECT_EQ(FindLinkAtPoint(window, 50, 50, 0, 1), 0);
}

// The temporary database made for the drawing window takes its elements there, not into the
// window's drawing, and goes when the window closes.
TEST_F(ElementServicesInTheFrame, TheTemporaryDatabaseOfAWindowGoesWithTheWindow)
{
    ReleaseTempDb();
    CmdParamRecord p{};
    p.view = window;
    p.mode = 1;
    ASSERT_EQ(Send(WM_CAD_TEMP_DB, 0, reinterpret_cast<LPARAM>(&p)), 1);
    EXPECT_EQ(IsTempDbBaseDb(Db()), 1);
    ElementRecord line = MakeLine(0, 0, 1, 1);
    CmdParamRecord add{};
    add.mode = 3;
    add.element = reinterpret_cast<INT_PTR>(&line);
    EXPECT_NE(Send(WM_CAD_TEMP_DB, 0, reinterpret_cast<LPARAM>(&add)), 0);
    EXPECT_EQ(ZUriGetElmNum(GetTempDb()), 1);
    EXPECT_EQ(ZUriGetElmNum(Db()), 0) << "the window's drawing is left alone";

    SendMessageA(GetParent(window), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window)) << "the untouched drawing asks nothing";
    EXPECT_EQ(IsTempDbCreated(), 0);
    ReleaseTempDb();
}

// The search box at the pointer keeps the elements under the pointer as the drawing window saw
// it move, and nothing where nothing lies.
TEST_F(ElementServicesInTheFrame, TheSearchBoxAtThePointerKeepsWhatLiesUnderIt)
{
    for (int i = 0; i < 3; ++i) {
        const ElementRecord point = MakePoint(0.1 * i, 0);
        ASSERT_NE(ZUriAppendElement(&point, Db()), nullptr);
    }
    RECT client;
    GetClientRect(window, &client);
    const auto moveTo = [&](double x, double y) {
        const POINT at = WorldToClient(CurrentViewMode(*block), client.right / 2, client.bottom / 2, x, y);
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        double seenX = 0, seenY = 0;
        GetCursorWorldPoint(&seenX, &seenY);
        return std::to_string(seenX) + "," + std::to_string(seenY);
    };
    const double pixel = 1 / CurrentViewMode(*block).scale;
    ASSERT_GT(client.right / 2 * pixel, 60) << "the window shows the drawing 60 units beside the origin";

    void* mark = nullptr;
    SCOPED_TRACE(moveTo(0, 0));
    EXPECT_EQ(SetSearchBoxAtCursor(&mark), 1);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(ZUriGetMarkNum(mark), 3);
    ZUriDestroyMark(mark);

    mark = nullptr;
    SCOPED_TRACE(moveTo(60, 0));
    EXPECT_EQ(SetSearchBoxAtCursor(&mark), 0);
    EXPECT_EQ(mark, nullptr);
}

}  // namespace
