// A drawing saved as PDF and read back, as a user does it in the program: "PDF保存" from the
// menu, the save dialog with its "設定" button and a typed name, then "PDF読込" with the file
// and the import dialog's page.
#include "GTest.h"

#include <hpdf.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogueSwap.h"
#include "DrawingWindowRecords.h"
#include "DrawingWindows.h"
#include "EngineRecords.h"
#include "HostMessages.h"
#include "ProgramProcess.h"
#include "TempFolder.h"
#include "UnixTools.h"
#include "ViewScreen.h"
#include "WindowText.h"

namespace {

const char kCatalogue[] =
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
    "<LumbraCmd><CmdGroup>\n"
    "<Test><dir>%EXECDIR%</dir><data>\n"
    "<item>Echo;エコー,5990,TestPlugin.dll /C:Echo</item>\n"
    "<item>AddLineCircle;線と円,5993,TestPlugin.dll /C:AddLineCircle</item>\n"
    "<item>PDF保存;PDF保存,7805,Velloc.dll,</item>\n"
    "<item>PDF読込;PDF読込,7806,Velloc.dll,</item>\n"
    "<item>SavePdfOption;PDF保存設定,7807,Velloc.dll,</item>\n"

    "</data></Test>\n"
    "</CmdGroup></LumbraCmd>\n";

constexpr int kSavePdf = 7805, kLoadPdf = 7806;
constexpr int kNameCombo = 1148;        // the common dialog's file name field
constexpr int kSettingsButton = 6091;   // "設定" in the save dialog's extension
constexpr int kScaleField = 1031, kPageList = 1037;  // in the import dialog
const char kImportCaption[] = "図面情報の作成（各種設定後 [OK] ｸﾘｯｸしてください。）";

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 20000)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(50))
        if (condition()) return true;
    return condition();
}

HWND WaitForDialog(ProgramProcess& program, const std::string& caption)
{
    HWND found = nullptr;
    WaitFor([&] {
        found = nullptr;
        for (HWND w = FindWindowA("#32770", nullptr); w != nullptr; w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            if (process == program.ProcessId() && IsWindowVisible(w) && Caption(w) == caption) found = w;
        }
        return found != nullptr;
    });
    return found;
}

struct ChildSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchId(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<ChildSearch*>(data);
    if (GetDlgCtrlID(window) != search->id) return TRUE;
    search->found = window;
    return FALSE;
}

// A control anywhere inside the dialog (the plug-in's part is a dialog of its own inside it).
HWND Descendant(HWND dialog, int id)
{
    ChildSearch search = {id, nullptr};
    EnumChildWindows(dialog, MatchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The captions of the program's visible top-level windows, for a failure message.
std::string ShownWindows(ProgramProcess& program)
{
    std::string shown;
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process == program.ProcessId() && IsWindowVisible(w)) shown += "[" + Caption(w) + "]";
    }
    return shown;
}

