// The input-scale window of the running program over a drawing of scale 1/100: it shows the
// drawing's scale as people write it, and the input scale starts there.
#include "GTest.h"

#include <cstring>
#include <string>

#include "DravikDb.h"
#include "DrawingWindowRecords.h"
#include "DrawingWindows.h"
#include "EngineRecords.h"
#include "HostMessages.h"
#include "ProgramProcess.h"
#include "TempFolder.h"
#include "WindowText.h"

namespace {

// What the control shows once it shows the text, else after ten seconds.
std::string ShownTextOnceItIs(HWND control, const std::string& text)
{
    std::string shown;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(50)) {
        shown = ShownText(control);
        if (shown == text) break;
    }
    return shown;
}

// A drawing file of one line at the scale; false when it was not written.
bool WriteDrawingAtScale(const std::string& path, double scale)
{
    EngineDbRecord record;
    std::memset(&record, 0, sizeof record);
    if (ZUriCreateDB(&record) != 1) return false;
    static DbInfoRecord info;  // 4 KB
    std::memset(&info, 0, sizeof info);
    ZUriGetDBInfo(&info, &record);
    info.scale = scale;
    ZUriSetDBInfo(&info, &record);
    LineRecord line;
    std::memset(&line, 0, sizeof line);
    reinterpret_cast<ElementRecord*>(&line)->type = 1;
    line.x2 = 100, line.y2 = 50;
    ZUriAppendElement(&line, &record);
    uint32_t flags = 0;
    const int saved = ZUriSaveFileOfCWX(path.c_str(), &record, &flags);
    ZUriDeleteDB(&record);
    return saved == 1;
}

class InputScaleWindowTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (frame != nullptr) {
            EXPECT_TRUE(CloseProgramWithoutSaving(frame, program));
        }
    }

    TempFolder folder;
    ProgramProcess program;
    HWND frame = nullptr;
};

TEST_F(InputScaleWindowTest, ADrawingOfScaleOneHundredthShowsItAsAFraction)
{
    const std::string path = folder.File("plan.tcf");
    ASSERT_TRUE(WriteDrawingAtScale(path, 0.01));
    ASSERT_TRUE(program.Start(path));
    frame = program.WaitForWindow("Brisco001", 60000);
    ASSERT_NE(frame, nullptr);
    // The drawing is open once the program names it as the active view's.
    HWND view = nullptr;
    PDBINFO block = {};
    for (DWORD start = GetTickCount(); GetTickCount() - start < 20000; Sleep(50)) {
        view = reinterpret_cast<HWND>(SendToProgram(frame, WM_CAD_ACTIVE_VIEW));
        if (view != nullptr && ReadViewBlock(program.ProcessId(), view, &block) && block.fileLocked == 1) break;
    }
    ASSERT_EQ(block.fileLocked, 1) << "the drawing did not open";

    PostMessageA(frame, WM_COMMAND, 1335, 0);
    HWND scaleWindow = program.WaitForWindow("#inputscaledisp#", 10000);
    ASSERT_NE(scaleWindow, nullptr) << "no input-scale window";
    EXPECT_EQ(ShownTextOnceItIs(GetDlgItem(scaleWindow, 1000), "1/100"), "1/100") << "the drawing's scale";
    EXPECT_EQ(ShownTextOnceItIs(GetDlgItem(scaleWindow, 1001), "1/100"), "1/100") << "the input scale at first";
}

}  // namespace
