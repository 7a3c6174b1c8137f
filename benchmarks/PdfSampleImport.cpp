// Imports PDF pages that other programs wrote, the way a stand-alone host does (the command
// "PDF読込" into an engine database of its own), and prints for each file the median time of
// several runs and what the drawing holds: elements by type, group members, texts and the
// question marks among their characters. With --texts it also writes every text element (its
// place and drawn width in PDF points from the page's lower left corner, its height and its
// text in UTF-8) for scripts/pdf-import-samples, which compares them with the page's own glyphs;
// with --lines, every line element's ends in the same units; with --export, the drawing of the
// first run is saved again as PDF by the export's writer, as "PDF保存" does, into that folder
// under the file's own name (scripts/pdf-sample-roundtrip compares its words with the source's).
//   PdfSampleImport.exe [--runs N] [--texts OUT.tsv] [--lines OUT.tsv] [--export FOLDER] FILE.pdf ...

#include "BenchmarkSupport.h"
#include "CadPdf/CadPdfOut.h"
#include "CadPdf/ExportMessages.h"
#include "CadPdf/LoadPdf.h"
#include "Dravik.h"
#include "DravikDb.h"
#include "EngineRecords.h"
#include "QmCadDocument.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using benchmark::Seconds;

namespace {

const int kReferenceHeight = 1000;

// The advance of one character of a face at height 1, as the engine lays out text.
class FaceAdvances
{
public:
    ~FaceAdvances()
    {
        for (auto& face : m_faces) DeleteObject(face.second);
        if (m_dc) DeleteDC(m_dc);
    }
    double Advance(const std::string& face, const char* bytes, int count)
    {
        if (m_dc == nullptr) m_dc = CreateCompatibleDC(nullptr);
        HFONT& font = m_faces[face];
        if (font == nullptr) {
            LOGFONTA logFont = {};
            logFont.lfHeight = kReferenceHeight;
            logFont.lfCharSet = SHIFTJIS_CHARSET;
            std::strncpy(logFont.lfFaceName, face.c_str(), LF_FACESIZE - 1);
            font = CreateFontIndirectA(&logFont);
        }
        const HGDIOBJ old = SelectObject(m_dc, font);
        SIZE size = {};
        const BOOL ok = GetTextExtentPoint32A(m_dc, bytes, count, &size);
        SelectObject(m_dc, old);
        if (!ok || size.cx <= 0) return count == 2 ? 1.0 : 0.5;
        return static_cast<double>(size.cx) / kReferenceHeight;
    }

private:
    HDC m_dc = nullptr;
    std::map<std::string, HFONT> m_faces;
};

std::string Utf8Of(const std::string& sjis)
{
    const int wide = MultiByteToWideChar(932, 0, sjis.c_str(), static_cast<int>(sjis.size()), nullptr, 0);
    std::u16string utf16(static_cast<size_t>(wide), u'\0');
    MultiByteToWideChar(932, 0, sjis.c_str(), static_cast<int>(sjis.size()), reinterpret_cast<WCHAR*>(&utf16[0]), wide);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const WCHAR*>(utf16.c_str()), wide, nullptr, 0,
                                          nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const WCHAR*>(utf16.c_str()), wide, &utf8[0], bytes, nullptr,
                        nullptr);
    for (char& c : utf8)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return utf8;
}

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

struct Census
{
    std::map<int, int> byType;
    int members = 0;
    int texts = 0;
    long characters = 0;
    long questionMarks = 0;
};

