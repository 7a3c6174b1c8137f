// The service commands that hand work to the main frame, run by the program's own service-command
// site on a real frame with a drawing window.
#include "GTest.h"

#include "WiredDrawingInMainFrame.h"

#include <string>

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

}  // namespace
