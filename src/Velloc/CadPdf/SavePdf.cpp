/*
 * Runs the PDF save command. Run sets the geometry tolerances and builds a QmCadDocument around
 * the batch context database or the host's current database. It publishes that document in the
 * export settings for as long as the command runs, picks an output path and hands the document to
 * CadPdfOut. The path comes from the parameter text, with /OD removed in batch use, or from a save
 * dialog seeded by ProposedPdfPath. The dialog hook recolours the dialog through the host library
 * and subclasses its frame, keeping the old frame procedure in a global that SaveDialogFrameProc
 * forwards to.
 */
#include "CadPdf/SavePdf.h"

#include <commdlg.h>

#include <cstring>

#include "CadPdf/CadPdfOut.h"
#include "CadPdf/ExportMessages.h"
#include "CadPdf/PdfOutSettings.h"
#include "CadPdf/SavePdfOption.h"
#include "DravikDb.h"
#include "GeometryRoutines.h"
#include "HostLibrary.h"
#include "PathNames.h"
#include "ProgressLine.h"
#include "QmCadDocument.h"
#include "VellocModule.h"
#include "WinKit/LabelFit.h"
#include "core/Dbcs.h"

namespace {

constexpr char kNoDataMessage[] = "PDFを保存するデータがありません。";
// Bounds the numbered suffixes tried, _1 through _9999.
constexpr int kMaxProposedSuffix = 10000;

// Any successful attribute read counts as existing, so a folder with that name counts too.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The export settings carry the command's drawing while the command runs.
class AttachedDocument {
public:
    // Keeps the previous settings document so the destructor restores it when the command's scope
    // ends, including during exception unwinding.
    explicit AttachedDocument(QmCadDocument* document) : m_previous(ThePdfOutSettings().document)
    {
        ThePdfOutSettings().document = document;
    }
    ~AttachedDocument() { ThePdfOutSettings().document = m_previous; }
    // Copying is deleted because a copy would restore the previous document a second time.
    AttachedDocument(const AttachedDocument&) = delete;
    AttachedDocument& operator=(const AttachedDocument&) = delete;

private:
    QmCadDocument* m_previous;
};

// The wait cursor for the length of the export, when there is a host window.
class WaitCursor {
public:
    // SetCursor returns the cursor it replaced, and the destructor puts that one back. With show
    // false the cursor is never touched.
    explicit WaitCursor(bool show) : m_previous(show ? SetCursor(LoadCursor(nullptr, IDC_WAIT)) : nullptr), m_shown(show) {}
    ~WaitCursor()
    {
        if (m_shown && m_previous != nullptr) SetCursor(m_previous);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
    bool m_shown;
};

void InitGeometryTolerances()
{
    // VyGetEPS fills slot 0 and VyGetEPSANGLE slot 1, and both go together to VyCAL_INIT. A slot
    // stays zero if its getter writes nothing.
    double tolerances[2] = {0, 0};
    HostLib::VyGetEPS(&tolerances[0]);
    HostLib::VyGetEPSANGLE(&tolerances[1]);
    VyCAL_INIT(tolerances);
}

// Set when the hook subclasses the dialog frame, and read by SaveDialogFrameProc to forward the
// messages it does not handle.
WNDPROC g_savedFrameProc = nullptr;

// Buttons (kind 3) and statics (kind 6) in the host library's dialog colours.
LRESULT ControlColour(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every message other than WM_CTLCOLORBTN, which in practice means WM_CTLCOLORSTATIC, maps to
    // kind 6.
    const int kind = message == WM_CTLCOLORBTN ? 3 : 6;
    return reinterpret_cast<LRESULT>(
        HostLib::Dader_OnCtlColor(window, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), kind));
}

}  // namespace

std::string BatchOutputPath(const std::string& parameters)
{
    std::string path;
    bool removed = false;
    // Scans character by character so that the second byte of a double-byte character is never
    // taken as the start of /OD. Example: "/OD C:\out.pdf" becomes " C:\out.pdf", which the trim
    // below turns into "C:\out.pdf".
    for (size_t i = 0; i < parameters.size();) {
        if (parameters.compare(i, 3, "/OD") == 0) {
            i += 3;
            removed = true;
            continue;
        }
        // A lead byte that is the very last byte is copied alone.
        const size_t length = IsSjisLeadByte(parameters[i]) && i + 1 < parameters.size() ? 2 : 1;
        path.append(parameters, i, length);
        i += length;
    }
    // Without /OD the text is returned untouched, blanks included.
    if (removed) {
        const size_t begin = path.find_first_not_of(' ');
        const size_t end = path.find_last_not_of(' ');
        // Text made only of blanks gives an empty path.
        path = begin == std::string::npos ? std::string() : path.substr(begin, end - begin + 1);
    }
    return path;
}

