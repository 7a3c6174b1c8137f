// The command line of a start, and a second start while the program runs: the missing drawing
// is reported, and a second process hands its command line to the running one and ends.
#include "GTest.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramProcess.h"
#include "UnixTools.h"
#include "UserSettingsFiles.h"
#include "WindowText.h"

namespace {

BOOL CALLBACK CollectText(HWND hWnd, LPARAM lParam)
{
    char text[1024] = {};
    GetWindowTextA(hWnd, text, sizeof text);
    *reinterpret_cast<std::string*>(lParam) += text;
    *reinterpret_cast<std::string*>(lParam) += "\n";
    return TRUE;
}

// The texts of a message box's controls, one a line.
std::string BoxText(HWND box)
{
    std::string text;
    EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&text));
    return text;
}

// Sets MULTIBOOT of the per-user "ConfigData.xml" to 0 for the test and puts the file back
// afterwards.
class SingleInstanceSetting {
public:
    SingleInstanceSetting()
    {
        m_path = UserSettingsFolder() + "ConfigData.xml";
        m_saved = ReadAll(m_path);
        m_existed = !m_saved.empty();
        std::string bytes = m_existed ? m_saved : ReadAll(ProgramFolder() + "ConfigData.xml");
        size_t at = bytes.find("<MULTIBOOT>1</MULTIBOOT>");
        if (at == std::string::npos) {
            // Already single-instance (a file left by a run that was killed, say): nothing to change.
            m_ready = bytes.find("<MULTIBOOT>0</MULTIBOOT>") != std::string::npos;
            return;
        }
        bytes.replace(at, 24, "<MULTIBOOT>0</MULTIBOOT>");
        m_ready = WriteAll(m_path, bytes);
    }
    ~SingleInstanceSetting()
    {
        if (m_existed) {
            WriteAll(m_path, m_saved);
        } else {
            DeleteFileA(m_path.c_str());
        }
    }
    bool Ready() const { return m_ready; }

private:
    std::string m_path;
    std::string m_saved;
    bool m_existed = false;
    bool m_ready = false;
};

int FatalErrorFlag()
{
    std::string ini = UserSettingsFolder() + "Brisco.ini";
    return static_cast<int>(GetPrivateProfileIntA("System", "FatalError", -1, ini.c_str()));
}

