// The memo data of a drawing: the colour number kept in the memo's information text, and the
// "MEMODATA" dialog run from its template over a drawing with an attached memo database.
#include "GTest.h"

#include <cstring>
#include <string>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "ModalScript.h"
#include "OwnWindows.h"
#include "commands/MemoDataDialog.h"
#include "drawing/CadDatabase.h"
#include "view/ViewTable.h"

namespace {

// A leading number n from 1 to 14 selects n − 1, so "3," gives 2 and "14,red" gives 13. The values
// 15, 0 and negatives, an empty text and a text that does not start with a digit all give −1.
TEST(MemoColour, NumberAtTheStartOfTheInformationText)
{
    const struct {
        const char* text;
        int selection;
    } cases[] = {{"3,", 2}, {"1", 0}, {"14,red", 13}, {"15,", -1}, {"0,", -1}, {"-2,", -1}, {"", -1}, {"x7", -1}};
    for (const auto& c : cases) {
        DbInfoRecord info = {};
        std::strncpy(info.drawingNumberText, c.text, sizeof info.drawingNumberText - 1);
        EXPECT_EQ(MemoColourSelection(info), c.selection) << c.text;
    }
    DbInfoRecord info = {};
    // The whole buffer is filled with '9' and has no terminator. The reader is expected to return
    // −1 for it.
    std::memset(info.drawingNumberText, '9', sizeof info.drawingNumberText);  // no terminator
    EXPECT_EQ(MemoColourSelection(info), -1);
    // Writing selection 9 stores the colour number 10 and a comma ("10,"). Reading that text gives
    // 9 back, so write and read are inverses.
    WriteMemoColourSelection(info, 9);
    EXPECT_STREQ(info.drawingNumberText, "10,");
    EXPECT_EQ(MemoColourSelection(info), 9);
}

// The test view's window procedure leaves every message to default handling.
LRESULT CALLBACK PlainViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// A drawing shown by one view of the view table, with a memo of two elements attached.
class MemoDataDialogTest : public ::testing::Test {
protected:
    // Builds a drawing shown by one view. Slot 0 of the view's window data points at the drawing's
    // PDBINFO, and the view is the only entry of the view table. A memo database titled 配線メモ, with
    // information text "3," and two lines, is attached to the drawing's engine record.
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PlainViewProc;
        // The 8 extra bytes give room for the pointer stored at index 0 by SetWindowLongPtrA
        // below.
        wc.cbWndExtra = 8;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "MemoDataTestView";
        RegisterClassA(&wc);
        drawing.Create(0, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(drawing.engineDb, nullptr);
        view = CreateWindowA("MemoDataTestView", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtrA(view, 0, reinterpret_cast<LONG_PTR>(static_cast<PDBINFO*>(&drawing)));
        ClearViewTable();
        ASSERT_EQ(AddViewToTable(view), 1);
        ASSERT_TRUE(ZUriCreateDB(&memo));
        DbInfoRecord info;
        ASSERT_TRUE(ZUriGetDBInfo(&info, &memo));
        std::strcpy(info.title, "配線メモ");
        std::strcpy(info.drawingNumberText, "3,");
        ASSERT_TRUE(ZUriSetDBInfo(&info, &memo));
        for (int i = 0; i < 2; ++i) {
            LineRecord line = {};
            reinterpret_cast<ElementRecord*>(&line)->type = kElementLine;
            line.x2 = 10.0 * (i + 1);
            ASSERT_NE(ZUriAppendElement(&line, &memo), nullptr);
        }
        attachment.attachedDb = &memo;
        static_cast<EngineDbRecord*>(drawing.engineDb)->rasterAttachment = &attachment;
    }
    void TearDown() override
    {
        // The memo is unhooked before it is deleted, so the drawing's record never points at a
        // deleted memo.
        static_cast<EngineDbRecord*>(drawing.engineDb)->rasterAttachment = nullptr;
        ZUriDeleteDB(&memo);
        ClearViewTable();
        SetWindowLongPtrA(view, 0, 0);
        DestroyWindow(view);
    }

    // Reads the memo's information text as stored, to check what the dialog wrote.
    std::string MemoText()
    {
        DbInfoRecord info;
        ZUriGetDBInfo(&info, &memo);
        return info.drawingNumberText;
    }

    CCadDatabase drawing;
    EngineDbRecord memo = {};
    RasterAttachment attachment = {};
    HWND view = nullptr;
};

std::string ItemText(HWND dialog, int id)
{
    char text[300] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// The dialog must show the title in item 200 and the element count "2" in item 600. Combo 400 must
// offer kMemoColourCount entries, with entry 2 selected for "3,". Choosing entry 9 and pressing OK
// must store "10," and mark the drawing modified.
TEST_F(MemoDataDialogTest, ShowsTheMemoAndOkStoresTheChosenColour)
{
    std::string title, count;
    LRESULT shown = -1;
    HWND dialog = nullptr;
    // The first step waits until the dialog window with the #32770 class and the メモデータ caption
    // exists. The second step reads the items and ends the dialog.
    ModalScript script({
        [&] { return (dialog = FindOwnWindow("#32770", "メモデータ")) != nullptr; },
        [&] {
            title = ItemText(dialog, 200);
            count = ItemText(dialog, 600);
            shown = SendDlgItemMessageA(dialog, 400, CB_GETCURSEL, 0, 0);
            EXPECT_EQ(SendDlgItemMessageA(dialog, 400, CB_GETCOUNT, 0, 0), kMemoColourCount);
            SendDlgItemMessageA(dialog, 400, CB_SETCURSEL, 9, 0);
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
            return true;
        },
    });
    EXPECT_EQ(script.Run([&] { return static_cast<INT_PTR>(RunMemoDataDialog(nullptr, view)); }), 1);
    EXPECT_FALSE(script.TimedOut());
    EXPECT_EQ(title, "配線メモ");
    EXPECT_EQ(count, "2");
    EXPECT_EQ(shown, 2) << "colour 3 of the information text";
    EXPECT_EQ(MemoText(), "10,");
    EXPECT_EQ(drawing.modified, 1);
}

// Cancel after choosing entry 11 must leave "3," and the modified flag at 0.
TEST_F(MemoDataDialogTest, CancelKeepsTheMemoAsItWas)
{
    HWND dialog = nullptr;
    ModalScript script({
        [&] { return (dialog = FindOwnWindow("#32770", "メモデータ")) != nullptr; },
        [&] {
            SendDlgItemMessageA(dialog, 400, CB_SETCURSEL, 11, 0);
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
    });
    EXPECT_EQ(script.Run([&] { return static_cast<INT_PTR>(RunMemoDataDialog(nullptr, view)); }), 1);
    EXPECT_EQ(MemoText(), "3,");
    EXPECT_EQ(drawing.modified, 0);
}

// With no memo attached, a box captioned メモ is expected. Its text is read from control 0xFFFF, and
// it is closed with OK.
TEST_F(MemoDataDialogTest, WithoutAMemoTheUserIsToldSo)
{
    attachment.attachedDb = nullptr;
    std::string text;
    ModalScript script({
        [&] {
            HWND box = FindOwnWindow("#32770", "メモ");
            if (box == nullptr) return false;
            char buffer[200] = {};
            GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
            text = buffer;
            SendMessageA(box, WM_COMMAND, IDOK, 0);
            return true;
        },
    });
    EXPECT_EQ(script.Run([&] { return static_cast<INT_PTR>(RunMemoDataDialog(nullptr, view)); }), 1);
    EXPECT_FALSE(script.TimedOut());
    EXPECT_EQ(text, "この図面にはメモデータが存在しません");
}

}  // namespace
