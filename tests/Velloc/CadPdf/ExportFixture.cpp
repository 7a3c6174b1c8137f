/*
 * Builds engine drawings for the PDF export tests, plus the settings and output folders and small
 * file helpers they use. ExportDrawing writes paper, scale, layer masks, line types and colours
 * straight into the info block the engine hands back for its database, and appends element records
 * made by the free builder functions. ExportSettingsFolder switches the host library's product
 * name so profile writes land in a fresh per-user folder, then on destruction clears the sections
 * it may have filled before restoring the product name. ExportOutputFolder makes one folder named
 * both by a Unix and a wine path. BuildLayeredFixture fills a drawing with every layer state,
 * curve direction and line end.
 */
#include "GTest.h"

#include "ExportFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Dravik.h"

namespace {

// Lets each builder hand back its typed record as the common ElementRecord through AsRecord.
template <typename T>
ElementRecord Typed(T typed)
{
    return AsRecord(typed);
}

// Shared by both folder classes; each constructor increments it, so folders made in one run at the
// same clock reading or process id still get distinct names.
int g_folderCounter = 0;

}  // namespace

ExportDrawing::ExportDrawing()
{
    // Every drawing starts at 420 by 297 mm, scale 1 and all layers shown, so a test only hides
    // what it means to hide.
    SetPaper(420, 297);
    SetScale(1.0);
    for (int n = 0; n < kLayerCount; ++n) SetLayerShown(n, true);
}

// Fetched from the engine on each call; the setters write through this pointer and keep no copy.
DbInfoBlock* ExportDrawing::Info() { return static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(0, db())); }

void ExportDrawing::SetPaper(double widthMm, double heightMm)
{
    Info()->record.paperWidthMm = widthMm;
    Info()->record.paperHeightMm = heightMm;
}

void ExportDrawing::SetScale(double scale) { Info()->record.scale = scale; }

void ExportDrawing::SetOriginMode(int32_t mode) { Info()->record.originMode = mode; }

void ExportDrawing::NameLayer(int layer, const char* name) { ZUriSetLayerName(0, layer, name, db()); }

void ExportDrawing::SetLayerShown(int layer, bool shown)
{
    // The layer picks a 16-bit word and a bit in it: layer 18 is word 1, bit 1 << 2 = 4.
    uint16_t& word = Info()->layers.displayMask[layer / 16];
    const uint16_t bit = static_cast<uint16_t>(1u << (layer % 16));
    word = shown ? (word | bit) : (word & ~bit);
}

void ExportDrawing::SetLayerLocked(int layer, bool locked)
{
    // Same word and bit layout as the display mask.
    uint16_t& word = Info()->layers.lockMask[layer / 16];
    const uint16_t bit = static_cast<uint16_t>(1u << (layer % 16));
    word = locked ? (word | bit) : (word & ~bit);
}

void ExportDrawing::SetLineType(int number, const char* name, const std::vector<double>& dashesMm)
{
    LineTypeRecord& type = Info()->lineTypes[number];
    // Zeroing first leaves unused dash slots and the tail of the name at zero; snprintf cuts the
    // name to the field size.
    std::memset(&type, 0, sizeof type);
    std::snprintf(type.name, sizeof type.name, "%s", name);
    type.dashCount = static_cast<int32_t>(dashesMm.size());
    // At most 16 lengths are copied into the record.
    for (size_t i = 0; i < dashesMm.size() && i < 16; ++i) type.dashMm[i] = dashesMm[i];
}

void ExportDrawing::SetColour(int number, int red, int green, int blue)
{
    ColourRecord& colour = Info()->colours[number];
    colour.red = red;
    colour.green = green;
    colour.blue = blue;
}

// Returns whatever the engine returns for the appended element.
void* ExportDrawing::Add(const ElementRecord& record) { return ZUriAppendElement(&record, db()); }

