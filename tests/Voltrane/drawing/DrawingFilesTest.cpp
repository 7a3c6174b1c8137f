// Drawing files without the program: file types, load messages, locks, the save decisions of
// SaveDrawing with its dialog and questions answered here, the write and a reload of what was
// written, the removable-drive write, the initial layer, the paper table and the file-dialog
// texts.
#include "GTest.h"

#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <string>
#include <vector>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "FileDialogLabels.h"
#include "TempFolder.h"
#include "core/CadSystem.h"
#include "core/MessageCatalog.h"
#include "core/SettingsMessage.h"
#include "drawing/CadDatabase.h"
#include "drawing/DrawingFileActions.h"
#include "drawing/DrawingFileDialog.h"
#include "drawing/DrawingFileLock.h"
#include "drawing/DrawingFileType.h"
#include "drawing/DrawingSave.h"
#include "drawing/InitialLayer.h"
#include "drawing/PaperTable.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"

namespace {

void AppendElement(void* db, int type, int layer, double x)
{
    LineRecord line;
    std::memset(&line, 0, sizeof line);
    auto* header = reinterpret_cast<ElementRecord*>(&line);
    header->type = static_cast<uint16_t>(type);
    header->layer = static_cast<uint16_t>(layer);
    header->colour = 1;
    line.x1 = x, line.y1 = 0, line.x2 = x + 10, line.y2 = 5;
    ASSERT_NE(ZUriAppendElement(&line, db), nullptr);
}

// Opens with read and write sharing so it can read a file the drawing lock holds; "<missing>"
// stands for a file that could not be opened and is what the tests compare against. Only the low
// 32 bits of the size are used.
std::string FileBytes(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD got = 0;
    if (!bytes.empty()) ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    return bytes;
}

// A dot in a folder name is not taken for an extension (C:\dir.x\plan gives 0), upper and lower
// case give the same type, and six-letter extensions, near misses such as .dxfx, a trailing dot
// and a null path all give 0.
TEST(DrawingFileTypes, ByExtension)
{
    const struct {
        const char* path;
        int type;
    } cases[] = {{"plan.TCF", 12}, {"plan.tcf", 12},   {"C:\\a.b\\plan.otcf", 1}, {"plan.OTCF", 1},
                 {"plan.abcdef", 0}, {"plan.dxfx", 0}, {"plan", 0},             {"C:\\dir.x\\plan", 0},
                 {"plan.dxf", 4},  {"plan.jwk", 5},   {"plan.dwg", 7},          {"plan.tif", 8},
                 {"plan.p21", 13}, {"plan.jww", 15},  {"plan.pdf", 16},         {"plan.", 0}};
    for (const auto& c : cases) EXPECT_EQ(GetDrawingFileType(c.path), c.type) << c.path;
    EXPECT_EQ(GetDrawingFileType(nullptr), 0);
}

// The same bits can name different texts by the stage the load reached: 0x10|0x400 after an open
// that loaded or one that failed, and 0x100 after an open or a paste; 0x80|0x02 shows the 0x80
// text taking the place of the 0x02 one, and flags 0 and 0x01 give no text.
TEST(DrawingFileTypes, LoadFlagsNameTheirMessageInTheOrderOfTheLoad)
{
    const struct {
        uint32_t flags;
        LoadMessageOrder order;
        const char* message;
    } cases[] = {
        {0, LoadMessageOrder::OpenLoaded, nullptr},
        {0x80 | 0x02, LoadMessageOrder::OpenLoaded, "図面情報が異常です"},
        {0x02, LoadMessageOrder::OpenLoaded, "要素情報が異常です"},
        {0x10 | 0x400, LoadMessageOrder::OpenLoaded, "未知の圧縮形式のファイルです。処理を続行できません。"},
        {0x10 | 0x400, LoadMessageOrder::OpenFailed, "ファイルが異常です。図面と認識できません。"},
        {0x800, LoadMessageOrder::OpenFailed, "未知の形式のファイルです。処理を続行できません。"},
        {0x200, LoadMessageOrder::OpenFailed, "メモリが不足しています\n読込を中断しました"},
        {0x100, LoadMessageOrder::OpenLoaded, "FGRP情報が異常です"},
        {0x100, LoadMessageOrder::PasteLoaded, "シンボル情報が異常です"},
        {0x01, LoadMessageOrder::OpenFailed, nullptr},
    };
    for (const auto& c : cases) {
        const char* got = LoadFlagMessage(c.flags, c.order);
        if (c.message == nullptr) EXPECT_EQ(got, nullptr) << c.flags;
        else EXPECT_STREQ(got, c.message) << c.flags;
    }
    EXPECT_EQ(LoadFlagMessage(0x400, LoadMessageOrder::PasteLoaded, false), nullptr) << "otcf pastes ignore the format bits";
}

// A drawing view as the table knows it: a window whose long 0 is a drawing block.
class DrawingWindowFixture : public ::testing::Test {
protected:
    // Only the default procedure: the test views need no painting or input of their own.
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

