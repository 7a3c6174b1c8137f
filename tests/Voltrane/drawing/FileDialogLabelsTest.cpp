// The program's file dialogs show every label whole: the system dialog's own ("ファイルの場所",
// "ファイル名", "ファイルの種類") and those of the template the program adds, in the Japanese
// faces that stand in for the ones the dialogs were laid out for.
#include "GTest.h"

#include <functional>
#include <string>

#include "FileDialogLabels.h"
#include "core/MessageCatalog.h"
#include "drawing/DrawingFileDialog.h"
#include "drawing/LayerPatternFile.h"

namespace {

struct DialogCase {
    const char* name;
    std::string title;
    std::function<void()> show;
};

TEST(FileDialogLabels, EveryLabelOfTheDrawingAndPatternDialogsShowsItsWholeText)
{
    const DialogCase cases[] = {
        {"drawing open dialog", GetMessageText(5123), [] { RunDrawingFileDialog(nullptr, kFileDialogOpen); }},
        {"drawing delete dialog", "図面削除", [] { RunDrawingFileDialog(nullptr, kFileDialogDelete); }},
        {"layer pattern import", "ファイル読込", [] { ImportExportLayerPatternFile(nullptr, false); }},
        {"layer pattern export", "ファイル書出", [] { ImportExportLayerPatternFile(nullptr, true); }},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FileDialogLabelCheck check = CheckFileDialogLabels(c.title, c.show);
        ASSERT_TRUE(check.seen) << "the dialog did not come up";
        // The look-in label ("ファイルの場所" or "保存する場所"), the name and the type labels.
        EXPECT_GE(check.shown.size(), 3u);
        for (const std::string& label : check.cut) ADD_FAILURE() << "cut label " << label;
    }
}

}  // namespace