ElementRecord LineElement(double x1, double y1, double x2, double y2, uint16_t layer, uint16_t colour)
{
    LineRecord line{};
    SetHeader(line.header, kElementLine, layer, 0, colour);
    line.x1 = x1, line.y1 = y1, line.x2 = x2, line.y2 = y2;
    return Typed(line);
}

ElementRecord CircleElement(double cx, double cy, double r, uint16_t layer)
{
    CircleRecord c{};
    SetHeader(c.header, kElementCircle, layer);
    c.cx = cx, c.cy = cy, c.radius = r, c.nz = 1.0;
    return Typed(c);
}

ElementRecord ArcElement(double cx, double cy, double r, double startRad, double endRad, bool clockwise,
                         uint16_t layer)
{
    ArcRecord a{};
    SetHeader(a.header, kElementArc, layer);
    a.cx = cx, a.cy = cy, a.radius = r, a.startAngle = startRad, a.endAngle = endRad;
    // Direction is stored as 1 for clockwise, 0 otherwise; the elliptic arc keeps it in its
    // swapped field instead.
    a.clockwise = clockwise ? 1 : 0;
    a.nz = 1.0;
    return Typed(a);
}

ElementRecord EllipseElement(double cx, double cy, double ax, double ay, double ratio, uint16_t layer)
{
    EllipseRecord e{};
    SetHeader(e.header, kElementEllipse, layer);
    e.cx = cx, e.cy = cy, e.ax = ax, e.ay = ay, e.ratio = ratio, e.nz = 1.0;
    return Typed(e);
}

ElementRecord EllipticArcElement(double cx, double cy, double ax, double ay, double ratio, double startRad,
                                 double endRad, bool clockwise, uint16_t layer)
{
    EllipticArcRecord e{};
    SetHeader(e.header, kElementEllipticArc, layer);
    e.cx = cx, e.cy = cy, e.ax = ax, e.ay = ay, e.ratio = ratio;
    e.startAngle = startRad, e.endAngle = endRad, e.swapped = clockwise ? 1 : 0, e.nz = 1.0;
    return Typed(e);
}

ExportSettingsFolder::ExportSettingsFolder()
{
    // Process ids repeat from one wine run to the next: the clock makes the name new.
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    char name[80];
    // The clock reading in hex, then the shared counter.
    std::snprintf(name, sizeof name, "VellocExportTest%llx_%d", static_cast<unsigned long long>(now.QuadPart),
                  ++g_folderCounter);
    m_product = name;
    QmCadApi_SetAppProductName(m_product.c_str());
}

ExportSettingsFolder::~ExportSettingsFolder()
{
    // The files go with their sections; the folder itself is left to the prefix.
    const char* const outSections[] = {"SYSTEM", "LineColor", "LineWidth", "LINE_TERM", "EXCHANGE_FONT", "Font"};
    for (const char* section : outSections)
        QmCadApi_WritePrivateProfileString(section, nullptr, nullptr, "%USER_LOCAL_APPDATA%SETTEI\\PdfOut.ini");
    for (const char* section : {"PdfOut", "PdfOut_RGB", "PdfOut_Mono"})
        QmCadApi_WritePrivateProfileString(section, nullptr, nullptr, "%USER_LOCAL_APPDATA%SETTEI\\PdfColor.ini");
    // Runs after the clears, since the settings paths resolve under whichever product name is
    // current.
    QmCadApi_SetAppProductName("VoltraneV8");
}

void ExportSettingsFolder::Write(const char* file, const char* section, const char* key, const char* value)
{
    // The placeholder path is resolved by the host library under the current product name.
    const std::string path = std::string("%USER_LOCAL_APPDATA%SETTEI\\") + file;
    QmCadApi_WritePrivateProfileString(section, key, value, path.c_str());
}

ExportOutputFolder::ExportOutputFolder()
{
    char name[64];
    std::snprintf(name, sizeof name, "velloc-export-%lu-%d", GetCurrentProcessId(), ++g_folderCounter);
    m_unix = std::string("/tmp/") + name + "/";
    m_windows = std::string("Z:\\tmp\\") + name + "\\";
    // Created through the wine path; the Unix path is the one the tools and the cleanup use.
    CreateDirectoryA(m_windows.c_str(), nullptr);
}

