/*
 * Runs the drawing-information dialogs and turns their entries into a drawing's record. One dialog
 * class, instantiated per template, serves three uses: a new drawing, editing an open drawing's
 * information, and the start dialog. It fills the paper, direction, scale and layer-pattern combos
 * and keeps the derived drawing size in step as entries change. On OK it checks the entries
 * through ComputeNewDrawingRecord and stores them as local defaults. The Run functions share one
 * static record from EditRecord: each zeroes it and lets a dialog fill it, then either creates a
 * window through CreateDrawingFromRecord or writes the record to an open drawing through
 * ApplyDrawingInformation.
 */
#include "drawing/NewDrawingDialog.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Dravik.h"
#include "DravikDb.h"
#include "commands/InputHistory.h"
#include "core/CadSystem.h"
#include "core/ConfigIo.h"
#include "core/Dbcs.h"
#include "core/LocalSettings.h"
#include "core/MessageCatalog.h"
#include "core/NumericInput.h"
#include "core/SettingsMessage.h"
#include "core/SystemLog.h"
#include "dialogs/DialogBase.h"
#include "drawing/LayerPatternFile.h"
#include "drawing/PaperTable.h"
#include "drawing/ScaleText.h"
#include "view/DrawingWindowCreation.h"
#include "view/ViewCoordinates.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"

