// The command "PDF保存" in batch use: Velloc.dll's StartCmdEx with a drawing database as the
// context, as a stand-alone converter calls it.
#include "GTest.h"

#include <string>
#include <vector>

#include "CadPdf/CadPdfOut.h"
#include "CadPdf/SavePdf.h"
#include "EngineBinding.h"
#include "MessageBoxAnswerer.h"
#include "ExportFixture.h"
#include "QmCadDocument.h"

namespace {

using StartCmdExFn = int(WINAPI*)(HWND, const char*, void*);

// The plug-in as a stand-alone converter binds it: Velloc.dll by name, StartCmdEx by name.
StartCmdExFn LoadStartCmdEx()
{
    char folder[MAX_PATH] = {};
    GetProgramFolder(folder, sizeof folder);
    // The library is loaded from the program folder under the name "Velloc.dll.so".
    HMODULE velloc = LoadLibraryA((std::string(folder) + "Velloc.dll.so").c_str());
    // The result is null if either the library or StartCmdEx cannot be found. Each test asserts it
    // is not null.
    return velloc != nullptr ? reinterpret_cast<StartCmdExFn>(GetProcAddress(velloc, "StartCmdEx")) : nullptr;
}

TEST(SavePdfBatch, OutputPathDropsEveryOdAndTrims)
{
    struct Case {
        const char* parameters;
        const char* path;
    };
    // From these cases: every exact "/OD" is removed, even inside a name. Blanks go only next to a
    // removed "/OD" (" out.pdf " stays as it is). The lower-case "/od" stays.
    const Case cases[] = {
        {"out.pdf /OD", "out.pdf"},
        {"/OD out.pdf /OD", "out.pdf"},
        {" out.pdf ", " out.pdf "},        // nothing removed: blanks kept
        {"a/ODb.pdf", "ab.pdf"},
        {"図面/OD.pdf", "図面.pdf"},
        {"out.pdf /od", "out.pdf /od"},    // case-sensitive
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BatchOutputPath(c.parameters), c.path) << c.parameters;
}

TEST(SavePdfDialog, TheProposedNameIsNeverAFileThatExists)
{
    struct Case {
        const char* drawing;
        std::vector<std::string> existing;
        const char* proposed;
    };
    // Only the last extension is replaced, with .pdf. A name with no extension gets .pdf appended.
    // If plan.pdf exists, the first free name among _1, _2, … is proposed.
    const Case cases[] = {
        {"C:\\pages\\plan.tcf", {}, "C:\\pages\\plan.pdf"},
        // Read from plan.pdf: the drawing is plan.tcf beside it, and the source is not proposed.
        {"C:\\pages\\plan.tcf", {"C:\\pages\\plan.pdf"}, "C:\\pages\\plan_1.pdf"},
        {"C:\\pages\\plan.tcf", {"C:\\pages\\plan.pdf", "C:\\pages\\plan_1.pdf"}, "C:\\pages\\plan_2.pdf"},
        {"C:\\図面\\表.v1.tcf", {}, "C:\\図面\\表.v1.pdf"},  // a trail byte 0x5C is no separator
        {"plan", {}, "plan.pdf"},
        {"", {}, ""},  // never saved: no name
    };
    for (const Case& c : cases) {
        // This predicate stands in for the file system using the case's list, so no files are
        // read.
        auto exists = [&](const std::string& path) {
            for (const std::string& e : c.existing)
                if (e == path) return true;
            return false;
        };
        EXPECT_EQ(ProposedPdfPath(c.drawing, exists), c.proposed) << c.drawing;
    }
}

TEST(SavePdfBatch, WritesTheDrawingAndAnswersZero)
{
    StartCmdExFn start = LoadStartCmdEx();
    ASSERT_NE(start, nullptr);
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    drawing.NameLayer(0, "壁");
    drawing.Add(LineElement(0, 0, 100, 50));
    // "/OD" appears both before and after the path, and both must be removed from the output path.
    const std::string line = "/OD " + out.WindowsPath("batch.pdf") + " /OD /c:PDF保存";
    MessageBoxAnswerer answerer;
    EXPECT_EQ(start(nullptr, line.c_str(), drawing.db()), 0);
    // A successful batch run shows no message box at all.
    EXPECT_EQ(answerer.Count(), 0) << answerer.LastText();
    const ToolResult check = RunTool("qpdf --check '" + out.UnixPath("batch.pdf") + "'");
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST(SavePdfBatch, TheCommandWritesTheFixtureAsTheWriterDoes)
{
    StartCmdExFn start = LoadStartCmdEx();
    ASSERT_NE(start, nullptr);
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    BuildLayeredFixture(drawing);
    {
        MessageBoxAnswerer answerer;
        const std::string line = out.WindowsPath("out.pdf") + " /OD /c:PDF保存";
        EXPECT_EQ(start(nullptr, line.c_str(), drawing.db()), 0);
        EXPECT_EQ(answerer.Count(), 0) << answerer.LastText();
    }
    QmCadDocument document(nullptr);
    document.database = drawing.db();
    RecordedMessages messages;
    CadPdfOut writer(&document, &messages);
    ASSERT_EQ(writer.Export(out.WindowsPath("writer.pdf").c_str()), 0);

    const std::string command = out.UnixPath("out.pdf"), direct = out.UnixPath("writer.pdf");
    const ToolResult check = RunTool("qpdf --check '" + command + "'");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // What a viewer draws and the layers it lists are the writer's, element for element (the
    // tools name the file they read: that name is left out of the comparison).
    const auto withoutName = [](std::string text, const std::string& name) {
        // The search restarts at the same position after each erase, so every occurrence of the
        // name is removed, including adjacent ones.
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) text.erase(at, name.size());
        return text;
    };
    const std::string traced = withoutName(RunTool("mutool trace '" + command + "'").output, command);
    // Requiring more than 20 strokes keeps the equality below from passing on two empty traces.
    EXPECT_GT(CountOccurrences(traced, "<stroke_path"), 20u);
    EXPECT_TRUE(traced == withoutName(RunTool("mutool trace '" + direct + "'").output, direct))
        << "the command's drawing differs from the writer's";
    // With -Y, mutool lists the layers and whether each one is on.
    const std::string layers = withoutName(RunTool("mutool draw -Y -o /dev/null '" + command + "'").output, command);
    EXPECT_NE(layers.find(u8"layer 1 (on): 壁"), std::string::npos) << layers;
    EXPECT_EQ(layers, withoutName(RunTool("mutool draw -Y -o /dev/null '" + direct + "'").output, direct));
}

TEST(SavePdfBatch, FailureIsNeitherZeroNorNotStarted)
{
    StartCmdExFn start = LoadStartCmdEx();
    ASSERT_NE(start, nullptr);
    ExportSettingsFolder settings;
    ExportOutputFolder out;
    ExportDrawing drawing;
    drawing.Add(LineElement(0, 0, 100, 50));
    {
        MessageBoxAnswerer answerer;
        // The folder does not exist, so writing the file fails.
        const std::string line = out.WindowsPath("no-such-folder\\batch.pdf") + " /OD /c:PDF保存";
        const int result = start(nullptr, line.c_str(), drawing.db());
        EXPECT_NE(result, 0);
        // A failure answers neither 0 nor −1. The test's name keeps −1 apart as "not started".
        EXPECT_NE(result, -1);
        EXPECT_EQ(answerer.Count(), 1);
        // rfind with position 0 checks only the prefix, so the detail that follows the message is
        // not compared.
        EXPECT_EQ(answerer.LastText().rfind("PDF変換中にエラーが発生しました。", 0), 0u) << answerer.LastText();
        EXPECT_EQ(answerer.LastCaption(), "エラー");
    }

    // An empty drawing: the no-data message, and no file.
    ExportDrawing empty;
    MessageBoxAnswerer second;
    const std::string emptyLine = out.WindowsPath("empty.pdf") + " /OD /c:PDF保存";
    EXPECT_EQ(start(nullptr, emptyLine.c_str(), empty.db()), kSavePdfNotWritten);
    // No file is created for an empty drawing.
    EXPECT_EQ(GetFileAttributesA(out.WindowsPath("empty.pdf").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(second.LastText(), "PDFを保存するデータがありません。");
}

}  // namespace