void TypeName(HWND dialog, const std::string& path)
{
    SendMessageA(GetDlgItem(dialog, kNameCombo), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

void Press(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

bool Gone(HWND window) { return WaitFor([window] { return !IsWindow(window) || !IsWindowVisible(window); }); }

int VisibleDrawingWindows(HWND frame)
{
    HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    int count = 0;
    for (HWND child = GetWindow(client, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child)) ++count;
    return count;
}

// Starts the program with an empty drawing window open (the import is offered while a drawing is
// open); the main window, or null when any step failed.
HWND StartWithEmptyDrawing(ProgramProcess& program)
{
    if (!program.Start()) return nullptr;
    HWND frame = program.WaitForWindow("Brisco001", 60000);
    return frame != nullptr && OpenEmptyDrawingWindow(frame) != nullptr ? frame : nullptr;
}

// Starts the program and has the test plug-in put a line and a circle into a new drawing window;
// the main window, or null when any step failed.
HWND StartWithLineAndCircle(ProgramProcess& program)
{
    HWND frame = StartWithEmptyDrawing(program);
    if (frame == nullptr) return nullptr;
    PostMessageA(frame, WM_COMMAND, 5993, 0);
    return WaitForCaption(frame, "AddLineCircle 2", 10000) ? frame : nullptr;
}

// "PDF読込" with `pdf` given in the open dialog; the import dialog, or null when none came.
HWND OpenImportDialog(ProgramProcess& program, HWND frame, const std::string& pdf)
{
    PostMessageA(frame, WM_COMMAND, kLoadPdf, 0);
    HWND open = WaitForDialog(program, "ファイルの読込");
    if (open == nullptr) return nullptr;
    TypeName(open, pdf);
    Press(GetDlgItem(open, IDOK));
    return WaitForDialog(program, kImportCaption);
}

// The view of the active drawing window.
HWND ActiveView(HWND frame)
{
    HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    HWND child = reinterpret_cast<HWND>(SendToProgram(client, WM_MDIGETACTIVE));
    return FindWindowExA(child, nullptr, "RiririView", nullptr);
}

// "PDF読込" of the file from the menu, with the import dialog confirmed: the new drawing's view,
// or null.
HWND ImportFromTheMenu(ProgramProcess& program, HWND frame, const std::string& path)
{
    const int before = VisibleDrawingWindows(frame);
    HWND import = OpenImportDialog(program, frame, path);
    if (import == nullptr) return nullptr;
    Press(GetDlgItem(import, IDOK));
    if (!Gone(import) || !WaitFor([&] { return VisibleDrawingWindows(frame) == before + 1; })) return nullptr;
    return ActiveView(frame);
}

// Types the path into the save dialog and confirms it: the bytes of the folder's file of that name
// once it is complete, or nothing when the dialog stayed or no complete file came there.
std::string SaveUnderName(HWND save, const std::string& path, const TempFolder& folder, const std::string& name)
{
    TypeName(save, path);
    Press(GetDlgItem(save, IDOK));
    if (!Gone(save)) return std::string();
    std::string bytes;
    WaitFor([&] { return (bytes = folder.Read(name)).find("%%EOF") != std::string::npos; });
    return bytes.find("%%EOF") != std::string::npos ? bytes : std::string();
}

// Saves the PDF library's document into the folder and frees it; false when nothing was written.
bool SavePdfDocument(HPDF_Doc pdf, const TempFolder& folder, const char* name)
{
    std::string bytes;
    if (HPDF_SaveToStream(pdf) == HPDF_OK) {
        bytes.resize(HPDF_GetStreamSize(pdf));
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
        HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(&bytes[0]), &size);
        bytes.resize(size);
    }
    HPDF_Free(pdf);
    return !bytes.empty() && folder.Write(name, bytes);
}

}  // namespace

TEST(PdfRoad, ADrawingSavedAsPdfFromTheMenuIsReadBackAsANewDrawing)
{
    TempFolder folder;
    const std::string pdf = folder.File("plan.pdf");
    CatalogueSwap catalogue{kCatalogue};
    ASSERT_TRUE(catalogue.Written());
    ProgramProcess program;
    HWND frame = StartWithLineAndCircle(program);
    ASSERT_NE(frame, nullptr) << "no drawing window with the test plug-in's line and circle";

    // "PDF保存": the save dialog, whose "設定" opens the export options.
    PostMessageA(frame, WM_COMMAND, kSavePdf, 0);
    HWND save = WaitForDialog(program, "ファイルの保存");
    ASSERT_NE(save, nullptr) << "no save dialog";
    HWND settings = Descendant(save, kSettingsButton);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(IsWindowVisible(settings));
    Press(settings);
    HWND options = WaitForDialog(program, "PDF保存設定");
    ASSERT_NE(options, nullptr) << "\"設定\" did not open the export options";
    Press(GetDlgItem(options, IDCANCEL));
    ASSERT_TRUE(Gone(options));

    const std::string bytes = SaveUnderName(save, pdf, folder, "plan.pdf");
    ASSERT_FALSE(bytes.empty()) << "no PDF written to " << pdf;
    EXPECT_EQ(0u, bytes.find("%PDF-1.5"));
    EXPECT_NE(std::string::npos, bytes.find("/OCProperties")) << "the layers are not optional content";

    // "PDF読込": the file, then the import dialog's page; a new drawing window opens with the
    // line and the circle.
    HWND view = ImportFromTheMenu(program, frame, pdf);
    ASSERT_NE(view, nullptr) << "no drawing window came of the import; shown: " << ShownWindows(program);
    PDBINFO block{};
    int elements = -1;
    EXPECT_TRUE(WaitFor([&] {
        elements = ReadViewBlock(program.ProcessId(), view, &block) ? DrawingElementCount(program.ProcessId(), block) : -1;
        return elements >= 2;
    })) << "elements read back: " << elements;
    EXPECT_EQ(2, elements) << "the line and the circle, each read back as one element";
    EXPECT_TRUE(CloseProgramWithoutSaving(frame, program));
}

namespace {

// A PDF of two A4 pages made with the PDF library: one line on the first, three on the second.
bool WriteTwoPagePdf(const TempFolder& folder, const char* name)
{
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    if (pdf == nullptr) return false;
    for (int lines : {1, 3}) {
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        for (int i = 0; i < lines; ++i) {
            HPDF_Page_MoveTo(page, 100, 100 + 50.0f * i);
            HPDF_Page_LineTo(page, 300, 100 + 50.0f * i);
            HPDF_Page_Stroke(page);
        }
    }
    return SavePdfDocument(pdf, folder, name);
}

// The drawing information of the active drawing window's drawing, read from the program.
bool ActiveDrawing(ProgramProcess& program, HWND frame, DbInfoRecord* info, int* elements)
{
    PDBINFO block{};
    if (!ReadViewBlock(program.ProcessId(), ActiveView(frame), &block)) return false;
    *elements = DrawingElementCount(program.ProcessId(), block);
    return ReadDrawingInfo(program.ProcessId(), block, info);
}

// An A4 page with a small grey image and one line, made with the PDF library.
bool WriteImagePdf(const TempFolder& folder, const char* name)
{
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    if (pdf == nullptr) return false;
    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    const HPDF_BYTE pixels[4] = {0, 80, 160, 240};
    HPDF_Image image = HPDF_LoadRawImageFromMem(pdf, pixels, 2, 2, HPDF_CS_DEVICE_GRAY, 8);
    if (image != nullptr) HPDF_Page_DrawImage(page, image, 100, 500, 50, 50);
    HPDF_Page_MoveTo(page, 100, 100);
    HPDF_Page_LineTo(page, 300, 100);
    HPDF_Page_Stroke(page);
    std::string bytes;
    if (image != nullptr && HPDF_SaveToStream(pdf) == HPDF_OK) {
        bytes.resize(HPDF_GetStreamSize(pdf));
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
        HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(&bytes[0]), &size);
        bytes.resize(size);
    }
    HPDF_Free(pdf);
    return !bytes.empty() && folder.Write(name, bytes);
}

}  // namespace