namespace {

constexpr int kName = 1300, kAuthor = 1301, kRemarks = 1302;
constexpr int kPaper = 1400, kDirection = 502, kScale = 1401;
constexpr int kPaperWidth = 1303, kPaperHeight = 1304, kDrawingWidth = 802, kDrawingHeight = 803;
constexpr int kLayerPattern = 1402, kLayerLabel = 1601;
constexpr int kOriginLowerLeft = 1200, kOriginCentre = 1201;
// The "履歴" buttons beside name, author, remarks and scale, and their input histories.
constexpr int kHistoryButtons[] = {1001, 1002, 7002, 1003};
// Index-matched with kHistoryButtons and kHistoryKeys, so one index names a button, its field and
// its history key together.
constexpr int kHistoryFields[] = {kName, kAuthor, kRemarks, kScale};
const char* const kHistoryKeys[] = {"NZ_STR1", "NZ_STR2", "NZ_STR3", "NZ_STR4"};
constexpr int kFirstHistoryPick = 1236, kLastHistoryPick = 1259;
constexpr int kFreePaperRow = 28;
constexpr int kMessageBadScale = 7490, kMessageBadPaper = 7491, kMessageCaption = 5150, kMessageInfoCaption = 5115;
const char kFreePaper[] = "その他";
const char kNoPattern[] = "設定しない";

// Zero, values within 1e-8 of zero, negatives, NaN and infinities all fail. Every division of a
// paper size by a scale below is guarded by this test.
bool Positive(double value) { return value > 0 && !(std::fabs(value) < 1e-8) && std::isfinite(value); }

// Uses a fresh expression object on each call. Callers judge the result with Positive and do not
// look for a separate failure signal.
double Evaluate(const char* text)
{
    CTwoTermExpr expr;
    return EvalTwoTermExpr(expr, text);
}

// Returns at most 1023 characters of the control's text; GetDlgItemTextA cuts anything longer.
std::string Text(HWND dialog, int id)
{
    char text[1024] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void SetNumber(HWND dialog, int id, double value)
{
    char text[64];
    FormatDouble(text, sizeof text, value, 15, 1);
    SetDlgItemTextA(dialog, id, text);
}

// Reads the selected list item, not the combo's edit part. Returns empty when nothing is selected,
// and also when the item needs 256 bytes or more, because the zeroed buffer is then returned
// unfilled.
std::string ComboSelection(HWND dialog, int id)
{
    HWND combo = GetDlgItem(dialog, id);
    const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return std::string();
    char text[256] = {};
    if (SendMessageA(combo, CB_GETLBTEXTLEN, index, 0) < static_cast<LRESULT>(sizeof text))
        SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

// CB_SELECTSTRING searches the whole list (start -1) for the first item beginning with text. The
// current selection stays as it was when no item matches.
void SelectText(HWND dialog, int id, const std::string& text)
{
    SendMessageA(GetDlgItem(dialog, id), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
}

constexpr int kNewDrawingTemplate = 221;
constexpr int kStartTemplate = 232;
constexpr int kOpenButton = 1803, kPicture = 1807;
// Kept apart from IDOK and IDCANCEL so that RunStartDrawingCommand can tell the start dialog's
// three endings apart.
constexpr int kResultOpen = 100;

// The new-drawing dialog (template 221) and the start dialog (232) share their entries; the
// start dialog has a picture and "開　く", offers no free paper size and hides the sizes and
// the origin.
template <int Template>
class CZumenDlg : public CDialogBase<CZumenDlg<Template>> {
public:
    enum { IDD = Template };
    // Fixed at compile time, so each template carries only its own start-only branches.
    static constexpr bool kStart = Template == kStartTemplate;
    using Base = CDialogBase<CZumenDlg<Template>>;
    using Base::m_hWnd;
    using Base::GetDlgItem;
    using Base::EndDialog;
    // The start dialog always counts as a new drawing, whatever newDrawing says. record is not
    // owned and must outlive the dialog, since the handlers write through it.
    CZumenDlg(DbInfoRecord* record, bool newDrawing) : m_record(record), m_newDrawing(newDrawing || kStart) {}

    WK_BEGIN_MSG_MAP(CZumenDlg)
        WK_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        WK_COMMAND_ID_HANDLER(IDOK, OnOK)
        WK_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        WK_COMMAND_ID_HANDLER(kPaper, OnPaperChanged)
        WK_COMMAND_ID_HANDLER(kDirection, OnPaperChanged)
        WK_COMMAND_ID_HANDLER(kPaperWidth, OnPaperSizeEdited)
        WK_COMMAND_ID_HANDLER(kPaperHeight, OnPaperSizeEdited)
        WK_COMMAND_ID_HANDLER(kScale, OnScaleChanged)
        WK_COMMAND_ID_HANDLER(kOpenButton, OnOpenButton)
        WK_COMMAND_ID_HANDLER(1001, OnHistoryButton)
        WK_COMMAND_ID_HANDLER(1002, OnHistoryButton)
        WK_COMMAND_ID_HANDLER(7002, OnHistoryButton)
        WK_COMMAND_ID_HANDLER(1003, OnHistoryButton)
        WK_COMMAND_RANGE_HANDLER(kFirstHistoryPick, kLastHistoryPick, OnHistoryItem)
        WK_MESSAGE_HANDLER(WM_DRAWITEM, OnDrawItem)
        WK_CHAIN_DIALOG_BASE(Base)
    WK_END_MSG_MAP()

private:
    // Order matters here. The scale list is compared with the record before a new drawing's
    // defaults replace it. The record's values then go into the controls, and the paper selection
    // comes last so that it decides which size fields are enabled.
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (kStart) {
            const std::string picture = GetCadSystem().config.file.titleBmpPath;
            // The bitmap is loaded from the configured file and belongs to the dialog until the
            // destructor. If loading fails, no picture is set.
            m_picture = static_cast<HBITMAP>(LoadImageA(nullptr, picture.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
            if (m_picture != nullptr) ::SendMessageA(GetDlgItem(kPicture), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_picture));
            for (int id : {kPaperWidth, kPaperHeight, kDrawingWidth, kDrawingHeight, 1602, 1800, 1805, 1806, kOriginLowerLeft,
                           kOriginCentre})
                ::ShowWindow(GetDlgItem(id), SW_HIDE);
        }
        // All four sizes start read-only; only free paper enables the paper width and height
        // again.
        for (int id : {kPaperWidth, kPaperHeight, kDrawingWidth, kDrawingHeight}) ::EnableWindow(GetDlgItem(id), FALSE);
        FillPaperSizeCombo();
        HWND scale = GetDlgItem(kScale);
        std::vector<std::string> scales;
        GetScaleList(scales);
        // Set to the index of the last list scale within 1e-8 of the record's scale as passed in,
        // or left at -1 when no entry matches.
        int remembered = -1;
        for (const std::string& text : scales) {
            const LRESULT index = ::SendMessageA(scale, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            if (std::fabs(Evaluate(text.c_str()) - m_record->scale) < 1e-8) remembered = static_cast<int>(index);
        }
        HWND patterns = GetDlgItem(kLayerPattern);
        ::SendMessageA(patterns, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoPattern));
        // Static, so every dialog of this kind shares one name table that ListLayerPatterns
        // refills; only its first count names are added.
        static char names[kMaxLayerPatterns][kPatternNameSize];
        const int count = ListLayerPatterns(names);
        for (int i = 0; i < count; ++i) ::SendMessageA(patterns, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i]));
        const std::string& last = GetLocalSettingsLive().setup.szDefPaperPtn;
        // The last used pattern is found by exact match. If it is empty or no longer listed, row
        // 0, the no-pattern entry, is selected.
        const LRESULT chosen = last.empty() ? CB_ERR
                                            : ::SendMessageA(patterns, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                             reinterpret_cast<LPARAM>(last.c_str()));
        ::SendMessageA(patterns, CB_SETCURSEL, chosen != CB_ERR ? chosen : 0, 0);

        LocalSettingsSetup& defaults = GetLocalSettingsLive().setup;
        if (m_newDrawing) {
            // A stored paper row below 0 or above kFreePaperRow falls back to row 0.
            const int row = defaults.iDefPaperType >= 0 && defaults.iDefPaperType <= kFreePaperRow ? defaults.iDefPaperType : 0;
            m_record->paperCode = GetPaperTable()[row].code;
            m_record->scale = defaults.dDefPaperScale;
            m_record->paperWidthMm = defaults.dDelPaperCx;
            m_record->paperHeightMm = defaults.dDelPaperCy;
            // Drawing sizes are derived only from a stored scale that passes Positive; otherwise
            // they keep the record's values. E.g. 420 x 297 mm at scale 0.01 gives 42000 x 29700.
            if (Positive(m_record->scale)) {
                m_record->drawingWidth = m_record->paperWidthMm / m_record->scale;
                m_record->drawingHeight = m_record->paperHeightMm / m_record->scale;
            }
        }
        SetDlgItemTextA(m_hWnd, kName, m_record->title);
        SetDlgItemTextA(m_hWnd, kAuthor, m_record->author);
        SetDlgItemTextA(m_hWnd, kRemarks, m_record->remarks);
        SetNumber(m_hWnd, kPaperWidth, m_record->paperWidthMm);
        SetNumber(m_hWnd, kPaperHeight, m_record->paperHeightMm);
        SetNumber(m_hWnd, kDrawingWidth, m_record->drawingWidth);
        SetNumber(m_hWnd, kDrawingHeight, m_record->drawingHeight);
        char scaleText[64];
        FormatScaleText(m_record->scale, scaleText, sizeof scaleText);
        SetDlgItemTextA(m_hWnd, kScale, scaleText);
        // Runs after the formatted text is set. Selecting a matching list entry shows that entry's
        // own text in the edit part.
        if (remembered >= 0) ::SendMessageA(scale, CB_SETCURSEL, remembered, 0);
        // Mode 1 checks lower left, and any other value checks centre; OnOK maps these back to 1
        // and 0.
        CheckRadioButton(m_hWnd, kOriginLowerLeft, kOriginCentre, m_record->originMode == 1 ? kOriginLowerLeft : kOriginCentre);

        // A paper code missing from the table is shown as free paper with editable width and
        // height. In the start dialog no free entry exists, so the paper combo keeps its first
        // row.
        const PaperTableRow* row = FindPaperRow(m_record->paperCode);
        SelectPaperInCombos(row != nullptr ? static_cast<int>(row - GetPaperTable()) : kFreePaperRow);
        if (row == nullptr) {
            ::EnableWindow(GetDlgItem(kPaperWidth), TRUE);
            ::EnableWindow(GetDlgItem(kPaperHeight), TRUE);
        }
        // The information dialog takes its caption from the message catalog. It hides the layer
        // pattern, which RunDrawingInfoCommand does not apply.
        if (!m_newDrawing) {
            ::SetWindowTextA(m_hWnd, GetMessageText(kMessageInfoCaption));
            ::ShowWindow(GetDlgItem(kLayerPattern), SW_HIDE);
            ::ShowWindow(GetDlgItem(kLayerLabel), SW_HIDE);
        }
        handled = FALSE;  // the base's WM_INITDIALOG runs too
        return 0;
    }

    // Takes the first two bytes of each of the kPaperSizeRows table names as a size entry, each
    // once and in table order. The direction combo gets its two fixed entries, and both combos
    // start on row 0.
    void FillPaperSizeCombo()
    {
        HWND paper = GetDlgItem(kPaper);
        std::vector<std::string> sizes;
        for (int i = 0; i < kPaperSizeRows; ++i) {
            std::string size(GetPaperTable()[i].name, 2);
            bool seen = false;
            for (const std::string& s : sizes) seen = seen || s == size;
            if (!seen) sizes.push_back(size);
        }
        for (const std::string& size : sizes) ::SendMessageA(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size.c_str()));
        // Only the non-start template adds the free entry, after the sizes.
        if (!kStart) ::SendMessageA(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kFreePaper));
        ::SendMessageA(paper, CB_SETCURSEL, 0, 0);
        HWND direction = GetDlgItem(kDirection);
        ::SendMessageA(direction, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("横"));
        ::SendMessageA(direction, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("縦"));
        ::SendMessageA(direction, CB_SETCURSEL, 0, 0);
    }

