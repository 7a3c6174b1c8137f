/*
 * Opens a PDF from a file or from memory with the PDF library, builds a table of page sizes and
 * rotations, and converts one page at a time into drawing elements. OpenPdfFromMemory loads the
 * document and then calls BuildPageTable and SelectPage(0). SelectPage loads a page's fonts and
 * optional-content layers. ConvertPage sets the page origin, starts a fresh budget, joins the
 * page's content streams and hands them to RunContentStream. A Form is run by a nested converter
 * that shares, through pointers, the parent's object list, colour counter, Form-paint counter and
 * budget. Library errors are shown in an error box and returned as the library's code.
 */
#include "PdfImportConverter.h"

#include "NumericFormat.h"
#include "core/Dbcs.h"
#include "PdfLibrary.h"

#include <podofo/doc/PdfMemDocument.h>
#include <podofo/doc/PdfPage.h>

#include <cmath>
#include <cstdlib>

using namespace PoDoFo;

// Shared by every converter in the process; ReadSettings overwrites them each time a top-level
// converter is built.
int PdfImportConverter::modeGrStateClear = -1;
int PdfImportConverter::modeFillDraw = 0;
bool PdfImportConverter::imageWarningShown = false;
const char PdfImportConverter::kImageWarning[] =
    "申し訳ありません。\n外部オブジェクト（イメージデータ等）を読み込む機能が無いので、正常に読み込むことができません。";

namespace {

const double kPi = 3.141592653589793;


// Largest PDF file the import reads into memory.
const size_t kMaxPdfFileBytes = 512u * 1024u * 1024u;

// The /Parent chain followed for inherited page attributes.
const int kMaxPageTreeDepth = 64;

}  // namespace

// The colour counter, Form-paint counter and budget start as this converter's own; a nested
// converter points these three at its parent's instead.
PdfImportConverter::PdfImportConverter(QmCadDocument* document, PdfImportServices& services)
    : m_document(document), m_services(services), m_nextNewColour(&m_ownNextNewColour),
      m_formPaints(&m_ownFormPaints), m_budget(&m_ownBudget)
{
    // The library prints its debug and log lines to standard output unless told not to.
    PdfError::EnableDebug(false);
    PdfError::EnableLogging(false);
    m_textState.reset(new PdfTextState(document, this, &currentMatrix, services));
    CopyDrawingTables();
    // Runs after m_textState is made, because modeAddText is stored in it.
    ReadSettings();
}

// Copies the parent's settings and drawing tables instead of reading them again, and sits one Form
// level deeper. Because the three pointers are shared, colours, Form paints and budget used inside
// a Form count for the whole page.
PdfImportConverter::PdfImportConverter(PdfImportConverter& parent)
    : posRoundDigits(parent.posRoundDigits), bezierToCircle(parent.bezierToCircle), m_document(parent.m_document),
      m_services(parent.m_services), m_nextNewColour(parent.m_nextNewColour), m_formPaints(parent.m_formPaints),
      m_budget(parent.m_budget)
{
    m_textState.reset(new PdfTextState(m_document, this, &currentMatrix, m_services));
    m_textState->modeAddText = parent.m_textState->modeAddText;
    m_objects = parent.Objects();
    m_formDepth = parent.m_formDepth + 1;
    m_colours = parent.m_colours;
    m_widthCount = parent.m_widthCount;
    std::copy(std::begin(parent.m_widths), std::end(parent.m_widths), std::begin(m_widths));
    m_lineTypes = parent.m_lineTypes;
}

PdfImportConverter::~PdfImportConverter() = default;

void PdfImportConverter::LimitBudget(size_t maxBytes, size_t maxElements)
{
    m_budgetBytes = maxBytes;
    m_budgetElements = maxElements;
}

void PdfImportConverter::ReadSettings()
{
    // std::atoi gives 0 for a value that is not a number, so a malformed entry acts as 0, not as
    // the default.
    auto read = [this](const char* key, const char* def) {
        return std::atoi(m_services.settings->ReadSystemValue(key, def).c_str());
    };
    modeGrStateClear = read("modeGrStateClear", "-1");
    m_textState->modeAddText = read("modeAddText", "0");
    modeFillDraw = read("modeFillDraw", "0");
    bezierToCircle = read("BezierToCircle", "1");
    posRoundDigits = read("posRoundDigits", "-1");
    // Caps rounding at 15 decimal places; a negative value turns rounding off in ToDrawingPoint.
    if (posRoundDigits > 15) posRoundDigits = 15;
}