std::string ProposedPdfPath(const std::string& drawingFile, const std::function<bool(const std::string&)>& exists)
{
    if (drawingFile.empty()) return std::string();
    std::string stem = drawingFile;
    RemoveExtension(&stem[0]);
    // RemoveExtension edits the buffer in place by writing a terminator, so the string is cut back
    // to its C length.
    stem.resize(std::strlen(stem.c_str()));
    // A name that is nothing but a folder gets no proposal.
    if (StripPath(stem).empty()) return std::string();
    const std::string plain = stem + ".pdf";
    // Example: for C:\d\plan.tcf it proposes C:\d\plan.pdf if that is free, otherwise
    // C:\d\plan_1.pdf, then plan_2.pdf and so on.
    if (!exists(plain)) return plain;
    for (int n = 1; n < kMaxProposedSuffix; ++n) {
        const std::string numbered = stem + "_" + std::to_string(n) + ".pdf";
        if (!exists(numbered)) return numbered;
    }
    return plain;  // the dialog still asks before it overwrites
}

int CSavePdf::Run()
{
    InitGeometryTolerances();
    // A non-null context means batch use: there is no dialog, and the result is a status code.
    const bool batch = m_context != nullptr;
    const HWND host = OwnerWindow();

    QmCadDocument document(host);
    if (batch) {
        document.database = m_context;
        document.createdDatabase = m_context;
    } else if (document.ownerWindow != nullptr && document.database == nullptr) {
        // The host's current database and page are taken only when the constructor left the
        // document without a database.
        document.createdDatabase = HostLib::VyGET_NOWDB();
        if (document.createdDatabase != nullptr) {
            document.database = document.createdDatabase;
            document.page = static_cast<uint16_t>(HostLib::VyGetCurrentPage());
        }
    }
    AttachedDocument attached(&document);
    m_optionFlag = 0;

    // Without a drawing there is nothing to ask a file name for.
    if (document.database == nullptr) {
        MessageBoxExportMessages(host).Show(kNoDataMessage, "PDF保存", MB_ICONWARNING);
        // In batch use this reports kSavePdfNotWritten; in interactive use it returns 0 once the
        // warning has been shown.
        return batch ? kSavePdfNotWritten : 0;
    }

    std::string path;
    if (batch) {
        path = BatchOutputPath(m_parameterText);
    } else if (!m_parameterText.empty()) {
        path = m_parameterText;
    } else {
        // The drawing's own folder and name: a drawing read from x.pdf is x.tcf beside it, and
        // the export must not propose to overwrite x.pdf.
        char chosen[MAX_PATH] = {};
        DbInfoRecord info;
        // Zeroed so fileName stays terminated if the lookup fills nothing; strnlen also bounds the
        // read to the field size.
        std::memset(&info, 0, sizeof info);
        if (ZUriGetDBInfo(&info, document.database) != 0) {
            std::string proposed =
                ProposedPdfPath(std::string(info.fileName, strnlen(info.fileName, sizeof info.fileName)), FileExists);
            // A proposal too long for the MAX_PATH dialog buffer keeps only its file name.
            if (proposed.size() >= sizeof chosen) proposed = StripPath(proposed);  // the dialog's buffer
            DbcsCopy(chosen, sizeof chosen, proposed.c_str());
        }
        // If the info lookup fails, the dialog still opens, with an empty name.
        if (ChooseSaveFile(chosen) != 1) return kSavePdfCancelled;
        path = chosen;
    }

    // Stays -1 unless Export returns.
    int exported = -1;
    {
        // The cursor, progress line and writer live inside this block, so the cursor is restored
        // and the writer destroyed before the result is returned.
        WaitCursor cursor(host != nullptr);
        if (host != nullptr) BeginProgress("保存中", path.c_str());
        CadPdfOut writer(&document);
        exported = writer.Export(path.c_str());
        if (host != nullptr) ShowProgress("");
    }
    // Interactive use returns 0 whatever Export reported.
    if (batch) return exported == 0 ? 0 : kSavePdfNotWritten;
    return 0;
}