ExportOutputFolder::~ExportOutputFolder()
{
    // The folder name holds no quote, so single quotes keep the path one shell word.
    if (getenv("VELLOC_KEEP_EXPORTS") == nullptr) RunTool("rm -rf '" + m_unix + "'");
}

void RecordedMessages::Show(const char* text, const char* caption, UINT)
{
    // A null text or caption is kept as empty so both lists stay aligned entry by entry.
    texts.push_back(text != nullptr ? text : "");
    captions.push_back(caption != nullptr ? caption : "");
}

std::string ReadUnixFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

size_t CountOccurrences(const std::string& text, const std::string& word)
{
    size_t count = 0;
    // Searching resumes after each match, so overlaps are not counted: "aa" in "aaa" counts once.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
    return count;
}

void BuildLayeredFixture(ExportDrawing& d)
{
    const double pi = std::acos(-1.0);
    d.SetColour(1, 0, 0, 255);
    d.SetColour(2, 255, 0, 0);
    d.NameLayer(0, "壁");
    d.NameLayer(2, "隠し");
    d.SetLayerShown(2, false);
    d.NameLayer(3, "ロック");
    d.SetLayerLocked(3, true);
    d.NameLayer(5, "   ");
    // Sixteen equal lengths fill every dash slot of the record.
    d.SetLineType(1, "十六", std::vector<double>(16, 2.0));
    d.SetLineType(2, "破線", {3.0, 1.0});

    ElementRecord line = LineElement(-100, 0, 100, 0, 0, 1);
    line.lineEndEnd = 1;   // arrow
    line.lineEndStart = 2; // dot
    d.Add(line);
    ElementRecord dashed = LineElement(-100, 20, 100, 20, 0, 1);
    dashed.lineType = 1;
    d.Add(dashed);
    ElementRecord dashed2 = LineElement(-100, 30, 100, 30, 0, 1);
    dashed2.lineType = 2;
    dashed2.lineWidth = 8;  // 1.4 mm
    d.Add(dashed2);
    d.Add(LineElement(-100, -20, 100, -20, 1, 1));  // unnamed layer: no group
    d.Add(LineElement(-100, -40, 100, -40, 2, 1));  // hidden layer: left out
    d.Add(LineElement(-100, -60, 100, -60, 3, 1));  // locked layer: locked colour
    d.Add(LineElement(-100, -80, 100, -80, 5, 1));  // blank name: group "6"
    d.Add(CircleElement(50, 50, 10));
    // Counter-clockwise and clockwise quarter arcs over the same angles, radii 20 and 30, so both
    // directions sit side by side.
    ElementRecord ccw = ArcElement(0, 50, 20, 0, pi / 2, false);
    ccw.lineEndEnd = 1;
    d.Add(ccw);
    ElementRecord cw = ArcElement(0, 50, 30, 0, pi / 2, true);
    cw.lineEndEnd = 1;
    d.Add(cw);
    d.Add(EllipseElement(-50, 50, -30, 50, 0.5));
    // A clockwise half elliptic arc from 0 to pi, ending in line end kind 5.
    ElementRecord earc = EllipticArcElement(-50, 80, -30, 80, 0.5, 0, pi, true);
    earc.lineEndEnd = 5;
    d.Add(earc);
    // Angles no sampling could finish: nothing is drawn for them, and the export goes on.
    d.Add(EllipticArcElement(0, -150, 20, -150, 0.5, 1e300, INFINITY, false));
    // One short diagonal per line end kind, stepping 20 in x: kind 1 runs from (-130, -120) to
    // (-120, -100), kind 13 from (110, -120) to (120, -100).
    for (int kind = 1; kind <= 13; ++kind) {
        ElementRecord marked = LineElement(-150 + kind * 20, -120, -140 + kind * 20, -100, 0, 1);
        marked.lineEndEnd = static_cast<uint8_t>(kind);
        d.Add(marked);
    }
}
