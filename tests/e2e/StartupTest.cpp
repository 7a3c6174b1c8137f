// The program starts, shows its main window and ends with exit code 1 when it is closed; a
// start with an option runs the command the program's ini file gives its key at start and at
// the close.
#include "GTest.h"

#include <string>

#include "CatalogueSwap.h"
#include "ProgramProcess.h"
#include "TempFolder.h"
#include "UserSettingsFiles.h"
#include "WindowText.h"

TEST(Startup, MainWindowAppearsAndClosesWithExitCodeOne)
{
    ProgramProcess program;
    ASSERT_TRUE(program.Start());
    HWND frame = program.WaitForWindow("Brisco001", 60000);
    ASSERT_NE(frame, nullptr) << "no main window of class Brisco001";

    char title[256] = {};
    GetWindowTextA(frame, title, sizeof title);
    EXPECT_STREQ(title, "Voltrane");
    EXPECT_NE(FindWindowExA(frame, nullptr, "MDIClient", nullptr), nullptr);

    PostMessageA(frame, WM_CLOSE, 0, 0);
    DWORD exitCode = 0;
    ASSERT_TRUE(program.WaitForExit(30000, &exitCode));
    EXPECT_EQ(exitCode, 1u);
}

// The option "/5" makes the key "/NUM": [BOOT] runs Echo at start, [DESTROY] a command that
// notes the text it was handed once the window has closed: the option and "/Save0", as no
// drawing was written.
TEST(Startup, AnOptionRunsItsStartCommandAndItsCloseCommand)
{
    TempFolder folder;
    const std::string note = folder.File("closed.txt");
    CatalogueSwap catalogue{"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
                            "<LumbraCmd><CmdGroup>\n"
                            "<Test><dir>%EXECDIR%</dir><data>\n"
                            "<item>Echo;エコー,5990,TestPlugin.dll /C:Echo</item>\n"
                            "<item>Note;記録,5992,TestPlugin.dll /C:Note " + note + "</item>\n"
                            "</data></Test>\n"
                            "</CmdGroup></LumbraCmd>\n"};
    ASSERT_TRUE(catalogue.Written());
    ProgramIniSwap programIni;
    const std::string& ini = programIni.Path();
    ASSERT_TRUE(WritePrivateProfileStringA("BOOT", "/NUM", "5990", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("DESTROY", "/NUM", "5992", ini.c_str()));

    ProgramProcess program;
    ASSERT_TRUE(program.Start("/5"));
    HWND frame = program.WaitForWindow("Brisco001", 60000);
    EXPECT_NE(frame, nullptr) << "no main window of class Brisco001";
    if (frame != nullptr) {
        EXPECT_TRUE(WaitForCaption(frame, "/C:Echo /5", 20000)) << "the start command: " << Caption(frame);
        EXPECT_EQ(GetFileAttributesA(note.c_str()), INVALID_FILE_ATTRIBUTES) << "noted before the close";
        PostMessageA(frame, WM_CLOSE, 0, 0);
        DWORD exitCode = 0;
        EXPECT_TRUE(program.WaitForExit(30000, &exitCode));
        EXPECT_EQ(exitCode, 1u);
        EXPECT_EQ(folder.Read("closed.txt"), "/5/Save0") << "the close command";
    }
}
