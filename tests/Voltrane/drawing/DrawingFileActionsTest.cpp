// What the file dialog does with the chosen files: deletions reported one by one, and loads into
// the paste database that answer whether anything was loaded.
#include "GTest.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "TempFolder.h"
#include "core/SettingsMessage.h"
#include "drawing/DrawingFileActions.h"
#include "drawing/PasteDatabase.h"

namespace {

// Checks two file-dialog actions against real files in a temporary folder: DeleteChosenFiles, and
// LoadFileIntoPasteDb together with the paste database's loaded flag and mark set.
// RecordedMessages installs Record as the settings-message hook for the length of a test, and
// g_shown collects every text handed to it, so a test reads the user-facing messages in the order
// they were raised. WriteDrawingFile builds the one valid drawing through the engine's create,
// append, save and delete calls; the empty, missing, text and picture files are the failing
// inputs.
std::vector<std::string> g_shown;

// Stands in for the message box: it keeps the text, turning a null text into an empty string so
// the comparisons still work, and answers IDOK, so any question the code under test asks counts as
// accepted.
int Record(HWND, const char* text, const char*, UINT)
{
    g_shown.push_back(text ? text : "");
    return IDOK;
}

struct RecordedMessages {
    // The hook it replaces is kept for the destructor, and the record is cleared so each test
    // starts from an empty list.
    RecordedMessages() : previous(SetSettingsMessageHook(Record)) { g_shown.clear(); }
    // Runs on any exit from the scope, an ASSERT's early return included, so the earlier hook
    // always comes back.
    ~RecordedMessages() { SetSettingsMessageHook(previous); }
    SettingsMessageHook previous;
};

// A path counts as present whenever its attributes can be read, so a read-only file still exists
// and a deleted one does not.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Answers false when the engine cannot create or save the database; the three lines written for
// good.tcf are what the mark count of 3 in the paste test relies on.
bool WriteDrawingFile(const std::string& path, int lines)
{
    EngineDbRecord record;
    std::memset(&record, 0, sizeof record);
    if (ZUriCreateDB(&record) != 1) return false;
    for (int i = 0; i < lines; ++i) {
        LineRecord line;
        std::memset(&line, 0, sizeof line);
        // The type is written through the ElementRecord view of the line's start; line i runs from
        // x = 10*i to 10*i + 5 with y2 = 5, so i = 2 gives 20 to 25.
        reinterpret_cast<ElementRecord*>(&line)->type = 1;
        line.x1 = i * 10, line.x2 = i * 10 + 5, line.y2 = 5;
        ZUriAppendElement(&line, &record);
    }
    uint32_t flags = 0;
    const int saved = ZUriSaveFileOfCWX(path.c_str(), &record, &flags);
    // The engine database is deleted before the save result is returned, on success and failure
    // alike.
    ZUriDeleteDB(&record);
    return saved == 1;
}

}  // namespace

TEST(DrawingFileActions, AReadOnlyFileAmongThreeIsReportedAndTheOthersAreDeleted)
{
    TempFolder folder;
    for (const char* name : {"a.tcf", "b.tcf", "c.tcf"}) ASSERT_TRUE(folder.Write(name, "x"));
    const std::string kept = folder.File("b.tcf");
    // Only the middle file of the three is read-only, so the middle deletion is the one expected
    // to fail while the first and last go ahead.
    ASSERT_TRUE(SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_READONLY));
    RecordedMessages messages;

    DeleteChosenFiles(nullptr, {folder.File("a.tcf"), kept, folder.File("c.tcf")});
    // The attribute is cleared right after the call so the kept file can be removed once the test
    // is over.
    SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_FALSE(Exists(folder.File("a.tcf")));
    EXPECT_TRUE(Exists(kept));
    EXPECT_FALSE(Exists(folder.File("c.tcf")));
    // Exactly two messages: one naming the failing path in brackets, then one closing notice; no
    // message is raised for the files that were deleted.
    EXPECT_EQ(g_shown, (std::vector<std::string>{
                           "ファイルの削除に失敗しました\n[" + kept + "]\nファイルが使用中か、読取専用になっている可能性があります。",
                           "ファイルの削除が終了しました。"}));
}

// A load into the paste database answers 1 whatever happened; what was loaded is marked, and a
// failure is told to the user.
TEST(PasteDatabase, LoadsAnswerOneAndMarkWhatTheyLoaded)
{
    TempFolder folder;
    ASSERT_TRUE(WriteDrawingFile(folder.File("good.tcf"), 3));
    ASSERT_TRUE(folder.Write("empty.tcf", ""));
    ASSERT_TRUE(folder.Write("notes.txt", "text"));
    // good.tcf is the only file that loads; the empty and the missing .tcf share one failure text,
    // and the .txt and .tif names share another whether or not they exist, since picture.tif is
    // never written.
    const struct {
        const char* name;
        const char* message;  // null: none, the file loaded
    } cases[] = {
        {"good.tcf", nullptr},
        {"empty.tcf", "図面ファイルの読み込みに失敗しました"},
        {"missing.tcf", "図面ファイルの読み込みに失敗しました"},
        {"notes.txt", "図面ファイルが識別できません"},
        {"picture.tif", "図面ファイルが識別できません"},
    };
    RecordedMessages messages;
    for (const auto& c : cases) {
        // Cleared per case so the emptiness check and back() see only this load's messages.
        g_shown.clear();
        // The answer is 1 in every case, so success has to be read from PasteDbLoaded and
        // GetPasteMark instead.
        EXPECT_EQ(LoadFileIntoPasteDb(nullptr, folder.File(c.name).c_str(), nullptr, nullptr), 1) << c.name;
        if (c.message == nullptr) {
            EXPECT_TRUE(g_shown.empty()) << c.name;
            EXPECT_EQ(PasteDbLoaded(), 1) << c.name;
            EXPECT_EQ(ZUriGetMarkNum(GetPasteMark()), 3) << "every element of the loaded drawing is marked";
        } else {
            ASSERT_FALSE(g_shown.empty()) << c.name << ": a failed load said nothing";
            EXPECT_EQ(g_shown.back(), c.message) << c.name;
            // Cases run in order, so these checks also show that a failure after the good.tcf load
            // resets the loaded flag to 0 and the mark to null.
            EXPECT_EQ(PasteDbLoaded(), 0) << c.name;
            EXPECT_EQ(GetPasteMark(), nullptr) << c.name << ": nothing to place";
        }
    }
    EXPECT_FALSE(PlaceChosenFile(nullptr, folder.File("empty.tcf"))) << "a failed load places nothing";
    // Releases what was loaded, after which PasteDbValid reads 0.
    FreePasteDb();
    EXPECT_EQ(PasteDbValid(), 0);
}