const PdfVecObjects* PdfImportConverter::Objects() const
{
    // A nested converter has no document of its own and reads objects through its parent's list;
    // the result is null before a document is open.
    if (m_objects) return m_objects;
    return m_pdf ? &m_pdf->GetObjects() : nullptr;
}

int PdfImportConverter::ShowPdfError(const PdfError& error)
{
    // Shows the library's message in an error box and returns its error code for the caller to
    // pass on.
    m_services.messages->Show(PdfErrorText(error), "エラー", IPdfMessages::Error);
    return static_cast<int>(error.GetError());
}

int PdfImportConverter::OpenPdf(const std::string& path)
{
    std::string bytes;
    // Any failure to read the file within the 512 MiB cap is reported as file not found.
    if (!m_services.dataFiles->ReadWholeFile(path, bytes, kMaxPdfFileBytes)) {
        PdfError error(ePdfError_FileNotFound, __FILE__, __LINE__);
        return ShowPdfError(error);
    }
    return OpenPdfFromMemory(bytes, path);
}

namespace {

// The drawing's path beside the PDF: the PDF's folder and stem with ".tcf", numbered "_1",
// "_2" ... when that file exists.
std::string UniqueTcfPath(const std::string& pdfPath, IPdfDataFiles& files)
{
    size_t separator = std::string::npos;
    size_t dot = std::string::npos;
    // Skips the trail byte of each Shift-JIS pair, so a trail byte equal to a backslash is not
    // taken as a separator. A new separator forgets an earlier dot, so only a dot in the last path
    // component marks the extension.
    for (size_t i = 0; i < pdfPath.size(); ++i) {
        const char c = pdfPath[i];
        if (IsSjisLeadByte(static_cast<unsigned char>(c)) && i + 1 < pdfPath.size()) {
            ++i;
            continue;
        }
        if (c == '\\' || c == '/' || c == ':') {
            separator = i;
            dot = std::string::npos;
        } else if (c == '.') {
            dot = i;
        }
    }
    const std::string folder = (separator == std::string::npos) ? std::string() : pdfPath.substr(0, separator + 1);
    const size_t stemStart = (separator == std::string::npos) ? 0 : separator + 1;
    // For example, C:\dir\plan.pdf gives the folder C:\dir\, the stem plan and the first candidate
    // C:\dir\plan.tcf; a name without a dot keeps its whole last component as the stem.
    const std::string stem = pdfPath.substr(stemStart, (dot == std::string::npos ? pdfPath.size() : dot) - stemStart);
    std::string candidate = folder + stem + ".tcf";
    // Tries plan_1.tcf, plan_2.tcf and so on, and stops at _99999 even when that name exists.
    for (int n = 1; n < 100000 && files.FileExists(candidate); ++n)
        candidate = folder + stem + "_" + std::to_string(n) + ".tcf";
    return candidate;
}

}  // namespace

int PdfImportConverter::OpenPdfFromMemory(const std::string& bytes, const std::string& path)
{
    // Clears the previous document first, so a failed open leaves neither a document nor a page
    // table behind.
    m_pdf.reset();
    m_pageTable.clear();
    m_ownBudget = PdfImportBudget();  // its decoded streams belong to the document read before
    // The library reads objects from this buffer on demand: it lives as long as the document.
    m_fileBytes = bytes;
    try {
        std::unique_ptr<PdfMemDocument> pdf(new PdfMemDocument());
        pdf->LoadFromBuffer(m_fileBytes.data(), static_cast<long>(m_fileBytes.size()));
        // An encrypted document is refused through the same error path as a load failure.
        if (pdf->GetEncrypted() || pdf->GetTrailer()->GetDictionary().HasKey(PdfName("Encrypt")))
            PODOFO_RAISE_ERROR_INFO(ePdfError_InvalidPassword, "encrypted documents are not read");
        m_pdf = std::move(pdf);
        // A document with no page stays open, but the call returns -1 without building a page
        // table.
        if (m_pdf->GetPageCount() < 1) return -1;
    } catch (const PdfError& error) {
        m_pdf.reset();
        return ShowPdfError(error);
    }
    int result = BuildPageTable();
    if (result != 0) return result;
    result = SelectPage(0);
    if (result != 0) return result;
    // Without a target document only the PDF is opened; with one, the new drawing gets a unique
    // .tcf name and the first page's paper size.
    if (m_document != nullptr) {
        const std::string tcf = UniqueTcfPath(path, *m_services.dataFiles);
        DocumentSetFileInfo(tcf);
        if (!m_pageTable.empty()) DocumentSetPaper(m_pageTable[0].width, m_pageTable[0].height);
    }
    return 0;
}

