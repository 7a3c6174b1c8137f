/*
 * Shows a modal dialog for the memo database attached to a view's drawing: its title, its element
 * count and a colour picked from an owner-drawn combo of palette swatches. RunMemoDataDialog
 * passes a state on its stack holding the view and the memo database. The dialog procedure stores
 * the state's address at WM_INITDIALOG and reads it on later messages. The chosen colour is kept
 * as a number at the start of the memo's drawing-number text: MemoColourSelection reads it when
 * the dialog opens, and on OK WriteMemoColourSelection writes it back, the drawing is marked
 * modified and the view is repainted.
 */
#include "commands/MemoDataDialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Dravik.h"
#include "DravikDb.h"
#include "core/CadSystem.h"
#include "core/ConfigData.h"
#include "core/Dbcs.h"
#include "view/ViewTable.h"

namespace {

// Control IDs of the dialog; a command from kInert is accepted and ignored.
constexpr int kTitle = 200;
constexpr int kColours = 400;
constexpr int kElementCount = 600;
constexpr int kInert = 2000;

// The memo database attached to the view's drawing, null when there is none.
void* MemoDatabase(HWND view)
{
    const PDBINFO* block = GetViewBlock(view);
    const auto* record = block ? static_cast<const EngineDbRecord*>(block->engineDb) : nullptr;
    const auto* attachment = record ? static_cast<const RasterAttachment*>(record->rasterAttachment) : nullptr;
    return attachment ? attachment->attachedDb : nullptr;
}

struct MemoDialogState {
    HWND view;
    void* memo;
};

// One colour item: the swatch of palette colour n + 1 and its number.
void DrawColourItem(const DRAWITEMSTRUCT* item)
{
    if (item->itemID == static_cast<UINT>(-1)) return;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    HBRUSH back = ::CreateSolidBrush(::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    ::FillRect(dc, &r, back);
    ::DeleteObject(back);
    const int n = static_cast<int>(item->itemID);
    RECT swatch = {r.left + 2, r.top + 2, r.left + 34, r.bottom - 2};
    HBRUSH frame = ::CreateSolidBrush(::GetSysColor(COLOR_MENUTEXT));
    ::FrameRect(dc, &swatch, frame);
    ::DeleteObject(frame);
    RECT inside = {swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1};
    HBRUSH colour = ::CreateSolidBrush(GetConfigDataRuntime().palette[n + 1] & 0xFFFFFF);
    ::FillRect(dc, &inside, colour);
    ::DeleteObject(colour);
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(n + 1));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    ::TextOutA(dc, swatch.right + 10, inside.top - 2, text, static_cast<int>(std::strlen(text)));
}

// The combo is filled and set to the default before anything is read, so a dialog without a memo
// still opens on the default colour with a blank title and count.
void Initialise(HWND dialog, const MemoDialogState& state)
{
    HWND combo = ::GetDlgItem(dialog, kColours);
    for (int n = 0; n < kMemoColourCount; ++n) ::SendMessageA(combo, CB_ADDSTRING, 0, static_cast<LPARAM>(n + 1));
    ::SendMessageA(combo, CB_SETCURSEL, kMemoDefaultSelection, 0);
    if (state.memo != nullptr) {
        static DbInfoRecord info;
        std::memset(&info, 0, sizeof info);
        ZUriGetDBInfo(&info, state.memo);
        char title[sizeof info.title + 1];
        DbcsCopyN(title, sizeof title, info.title, sizeof info.title);
        ::SetDlgItemTextA(dialog, kTitle, title);
        const int selection = MemoColourSelection(info);
        // A number outside the fourteen colours keeps the default choice.
        if (selection >= 0) ::SendMessageA(combo, CB_SETCURSEL, selection, 0);
        char count[32];
        std::snprintf(count, sizeof count, "%ld", static_cast<long>(ZUriGetElmNum(state.memo)));
        ::SetDlgItemTextA(dialog, kElementCount, count);
    }
    Dader_ChgBtnStyleOwnerDraw(dialog, IDOK);
}

// Writes the colour only when there is a memo; a CB_ERR (-1) selection stores the default. The
// drawing is marked modified and the view repainted even without a memo.
void Accept(HWND dialog, const MemoDialogState& state)
{
    if (state.memo != nullptr) {
        static DbInfoRecord info;
        std::memset(&info, 0, sizeof info);
        ZUriGetDBInfo(&info, state.memo);
        const LRESULT selection = ::SendDlgItemMessageA(dialog, kColours, CB_GETCURSEL, 0, 0);
        WriteMemoColourSelection(info, selection >= 0 ? static_cast<int>(selection) : kMemoDefaultSelection);
        ZUriSetDBInfo(&info, state.memo);
    }
    if (GetViewBlock(state.view) != nullptr) SetDrawingModified(state.view);
    if (state.view != nullptr) {
        ::InvalidateRect(state.view, nullptr, TRUE);
        ::UpdateWindow(state.view);
    }
}

// state is null until WM_INITDIALOG stores lParam in DWLP_USER. It then points at
// RunMemoDataDialog's local state, which lives for the whole modal DialogBoxParamA call.
INT_PTR CALLBACK MemoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<MemoDialogState*>(::GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Initialise(dialog, *reinterpret_cast<MemoDialogState*>(lParam));
        return TRUE;
    case WM_MEASUREITEM:
        // Only the colour combo gets a fixed item height of 16 pixels, which leaves the swatch 12
        // pixels between its 2-pixel insets.
        if (wParam == kColours) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
            return TRUE;
        }
        return FALSE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID == kColours) DrawColourItem(item);
        else if (item->CtlID == IDOK) DrawColorButton(item);
        else return FALSE;
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            if (state != nullptr) Accept(dialog, *state);
            ::EndDialog(dialog, 1);
            return TRUE;
        // Cancel ends the dialog with the same result as OK, so the return value does not tell the
        // two apart.
        case IDCANCEL:
            ::EndDialog(dialog, 1);
            return TRUE;
        case kInert:
            return TRUE;
        default:
            return FALSE;
        }
    case WM_ERASEBKGND:
        ::SetWindowLongPtrA(dialog, DWLP_MSGRESULT, Dader_OnEraseBkgnd(dialog, reinterpret_cast<HDC>(wParam)));
        return TRUE;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<INT_PTR>(Dader_OnCtlColor(dialog, reinterpret_cast<HDC>(wParam),
                                                          reinterpret_cast<HWND>(lParam),
                                                          message == WM_CTLCOLORBTN ? 3 : 6));
    default:
        return FALSE;
    }
}

}  // namespace