    // Rebuilds a table name as size, one blank and direction, and returns the matching row.
    // Returns kFreePaperRow for the free entry, and -1 when no row matches, e.g. when no size is
    // selected.
    int GetSelectedPaperIndex()
    {
        const std::string size = ComboSelection(m_hWnd, kPaper);
        if (size == kFreePaper) return kFreePaperRow;
        const std::string name = size + " " + ComboSelection(m_hWnd, kDirection);
        for (int i = 0; i < kPaperSizeRows; ++i)
            if (name == GetPaperTable()[i].name) return i;
        return -1;
    }

    // Negative rows and rows from kFreePaperRow up show the free entry and disable the direction.
    // Other rows split their name at the first blank into size and direction; a name without a
    // blank selects only the size.
    void SelectPaperInCombos(int row)
    {
        if (row >= kFreePaperRow || row < 0) {
            SelectText(m_hWnd, kPaper, kFreePaper);
            ::EnableWindow(GetDlgItem(kDirection), FALSE);
            return;
        }
        const std::string name = GetPaperTable()[row].name;
        const size_t blank = name.find(' ');
        SelectText(m_hWnd, kPaper, name.substr(0, blank));
        if (blank != std::string::npos) SelectText(m_hWnd, kDirection, name.substr(blank + 1));
        ::EnableWindow(GetDlgItem(kDirection), TRUE);
    }