int PdfImportConverter::PageCount() const
{
    try {
        return m_pdf ? m_pdf->GetPageCount() : 0;
    } catch (const PdfError&) {
        return 0;
    }
}

PdfPage* PdfImportConverter::Page(int n) const
{
    return m_pdf ? m_pdf->GetPage(n) : nullptr;
}

int PdfImportConverter::BuildPageTable()
{
    const int count = PageCount();
    if (count < 1) return -1;
    m_pageTable.clear();
    try {
        for (int i = 0; i < count; ++i) {
            PdfPage* page = Page(i);
            if (page == nullptr) PODOFO_RAISE_ERROR(ePdfError_PageNotFound);
            const PdfRect box = page->GetMediaBox();
            PdfPageInfo info;
            // Converts the media box from points to mm: a width of 595.276 points divided by
            // 72/25.4 gives 210 mm.
            info.width = box.GetWidth() / pointsPerMm;
            info.height = box.GetHeight() / pointsPerMm;
            if (!std::isfinite(info.width) || !std::isfinite(info.height)) info.width = info.height = 0;
            const int r = page->GetRotation();
            // The angle is the negated /Rotate value, so /Rotate 90 gives -90 degrees.
            info.angle = (r != 0) ? -r : 0;
            info.rotated = (r != 0) ? 1 : 0;
            // Quarter turns such as 90, 270 or -90 swap width and height; 180, and values that are
            // not multiples of 90, keep them.
            if (r % 180 != 0 && r % 90 == 0) std::swap(info.width, info.height);
            info.defaultScale = 0.02;
            m_pageTable.push_back(info);
        }
    } catch (const PdfError& error) {
        m_pageTable.clear();
        return ShowPdfError(error);
    }
    return 0;
}

int PdfImportConverter::SelectPage(int n)
{
    const int count = PageCount();
    if (count < 1 || n < 0 || n >= count) return -1;
    // Drops the pending path, properties, Forms and text state of the previous page before this
    // page's resources are loaded.
    m_pending.clear();
    m_properties.clear();
    m_xobjects.clear();
    m_textState->ResetTextState();
    // The page table is rebuilt when it is empty; the angle is taken from it only when the table
    // covers page n.
    if (m_pageTable.empty() && BuildPageTable() != 0) return -1;
    if (n < static_cast<int>(m_pageTable.size())) {
        pageAngle = m_pageTable[static_cast<size_t>(n)].angle;
        pageRotated = m_pageTable[static_cast<size_t>(n)].rotated != 0;
    }
    try {
        const PdfObject* pageObject = Page(n)->GetObject();
        LoadFontResources(pageObject);
        LoadPropertyResources(pageObject);
        NameLayersFromOcgs();
    } catch (const PdfError&) {
        // A page whose resources cannot be read is converted without them.
    } catch (const PdfImportBudgetSpent&) {
        // Nor can resources that spend the budget; the conversion has a budget of its own.
    }
    DocumentResetCurrentLayer();
    return 0;
}