    struct Box {
        std::string text, caption;
    };
    // Function-local statics hold the recorded boxes and the answer because the hook and the
    // runner are plain function pointers with no way to reach the fixture object.
    static std::vector<Box>& Boxes()
    {
        static std::vector<Box> boxes;
        return boxes;
    }
    static int& Answer()
    {
        static int answer = IDOK;
        return answer;
    }
    // Message hook: records text and caption, nulls turned into empty strings, and returns
    // whatever Answer() holds, IDOK unless a test changes it.
    static int RecordBox(HWND, const char* text, const char* caption, UINT)
    {
        Boxes().push_back({text ? text : "", caption ? caption : ""});
        return Answer();
    }
    struct DialogCall {
        DWORD flags = 0;
        std::string preset;
    };
    static std::vector<DialogCall>& Dialogs()
    {
        static std::vector<DialogCall> calls;
        return calls;
    }
    static std::string& DialogAnswer()
    {
        static std::string answer;
        return answer;
    }
    // Save-dialog runner: records the flags and the name the dialog was preset with, then answers
    // as a user would; an empty DialogAnswer() cancels with FALSE, anything else is copied into
    // the caller's buffer, cut to nMaxFile, and accepted.
    static BOOL AnswerDialog(OPENFILENAMEA* request)
    {
        Dialogs().push_back({request->Flags, request->lpstrFile});
        if (DialogAnswer().empty()) return FALSE;
        lstrcpynA(request->lpstrFile, DialogAnswer().c_str(), static_cast<int>(request->nMaxFile));
        return TRUE;
    }

    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        // Eight bytes of window memory hold the database pointer at offset 0, wide enough for a
        // pointer on 64-bit builds.
        wc.cbWndExtra = 8;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DrawingFilesTestView";
        // From the second test on the class already exists and registering again just returns 0,
        // so the result is not checked.
        RegisterClassA(&wc);
        ClearViewTable();
        Boxes().clear();
        Dialogs().clear();
        DialogAnswer().clear();
        Answer() = IDOK;
        m_previousHook = SetSettingsMessageHook(RecordBox);
        m_previousRunner = SetSaveDialogRunner(AnswerDialog);
        ConfigData& config = GetCadSystem().config;
        // The four settings are saved before being forced to SHARE 1, SAVENAME 0, RDONLY 0 and
        // WRITECHK 1, so every test starts from the same values.
        m_savedConfig[0] = config.SHARE, m_savedConfig[1] = config.SAVENAME;
        m_savedConfig[2] = config.file.RDONLY, m_savedConfig[3] = config.WRITECHK;
        config.SHARE = 1, config.SAVENAME = 0, config.file.RDONLY = 0, config.WRITECHK = 1;
        database.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(database.engineDb, nullptr);
        database.drawingId = 7;
        view = CreateWindowA("DrawingFilesTestView", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        // The database goes into long 0 as its PDBINFO base, the form in which the view table and
        // SaveDrawing reach it from the window.
        SetWindowLongPtrA(view, 0, reinterpret_cast<LONG_PTR>(static_cast<PDBINFO*>(&database)));
        ASSERT_EQ(AddViewToTable(view), 1);
        AppendElement(database.engineDb, 1, 0, 0);
        AppendElement(database.engineDb, 1, 3, 20);
        // Two elements on layers 0 and 3 with modified set give SaveDrawing an unsaved drawing;
        // the reload checks expect exactly these 2 elements.
        database.modified = 1;
    }