    // Shows paper size divided by scale; a scale that fails Positive leaves the fields as they
    // are. Table rows supply their own size, while free paper reads the edited fields and counts
    // invalid ones as 0. E.g. 594 wide at scale 0.5 shows 1188.
    void UpdateDrawingSize(double scale)
    {
        if (!Positive(scale)) return;
        const int row = GetSelectedPaperIndex();
        double width, height;
        if (row >= 0 && row < kFreePaperRow) {
            width = GetPaperTable()[row].width, height = GetPaperTable()[row].height;
        } else {
            width = Evaluate(Text(m_hWnd, kPaperWidth).c_str());
            height = Evaluate(Text(m_hWnd, kPaperHeight).c_str());
            if (!Positive(width)) width = 0;
            if (!Positive(height)) height = 0;
        }
        SetNumber(m_hWnd, kDrawingWidth, width / scale);
        SetNumber(m_hWnd, kDrawingHeight, height / scale);
    }

    // Handles both the size and the direction combo; other notifications go on to the base.
    LRESULT OnPaperChanged(WORD code, WORD, HWND, BOOL& handled)
    {
        if (code != CBN_SELCHANGE) {
            handled = FALSE;
            return 0;
        }
        const int row = GetSelectedPaperIndex();
        // An unmatched size and direction pair is handled like the free entry. Switching to free
        // keeps the last numbers in the fields for editing.
        const bool free = row == kFreePaperRow || row < 0;
        ::EnableWindow(GetDlgItem(kPaperWidth), free);
        ::EnableWindow(GetDlgItem(kPaperHeight), free);
        ::EnableWindow(GetDlgItem(kDirection), !free);
        if (!free) {
            SetNumber(m_hWnd, kPaperWidth, GetPaperTable()[row].width);
            SetNumber(m_hWnd, kPaperHeight, GetPaperTable()[row].height);
            UpdateDrawingSize(Evaluate(Text(m_hWnd, kScale).c_str()));
        }
        return 0;
    }

    // Every edit of the paper width or height refreshes the drawing size, including edits made by
    // SetNumber in OnPaperChanged. For a table row the typed text has no effect, because
    // UpdateDrawingSize takes the table's size.
    LRESULT OnPaperSizeEdited(WORD code, WORD, HWND, BOOL& handled)
    {
        if (code != EN_CHANGE) {
            handled = FALSE;
            return 0;
        }
        UpdateDrawingSize(Evaluate(Text(m_hWnd, kScale).c_str()));
        return 0;
    }

