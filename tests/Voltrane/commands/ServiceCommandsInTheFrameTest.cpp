// The service commands that hand work to the main frame, run by the program's own service-command
// site on a real frame with a drawing window.
#include "GTest.h"

#include "WiredDrawingInMainFrame.h"

#include <string>

#include <algorithm>
#include <cstring>
#include <vector>

#include "AnsweredBoxes.h"
#include "TempFolder.h"
#include "commands/ServiceCommands.h"

namespace {

class ServiceCommandsInTheFrame : public WiredDrawingInMainFrame {
protected:
    void SetUp() override
    {
        WiredDrawingInMainFrame::SetUp();
        SetServiceCommandSite(nullptr);
    }
    // The drawing's title, as its information record keeps it.
    void SetTitle(const char* title)
    {
        DbInfoRecord info{};
        ZUriGetDBInfo(&info, block->engineDb);
        lstrcpynA(info.title, title, sizeof info.title);
        ZUriSetDBInfo(&info, block->engineDb);
    }
    static std::string FrameCaption(HWND view)
    {
        char text[512] = {};
        GetWindowTextA(GetParent(view), text, sizeof text);
        return text;
    }
    // Runs what the command posted to the frame.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
};

// A second start hands its command line over: an empty one (1228) opens a new drawing window,
// one naming a drawing file (1227, the line in a global atom) opens that file in place of the
// untouched untitled windows.
TEST_F(ServiceCommandsInTheFrame, HandedOverLinesOpenANewDrawingOrTheNamedFile)
{
    EXPECT_EQ(ExecuteServiceCommand(1228, 0, nullptr), 1);
    Pump();
    EXPECT_EQ(ViewCount(), 2) << "no new drawing window";

    TempFolder folder;
    const std::string path = folder.File("handed.tcf");
    ASSERT_TRUE(WriteOneLineDrawing(path));
    const ATOM atom = GlobalAddAtomA(("\"" + path + "\"").c_str());
    ASSERT_NE(atom, 0);
    EXPECT_EQ(ExecuteServiceCommand(1227, atom, nullptr), 1);
    GlobalDeleteAtom(atom);
    Pump();
    HWND opened = FindViewByFileName(path.c_str(), nullptr);
    ASSERT_NE(opened, nullptr) << "the handed-over file did not open";
    EXPECT_EQ(ZUriGetElmNum(GetViewDb(opened)), 1);
    // The untitled windows nobody touched gave way to the file, as at every opening.
    EXPECT_EQ(ViewCount(), 1);
    EXPECT_FALSE(IsWindow(window));
    // The window goes with the frame; the file is unlocked before the folder is removed.
    DestroyWindow(GetParent(opened));
}

// A further view of a named drawing opened for reference: 1203 captions the new window with the
// file name and the reference mark, 1213 with the title and the view number only.
TEST_F(ServiceCommandsInTheFrame, FurtherViewsAreCaptionedAsTheirVariantSays)
{
    SetTitle("平面図");
    lstrcpynA(block->fileName, "C:\\図面\\plan.tcf", sizeof block->fileName);
    block->referenceMode = 1;
    const struct {
        int id;
        const char* newCaption;
        const char* sourceCaption;
    } cases[] = {
        {1203, "平面図 : 2 -[C:\\図面\\plan.tcf] (参照)", "平面図 : 1 -[C:\\図面\\plan.tcf] (参照)"},
        {1213, "平面図 : 3", "平面図 : 2 -[C:\\図面\\plan.tcf] (参照)"},
    };
    // The source is the highest-numbered view of the drawing: the one the last case made.
    HWND source = window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::vector<HWND> before = Views();
        EXPECT_EQ(ExecuteServiceCommand(c.id, 0, nullptr), 1);
        HWND made = ViewBesides(before);
        ASSERT_NE(made, nullptr) << "no further view";
        EXPECT_EQ(GetViewDb(made), block->engineDb) << "the new window shows the same drawing";
        EXPECT_EQ(FrameCaption(made), c.newCaption);
        EXPECT_EQ(FrameCaption(source), c.sourceCaption);
        source = made;
    }
}

// With no window to be made, 1203 does nothing more, while 1213 goes on: it captions the source
// as the view numbered 1 and fits the active view to its paper.
TEST_F(ServiceCommandsInTheFrame, FurtherViewOfVariantBGoesOnWhenNoWindowIsMade)
{
    SetTitle("平面図");
    FillViewTable();
    const ViewModeInfo away{12345, 67890, 0.001};
    const struct {
        int id;
        const char* caption;
        bool fitted;
    } cases[] = {
        {1203, "図面", false},
        {1213, "平面図 : 1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        SetWindowTextA(GetParent(window), "図面");
        block->mode0 = away;
        EXPECT_EQ(ExecuteServiceCommand(c.id, 0, nullptr), 1);
        EXPECT_EQ(FrameCaption(window), c.caption);
        EXPECT_EQ(std::memcmp(&block->mode0, &away, sizeof away) != 0, c.fitted);
        EXPECT_EQ(block->severalViews, 0) << "nothing shares the drawing";
    }
    EmptyViewTable();
}

// Attribute get and element erase on a view without a drawing block end at once and answer 0.
TEST_F(ServiceCommandsInTheFrame, AttributeGetAndEraseAnswerZeroOnAViewWithoutADrawingBlock)
{
    const LONG_PTR own = GetWindowLongPtrA(window, 0);
    SetWindowLongPtrA(window, 0, 0);
    for (int id : {1304, 1336}) {
        EXPECT_EQ(ExecuteServiceCommand(id, 0, nullptr), 0) << id;
        EXPECT_EQ(IsHostCommandRunning(), 0) << id;
    }
    SetWindowLongPtrA(window, 0, own);
}

// Attribute get takes the attributes of lines to elliptic arcs: attributes out of range are
// refused in a box, and a group is never checked nor taken.
TEST_F(ServiceCommandsInTheFrame, AttributeGetTakesLinesToEllipticArcsOnly)
{
    ElementRecord line = MakeLine(0, 0, 10, 10);
    line.colour = 5;
    ElementRecord badLine = MakeLine(0, 0, 10, 10);
    badLine.colour = 0;
    ElementRecord group = MakeComposite(kElementGroup);
    group.colour = 0;
    const struct {
        const char* name;
        ElementRecord element;
        int taken;
        size_t boxes;
    } cases[] = {
        {"line", line, 1, 0},
        {"line of colour 0", badLine, 0, 1},
        {"group", group, 0, 0},
    };
    CServiceCommandSite site;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* element = ZUriAppendElement(&c.element, block->engineDb);
        ASSERT_NE(element, nullptr);
        block->colour = 1;
        std::vector<ShownBox> boxes;
        ModalScript script({AnswerBox(nullptr, &boxes)});
        EXPECT_EQ(script.Run([&] { return static_cast<INT_PTR>(site.ImportElementAttributes(reinterpret_cast<INT_PTR>(element))); }),
                  c.taken);
        EXPECT_EQ(boxes.size(), c.boxes);
        EXPECT_EQ(block->colour, c.taken ? 5 : 1);
    }
}

}  // namespace