    void TearDown() override
    {
        // Unlocking first keeps no file in the folder held open after the test.
        UnlockDrawingFile(&database);
        ClearViewTable();
        DestroyWindow(view);
        SetSettingsMessageHook(m_previousHook);
        SetSaveDialogRunner(m_previousRunner);
        ConfigData& config = GetCadSystem().config;
        config.SHARE = m_savedConfig[0], config.SAVENAME = m_savedConfig[1], config.file.RDONLY = m_savedConfig[2];
        config.WRITECHK = m_savedConfig[3];
    }

    // Copies the path into the fixed fileName buffer, cut to its size; an empty path leaves the
    // drawing untitled.
    void Name(const std::string& path) { lstrcpynA(database.fileName, path.c_str(), sizeof database.fileName); }
    // Loads a written file into a fresh engine record and counts its elements; a load answer other
    // than 1 or any flag set counts as failure, so a file that loads with warnings does not pass.
    bool WrittenDrawing(const std::string& path, int elements)
    {
        EngineDbRecord record;
        std::memset(&record, 0, sizeof record);
        uint32_t flags = 0;
        if (ZUriLoadFileOfCWX(path.c_str(), &record, &flags) != 1 || flags != 0) return false;
        const int count = ZUriGetElmNum(&record);
        ZUriDeleteDB(&record);
        return count == elements;
    }