int ChooseSaveFile(char* path)
{
    // The caller's text is copied into a local MAX_PATH buffer that the dialog may rewrite. The
    // caller's buffer is only written after the dialog returns.
    char file[MAX_PATH] = {};
    DbcsCopy(file, sizeof file, path);
    OPENFILENAMEA ofn;
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = OwnerWindow();
    ofn.hInstance = VellocInstance();
    // Each filter string ends in NUL, and the list ends in a double NUL; the literal's own
    // terminator supplies the last one.
    ofn.lpstrFilter = "pdfファイル\0*.pdf\0All Files\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = "";
    ofn.lpstrTitle = "ファイルの保存";
    ofn.lpstrDefExt = "pdf";
    // A save dialog accepts new names: no "file must exist".
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_EXPLORER |
                OFN_ENABLESIZING;
    ofn.lpfnHook = SaveDialogHookProc;
    // The template resource is looked up in VellocInstance, which is set as hInstance above.
    ofn.lpTemplateName = MAKEINTRESOURCEA(kSavePdfDialogId);
    const BOOL chosen = GetSaveFileNameA(&ofn);
    RethrowNotedAbandonment();
    if (!chosen) {
        // On cancel or failure the caller's path becomes an empty string.
        path[0] = '\0';
        return 0;
    }
    DbcsCopy(path, MAX_PATH, file);
    return 1;
}

UINT_PTR CALLBACK SaveDialogHookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return static_cast<UINT_PTR>(GuardWindowProcedure(0, [&]() -> LRESULT {
        switch (message) {
        case WM_INITDIALOG: {
            // The hook receives the template's child window, so its parent, the visible frame, is
            // the one centred and raised by 100 pixels. Example: on a 1920×1080 screen a 600×400
            // frame goes to x 660, y 240.
            HWND frame = GetParent(window);
            RECT rect;
            GetWindowRect(frame, &rect);
            const int width = rect.right - rect.left;
            const int height = rect.bottom - rect.top;
            const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
            const int y = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2 - 100;
            SetWindowPos(frame, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ShowWindow(GetDlgItem(window, kSavePdfOptionButtonId), SW_SHOW);
            // Making OK owner-drawn means the frame receives WM_DRAWITEM for it, which
            // SaveDialogFrameProc handles.
            HostLib::Dader_ChgBtnStyleOwnerDraw(frame, IDOK);
            g_savedFrameProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SaveDialogFrameProc)));
            return 0;
        }
        case WM_NOTIFY:
            // CDN_INITDONE arrives after the explorer-style dialog has laid out its controls, so
            // the labels are fitted at that point.
            if (reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) WinKit::FitFileDialogLabels(window);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kSavePdfOptionButtonId)
                HostLib::CwGetCmdDialog(VellocInstance(), kSavePdfOptionDialogId, window, SavePdfOptionDlgProc);
            // Returning 0 after any command leaves the default dialog handling in place.
            return 0;
        case WM_ERASEBKGND:
            return HostLib::Dader_OnEraseBkgnd(window, reinterpret_cast<HDC>(wParam));
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            return ControlColour(window, message, wParam, lParam);
        default:
            return 0;
        }
    }));
}

LRESULT CALLBACK SaveDialogFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read once, before the guarded call, so every message forwards to the procedure stored when
    // the frame was subclassed.
    const WNDPROC saved = g_savedFrameProc;
    return GuardWindowProcedure(0, [&]() -> LRESULT {
        switch (message) {
        case WM_ERASEBKGND:
            return HostLib::Dader_OnEraseBkgnd(window, reinterpret_cast<HDC>(wParam));
        case WM_DRAWITEM:
            if (wParam == IDOK) {
                HostLib::Dader_ColorBtn_DrawItem_OkBtn(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return 1;
            }
            // Only OK is drawn here; other owner-drawn items fall through to the saved procedure.
            break;
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            return ControlColour(window, message, wParam, lParam);
        default:
            break;
        }
        // If the global was never set, the default window procedure handles the message instead.
        return saved != nullptr ? CallWindowProcA(saved, window, message, wParam, lParam)
                                : DefWindowProcA(window, message, wParam, lParam);
    });
}