TEST(PdfRoad, TheImageWarningComesOverTheDrawingOnceThePageIsIn)
{
    TempFolder folder;
    ASSERT_TRUE(WriteImagePdf(folder, "image.pdf"));
    CatalogueSwap catalogue{kCatalogue};
    ASSERT_TRUE(catalogue.Written());
    ProgramProcess program;
    HWND frame = StartWithEmptyDrawing(program);
    ASSERT_NE(frame, nullptr) << "no drawing window";
    HWND import = OpenImportDialog(program, frame, folder.File("image.pdf"));
    ASSERT_NE(import, nullptr) << "no import dialog; shown: " << ShownWindows(program);
    Press(GetDlgItem(import, IDOK));
    ASSERT_TRUE(Gone(import));

    // The warning box: by the time it shows, the page's line is in the new drawing under it.
    HWND warning = WaitForDialog(program, "確認");
    ASSERT_NE(warning, nullptr) << "no image warning; shown: " << ShownWindows(program);
    const std::string text = Caption(GetDlgItem(warning, 0xFFFF));  // the box's message
    EXPECT_NE(std::string::npos, text.find("イメージデータ")) << text;
    DbInfoRecord info{};
    int elements = -1;
    EXPECT_TRUE(ActiveDrawing(program, frame, &info, &elements));
    EXPECT_EQ(1, elements) << "the warning came before the page was in";
    EXPECT_NE(std::string::npos, std::string(info.fileName).find("image.tcf")) << info.fileName;
    Press(GetDlgItem(warning, IDOK));
    ASSERT_TRUE(Gone(warning));
    EXPECT_TRUE(CloseProgramWithoutSaving(frame, program));
}