    TempFolder folder;
    CCadDatabase database;
    HWND view = nullptr;
    SettingsMessageHook m_previousHook = nullptr;
    SaveDialogRunner m_previousRunner = nullptr;
    int m_savedConfig[4] = {};
};

TEST_F(DrawingWindowFixture, LockDeniesOtherWritersAndSecondOpenersUntilUnlocked)
{
    const std::string path = folder.File("plan.tcf");
    ASSERT_TRUE(folder.Write("plan.tcf", "x"));
    Name(path);
    ASSERT_EQ(LockDrawingFile(&database), 1);
    EXPECT_EQ(database.fileLocked, 1);
    // Even a writer that shares everything is refused, so the lock's handle must deny write
    // sharing while still allowing reads, as the FileBytes check shows.
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "writing is denied while the drawing is open";
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    // A separate database with the same file name and no lock of its own stands for another window
    // opening the file.
    PDBINFO second = {};
    lstrcpynA(second.fileName, path.c_str(), sizeof second.fileName);
    EXPECT_EQ(CanLockDrawingFile(&second), 0) << "a second opener goes to reference mode";
    EXPECT_NE(FileBytes(path), "<missing>") << "others can still read";
    UnlockDrawingFile(&database);
    EXPECT_EQ(database.fileLocked, 0);
    EXPECT_EQ(CanLockDrawingFile(&second), 1);

    // Short names and SHARE off lock nothing and succeed.
    Name("ab");
    EXPECT_EQ(LockDrawingFile(&database), 1);
    EXPECT_EQ(database.fileLocked, 0);
    Name(path);
    GetCadSystem().config.SHARE = 0;
    EXPECT_EQ(LockDrawingFile(&database), 1);
    EXPECT_EQ(database.fileLocked, 0);
}

// Each row sets the name, SAVENAME, reference mode and RDONLY, calls SaveDrawing with its mode,
// and counts dialogs and boxes; DialogAnswer stays empty, so every dialog is cancelled and a row
// that opens one ends with result 0.
TEST_F(DrawingWindowFixture, SaveDecisions)
{
    struct Case {
        const char* name;
        int mode;
        const char* fileName;  // relative to the folder; "" untitled
        int saveName, referenceMode, readOnly;
        int dialogs, boxes, result;
    };
    const Case cases[] = {
        {"untitled overwrite goes to the dialog", 1, "", 0, 0, 0, 1, 0, 0},
        {"SAVENAME: dxf goes to the dialog", 1, "plan.dxf", 1, 0, 0, 1, 0, 0},
        {"SAVENAME: tcf asks and writes", 1, "plan.tcf", 1, 0, 0, 0, 1, 1},
        {"SAVENAME: dwg is no reason for the dialog", 1, "plan.dwg", 1, 0, 1, 0, 1, 0},
        {"reference mode refuses", 1, "plan.tcf", 0, 1, 0, 0, 1, 0},
        {"forced save writes without a question", 2, "plan.tcf", 0, 0, 0, 0, 0, 1},
        {"RDONLY refuses without writing", 1, "plan.tcf", 0, 0, 1, 0, 1, 0},
        {"save as always asks for a name", 0, "plan.tcf", 0, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Boxes().clear();
        Dialogs().clear();
        // An empty path stands for an untitled drawing; DeleteFileA then just fails, and otherwise
        // it removes an earlier row's file so the existence check sees only this row's write.
        const std::string path = c.fileName[0] ? folder.File(c.fileName) : std::string();
        DeleteFileA(path.c_str());
        Name(path);
        database.referenceMode = c.referenceMode;
        GetCadSystem().config.SAVENAME = c.saveName;
        GetCadSystem().config.file.RDONLY = c.readOnly;
        const int result = SaveDrawing(view, c.mode);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(static_cast<int>(Dialogs().size()), c.dialogs) << c.name;
        EXPECT_EQ(static_cast<int>(Boxes().size()), c.boxes) << c.name;
        if (!path.empty()) {
            // A file is there afterwards exactly when the row expects 1, so refusals and cancelled
            // dialogs must leave nothing behind.
            EXPECT_EQ(FileBytes(path) != "<missing>", c.result == 1) << c.name;
        }
        // A successful write leaves the file locked, so each row unlocks and puts referenceMode
        // and RDONLY back before the next row deletes and rewrites the path.
        UnlockDrawingFile(&database);
        database.referenceMode = 0;
        GetCadSystem().config.file.RDONLY = 0;
    }
}

TEST_F(DrawingWindowFixture, SavedDrawingReopensWithItsElementsLockedAndUnmodified)
{
    const std::string path = folder.File("plan.tcf");
    Name(path);
    ASSERT_EQ(SaveDrawing(view, 2), 1);
    // A forced save clears modified and keeps the written file locked; the lock is let go before
    // the file is read back.
    EXPECT_EQ(database.modified, 0);
    EXPECT_EQ(database.fileLocked, 1);
    UnlockDrawingFile(&database);
    EXPECT_TRUE(WrittenDrawing(path, 2));
}

TEST_F(DrawingWindowFixture, SaveAsDialogHasNoMustExistAndCancelRestoresNameAndLock)
{
    const std::string path = folder.File("plan.tcf");
    Name(path);
    ASSERT_EQ(SaveDrawing(view, 2), 1);
    ASSERT_EQ(database.fileLocked, 1);
    DialogAnswer().clear();  // cancelled
    EXPECT_EQ(SaveDrawing(view, 0), 0);
    ASSERT_EQ(Dialogs().size(), 1u);
    // The dialog must not demand an existing file yet must ask before overwriting, and it is
    // preset with "plan", the name of plan.tcf without folder or extension.
    EXPECT_EQ(Dialogs()[0].flags & OFN_FILEMUSTEXIST, 0u);
    EXPECT_NE(Dialogs()[0].flags & OFN_OVERWRITEPROMPT, 0u);
    EXPECT_EQ(Dialogs()[0].preset, "plan");
    EXPECT_EQ(std::string(database.fileName), path);
    EXPECT_EQ(database.fileLocked, 1);
}

// The save dialog itself, with the program's hook: its labels show their whole texts.
TEST_F(DrawingWindowFixture, SaveAsDialogShowsItsLabelsWhole)
{
    Name(folder.File("plan.tcf"));
    // The system dialog comes up, found by the title of message 5124 while SaveDrawing waits in
    // it; the expected 0 means the save ends without a name being chosen.
    SetSaveDialogRunner(m_previousRunner);  // the system's dialog
    const FileDialogLabelCheck check =
        CheckFileDialogLabels(GetMessageText(5124), [&] { EXPECT_EQ(SaveDrawing(view, 0), 0); });
    ASSERT_TRUE(check.seen) << "no save dialog came up";
    // At least three labels: the place, the file name and the file type.
    EXPECT_GE(check.shown.size(), 3u);
    for (const std::string& label : check.cut) ADD_FAILURE() << "cut label " << label;
}

TEST_F(DrawingWindowFixture, SaveAsUnderANewNameMovesNameAndLock)
{
    const std::string path = folder.File("plan.tcf");
    Name(path);
    ASSERT_EQ(SaveDrawing(view, 2), 1);
    // Reference mode is set before the save-as so the test can see writing to a new name clear it.
    database.referenceMode = 1;
    DialogAnswer() = folder.File("other.tcf");
    EXPECT_EQ(SaveDrawing(view, 0), 1);
    EXPECT_EQ(std::string(database.fileName), folder.File("other.tcf"));
    EXPECT_EQ(database.referenceMode, 0) << "saved as a new file, no longer in reference mode";
    EXPECT_EQ(database.fileLocked, 1);
    // CanLockDrawingFile answers 0 because this same database already holds the new file.
    EXPECT_EQ(CanLockDrawingFile(&database) == 0, true) << "the new file is held";
    PDBINFO old = {};
    lstrcpynA(old.fileName, path.c_str(), sizeof old.fileName);
    EXPECT_EQ(CanLockDrawingFile(&old), 1) << "the old file is let go";
}

TEST_F(DrawingWindowFixture, AFailedWriteCheckLeavesNameAndLockAndFile)
{
    const std::string path = folder.File("plan.tcf");
    Name(path);
    ASSERT_EQ(SaveDrawing(view, 2), 1);
    const std::string other = folder.File("held.tcf");
    ASSERT_TRUE(folder.Write("held.tcf", "old bytes"));
    // Another program holds the target open for writing.
    HANDLE holder = CreateFileA(other.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The holder opens the target for reading and writing but shares only reading, so an open for
    // writing, as the write check needs, is refused.
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    DialogAnswer() = other;
    EXPECT_EQ(SaveDrawing(view, 0), 0);
    CloseHandle(holder);
    EXPECT_EQ(std::string(database.fileName), path);
    EXPECT_EQ(database.fileLocked, 1);
    EXPECT_EQ(FileBytes(other), "old bytes");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "このファイルに書き込むことができません。");
}

TEST_F(DrawingWindowFixture, RefusedTypesClearTheName)
{
    char path[MAX_PATH];
    lstrcpynA(path, folder.File("plan.jwc").c_str(), sizeof path);
    // WriteDrawingFile takes the path buffer itself and empties it when the type is refused; a
    // .jwc name brings the unsupported-format text, an unknown .xyz the cannot-tell-the-type text.
    EXPECT_EQ(WriteDrawingFile(view, path), 0);
    EXPECT_EQ(path[0], '\0');
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "現在、この図面フォーマットには対応していません");
    lstrcpynA(path, folder.File("plan.xyz").c_str(), sizeof path);
    EXPECT_EQ(WriteDrawingFile(view, path), 0);
    EXPECT_EQ(Boxes().back().text, "ファイルの種類が判断できません");
}

// The filter's extension replaces the name's unless the name already ends in it, letter case
// aside, and a "*.*" filter or an empty name leaves the name unchanged; C:\a.b\plan has no
// extension, so it gains .otcf.
TEST(DrawingSave, FilterExtensionGoesIntoTheName)
{
    const struct {
        const char* name;
        const char* pattern;
        const char* expected;
    } cases[] = {{"plan", "*.tcf", "plan.tcf"},         {"plan.dxf", "*.tcf", "plan.tcf"},
                 {"plan.TCF", "*.tcf", "plan.TCF"},     {"", "*.tcf", ""},
                 {"C:\\a.b\\plan", "*.otcf", "C:\\a.b\\plan.otcf"}, {"plan.dxf", "*.*", "plan.dxf"}};
    for (const auto& c : cases) EXPECT_EQ(ApplyFilterExtension(c.name, c.pattern), c.expected) << c.name;
}

// Failing writer: it creates or empties the path it is given, sets the flags to 0x20 and returns
// 0, so SaveThroughTemporaryFiles meets a failure after output has already been touched.
int SaveFails(const char* path, void*, uint32_t* flags)
{
    HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);  // a half-written file
    *flags = 0x20;
    return 0;
}