// Walks the drawing; with a text file, writes each text element to it.
void TakeCensus(EngineDbRecord& db, double unitFactor, const std::string& file, FILE* texts, FILE* lines,
                 Census& census)
{
    FaceAdvances advances;
    uint8_t record[238];
    for (void* element = ZUriReadElement(nullptr, 0, record, &db); element != nullptr;
         element = ZUriReadElement(element, 1, record, &db)) {
        uint16_t type;
        std::memcpy(&type, record, sizeof type);
        ++census.byType[type];
        if (type == kElementGroup) census.members += ZUriGetMemberNum(element, &db);
        if (type == kElementLine && lines != nullptr) {
            LineRecord l;
            std::memcpy(&l, record, sizeof l);
            std::fprintf(lines, "%s\t%.3f\t%.3f\t%.3f\t%.3f\n", file.c_str(), l.x1 / unitFactor, l.y1 / unitFactor,
                         l.x2 / unitFactor, l.y2 / unitFactor);
        }
        if (type != kElementText) continue;
        TextRecord t;
        std::memcpy(&t, record, sizeof t);
        const std::string text = t.text ? t.text : "";
        const std::string face(t.font, strnlen(t.font, sizeof t.font));
        ++census.texts;
        double run = 0;
        int count = 0;
        for (size_t at = 0; at < text.size(); ++count) {
            const bool doubleByte = IsLead(static_cast<unsigned char>(text[at])) && at + 1 < text.size();
            if (!doubleByte && text[at] == '?') ++census.questionMarks;
            run += advances.Advance(face, text.c_str() + at, doubleByte ? 2 : 1) * t.height * t.widthRatio;
            at += doubleByte ? 2 : 1;
        }
        census.characters += count;
        if (count > 1) run += t.spacing * (count - 1);
        if (texts != nullptr)
            std::fprintf(texts, "%s\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t%d\t%s\n", file.c_str(), t.x / unitFactor,
                         t.y / unitFactor, run / unitFactor, t.height / unitFactor, t.angle * 180 / 3.141592653589793,
                         (t.flags & kTextVertical) ? 1 : 0, Utf8Of(text).c_str());
    }
}

// The export's message boxes as lines on standard error: a batch run has nobody to answer them.
class PrintedMessages : public ExportMessages
{
public:
    void Show(const char* text, const char*, UINT) override { std::fprintf(stderr, "export message: %s\n", text); }
};

// FOLDER/NAME of the source file: 0 when the writer wrote it.
int ExportAgain(EngineDbRecord& record, const std::string& folder, const std::string& file)
{
    const size_t slash = file.find_last_of("/\\");
    const std::string path = folder + "/" + (slash == std::string::npos ? file : file.substr(slash + 1));
    QmCadDocument document(nullptr);
    document.database = &record;
    PrintedMessages messages;
    CadPdfOut writer(&document, &messages);
    const int result = writer.Export(path.c_str());
    std::printf("%s: exported to %s, result %d\n", file.c_str(), path.c_str(), result);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!benchmark::BindEngine()) return 1;
    int runs = 5;
    FILE* texts = nullptr;
    FILE* lines = nullptr;
    std::string exportFolder;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--texts") == 0 && i + 1 < argc) texts = std::fopen(argv[++i], "w");
        else if (std::strcmp(argv[i], "--lines") == 0 && i + 1 < argc) lines = std::fopen(argv[++i], "w");
        else if (std::strcmp(argv[i], "--export") == 0 && i + 1 < argc) exportFolder = argv[++i];
        else files.push_back(argv[i]);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: PdfSampleImport [--runs N] [--texts OUT.tsv] [--lines OUT.tsv] [--export FOLDER] "
                             "FILE.pdf ...\n");
        return 2;
    }
    if (!exportFolder.empty()) {
        // Export settings of this run's own, as the export benchmark keeps them.
        char product[64];
        std::snprintf(product, sizeof product, "VellocSampleImport%lu", GetCurrentProcessId());
        QmCadApi_SetAppProductName(product);
    }
    int failures = 0;
    for (const std::string& file : files) {
        std::vector<double> times;
        int result = 0;
        Census census;
        for (int run = 0; run < runs; ++run) {
            EngineDbRecord record{};
            if (ZUriCreateDB(&record) != 1) return 1;
            CLoadPdf command;
            command.SetParam(file.c_str(), &record);
            const double begin = Seconds();
            result = command.Run();
            times.push_back(Seconds() - begin);
            if (run == 0) {
                QmCadDocument document;
                document.database = &record;
                const double unitFactor = 1.0 / (document.GetDrawingScale() * 72.0 / 25.4);
                TakeCensus(record, unitFactor, file, texts, lines, census);
                census.byType[0] = ZUriGetElmNum(&record);
                if (!exportFolder.empty() && result >= 0 && ExportAgain(record, exportFolder, file) != 0) ++failures;
            }
            ZUriDeleteDB(&record);
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        if (result < 0) ++failures;
        std::printf("%s: result %d, median of %d runs %.3f s, elements %d (lines %d, circles %d, texts %d, groups %d "
                    "with %d members), characters %ld, question marks %ld\n",
                    file.c_str(), result, runs, median, census.byType[0], census.byType[kElementLine],
                    census.byType[kElementCircle], census.byType[kElementText], census.byType[kElementGroup],
                    census.members, census.characters, census.questionMarks);
        std::fflush(stdout);
    }
    if (texts) std::fclose(texts);
    if (lines) std::fclose(lines);
    return failures == 0 ? 0 : 1;
}