    LRESULT OnScaleChanged(WORD code, WORD, HWND, BOOL& handled)
    {
        // During CBN_SELCHANGE the edit part still holds the old text, so the selected list item
        // is read instead. CBN_EDITUPDATE reads the typed text.
        if (code == CBN_SELCHANGE) {
            UpdateDrawingSize(Evaluate(ComboSelection(m_hWnd, kScale).c_str()));
        } else if (code == CBN_EDITUPDATE) {
            UpdateDrawingSize(Evaluate(Text(m_hWnd, kScale).c_str()));
        } else {
            handled = FALSE;
        }
        return 0;
    }

    // The history menu of the button's field, below the button.
    LRESULT OnHistoryButton(WORD, WORD id, HWND button, BOOL&)
    {
        // Finds the button's index. If no button matches, m_historyKey keeps its previous value,
        // and that index decides which field OnHistoryItem fills.
        for (int i = 0; i < 4; ++i)
            if (kHistoryButtons[i] == id) m_historyKey = i;
        RECT rc = {};
        ::GetWindowRect(button, &rc);
        // The menu point is centred horizontally 5 pixels below the button, then converted to
        // dialog client coordinates.
        POINT at = {(rc.left + rc.right) / 2, rc.bottom + 5};
        ::ScreenToClient(m_hWnd, &at);
        ShowInputHistoryMenu(m_hWnd, MAKELPARAM(at.x, at.y), kHistoryKeys[m_historyKey]);
        return 0;
    }

    // A picked entry goes into its field and to the front of its history.
    LRESULT OnHistoryItem(WORD, WORD id, HWND, BOOL&)
    {
        char entry[260] = {};
        // Menu ids kFirstHistoryPick to kLastHistoryPick map to entries 0 to 23 of the history
        // shown last.
        GetInputHistoryEntry(entry, sizeof entry, id - kFirstHistoryPick);
        AddInputHistory(entry, kHistoryKeys[m_historyKey]);
        SetDlgItemTextA(m_hWnd, kHistoryFields[m_historyKey], entry);
        // A scale picked from history refreshes the drawing size at once.
        if (kHistoryFields[m_historyKey] == kScale) UpdateDrawingSize(Evaluate(entry));
        return 0;
    }