// Succeeding writer: writes "new" to the path it is given and returns 1 with no flags set.
int SaveWrites(const char* path, void*, uint32_t* flags)
{
    HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, "new", 3, &written, nullptr);
    CloseHandle(f);
    *flags = 0;
    return 1;
}

// The folder path must end in a separator because "*" is appended straight to it; directories, .
// and .. among them, are not counted.
int CountFiles(const std::string& folder)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    int count = 0;
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

TEST(DrawingSave, RemovableDriveWritesLeaveNoTemporaryFilesAndKeepTheOldFileOnFailure)
{
    TempFolder target, temp;
    ASSERT_TRUE(target.Write("plan.tcf", "old"));
    uint32_t flags = 0;
    // The temporary folder takes the intermediate files; after the failed writer the target keeps
    // "old" and that folder is empty again.
    EXPECT_EQ(SaveThroughTemporaryFiles(target.File("plan.tcf").c_str(), temp.Path().c_str(), SaveFails, nullptr, &flags), 0);
    EXPECT_EQ(target.Read("plan.tcf"), "old");
    EXPECT_EQ(CountFiles(temp.Path()), 0);
    // After the succeeding writer the target reads "new", and again no file is left in the
    // temporary folder.
    EXPECT_EQ(SaveThroughTemporaryFiles(target.File("plan.tcf").c_str(), temp.Path().c_str(), SaveWrites, nullptr, &flags), 1);
    EXPECT_EQ(target.Read("plan.tcf"), "new");
    EXPECT_EQ(CountFiles(temp.Path()), 0);
}

