// Plug-in commands use the host's services in the real program: a setting written and read
// back, the font list and the pattern-save answer; a drawing made through the host library,
// titled, its colours read and cleared after the program asked; the host-message families
// answered on an open drawing, a forced save to a name writing that drawing's file.
#include "GTest.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "CatalogueSwap.h"
#include "DrawingWindows.h"
#include "EngineBinding.h"
#include "HostMessages.h"
#include "ProgramProcess.h"
#include "TempFolder.h"
#include "WindowText.h"

namespace {

// The catalogue of the tests: the settings and drawing commands, Echo (for opening a drawing
// window) and the family probe writing its report into the folder.
std::string Catalogue(const TempFolder& folder)
{
    return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
           "<LumbraCmd><CmdGroup>\n"
           "<Test><dir>%EXECDIR%</dir><data>\n"
           "<item>Settings;設定,5995,TestPlugin.dll /C:Settings</item>\n"
           "<item>MakeDrawing;図面作成,5996,TestPlugin.dll /C:MakeDrawing</item>\n"
           "<item>Echo;エコー,5990,TestPlugin.dll /C:Echo</item>\n"
           "<item>FamilyProbe;ファミリ,5997,TestPlugin.dll /C:FamilyProbe " +
           folder.File("probe.txt") +
           "</item>\n"
           "</data></Test>\n"
           "</CmdGroup></LumbraCmd>\n";
}

// The probe's report: one "name value" per line.
std::map<std::string, std::string> ReadReport(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        if (space != std::string::npos) values[line.substr(0, space)] = line.substr(space + 1);
    }
    return values;
}

// Waits until the caption begins with the text; the caption then, or the last one seen.
std::string WaitForCaptionStart(HWND window, const std::string& start, DWORD timeoutMs)
{
    std::string caption;
    for (DWORD begin = GetTickCount(); GetTickCount() - begin < timeoutMs; Sleep(50)) {
        caption = Caption(window);
        if (caption.rfind(start, 0) == 0) break;
    }
    return caption;
}

class HostServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(catalogue.Written());
        ASSERT_TRUE(program.Start());
        frame = program.WaitForWindow("Brisco001", 60000);
        ASSERT_NE(frame, nullptr);
    }

    void TearDown() override
    {
        // A modified drawing asks first: "No" lets the program end.
        if (frame != nullptr) {
            EXPECT_TRUE(CloseProgramWithoutSaving(frame, program));
        }
    }

    TempFolder folder;
    CatalogueSwap catalogue{Catalogue(folder)};
    ProgramProcess program;
    HWND frame = nullptr;
};

TEST_F(HostServicesTest, SettingFontsAndPatternSaveReachAPluginCommand)
{
    PostMessageA(frame, WM_CAD_RUN_COMMAND, 5995, 0);
    const std::string caption = WaitForCaptionStart(frame, "Settings wrote", 10000);
    // The font name is Shift-JIS, whose second bytes may be ']', so the name is what lies between the
    // first "[" and the last "] ptnsave ".
    const std::string before = " first [";
    const size_t open = caption.find(before);
    const size_t close = caption.rfind("] ptnsave ");
    ASSERT_TRUE(open != std::string::npos && close != std::string::npos && open < close) << caption;
    const std::string first = caption.substr(open + before.size(), close - open - before.size());
    char wrote[64] = {}, read[64] = {};
    int fonts = -1;
    long patternSave = -1;
    const std::string counts = caption.substr(0, open);
    ASSERT_EQ(std::sscanf(counts.c_str(), "Settings wrote %63s read %63s fonts %d", wrote, read, &fonts), 3) << caption;
    ASSERT_EQ(std::sscanf(caption.c_str() + close, "] ptnsave %ld", &patternSave), 1) << caption;
    EXPECT_STREQ(wrote, read) << "the setting written is read back";
    EXPECT_GT(fonts, 0) << "the program lists the system's text fonts";
    EXPECT_FALSE(first.empty()) << "the first font has a name";
    EXPECT_EQ(patternSave, 1) << "a library with the save flag and no entry answers the default";
    // The program's ini file beside the program keeps no trace of the test.
    char folder[MAX_PATH] = {};
    GetProgramFolder(folder, sizeof folder);
    WritePrivateProfileStringA("TestPlugin", nullptr, nullptr, (std::string(folder) + "Voltrane.exe.ini").c_str());
}