// Reads the leading decimal number of the drawing-number text. "7," gives 6; "15" gives -1, and so
// does text with no digits, because strtol then returns 0.
int MemoColourSelection(const DbInfoRecord& memoInfo)
{
    char text[sizeof memoInfo.drawingNumberText + 1];
    DbcsCopyN(text, sizeof text, memoInfo.drawingNumberText, sizeof memoInfo.drawingNumberText);
    const long number = std::strtol(text, nullptr, 10);
    return number >= 1 && number <= kMemoColourCount ? static_cast<int>(number - 1) : -1;
}

// Selection 6 writes "7,", which MemoColourSelection reads back as 6. snprintf cuts the text to
// the field size and always terminates it.
void WriteMemoColourSelection(DbInfoRecord& memoInfo, int selection)
{
    std::snprintf(memoInfo.drawingNumberText, sizeof memoInfo.drawingNumberText, "%ld,",
                  static_cast<long>(selection + 1));
}

// Always returns 1; a view without an attached database gets a message box and no dialog.
int RunMemoDataDialog(HWND owner, HWND view)
{
    if (view == nullptr || !HasAttachedDb(view, nullptr)) {
        ::MessageBoxA(owner, "この図面にはメモデータが存在しません", "メモ", MB_OK);
        return 1;
    }
    MemoDialogState state = {view, MemoDatabase(view)};
    ::DialogBoxParamA(::GetModuleHandleA(nullptr), "MEMODATA", owner, MemoDialogProc, reinterpret_cast<LPARAM>(&state));
    return 1;
}