// The initial layer is the lowest layer that holds an element or has a name: elements on 9 and 4
// give 4, then naming layer 2 on page 0 gives 2; an empty drawing and a null database both give 0.
TEST(InitialLayer, LowestNamedOrUsedLayer)
{
    CCadDatabase database;
    database.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(database.engineDb, nullptr);
    EXPECT_EQ(ChooseInitialCurrentLayer(database.engineDb), 0) << "an empty drawing";
    AppendElement(database.engineDb, 1, 9, 0);
    AppendElement(database.engineDb, 1, 4, 20);
    EXPECT_EQ(ChooseInitialCurrentLayer(database.engineDb), 4);
    ASSERT_EQ(ZUriSetLayerName(0, 2, "壁", database.engineDb), 1);
    EXPECT_EQ(ChooseInitialCurrentLayer(database.engineDb), 2);
    EXPECT_EQ(ChooseInitialCurrentLayer(nullptr), 0);
}

TEST(PaperTable, RowsAndCodes)
{
    // The table has to be filled before any lookup; rows are read by index, row 28 is the
    // catch-all row, and code 0 finds no row.
    InitPaperTable();
    const PaperTableRow* rows = GetPaperTable();
    EXPECT_STREQ(rows[0].name, "A0 横");
    EXPECT_EQ(rows[0].code, 0x10);
    EXPECT_EQ(rows[0].width, 1189);
    const PaperTableRow* a3Portrait = FindPaperRow(0x8013);
    ASSERT_NE(a3Portrait, nullptr);
    EXPECT_STREQ(a3Portrait->name, "A3 縦");
    EXPECT_EQ(a3Portrait->width, 297);
    EXPECT_EQ(a3Portrait->height, 420);
    EXPECT_STREQ(rows[27].name, "B6 縦");
    EXPECT_EQ(rows[27].code, 0x8026);
    EXPECT_STREQ(rows[28].name, "その他");
    EXPECT_EQ(FindPaperRow(0), nullptr);
}