int PdfImportConverter::ConvertPage(int n)
{
    const int count = PageCount();
    // A negative n converts the first page; an n past the last page returns -1.
    if (count < 1 || n >= count) return -1;
    try {
        PdfPage* page = Page(n < 0 ? 0 : n);
        if (page == nullptr) PODOFO_RAISE_ERROR(ePdfError_PageNotFound);
        // The page's centre (not the corner of its box) becomes the drawing origin.
        const PdfRect box = page->GetMediaBox();
        // For a media box from 0 to 600 points wide, originX is -300, so the centre of the box
        // maps to x = 0.
        originX = -(box.GetLeft() + box.GetWidth() / 2);
        originY = -(box.GetBottom() + box.GetHeight() / 2);
        if (!std::isfinite(originX) || !std::isfinite(originY)) originX = originY = 0;
        const PdfObject* pageObject = page->GetObject();
        *m_formPaints = 0;
        m_sawImage = false;
        m_ownBudget = PdfImportBudget(m_budgetBytes, m_budgetElements);
        LoadXObjectResources(pageObject);
        std::string content;
        const PdfObject* contents = PdfDictionaryValue(pageObject, "Contents", Objects());
        if (contents != nullptr && contents->IsArray()) {
            for (const PdfObject& part : contents->GetArray()) {
                const auto bytes = m_budget->Decoded(PdfResolve(&part, Objects()));
                // A part that cannot be decoded, or that would push the joined content past the
                // per-stream limit, is skipped; the remaining parts still run.
                if (!bytes || bytes->size() > kMaxDecodedStreamBytes - content.size()) continue;
                content += *bytes;
                content += '\n';  // a token never runs on from one part into the next
            }
        } else if (contents != nullptr) {
            if (const auto bytes = m_budget->Decoded(contents)) content = *bytes;
        }
        RunContentStream(content.data(), content.size());
    } catch (const PdfError& error) {
        return ShowPdfError(error);
    } catch (const PdfImportBudgetSpent&) {
        // The budget exception ends the whole page, including any nested Forms, and is returned as
        // kBudgetSpent without an error box.
        return kBudgetSpent;
    }
    return 0;
}

// The resources of a page or of one of its parents (a page inherits /Resources).
const PdfObject* PdfImportConverter::PageResources(const PdfObject* pageObject) const
{
    const PdfObject* node = pageObject;
    // Climbs at most 64 /Parent levels, so a cyclic page tree cannot loop forever.
    for (int depth = 0; node != nullptr && depth < kMaxPageTreeDepth; ++depth) {
        const PdfObject* resources = PdfDictionaryValue(node, "Resources", Objects());
        // The nearest /Resources wins; if it is not a dictionary, the search stops with null
        // instead of looking higher up the tree.
        if (resources != nullptr) return resources->IsDictionary() ? resources : nullptr;
        node = PdfDictionaryValue(node, "Parent", Objects());
    }
    return nullptr;
}

void PdfImportConverter::ToDrawingPoint(double x, double y, double& outX, double& outY) const
{
    double x1, y1;
    // The steps run in this order: the current matrix, then the page-origin shift in points, then
    // unitFactor, then the page rotation about the new origin, then rounding.
    currentMatrix.Apply(x, y, x1, y1);
    double x2 = (x1 + originX) * unitFactor;
    double y2 = (y1 + originY) * unitFactor;
    if (pageRotated) {
        const double t = pageAngle * kPi / 180.0;
        const double rx = x2 * std::cos(t) - y2 * std::sin(t);
        const double ry = x2 * std::sin(t) + y2 * std::cos(t);
        x2 = rx;
        y2 = ry;
    }
    if (posRoundDigits >= 0) {
        // A posRoundDigits of 2 gives a step of 0.01, so both coordinates are rounded to multiples
        // of 0.01.
        const double step = std::pow(10.0, -posRoundDigits);
        x2 = RoundToStep(x2, step, 1e-8);
        y2 = RoundToStep(y2, step, 1e-8);
    }
    outX = x2;
    outY = y2;
}

PdfMatrix PdfImportConverter::PageMatrix() const
{
    // Builds the origin shift and unit scale of ToDrawingPoint as one matrix, adding the page
    // rotation for a rotated page; the current matrix and the rounding are not included.
    PdfMatrix m{unitFactor, 0, 0, unitFactor, originX * unitFactor, originY * unitFactor};
    if (pageRotated) m = m * PdfMatrix::Rotation(pageAngle);
    return m;
}
