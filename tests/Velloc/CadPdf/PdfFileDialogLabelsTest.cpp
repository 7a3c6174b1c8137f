// The PDF export's save dialog (with the plug-in's template 121) and the import's open dialog show
// every label whole: "保存する場所" and "ファイルの場所" are not cut in the Japanese faces.
#include "GTest.h"

#include <functional>
#include <string>

#include "CadPdf/LoadPdf.h"
#include "CadPdf/SavePdf.h"
#include "FileDialogLabels.h"
#include "PdfImportFakes.h"
#include "VellocModule.h"

namespace {

struct DialogCase {
    const char* title;
    std::function<void()> show;
};

TEST(PdfFileDialogLabels, TheSaveAndOpenDialogsShowTheirLabelsWhole)
{
    // The templates are the plug-in library's resources.
    static HMODULE plugin = LoadLibraryA((TestProgramFolder() + "Velloc.dll.so").c_str());
    ASSERT_NE(plugin, nullptr);
    const HINSTANCE before = VellocInstance();
    AttachVellocModule(plugin);
    const DialogCase cases[] = {
        {"ファイルの保存", [] {
             char path[MAX_PATH] = "plan";
             EXPECT_EQ(ChooseSaveFile(path), 0);
         }},
        {"ファイルの読込", [] { EXPECT_EQ(ChoosePdfFile(), ""); }},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.title);
        const FileDialogLabelCheck check = CheckFileDialogLabels(c.title, c.show);
        ASSERT_TRUE(check.seen) << "the dialog did not come up";
        EXPECT_GE(check.shown.size(), 3u);
        for (const std::string& label : check.cut) ADD_FAILURE() << "cut label " << label;
    }
    AttachVellocModule(before);
}

}  // namespace