TEST(FileDialog, SelectedPathAndResultBuffer)
{
    // A multi-select answer of a folder followed by quoted names yields the folder joined with the
    // first name, with the backslash added when the folder lacks one.
    EXPECT_EQ(FirstSelectedPath("C:\\d\\a.tcf"), "C:\\d\\a.tcf");
    EXPECT_EQ(FirstSelectedPath("C:\\d\\\"a.tcf\" \"b.tcf\" "), "C:\\d\\a.tcf");
    EXPECT_EQ(FirstSelectedPath("C:\\d\"a.tcf\" \"b.tcf\""), "C:\\d\\a.tcf");
    std::vector<std::string> paths;
    // SplitDialogFileList reads a null-separated buffer: an empty one gives -1, a single full path
    // gives itself, and a folder followed by names gives one joined path per name, multibyte names
    // included.
    EXPECT_EQ(SplitDialogFileList("", paths), -1);
    EXPECT_EQ(SplitDialogFileList("C:\\d\\a.tcf\0", paths), 0);
    EXPECT_EQ(paths, std::vector<std::string>{"C:\\d\\a.tcf"});
    const char several[] = "C:\\d\0a.tcf\0図面.tcf\0";
    EXPECT_EQ(SplitDialogFileList(several, paths), 0);
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\d\\a.tcf", "C:\\d\\図面.tcf"}));
}

TEST(FileDialog, InformationPanelLines)
{
    InitPaperTable();
    DbInfoRecord info;
    std::memset(&info, 0, sizeof info);
    lstrcpyA(info.title, "一階平面図");
    lstrcpyA(info.author, "設計");
    info.paperCode = 0x8013;
    info.paperWidthMm = 297, info.paperHeightMm = 420;
    info.drawingWidth = 29700, info.drawingHeight = 42000;
    info.scale = 0.01;
    info.created = DrawingDate{2026, 12, 6, 0, 9, 5, 7};
    info.updated = DrawingDate{2026, 12, 10, 4, 18, 0, 0};
    FileInfoSource source;
    source.info = &info;
    source.engineInfo = true;
    source.elementCount = 12;
    source.fileFound = true;
    source.fileSize = 1234567;
    source.scaleTexts = {"1/50", "1/100"};
    // Eleven lines in a fixed order; for scale 0.01 the scale line picks "1/100" from scaleTexts,
    // paper and drawing sizes are copied from the record, and the byte count is grouped by
    // thousands, 1234567 as 1,234,567.
    const std::vector<std::string> expected = {
        "図面名：一階平面図", "作成者：設計", "備考  ：", "用紙種別：A3 縦", "用紙ｻｲｽﾞ：297 x 420 mm",
        "図面ｻｲｽﾞ：29700 x 42000 mm", "スケール：1/100", "作成日：  2026年12月06日(日) 09:05:07",
        "更新日：  2026年12月10日(木) 18:00:00", "要素数：  12", "サイズ：  1,234,567 バイト"};
    EXPECT_EQ(BuildFileInfoLines(source), expected);

    // A file without information: its own date, no size line for zero bytes; odd values.
    FileInfoSource plain;
    // Without drawing information only the file's own write time is shown, with a zero time of
    // day, and a zero size gives no size line.
    plain.fileFound = true;
    plain.fileWritten.wYear = 2025, plain.fileWritten.wMonth = 1, plain.fileWritten.wDay = 2;
    plain.fileWritten.wDayOfWeek = 4;
    EXPECT_EQ(BuildFileInfoLines(plain), std::vector<std::string>{"更新日：  2025年01月02日(木) 00:00:00"});
    // An unknown paper code falls to the catch-all paper name, and a scale with no text in
    // scaleTexts is printed as a decimal, 0.003.
    info.paperCode = 0x1234;
    info.scale = 0.003;
    source.engineInfo = false;
    source.fileSize = 0;
    std::vector<std::string> lines = BuildFileInfoLines(source);
    EXPECT_EQ(lines[3], "用紙種別：その他");
    EXPECT_EQ(lines[6], "スケール：0.003");
}

}  // namespace