TEST(PdfRoad, TheImportDialogsPageAndScaleChooseWhatIsReadAndHowLarge)
{
    TempFolder folder;
    ASSERT_TRUE(WriteTwoPagePdf(folder, "two.pdf"));
    CatalogueSwap catalogue{kCatalogue};
    ASSERT_TRUE(catalogue.Written());
    ProgramProcess program;
    HWND frame = StartWithEmptyDrawing(program);
    ASSERT_NE(frame, nullptr) << "no drawing window";
    HWND import = OpenImportDialog(program, frame, folder.File("two.pdf"));
    ASSERT_NE(import, nullptr) << "no import dialog; shown: " << ShownWindows(program);

    // The second page from the page list, and the scale typed into the scale field.
    HWND pages = GetDlgItem(import, kPageList);
    ASSERT_TRUE(IsWindowVisible(pages)) << "a PDF of two pages offers its pages";
    EXPECT_EQ(2, SendToProgram(pages, CB_GETCOUNT));
    SendToProgram(pages, CB_SETCURSEL, 1);
    SendToProgram(import, WM_COMMAND, MAKEWPARAM(kPageList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(pages));
    HWND scale = GetDlgItem(import, kScaleField);
    SendMessageA(scale, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("1/100"));
    SendToProgram(import, WM_COMMAND, MAKEWPARAM(kScaleField, CBN_EDITUPDATE), reinterpret_cast<LPARAM>(scale));
    Press(GetDlgItem(import, IDOK));
    ASSERT_TRUE(Gone(import));

    DbInfoRecord info{};
    int elements = -1;
    EXPECT_TRUE(WaitFor([&] { return ActiveDrawing(program, frame, &info, &elements) && elements == 3; }))
        << "elements of the new drawing: " << elements;
    EXPECT_DOUBLE_EQ(0.01, info.scale) << "the drawing takes the scale 1/100";
    // The tool panel shows the imported drawing's paper and scale, not those of the empty
    // drawing (A3 横) it had shown when the import's window opened.
    HWND panel = reinterpret_cast<HWND>(SendToProgram(frame, WM_CAD_GET_PANEL_WINDOW, 1));
    ASSERT_NE(panel, nullptr);
    std::string paper, paperScale;
    EXPECT_TRUE(WaitFor([&] {
        paper = Caption(GetDlgItem(panel, 3771)), paperScale = Caption(GetDlgItem(panel, 3773));
        return paper == "A4 縦" && paperScale == "1/100";
    })) << "the tool panel shows " << paper << " " << paperScale;
    EXPECT_TRUE(CloseProgramWithoutSaving(frame, program));
}

TEST(PdfRoad, APluginCommandHasTheHostRunTheExportPlugin)
{
    TempFolder folder;
    const std::string pdf = folder.File("exported.pdf");
    // The test plug-in's command names the file; the host runs "PDF保存" of the catalogue with it.
    const std::string xml = std::string(kCatalogue).insert(std::string(kCatalogue).find("</data>"),
                                                           "<item>ExportPdf;出力,5994,TestPlugin.dll /C:ExportPdf " + pdf +
                                                               "</item>\n");
    CatalogueSwap catalogue{xml};
    ASSERT_TRUE(catalogue.Written());
    ProgramProcess program;
    HWND frame = StartWithLineAndCircle(program);
    ASSERT_NE(frame, nullptr) << "no drawing window with the test plug-in's line and circle";

    PostMessageA(frame, WM_COMMAND, 5994, 0);
    ASSERT_TRUE(WaitFor([&] { return Caption(frame).rfind("ExportPdf ", 0) == 0; })) << Caption(frame);
    const std::string bytes = folder.Read("exported.pdf");
    EXPECT_EQ(0u, bytes.find("%PDF-1.5")) << "no PDF written by the export plug-in";
    EXPECT_NE(std::string::npos, bytes.find("%%EOF"));
    EXPECT_TRUE(CloseProgramWithoutSaving(frame, program));
}

namespace {

constexpr double kPoint = 25.4 / 72.0;  // millimetres

// An A4 page as other programs write them: a text and a line with no colour operator (the
// viewer's default black), then a line after "0 G" (black asked for).
bool WriteDefaultColourPdf(const TempFolder& folder, const char* name)
{
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    if (pdf == nullptr) return false;
    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, HPDF_GetFont(pdf, "Helvetica", nullptr), 24);
    HPDF_Page_TextOut(page, 100, 700, "Default colour");
    HPDF_Page_EndText(page);
    HPDF_Page_MoveTo(page, 100, 600);
    HPDF_Page_LineTo(page, 500, 600);
    HPDF_Page_Stroke(page);
    HPDF_Page_SetGrayStroke(page, 0);
    HPDF_Page_MoveTo(page, 100, 300);
    HPDF_Page_LineTo(page, 500, 300);
    HPDF_Page_Stroke(page);
    return SavePdfDocument(pdf, folder, name);
}

// The text of a control of the program (the save dialog's name field).
std::string FieldText(HWND field)
{
    char text[MAX_PATH] = {};
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 10000, &answer);
    return text;
}