    // Texts longer than the record's fields are cut on a character boundary.
    LRESULT OnOK(WORD, WORD, HWND, BOOL&)
    {
        DbcsCopy(m_record->title, sizeof m_record->title, Text(m_hWnd, kName).c_str());
        DbcsCopy(m_record->author, sizeof m_record->author, Text(m_hWnd, kAuthor).c_str());
        DbcsCopy(m_record->remarks, sizeof m_record->remarks, Text(m_hWnd, kRemarks).c_str());
        // Title, author and remarks are written to the record and enter their histories even when
        // the checks below refuse the entries.
        AddInputHistory(m_record->title, kHistoryKeys[0]);
        AddInputHistory(m_record->author, kHistoryKeys[1]);
        AddInputHistory(m_record->remarks, kHistoryKeys[2]);
        NewDrawingChoice choice;
        const std::string scaleText = Text(m_hWnd, kScale);
        choice.scale = Evaluate(scaleText.c_str());
        choice.paperRow = GetSelectedPaperIndex();
        // An unmatched size and direction pair is passed on as free paper, so the free width and
        // height decide whether it is accepted.
        if (choice.paperRow < 0) choice.paperRow = kFreePaperRow;
        choice.freeWidth = Evaluate(Text(m_hWnd, kPaperWidth).c_str());
        choice.freeHeight = Evaluate(Text(m_hWnd, kPaperHeight).c_str());
        // On refusal ComputeNewDrawingRecord leaves the record's paper, scale and sizes unchanged,
        // and the dialog stays open.
        const int refused = ComputeNewDrawingRecord(choice, *m_record);
        // A refused paper still stores the scale, which had passed; only a refused scale stays out
        // of the history.
        if (refused != kMessageBadScale) AddInputHistory(scaleText.c_str(), kHistoryKeys[3]);
        if (refused != 0) {
            ShowSettingsMessage(m_hWnd, GetMessageText(refused), GetMessageText(kMessageCaption), MB_OK | MB_ICONWARNING);
            // Focus goes to the scale after a bad scale, otherwise to the paper width. Invalid
            // free sizes are reset to 0 so the user sees which one failed.
            const int field = refused == kMessageBadScale ? kScale : kPaperWidth;
            if (refused == kMessageBadPaper) {
                if (!Positive(choice.freeWidth)) SetDlgItemTextA(m_hWnd, kPaperWidth, "0");
                if (!Positive(choice.freeHeight)) SetDlgItemTextA(m_hWnd, kPaperHeight, "0");
            }
            ::SetFocus(GetDlgItem(field));
            return 0;
        }
        RefreshToolPanelPaperAndScale();
        m_record->originMode = IsDlgButtonChecked(m_hWnd, kOriginLowerLeft) == BST_CHECKED ? 1 : 0;
        LocalSettingsSetup& defaults = GetLocalSettingsLive().setup;
        // These become the defaults that the next new or start dialog reads through
        // GetLocalSettingsLive.
        defaults.dDelPaperCx = m_record->paperWidthMm;
        defaults.dDelPaperCy = m_record->paperHeightMm;
        defaults.dDefPaperScale = m_record->scale;
        defaults.iDefPaperType = choice.paperRow;
        defaults.szDefPaperStr1 = m_record->title;
        defaults.szDefPaperStr2 = m_record->author;
        defaults.szDefPaperStr3 = m_record->remarks;
        const std::string pattern = ComboSelection(m_hWnd, kLayerPattern);
        // The no-pattern entry is stored as an empty name, which CreateDrawingFromRecord and
        // ApplyDrawingInformation skip.
        defaults.szDefPaperPtn = pattern == kNoPattern ? std::string() : pattern;
        EndDialog(IDOK);
        return 0;
    }

    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        EndDialog(IDCANCEL);
        return 0;
    }

    LRESULT OnOpenButton(WORD, WORD, HWND, BOOL& handled)
    {
        // In the other template this id goes on to the base.
        if (!kStart) {
            handled = FALSE;
            return 0;
        }
        EndDialog(kResultOpen);
        return 0;
    }

    LRESULT OnDrawItem(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        // Only the start dialog's open button is owner-drawn here; everything else goes on to the
        // base.
        if (!kStart || wParam != kOpenButton) {
            handled = FALSE;
            return 0;
        }
        QmCadApi_ColorBtn_DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), RGB(0x7D, 0x7D, 0x7D),
                                   RGB(0xFF, 0xFF, 0xFF), RGB(0xA0, 0xA0, 0xA0));
        // Returning TRUE reports the item as drawn.
        return TRUE;
    }

public:
    ~CZumenDlg() override
    {
        // Frees the title bitmap from OnInitDialog; when nothing was loaded, nothing is freed.
        if (m_picture != nullptr) DeleteObject(m_picture);
    }

private:
    // Not owned. The Run functions pass EditRecord's static record.
    DbInfoRecord* m_record;
    // True when defaults replace the record and the layer pattern is offered; false only for the
    // information dialog.
    bool m_newDrawing;
    HBITMAP m_picture = nullptr;
    // Holds an index shared by kHistoryButtons, kHistoryFields and kHistoryKeys.
    int m_historyKey = 0;  // the field whose history menu was shown last
};

using CCreateZumenDlg = CZumenDlg<kNewDrawingTemplate>;
using CCreateOpenZumenDlg = CZumenDlg<kStartTemplate>;

// One record shared by the three Run functions. Each zeroes it before use, and it outlives the
// dialog that writes through it.
DbInfoRecord& EditRecord()
{
    static DbInfoRecord record;
    return record;
}

}  // namespace

// Checks the scale first, then the paper. On refusal it returns the message id and leaves the
// record untouched. A table row supplies size and code; any other row uses the free sizes with
// paper code 0. E.g. free 500 x 300 at scale 0.1 gives a 5000 x 3000 drawing.
int ComputeNewDrawingRecord(const NewDrawingChoice& choice, DbInfoRecord& record)
{
    if (!Positive(choice.scale)) return kMessageBadScale;
    if (choice.paperRow >= 0 && choice.paperRow < kPaperSizeRows) {
        const PaperTableRow& row = GetPaperTable()[choice.paperRow];
        record.scale = choice.scale;
        record.paperCode = row.code;
        record.paperWidthMm = row.width;
        record.paperHeightMm = row.height;
    } else {
        if (!Positive(choice.freeWidth) || !Positive(choice.freeHeight)) return kMessageBadPaper;
        record.scale = choice.scale;
        record.paperCode = 0;
        record.paperWidthMm = choice.freeWidth;
        record.paperHeightMm = choice.freeHeight;
    }
    record.drawingWidth = record.paperWidthMm / record.scale;
    record.drawingHeight = record.paperHeightMm / record.scale;
    return 0;
}

