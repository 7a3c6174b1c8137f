// A plug-in closes a drawing by its file name (message 2597) in the running program: the window
// showing the file goes at once, although the asking command still runs, and the answer says
// whether a drawing was closed.
#include "GTest.h"

#include <string>

#include "CatalogueSwap.h"
#include "DrawingWindows.h"
#include "HostMessages.h"
#include "ProgramProcess.h"
#include "TempFolder.h"
#include "WindowText.h"

namespace {

class DrawingWindowClose : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (frame != nullptr) {
            EXPECT_TRUE(CloseProgramWithoutSaving(frame, program));
        }
    }

    // Runs a command of the catalogue; its trace, once it has answered (10 seconds at most).
    std::string Run(WPARAM command, const char* trace)
    {
        SetWindowTextA(frame, "");
        PostMessageA(frame, WM_CAD_RUN_COMMAND, command, 0);
        for (DWORD start = GetTickCount(); Caption(frame).rfind(trace, 0) != 0 && GetTickCount() - start < 10000;)
            Sleep(50);
        return Caption(frame);
    }

    // The drawing window whose caption names the file, or null.
    HWND WindowOf(const std::string& path)
    {
        HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
        for (HWND child = GetWindow(client, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            if (Caption(child).find(path) != std::string::npos) return child;
        return nullptr;
    }

    TempFolder folder;
    ProgramProcess program;
    HWND frame = nullptr;
};

}  // namespace

TEST_F(DrawingWindowClose, APluginClosesTheNamedDrawingAndHearsWhetherOneWasClosed)
{
    const std::string path = folder.File("named.tcf");
    ASSERT_TRUE(WriteDrawing(path, 2));
    // The drawing that must stay open is a file's: an opening closes the untitled windows nobody
    // touched.
    const std::string other = folder.File("other.tcf");
    ASSERT_TRUE(WriteDrawing(other, 1));
    CatalogueSwap catalogue{std::string("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
                                        "<LumbraCmd><CmdGroup>\n"
                                        "<Test><dir>%EXECDIR%</dir><data>\n"
                                        "<item>Echo;エコー,5990,TestPlugin.dll /C:Echo</item>\n"
                                        "<item>Open;開く,5991,TestPlugin.dll /C:OpenFile ") +
                            path + "</item>\n<item>Close;閉じる,5992,TestPlugin.dll /C:CloseFile " + path +
                            "</item>\n<item>CloseOther;他を閉じる,5993,TestPlugin.dll /C:CloseFile " +
                            folder.File("not-open.tcf") + "</item>\n<item>OpenOther;他を開く,5994,TestPlugin.dll /C:OpenFile " +
                            other + "</item>\n</data></Test>\n</CmdGroup></LumbraCmd>\n"};
    ASSERT_TRUE(catalogue.Written());
    ASSERT_TRUE(program.Start());
    frame = program.WaitForWindow("Brisco001", 60000);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitUntilResponsive(frame, 30000));

    ASSERT_EQ(Run(5994, "OpenFile "), "OpenFile 1");
    HWND kept = WindowOf(other);
    ASSERT_NE(kept, nullptr) << "the other drawing did not open";
    ASSERT_EQ(Run(5991, "OpenFile "), "OpenFile 1");
    HWND named = WindowOf(path);
    ASSERT_NE(named, nullptr) << "the drawing did not open";
    ASSERT_EQ(DrawingWindowCount(frame), 2);

    EXPECT_EQ(Run(5993, "CloseFile "), "CloseFile 0") << "a drawing that is not open was closed";
    EXPECT_EQ(DrawingWindowCount(frame), 2);

    EXPECT_EQ(Run(5992, "CloseFile "), "CloseFile 1");
    EXPECT_FALSE(IsWindow(named)) << "the named drawing's window stayed";
    EXPECT_TRUE(IsWindow(kept)) << "another drawing's window closed";
    EXPECT_EQ(DrawingWindowCount(frame), 1);
}