// The common dialog's question before it replaces a file: a box with the save dialog's caption
// and a "No" button.
HWND WaitForReplaceQuestion(ProgramProcess& program)
{
    HWND found = nullptr;
    WaitFor([&] {
        for (HWND w = FindWindowA("#32770", "ファイルの保存"); w != nullptr && found == nullptr;
             w = FindWindowExA(nullptr, w, "#32770", "ファイルの保存")) {
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            if (process == program.ProcessId() && IsWindowVisible(w) && GetDlgItem(w, IDNO) != nullptr) found = w;
        }
        return found != nullptr;
    });
    return found;
}

// A file the test reads with the Unix tools: a copy under /tmp.
std::string UnixCopy(const std::string& bytes, const std::string& name)
{
    const std::string path = "/tmp/" + std::to_string(GetCurrentProcessId()) + "-" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

// A page read from the menu shows its default-coloured and its black line on the black canvas,
// and is saved from the menu beside its source without replacing it, as a valid PDF.
TEST(PdfRoad, APageReadFromTheMenuIsShownAndSavedBesideItsSource)
{
    TempFolder folder;
    ASSERT_TRUE(WriteDefaultColourPdf(folder, "page.pdf"));
    const std::string source = folder.Read("page.pdf");
    CatalogueSwap catalogue{kCatalogue};
    ASSERT_TRUE(catalogue.Written());
    ProgramProcess program;
    HWND frame = StartWithEmptyDrawing(program);
    ASSERT_NE(frame, nullptr);
    HWND view = ImportFromTheMenu(program, frame, folder.File("page.pdf"));
    ASSERT_NE(view, nullptr) << "no drawing came of the import; shown: " << ShownWindows(program);

    // Both lines show white on the black canvas: the default colour is the palette's colour 7,
    // and black is inverted against the black background.
    PDBINFO block{};
    DbInfoRecord info{};
    ASSERT_TRUE(ReadViewBlock(program.ProcessId(), view, &block) && ReadDrawingInfo(program.ProcessId(), block, &info));
    COLORREF seven = 0;
    ASSERT_TRUE(ReadDrawingColour(program.ProcessId(), block, 7, &seven));
    EXPECT_EQ(RGB(255, 255, 255), seven);
    ASSERT_TRUE(WaitForSteadyView(program.ProcessId(), view, 10000));
    ViewMapping mapping;
    ASSERT_TRUE(ReadViewMapping(program.ProcessId(), view, &mapping));
    auto toView = [&](double xPt, double yPt) {  // the page's centre is the drawing's origin
        return mapping.ToClient((xPt - 595.276 / 2) * kPoint / info.scale, (yPt - 841.89 / 2) * kPoint / info.scale);
    };
    for (double y : {600.0, 300.0}) {
        std::string seen;
        EXPECT_TRUE(WaitForColour(view, toView(400, y), RGB(255, 255, 255), &seen))
            << "the line at " << y << " pt shows " << seen;
    }

    // "PDF保存" proposes a name beside the source that is not the source.
    PostMessageA(frame, WM_COMMAND, kSavePdf, 0);
    HWND save = WaitForDialog(program, "ファイルの保存");
    ASSERT_NE(save, nullptr) << "no save dialog";
    HWND name = GetDlgItem(save, kNameCombo);
    std::string proposed;
    ASSERT_TRUE(WaitFor([&] { return !(proposed = FieldText(name)).empty(); })) << "no name proposed";
    EXPECT_EQ(proposed.substr(proposed.find_last_of('\\') + 1), "page_1.pdf");

    // The source typed over it: the dialog asks before replacing it, and "No" keeps it.
    TypeName(save, folder.File("page.pdf"));
    Press(GetDlgItem(save, IDOK));
    HWND question = WaitForReplaceQuestion(program);
    ASSERT_NE(question, nullptr) << "no question before replacing the source; shown: " << ShownWindows(program);
    Press(GetDlgItem(question, IDNO));
    ASSERT_TRUE(Gone(question));
    EXPECT_TRUE(IsWindowVisible(save)) << "the save dialog stays for another name";
    EXPECT_EQ(folder.Read("page.pdf"), source);

    // The proposal taken: the file lands beside the source and is a valid PDF.
    const std::string bytes = SaveUnderName(save, proposed, folder, "page_1.pdf");
    ASSERT_FALSE(bytes.empty()) << "no PDF beside the source";
    EXPECT_EQ(folder.Read("page.pdf"), source);
    const std::string copy = UnixCopy(bytes, "page_1.pdf");
    const ToolResult check = RunTool("qpdf --check '" + copy + "'");
    EXPECT_EQ(0, check.exitCode) << check.output;
    // On white paper the text and both lines come out black.
    const ToolResult trace = RunTool("mutool trace '" + copy + "'");
    std::vector<std::string> paints;
    std::istringstream lines(trace.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("<stroke_path", 0) == 0 || line.rfind("<fill_text", 0) == 0) paints.push_back(line);
    ASSERT_EQ(3u, paints.size()) << trace.output.substr(0, 3000);
    for (const std::string& paint : paints) EXPECT_NE(std::string::npos, paint.find("color=\"0 0 0\"")) << paint;
    std::remove(copy.c_str());
    EXPECT_TRUE(CloseProgramWithoutSaving(frame, program));
}

namespace {

// A PDF of numbered objects (the first the catalogue) with its cross-reference table.
std::string PdfOfObjects(const std::vector<std::string>& objects)
{
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    return pdf + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

std::string StreamObject(const std::string& data)
{
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// An A4 page with a paragraph as TeX sets it: lines of a Type 3 font of bitmap glyphs (83 pixels to
// the em; most letters half an em wide, "N" three quarters, "m" five sixths, the comma a quarter),
// a Type 1 letter switched in by Tf inside the same text object, lines moved by Td, TJ with
// kerning numbers; every string at 9.9626 points.
std::string Type3ParagraphPdf()
{
    std::string widths;
    for (int code = ','; code <= 'z'; ++code)
        widths += code == 'N' ? "62.3 " : code == 'm' ? "69.2 " : code == ',' ? "23.1 " : "41.5 ";
    const std::string content =
        "BT /F29 9.9626 Tf 63.78 700 Td [(Note)-292(that)-293(the)-292(timer)]TJ "
        "/F23 9.9626 Tf 0 -11.955 Td [(T)]TJ /F29 9.9626 Tf 8.301 0 Td [(and)-333(coils)]TJ "
        "/F29 9.9626 Tf 41.556 0 Td [(,)]TJ -49.857 -11.956 Td [(and)-558(on)]TJ ET";
    return PdfOfObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.89] "
        "/Resources << /Font << /F29 4 0 R /F23 5 0 R >> >> /Contents 7 0 R >>",
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 -21 83 62] /FontMatrix [0.01204 0 0 0.01204 0 0] "
        "/CharProcs 6 0 R /Encoding << /Type /Encoding /Differences [0 /g0] >> /FirstChar 44 /LastChar 122 "
        "/Widths [" + widths + "] /Resources << >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /CMMI10 /FirstChar 84 /LastChar 84 /Widths [584] >>",
        "<< /g0 8 0 R >>",
        StreamObject(content),
        StreamObject("41.5 0 0 0 41 62 d1 0 0 41 62 re f"),
    });
}

}  // namespace