// Returns 0 on OK and -1 for any other ending; the active window owns the modal dialog.
int ShowCreateZumenDlg(DbInfoRecord* record)
{
    CCreateZumenDlg dialog(record, true);
    return dialog.DoModal(GetActiveWindow()) == IDOK ? 0 : -1;
}

int ShowCreateZumenInfoDlg(DbInfoRecord* record)
{
    // Without defaults, the dialog shows and edits the record exactly as passed in.
    CCreateZumenDlg dialog(record, false);
    return dialog.DoModal(GetActiveWindow()) == IDOK ? 0 : -1;
}

// Creates a drawing window and overlays the record's user fields on the engine's own record before
// writing it back, so fields kept by the engine survive. Returns the window, or nullptr when no
// drawing could be attached.
HWND CreateDrawingFromRecord(HWND context, const DbInfoRecord& record)
{
    HWND view = CreateRovOdidov(context, 0, nullptr, nullptr);
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr || block->engineDb == nullptr) {
        // A window without a drawing to fill goes again, out of the view table as well.
        DiscardNewDrawingWindow(view);
        return nullptr;
    }
    static DbInfoRecord info;
    // A static buffer reused on each call, so it is zeroed before the engine fills it.
    std::memset(&info, 0, sizeof info);
    ZUriGetDBInfo(&info, block->engineDb);
    // The text fields are copied whole, bytes after their terminators included.
    std::memcpy(info.title, record.title, sizeof info.title);
    std::memcpy(info.author, record.author, sizeof info.author);
    std::memcpy(info.remarks, record.remarks, sizeof info.remarks);
    info.paperCode = record.paperCode;
    info.paperWidthMm = record.paperWidthMm;
    info.paperHeightMm = record.paperHeightMm;
    info.drawingWidth = record.drawingWidth;
    info.drawingHeight = record.drawingHeight;
    info.scale = record.scale;
    info.originMode = record.originMode;
    ZUriSetDBInfo(&info, block->engineDb);
    // The new window, not whichever view is active: under a captured view that is the user's.
    FitViewToPaperOf(view);
    // A nonzero origin mode shifts all three modes' offsets by half the drawing size after the
    // fit. Modes 1 and 2 take mode 0's scale. E.g. a 42000 x 29700 drawing gets offsets -21000 and
    // -14850.
    if (info.originMode != 0) {
        block->mode0.offsetX = block->mode1.offsetX = -0.5 * info.drawingWidth;
        block->mode0.offsetY = block->mode1.offsetY = -0.5 * info.drawingHeight;
        block->mode2.offsetX = block->mode0.offsetX;
        block->mode2.offsetY = block->mode0.offsetY;
        block->mode1.scale = block->mode2.scale = block->mode0.scale;
    }
    UpdateViewTitle(view, block->engineDb, 0);
    const std::string& pattern = GetLocalSettingsLive().setup.szDefPaperPtn;
    // The pattern comes from the local settings that OnOK last stored, not from the record.
    if (!pattern.empty()) ApplyLayerPattern(view, pattern.c_str(), block->engineDb);
    RefreshToolPanelPaperAndScale();
    return view;
}

int RunNewDrawingCommand(HWND context)
{
    // Zeroed so the dialog starts from defaults rather than the previous command's record.
    DbInfoRecord& record = EditRecord();
    std::memset(&record, 0, sizeof record);
    if (ShowCreateZumenDlg(&record) == 0) CreateDrawingFromRecord(context, record);
    // Returns 1 whether the drawing was created, cancelled or could not be made.
    return 1;
}