// Waits for the message box of the process, checks that it names the file, and answers it.
void ExpectFileNotFoundBox(ProgramProcess& program, const std::string& file)
{
    HWND box = program.WaitForWindow("#32770", 60000);
    ASSERT_NE(box, nullptr) << "no message box";
    std::string expected = "ファイル " + file + " が見つかりません";
    EXPECT_NE(BoxText(box).find(expected), std::string::npos) << BoxText(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// Waits for the message box of the process that says the command cannot run (the words of a
// plug-in command whose library is missing), and answers it.
void ExpectCommandCannotRunBox(ProgramProcess& program)
{
    HWND box = program.WaitForWindow("#32770", 60000);
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_EQ(StaticTexts(box), "コマンドが実行できません");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntilGone(box, 10000));
}

// A file under /tmp, named as a user of the launcher names it; removed at the end of the test.
class UnixFile {
public:
    UnixFile(const std::string& name, const std::string& bytes)
        : m_path("/tmp/" + std::to_string(GetCurrentProcessId()) + "-" + name)
    {
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    ~UnixFile() { std::remove(m_path.c_str()); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A fresh folder under /tmp for files with the names a user may give them; removed with what it
// holds at the end of the test. Made by mktemp: tests of other builds on the machine may run at
// the same time, with process ids of their own wine servers.
class UnixFolder {
public:
    UnixFolder()
    {
        const ToolResult made = RunTool("mktemp -d /tmp/vt-launcher.XXXXXX");
        if (made.exitCode != 0 || made.output.empty() || made.output.back() != '\n') return;
        m_path = made.output.substr(0, made.output.size() - 1);
    }
    ~UnixFolder()
    {
        if (Made()) RunTool("rm -rf -- '" + m_path + "'");
    }
    bool Made() const { return m_path.rfind("/tmp/vt-launcher.", 0) == 0 && m_path.find('\'') == std::string::npos; }
    const std::string& Path() const { return m_path; }
    // Writes a file of the folder; false when it could not.
    bool Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream file(m_path + "/" + name, std::ios::binary);
        file << bytes;
        return static_cast<bool>(file);
    }
    // The Windows path of one of its files, on the drive that maps the Unix root.
    std::string WindowsPath(const std::string& name) const
    {
        std::string path = "Z:" + m_path + "/" + name;
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }

private:
    std::string m_path;
};

// What the launcher (scripts/run) hands the program for its arguments, given in the folder named
// (the launcher's current folder), as it reads them: one NUL-ended item each. Empty when the
// launcher's library could not say. The arguments hold no single quote.
std::vector<std::string> LauncherArguments(const std::string& folder, const std::vector<std::string>& arguments)
{
    std::string command = "cd '" + folder + "' && bash -c '. \"$0\" && windows_arguments \"$@\"' '" VT_SCRIPTS_DIR "/lib.sh'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    const ToolResult result = RunTool(command);
    std::vector<std::string> handed;
    if (result.exitCode != 0) return handed;
    size_t start = 0;
    for (size_t end; (end = result.output.find('\0', start)) != std::string::npos; start = end + 1)
        handed.push_back(result.output.substr(start, end - start));
    // Anything after the last NUL is no argument: a message of the tool, say.
    if (start != result.output.size()) handed.push_back("(not NUL-ended) " + result.output.substr(start));
    return handed;
}

BOOL CALLBACK CollectCaption(HWND window, LPARAM lParam)
{
    reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(Caption(window));
    return TRUE;
}

// The captions of the frame's drawing windows and of their children.
std::vector<std::string> DrawingCaptions(HWND frame)
{
    std::vector<std::string> captions;
    HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    if (client != nullptr) EnumChildWindows(client, CollectCaption, reinterpret_cast<LPARAM>(&captions));
    return captions;
}

}  // namespace

TEST(CommandLineStart, MissingDrawingIsReportedAndTheStartGoesOn)
{
    ProgramProcess program;
    const std::string missing = "C:\\no_such_folder\\図面なし.tcf";
    ASSERT_TRUE(program.Start("\"" + missing + "\""));
    ExpectFileNotFoundBox(program, missing);

    HWND frame = program.WaitForWindow("Brisco001", 60000);
    ASSERT_NE(frame, nullptr);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    DWORD exitCode = 0;
    ASSERT_TRUE(program.WaitForExit(30000, &exitCode));
    EXPECT_EQ(exitCode, 1u);
}

TEST(SecondStart, EmptyCommandLineIsHandedOverAndTheSecondProcessEnds)
{
    SingleInstanceSetting setting;
    ASSERT_TRUE(setting.Ready());
    ProgramProcess first;
    ASSERT_TRUE(first.Start());
    HWND frame = first.WaitForWindow("Brisco001", 60000);
    ASSERT_NE(frame, nullptr);

    ProgramProcess second;
    ASSERT_TRUE(second.Start());
    DWORD exitCode = 99;
    ASSERT_TRUE(second.WaitForExit(60000, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    // The second process ended without touching the running instance's crash flag.
    EXPECT_EQ(FatalErrorFlag(), 1);
    EXPECT_TRUE(IsWindow(frame));

    PostMessageA(frame, WM_CLOSE, 0, 0);
    ASSERT_TRUE(first.WaitForExit(30000, &exitCode));
    EXPECT_EQ(exitCode, 1u);
    EXPECT_EQ(FatalErrorFlag(), 0);
}

TEST(SecondStart, CommandLineReachesTheRunningInstanceByAtomAndByData)
{
    SingleInstanceSetting setting;
    ASSERT_TRUE(setting.Ready());
    ProgramProcess first;
    ASSERT_TRUE(first.Start());
    HWND frame = first.WaitForWindow("Brisco001", 60000);
    ASSERT_NE(frame, nullptr);

    // A short line travels in a global atom; one longer than an atom holds as data.
    std::string padding;
    for (int i = 0; i < 60; ++i) padding += " /pad";
    const struct {
        std::string file;
        std::string extra;
    } cases[] = {
        {"C:\\no_such_folder\\handed.tcf", ""},
        {"C:\\no_such_folder\\long_line.tcf", padding},
    };
    for (const auto& c : cases) {
        ProgramProcess second;
        ASSERT_TRUE(second.Start("\"" + c.file + "\"" + c.extra));
        // The running instance reports the file while the second one waits for it.
        ExpectFileNotFoundBox(first, c.file);
        DWORD exitCode = 99;
        ASSERT_TRUE(second.WaitForExit(60000, &exitCode));
        EXPECT_EQ(exitCode, 0u);
    }

    PostMessageA(frame, WM_CLOSE, 0, 0);
    DWORD exitCode = 0;
    ASSERT_TRUE(first.WaitForExit(30000, &exitCode));
    EXPECT_EQ(exitCode, 1u);
}

// A PDF named to the launcher goes to the import command of its type, as one picked in the open
// dialog does. That command's library (a sibling batch converter) is not installed: the user is
// told so in the dialog road's words, at the start and when a second start hands the PDF over,
// and no drawing window claims the file. The launcher names the file to the program by its
// Windows path: a Unix path would name no file there, and this one, starting with "/", would
// read as a start option and open nothing without a word.
TEST(CommandLineStart, APdfNamedToTheLauncherIsReportedAtTheStartAndWhenHandedOver)
{
    SingleInstanceSetting setting;
    ASSERT_TRUE(setting.Ready());
    UnixFile pdf("scan.pdf", "%PDF-1.4\n%%EOF\n");
    const std::vector<std::string> arguments = LauncherArguments("/tmp", {pdf.Path()});
    ASSERT_EQ(arguments.size(), 1u);
    const std::string& handed = arguments[0];
    ASSERT_NE(GetFileAttributesA(handed.c_str()), INVALID_FILE_ATTRIBUTES) << pdf.Path() << " became \"" << handed << "\"";
    const std::string commandLine = "\"" + handed + "\"";

    ProgramProcess first;
    ASSERT_TRUE(first.Start(commandLine));
    ExpectCommandCannotRunBox(first);
    HWND frame = first.WaitForWindow("Brisco001", 60000);
    ASSERT_NE(frame, nullptr);

    ProgramProcess second;
    ASSERT_TRUE(second.Start(commandLine));
    ExpectCommandCannotRunBox(first);
    DWORD exitCode = 99;
    ASSERT_TRUE(second.WaitForExit(60000, &exitCode));
    EXPECT_EQ(exitCode, 0u);

    ASSERT_TRUE(WaitUntilResponsive(frame, 10000));
    for (const std::string& caption : DrawingCaptions(frame))
        EXPECT_EQ(caption.find("scan"), std::string::npos) << caption;
    EXPECT_EQ(first.AnyWindow("#32770"), nullptr) << "a further message was shown";
    PostMessageA(frame, WM_CLOSE, 0, 0);
    ASSERT_TRUE(first.WaitForExit(30000, &exitCode));
    EXPECT_EQ(exitCode, 1u);
}

// Each name given to the launcher reaches the program whole and in its place: a file name that
// begins with "-" (no option of the tool that finds the file's full path) and one that holds a
// newline (no two arguments), beside a plain name and an argument that names no file.
TEST(CommandLineStart, TheLauncherHandsOverEveryNameWholeAndInOrder)
{
    UnixFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::vector<std::string> names = {"-x.pdf", "two\nlines.pdf", "plain.pdf"};
    for (const std::string& name : names) ASSERT_TRUE(folder.Write(name, "%PDF-1.4\n%%EOF\n")) << name;

    const std::vector<std::string> handed =
        LauncherArguments(folder.Path(), {names[0], "/NUM", names[1], names[2]});
    const std::vector<std::string> expected = {folder.WindowsPath(names[0]), "/NUM", folder.WindowsPath(names[1]),
                                               folder.WindowsPath(names[2])};
    EXPECT_EQ(handed, expected);
}