// A paragraph of a bitmap font read from the menu and saved again as PDF from the menu: every
// text of it is written at the size the source set it in, as the Type 1 letter among them is.
TEST(PdfRoad, AParagraphReadFromTheMenuIsSavedAtItsSize)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("paragraph.pdf", Type3ParagraphPdf()));
    CatalogueSwap catalogue{kCatalogue};
    ASSERT_TRUE(catalogue.Written());
    ProgramProcess program;
    HWND frame = StartWithEmptyDrawing(program);
    ASSERT_NE(frame, nullptr);
    HWND view = ImportFromTheMenu(program, frame, folder.File("paragraph.pdf"));
    ASSERT_NE(view, nullptr) << "no drawing came of the import; shown: " << ShownWindows(program);

    PostMessageA(frame, WM_COMMAND, kSavePdf, 0);
    HWND save = WaitForDialog(program, "ファイルの保存");
    ASSERT_NE(save, nullptr) << "no save dialog";
    const std::string bytes = SaveUnderName(save, folder.File("again.pdf"), folder, "again.pdf");
    ASSERT_FALSE(bytes.empty()) << "no PDF written";
    const std::string copy = UnixCopy(bytes, "again.pdf");
    const ToolResult trace = RunTool("mutool trace '" + copy + "'");
    std::remove(copy.c_str());
    // Each span's em: the upward column of its text matrix, through the page's transform.
    std::vector<double> sizes;
    std::istringstream lines(trace.output);
    double transformD = 1;
    for (std::string line; std::getline(lines, line);) {
        const size_t transform = line.find("transform=\"");
        if (line.find("<fill_text") != std::string::npos && transform != std::string::npos) {
            double a, b, c, d;
            if (std::sscanf(line.c_str() + transform + 11, "%lf %lf %lf %lf", &a, &b, &c, &d) == 4)
                transformD = std::hypot(c, d);
        }
        const size_t trm = line.find("trm=\"");
        if (line.find("<span") == std::string::npos || trm == std::string::npos) continue;
        double a, b, c, d;
        if (std::sscanf(line.c_str() + trm + 5, "%lf %lf %lf %lf", &a, &b, &c, &d) == 4)
            sizes.push_back(std::hypot(c, d) * transformD);
    }
    ASSERT_GE(sizes.size(), 10u) << trace.output.substr(0, 3000);
    for (double size : sizes) EXPECT_NEAR(9.9626, size, 0.01);
    EXPECT_TRUE(CloseProgramWithoutSaving(frame, program));
}
