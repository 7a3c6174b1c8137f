// The command system on the program's own command host, with a real main frame and drawing
// window: what the dispatcher asks of the host (the active drawing, its reference mode, the
// main window, the program title, the command history) is answered by the program.
#include "GTest.h"

#include "../view/DrawingInMainFrame.h"

#include "../../Engine/EngineFixture.h"
#include "DravikDb.h"

#include <string>
#include <vector>

#include "HostMessages.h"
#include "AnsweredBoxes.h"
#include "TempFolder.h"
#include "commands/CommandCatalog.h"
#include "commands/CommandHost.h"
#include "commands/CommandRunState.h"
#include "commands/RecentCommands.h"
#include "commands/SystemCommandDispatcher.h"
#include "core/ProgramPaths.h"
#include "drawing/PasteDatabase.h"
#include "mainframe/DefinitionLines.h"

namespace {

class CommandHostInTheFrame : public DrawingInMainFrame {
protected:
    void SetUp() override
    {
        DrawingInMainFrame::SetUp();
        if (HasFatalFailure()) return;
        SetCommandHost(nullptr);
        GetCommandRunState() = CommandRunState();
        // The test plug-in as it is built beside the tests (the program folder of a test is
        // its own); only 5500 is allowed on a drawing opened for reference.
        ASSERT_TRUE(folder.Write("LumbraCmd.def",
                                 "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><Root>"
                                 "<ReadOnlyCmd><id>5500</id></ReadOnlyCmd><CmdGroup>"
                                 "<Test><dir>" + ProgramFolder() + "</dir><data>"
                                 "<item>Echo;エコー,5500,TestPlugin.dll /C:Echo</item>"
                                 "<item>Record;記録,5501,TestPlugin.dll /C:Record</item>"
                                 "</data></Test></CmdGroup></Root>"));
        catalog.SetProgramFolder(folder.Path());
        ASSERT_EQ(catalog.ReadCommandDefinitions(), 0);
        m_savedTitle = GetCadSystem().config.TT;
        GetCadSystem().config.TT = "Voltrane";
        ClearRecentCommands();
        SetWindowTextA(GetMainFrameWnd(), "");
    }
    void TearDown() override
    {
        // What a test left for the paste goes here, so that a failed assertion leaves nothing
        // to the next test.
        FreePasteDb();
        for (const std::string& file : madeFiles) DeleteFileA(file.c_str());
        GetCadSystem().config.TT = m_savedTitle;
        ClearRecentCommands();
        GetCommandRunState() = CommandRunState();
        DrawingInMainFrame::TearDown();
    }

    // Runs the command; a message box it shows is read and answered OK.
    LRESULT Run(int id, std::vector<ShownBox>* boxes)
    {
        ModalScript script({AnswerBox(nullptr, boxes)});
        LRESULT result = 0;
        script.Run([&] {
            EXPECT_TRUE(dispatcher.ProcessWindowMessage(GetMainFrameWnd(), WM_CAD_RUN_COMMAND, id, 0, result));
            return 0;
        });
        EXPECT_FALSE(script.TimedOut());
        return result;
    }
    static std::string FrameCaption()
    {
        char text[512] = {};
        GetWindowTextA(GetMainFrameWnd(), text, sizeof text);
        return text;
    }

    TempFolder folder;
    std::vector<std::string> madeFiles;  // outside the test's folder; deleted at the tear-down
    CLumbraCmd catalog;
    CSystemCommandDispatcher dispatcher{&catalog};

private:
    std::string m_savedTitle;
};

// A plug-in command runs on the program's main window and goes to the front of the command
// history under its status name.
TEST_F(CommandHostInTheFrame, APluginCommandRunsOnTheMainWindowAndEntersTheHistory)
{
    std::vector<ShownBox> boxes;
    EXPECT_EQ(Run(5500, &boxes), 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front().caption << ": " << boxes.front().text;
    EXPECT_EQ(FrameCaption(), "/C:Echo") << "the plug-in got the main window";
    const RecentCommand first = GetRecentCommand(0);
    EXPECT_EQ(first.id, 5500);
    EXPECT_STREQ(first.name, "エコー");
    EXPECT_EQ(GetCommandRunState().pluginCommandRunning, 0);
}

// On a drawing opened for reference a command that is not listed for it is refused in a box of
// the main window captioned with the program's title, and does not run; a listed one runs.
TEST_F(CommandHostInTheFrame, AReferenceDrawingRefusesUnlistedCommandsInABoxOfTheMainWindow)
{
    block->referenceMode = 1;
    std::vector<ShownBox> boxes;
    Run(5501, &boxes);
    ASSERT_EQ(boxes.size(), 1u) << "no refusal was shown";
    EXPECT_EQ(boxes[0].caption, "Voltrane");
    EXPECT_EQ(boxes[0].text, "この図面は参照モードで開かれています。");
    EXPECT_EQ(boxes[0].owner, GetMainFrameWnd());
    EXPECT_EQ(FrameCaption(), "") << "the refused command ran";

    boxes.clear();
    EXPECT_EQ(Run(5500, &boxes), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(FrameCaption(), "/C:Echo");
    block->referenceMode = 0;
}

// The paste answers 1, as built-in commands do: with the copy the copy command left it loads the
// copy and hands it to the placing command; without one it tells the user so.
TEST_F(CommandHostInTheFrame, PasteAnswersOneWithOrWithoutACopyToPaste)
{
    const std::string copy = ExpandPathMacros("%USER_LOCAL_APPDATA%$CopyPaste", false);
    for (const char* extension : {".tcf", ".otcf"}) DeleteFileA((copy + extension).c_str());
    std::vector<ShownBox> boxes;
    EXPECT_EQ(Run(4051, &boxes), 1);
    ASSERT_EQ(boxes.size(), 1u) << "nothing to paste was not told";
    EXPECT_EQ(boxes[0].caption, "確認");
    EXPECT_EQ(boxes[0].text, "貼り付ける図形が選択されていません。「コピー選択」を実行してください。");

    {
        TestDb drawing;
        const ElementRecord line = MakeLine(0, 0, 10, 10);
        ASSERT_NE(ZUriAppendElement(&line, drawing.db()), nullptr);
        uint32_t flags = 0;
        madeFiles.push_back(copy + ".tcf");
        ASSERT_EQ(ZUriSaveFileOfCWX((copy + ".tcf").c_str(), drawing.db(), &flags), 1);
    }
    boxes.clear();
    EXPECT_EQ(Run(4051, &boxes), 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(PasteDbLoaded(), 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, GetMainFrameWnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) << "no placing command";
    EXPECT_EQ(LOWORD(msg.wParam), 7002);
}

// A damaged command catalogue is reported by the program's host in a warning box of its own.
TEST(ProgramCommandHostCatalogue, ADamagedCatalogueIsReportedInAWarningBox)
{
    SetCommandHost(nullptr);
    TempFolder folder;
    ASSERT_TRUE(folder.Write("LumbraCmd.def", "<?xml version=\"1.0\"?><Root><CmdGroup><A><data>"));
    CLumbraCmd catalog;
    catalog.SetProgramFolder(folder.Path());
    std::vector<ShownBox> boxes;
    ModalScript script({AnswerBox("エラー", &boxes)});
    EXPECT_EQ(script.Run([&] { return static_cast<INT_PTR>(catalog.ReadCommandDefinitions()); }), -1);
    EXPECT_FALSE(script.TimedOut());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("設定ファイル処理でエラーが発生しました。", 0), 0u) << boxes[0].text;
    EXPECT_EQ(boxes[0].owner, nullptr);
}

}  // namespace