// Marks the drawing modified, writes the record whole, then retitles views. When severalViews is
// 1, every view sharing the drawing id is retitled with its own view number; otherwise only this
// view is.
void ApplyDrawingInformation(HWND view, const DbInfoRecord& record, bool layerPattern)
{
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr || block->engineDb == nullptr) return;
    SetDrawingModified(view);
    ZUriSetDBInfo(&record, block->engineDb);
    RefreshToolPanelPaperAndScale();
    if (block->severalViews == 1) {
        for (HWND v = GetActiveView(); v != nullptr; v = GetNextView(v)) {
            PDBINFO* other = GetViewBlock(v);
            if (other != nullptr && other->drawingId == block->drawingId) UpdateViewTitle(v, other->engineDb, other->viewNumber);
        }
    } else {
        UpdateViewTitle(view, block->engineDb, 0);
    }
    const std::string& pattern = GetLocalSettingsLive().setup.szDefPaperPtn;
    if (layerPattern && !pattern.empty()) ApplyLayerPattern(view, pattern.c_str(), block->engineDb);
    // Unlike FitViewToPaperOf in CreateDrawingFromRecord, this call takes no window.
    FitViewToPaper();
    InvalidateRect(view, nullptr, TRUE);
}

// Nothing is written when no drawing is active, when the dialog is cancelled, or when the view's
// block changed meanwhile; the result is always 1.
int RunDrawingInfoCommand(HWND)
{
    CloseInputScaleWindow();
    HWND view = GetActiveView();
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr || block->engineDb == nullptr) return 1;
    DbInfoRecord& record = EditRecord();
    std::memset(&record, 0, sizeof record);
    // Starting from the engine's record means OK writes back every field, edited or not.
    ZUriGetDBInfo(&record, block->engineDb);
    if (ShowCreateZumenInfoDlg(&record) != 0) return 1;
    // The dialog runs its own loop: the window may have gone meanwhile.
    if (GetViewBlock(view) != block) return 1;
    ApplyDrawingInformation(view, record, false);
    return 1;
}

int RunStartDrawingCommand(HWND context, WPARAM wParam)
{
    // Builds a drawing from the saved defaults before any dialog, then lets the start dialog edit
    // it.
    const LocalSettingsSetup& defaults = GetLocalSettingsLive().setup;
    DbInfoRecord& record = EditRecord();
    std::memset(&record, 0, sizeof record);
    const int row = defaults.iDefPaperType >= 0 && defaults.iDefPaperType <= kFreePaperRow ? defaults.iDefPaperType : 0;
    record.paperCode = GetPaperTable()[row].code;
    // An invalid saved scale becomes 1.0, so the divisions below always have a positive divisor.
    // E.g. a saved 0 gives a drawing as large as the paper.
    record.scale = Positive(defaults.dDefPaperScale) ? defaults.dDefPaperScale : 1.0;
    record.paperWidthMm = defaults.dDelPaperCx;
    record.paperHeightMm = defaults.dDelPaperCy;
    record.drawingWidth = record.paperWidthMm / record.scale;
    record.drawingHeight = record.paperHeightMm / record.scale;
    HWND view = CreateDrawingFromRecord(context, record);
    if (view == nullptr) return 1;
    // The dialog edits the new drawing's own record, as the engine keeps it: OK writes the whole
    // record back, and one built from zero would take the drawing's dates and the engine's own
    // fields with it.
    ZUriGetDBInfo(&record, GetViewBlock(view)->engineDb);
    // Taken before the dialog so the new window's frame can still be closed once the dialog ends.
    HWND frame = GetParent(view);
    INT_PTR result;
    do {
        CCreateOpenZumenDlg dialog(&record, true);
        result = dialog.DoModal(GetActiveWindow());
    } while (result != IDOK && result != IDCANCEL && result != kResultOpen);
    HWND main = GetMainFrameWnd();
    if (result == IDOK) {
        ApplyDrawingInformation(view, record, true);
    } else if (result == IDCANCEL) {
        // Cancel closes the new frame, if it still exists, by a posted message. When HIWORD of
        // wParam is 1, it also posts command 4006 to the main frame.
        if (IsWindow(frame)) PostMessageA(frame, WM_CLOSE, 0, 0);
        if (HIWORD(wParam) == 1) PostMessageA(main, WM_COMMAND, 4006, 0);
    } else {
        // Open sends command 4001 to the main frame and waits for it before the new frame's close
        // is posted.
        SendMessageA(main, WM_COMMAND, 4001, 0);
        if (IsWindow(frame)) PostMessageA(frame, WM_CLOSE, 0, 0);
    }
    return 1;
}