TEST_F(HostServicesTest, DrawingMadeTitledAndClearedThroughTheHostLibrary)
{
    PostMessageA(frame, WM_CAD_RUN_COMMAND, 5996, 0);
    // The clear asks first, in a box owned by the new drawing's view.
    HWND box = program.WaitForWindow("#32770", 10000);
    ASSERT_NE(box, nullptr) << Caption(frame);
    EXPECT_EQ(Caption(box), "全消去設定");
    EXPECT_NE(StaticTexts(box).find("全要素を全消去してもいいですか？"), std::string::npos) << StaticTexts(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    const std::string caption = WaitForCaptionStart(frame, "MakeDrawing", 10000);
    EXPECT_EQ(caption, "MakeDrawing title E2E title colours 1 cleared 1 elements 0");
    EXPECT_NE(SendMessageA(frame, WM_CAD_ACTIVE_VIEW, 0, 0), 0) << "the drawing window stays open";

    // Saved under a typed name, the drawing keeps the title the command gave it.
    const std::string path = folder.File("titled.tcf");
    ASSERT_TRUE(SaveActiveDrawingAs(program, frame, path)) << "no save dialog";
    std::string title;
    for (DWORD start = GetTickCount(); title.empty() && GetTickCount() - start < 20000; Sleep(100))
        title = TitleOfFile(path);
    EXPECT_EQ("E2E title", title);
}

// The host-message families answer a plug-in command on a drawing open in the program: the
// zoom leaves the edge buttons' border (they are on by default), and the forced save with the
// drawing's file name writes that file while an unknown name writes nothing.
TEST_F(HostServicesTest, FamiliesAnswerAndTheForcedSaveWritesTheNamedDrawing)
{
    ASSERT_NE(OpenEmptyDrawingWindow(frame), nullptr);
    PostMessageA(frame, WM_CAD_RUN_COMMAND, 5997, 0);
    const std::string caption = WaitForCaptionStart(frame, "FamilyProbe ", 30000);
    ASSERT_EQ(caption, "FamilyProbe done");
    const auto report = ReadReport(folder.Read("probe.txt"));
    const auto value = [&](const char* name) {
        const auto found = report.find(name);
        return found != report.end() ? found->second : std::string("(missing)");
    };

    EXPECT_EQ(value("zoom"), "1");
    const double width = std::stod(value("zoom-client-width"));
    const double height = std::stod(value("zoom-client-height"));
    ASSERT_GT(width, 34);
    ASSERT_GT(height, 34);
    const double fill = std::min(width / 200, height / 50);
    const double border = std::min((width - 34) / width, (height - 34) / height);
    EXPECT_NEAR(std::stod(value("zoom-scale")), fill * border, 1e-6) << "the zoom leaves the edge buttons' border";

    EXPECT_EQ(value("drawing-name-set"), "1");
    EXPECT_EQ(value("forced-save"), "1");
    EXPECT_EQ(value("forced-save-unknown"), "0");
    EXPECT_EQ(ElementsOfFile(folder.File("probe.tcf")), 0) << "the named drawing was written as a drawing file";
    EXPECT_EQ(value("db-info-title"), "Probe title");
    EXPECT_EQ(value("setting-read"), "probe value");
    char programFolder[MAX_PATH] = {};
    GetProgramFolder(programFolder, sizeof programFolder);
    WritePrivateProfileStringA("FamilyProbe", nullptr, nullptr, (std::string(programFolder) + "Voltrane.exe.ini").c_str());
    EXPECT_EQ(value("window-db-is-active"), "1");
    EXPECT_EQ(value("null-records"), "none") << "requests without their record answer 0";
}

}  // namespace
