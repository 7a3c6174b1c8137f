/*
 * Saves the main frame's layout to an XML file and puts it back: the frame's window placement, the
 * rebar's bands and the docking panes' placements, each stored as a hex byte dump in an attribute.
 * SaveLayout writes a whole new document, while SaveDockPositionsOnly rewrites only the root's
 * pane attributes in an existing file. RestoreLayout rescales stored coordinates by the ratio of
 * the current work area to the saved one, rejects implausible records, pulls stray rectangles back
 * onto a monitor and applies panes in a fixed order. ReadEarlyBarWidths reads only the bar widths
 * and needs no panes, so it can run before they exist.
 */
#include "mainframe/docking/LayoutPersistence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "core/ConfigIo.h"
#include "core/ProgramPaths.h"
#include "core/ReplacingWrite.h"
#include "core/XmlFile.h"

using dockwins::DockingWindowPlacement;
using dockwins::DockPosition;

namespace sstate {

namespace {

// Name of the root element; LoadRoot rejects a file whose document lacks it.
constexpr const char* kRoot = "config";
// The same mask is set on both save and restore, so a band's record round-trips the same fields.
constexpr UINT kBandMask = 0x363;
// The manager's children: the first command panel -1, the tool panel -2, the application panel
// -3, the second command panel -4; as indexes of the "DfdockPos%d" order.
constexpr int kManagerPane[kPaneCount] = {0, 2, 1, 3};

std::string Hex(const void* data, size_t count) { return FormatBytes(data, count); }

// Fails without touching out when the attribute is missing, does not parse, or holds a different
// number of bytes than the target's size.
bool ReadBytes(const pugi::xml_node& node, const char* name, void* out, size_t size)
{
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return false;
    std::vector<uint8_t> bytes;
    if (!ParseBytes(attribute.value(), &bytes) || bytes.size() != size) return false;
    memcpy(out, bytes.data(), size);
    return true;
}

// Overwrites an existing attribute in place, so rewriting a loaded document keeps its other
// attributes and their order.
void WriteBytes(pugi::xml_node node, const char* name, const void* data, size_t size)
{
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) attribute = node.append_attribute(name);
    attribute.set_value(Hex(data, size).c_str());
}

// Falls back to the full-screen client metrics when the work area cannot be queried, so callers
// always get a rectangle.
RECT WorkArea()
{
    RECT area = {0, 0, 0, 0};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        area = {0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
    return area;
}

// A pane's record as saved: the stored position when it is not docked or not visible, and no
// pinned bit for a hidden pane.
bool PaneRecord(dockwins::CDockingWindow* pane, DockingWindowPlacement* record, bool dropHiddenPin)
{
    if (pane == nullptr || pane->Window() == nullptr) return false;
    // The visible and position fields are still filled when the read fails; callers go by the
    // returned flag.
    bool read = pane->ReadPlacement(record);
    record->visible = pane->IsVisible() ? 1 : 0;
    if (!record->docked || !record->visible) record->position = pane->StoredPosition();
    if (dropHiddenPin && !record->visible) record->position.side &= ~dockwins::kSidePinned;
    return read;
}

// Panes with no window or an unreadable placement get no attribute at all; the result is always
// true.
bool SaveDockPositions(pugi::xml_node root, const LayoutPanes& panes, int mdiMaximized)
{
    for (int n = 0; n < kPaneCount; ++n) {
        DockingWindowPlacement record = {};
        if (!PaneRecord(panes.panes[n], &record, true)) continue;
        char name[32];
        snprintf(name, sizeof name, "DfdockPos%d", n);
        WriteBytes(root, name, &record, sizeof record);
    }
    int32_t maximized = mdiMaximized;
    WriteBytes(root, "MDIWinMaximized", &maximized, sizeof maximized);
    return true;
}

// The declaration is written by hand with a CRLF ending; success is WriteFileReplacing returning
// zero.
bool WriteDocument(const pugi::xml_document& document, const char* path)
{
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default | pugi::format_no_declaration);
    std::string text = "<?xml version=\"1.0\"?>\r\n" + out.str();
    return WriteFileReplacing(path, text) == 0;
}

// The returned root points into file's document, so file must outlive every use of root.
bool LoadRoot(const char* path, CXMLFile* file, pugi::xml_node* root)
{
    if (path == nullptr || file->Load(path) != 1 || !file->document) return false;
    *root = file->document->child(kRoot);
    return static_cast<bool>(*root);
}

// A record the pane refuses leaves the pane at the placement it had before the restore.
void ApplyOrReset(dockwins::CDockingWindow* pane, const DockingWindowPlacement& record,
                  const DockingWindowPlacement& fallback)
{
    if (!pane->ApplyPlacement(record)) pane->ApplyPlacement(fallback);
}

}  // namespace

// Each byte becomes two lowercase hex digits and a space, trailing space included: bytes 0x0A 0xFF
// give "0a ff ", and zero bytes give an empty string.
std::string FormatBytes(const void* data, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    std::string text;
    text.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
        text += ' ';
    }
    return text;
}

// Reads whitespace-separated hex tokens; a token of any length keeps only its low byte, so "1ff"
// yields 0xff. Null fails, an empty or all-blank text succeeds with no bytes, and a token ending
// in a non-blank non-hex character fails with the bytes so far left in out.
bool ParseBytes(const char* text, std::vector<uint8_t>* out)
{
    out->clear();
    if (text == nullptr) return false;
    const char* p = text;
    while (*p != '\0') {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
        if (*p == '\0') break;
        if (!isxdigit(static_cast<unsigned char>(*p))) return false;
        unsigned long value = 0;
        while (isxdigit(static_cast<unsigned char>(*p))) {
            int digit = isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (tolower(*p) - 'a' + 10);
            value = (value << 4) | static_cast<unsigned long>(digit);
            ++p;
        }
        if (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
        out->push_back(static_cast<uint8_t>(value & 0xFF));
    }
    return true;
}

// The id is printed as unsigned, so -1 gives "Wnd-0xffffffff" and -2 gives "Wnd-0xfffffffe".
std::string ChildName(int id)
{
    char name[32];
    snprintf(name, sizeof name, "Wnd-0x%x", static_cast<unsigned int>(id));
    return name;
}

// Sort key for docked records: the inverted low two side bits in the top two bits, then 14 bits of
// bar index, then the ratio as 16 bits. Side 3, bar 2, ratio 0.5 gives 0<<30 | 2<<16 | 32767 =
// 0x27FFF, so sides with both low bits set sort first.
uint32_t DockedKey(const DockPosition& p)
{
    uint32_t side = static_cast<uint32_t>(~p.side) & 3u;
    uint32_t bar = static_cast<uint32_t>(p.barIndex) & 0x3FFFu;
    uint32_t slot = static_cast<uint32_t>(static_cast<int>(p.ratio * 65535.0f)) & 0xFFFFu;
    return side << 30 | bar << 16 | slot;
}

// MulDiv rounds and works in 64 bits: with ratio 1920/1280, 640 becomes 960. A non-positive
// denominator leaves the value as it is.
int Scale(int value, Ratio ratio)
{
    if (ratio.den <= 0 || ratio.num == ratio.den) return value;
    return MulDiv(value, ratio.num, ratio.den);
}

// Needs exactly four stored bytes holding a positive extent that differs from the current one; any
// other case returns the Ratio unchanged from its default.
Ratio RatioFor(int current, const std::vector<uint8_t>* stored)
{
    Ratio ratio;
    if (stored == nullptr || stored->size() != 4) return ratio;
    int32_t value;
    memcpy(&value, stored->data(), 4);
    // A stored extent of zero or less would divide by zero: it counts as missing.
    if (value <= 0 || value == current) return ratio;
    ratio.num = current;
    ratio.den = value;
    return ratio;
}

// Only docked records with side bit 8 clear scale their bar sizes; with side bit 1 set the bar
// width follows x and the extent follows y, otherwise the reverse. The floating rectangle is
// always scaled.
void ScalePlacement(DockingWindowPlacement* p, Ratio x, Ratio y)
{
    if (p->docked && !(p->position.side & 8)) {
        bool vertical = (p->position.side & 1) != 0;
        p->position.barWidth = Scale(p->position.barWidth, vertical ? x : y);
        p->position.extent = Scale(p->position.extent, vertical ? y : x);
    }
    p->floatRect.left = Scale(p->floatRect.left, x);
    p->floatRect.right = Scale(p->floatRect.right, x);
    p->floatRect.top = Scale(p->floatRect.top, y);
    p->floatRect.bottom = Scale(p->floatRect.bottom, y);
}

// Checks against the current work area: only known side bits, a finite ratio in 0..1, bar sizes no
// larger than the longer work-area side, non-negative indexes, and a floating rectangle neither
// inverted nor larger than the work area.
bool PlacementIsSound(const DockingWindowPlacement& p, const RECT& area)
{
    const DockPosition& d = p.position;
    if (d.side & ~(dockwins::kSideMask | dockwins::kSideOwnBar | dockwins::kSidePinned)) return false;
    if (!std::isfinite(d.ratio) || d.ratio < 0.0f || d.ratio > 1.0f) return false;
    int width = area.right - area.left, height = area.bottom - area.top;
    int largest = std::max(width, height);
    if (d.barWidth < 0 || d.extent < 0 || d.barWidth > largest || d.extent > largest) return false;
    if (d.barIndex < 0 || d.groupIndex < 0) return false;
    const RECT& f = p.floatRect;
    if (f.right < f.left || f.bottom < f.top) return false;
    if (f.right - f.left > width || f.bottom - f.top > height) return false;
    return true;
}

// Empty rectangles and ones touching any monitor stay put. Otherwise the rectangle is shifted into
// the nearest monitor's work area, and when it is wider or taller than that area the left and top
// edges win. Example: work right 1920, rect 2000..2300 moves by -380 to 1620..1920.
void BringOntoMonitor(RECT* rect)
{
    if (IsRectEmpty(rect)) return;
    if (MonitorFromRect(rect, MONITOR_DEFAULTTONULL) != nullptr) return;
    HMONITOR monitor = MonitorFromRect(rect, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {sizeof info};
    if (monitor == nullptr || !GetMonitorInfoA(monitor, &info)) return;
    const RECT& work = info.rcWork;
    int dx = 0, dy = 0;
    if (rect->right > work.right) dx = work.right - rect->right;
    if (rect->left + dx < work.left) dx = work.left - rect->left;
    if (rect->bottom > work.bottom) dy = work.bottom - rect->bottom;
    if (rect->top + dy < work.top) dy = work.top - rect->top;
    OffsetRect(rect, dx, dy);
}

// Uses the per-user copy only when its path lookup returns zero and a non-empty path; otherwise
// the file beside the program.
std::string GetConfigMainPath(bool perUser)
{
    if (perUser) {
        char path[MAX_PATH] = {};
        if (GetUserDataFilePath(path, sizeof path, "configMain.xml", -1) == 0 && path[0] != '\0') return path;
    }
    return JoinPath(GetExeDir(), "configMain.xml");
}

// The General values hold the work area's size, which RestoreLayout compares with the work area at
// that time to scale coordinates.
bool SaveLayout(const char* path, HWND frame, HWND rebar, const LayoutPanes& panes, int mdiMaximized)
{
    if (path == nullptr || frame == nullptr) return false;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRoot);

    RECT area = WorkArea();
    pugi::xml_node general = root.append_child("General");
    int32_t cx = area.right - area.left, cy = area.bottom - area.top;
    WriteBytes(general, "SM_CXSCREEN", &cx, 4);
    WriteBytes(general, "SM_CYSCREEN", &cy, 4);

    pugi::xml_node main = root.append_child("MainWindow");
    WINDOWPLACEMENT placement = {sizeof placement};
    if (!GetWindowPlacement(frame, &placement)) return false;
    // A minimized frame is stored as normal, and only the restore-to-maximized flag is kept, which
    // then turns the stored show command into maximized.
    if (placement.showCmd == SW_SHOWMINIMIZED) placement.showCmd = SW_SHOWNORMAL;
    placement.flags &= WPF_RESTORETOMAXIMIZED;
    if (placement.flags & WPF_RESTORETOMAXIMIZED) placement.showCmd = SW_SHOWMAXIMIZED;
    WriteBytes(main, "placement", &placement, sizeof placement);

    // Children in ascending id order: the docking-window manager (-2), then the rebar (-1).
    pugi::xml_node manager = main.append_child(ChildName(-2).c_str());
    // Ids -4 to -1 map through kManagerPane to pane indexes; unlike the root records, a hidden
    // pane keeps its pinned bit here.
    for (int id = -kPaneCount; id <= -1; ++id) {
        DockingWindowPlacement record = {};
        if (PaneRecord(panes.panes[kManagerPane[-id - 1]], &record, false))
            WriteBytes(manager, ChildName(id).c_str(), &record, sizeof record);
    }
    pugi::xml_node bands = main.append_child(ChildName(-1).c_str());
    int count = rebar != nullptr ? static_cast<int>(::SendMessageA(rebar, RB_GETBANDCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOA band = {};
        // cbSize limits the rebar to kBandRecordSize bytes, the same size that is dumped and later
        // read back.
        band.cbSize = kBandRecordSize;
        band.fMask = kBandMask;
        ::SendMessageA(rebar, RB_GETBANDINFOA, i, reinterpret_cast<LPARAM>(&band));
        WriteBytes(bands, ("band" + std::to_string(i)).c_str(), &band, kBandRecordSize);
    }

    SaveDockPositions(root, panes, mdiMaximized);
    // The pane records go first on the root, as readers of the file expect them there.
    return WriteDocument(document, path);
}

// Keeps everything else in the existing file and fails when the file or its root cannot be loaded.
bool SaveDockPositionsOnly(const char* path, const LayoutPanes& panes, int mdiMaximized)
{
    CXMLFile file;
    pugi::xml_node root;
    if (!LoadRoot(path, &file, &root)) return false;
    SaveDockPositions(root, panes, mdiMaximized);
    return WriteDocument(*file.document, path);
}

// Every slot starts at zero and stays zero when its record is missing, has the wrong size or fails
// PlacementIsSound; the widths are not rescaled.
void ReadEarlyBarWidths(const char* path, int widths[kPaneCount])
{
    for (int n = 0; n < kPaneCount; ++n) widths[n] = 0;
    CXMLFile file;
    pugi::xml_node root;
    if (!LoadRoot(path, &file, &root)) return;
    RECT area = WorkArea();
    for (int n = 0; n < kPaneCount; ++n) {
        DockingWindowPlacement record;
        char name[32];
        snprintf(name, sizeof name, "DfdockPos%d", n);
        if (ReadBytes(root, name, &record, sizeof record) && PlacementIsSound(record, area))
            widths[n] = record.position.barWidth;
    }
}

// Returns false only when the file or root cannot be loaded. showCommand stays -1 unless a stored
// frame placement was applied.
bool RestoreLayout(const char* path, HWND frame, HWND rebar, const LayoutPanes& panes, int* mdiMaximized,
                   int* showCommand)
{
    if (showCommand != nullptr) *showCommand = -1;
    CXMLFile file;
    pugi::xml_node root;
    if (!LoadRoot(path, &file, &root)) return false;
    RECT area = WorkArea();
    // Without a General element both ratios keep their default and the frame placement below is
    // skipped.
    Ratio x, y;
    pugi::xml_node general = root.child("General");
    if (general) {
        std::vector<uint8_t> cx, cy;
        pugi::xml_attribute ax = general.attribute("SM_CXSCREEN"), ay = general.attribute("SM_CYSCREEN");
        bool hasX = ax && ParseBytes(ax.value(), &cx), hasY = ay && ParseBytes(ay.value(), &cy);
        x = RatioFor(area.right - area.left, hasX ? &cx : nullptr);
        y = RatioFor(area.bottom - area.top, hasY ? &cy : nullptr);
    }

    pugi::xml_node main = root.child("MainWindow");
    WINDOWPLACEMENT placement;
    // The placement is applied with SW_HIDE and the cleaned show command is handed back, so the
    // caller decides when the frame appears; minimized or out-of-range commands become normal.
    if (general && main && ReadBytes(main, "placement", &placement, sizeof placement)) {
        placement.length = sizeof placement;
        placement.ptMinPosition = {Scale(placement.ptMinPosition.x, x), Scale(placement.ptMinPosition.y, y)};
        placement.ptMaxPosition = {Scale(placement.ptMaxPosition.x, x), Scale(placement.ptMaxPosition.y, y)};
        RECT& normal = placement.rcNormalPosition;
        normal = {Scale(normal.left, x), Scale(normal.top, y), Scale(normal.right, x), Scale(normal.bottom, y)};
        bool sound = normal.right > normal.left && normal.bottom > normal.top;
        if (sound) {
            BringOntoMonitor(&normal);
            int show = static_cast<int>(placement.showCmd);
            if (show == SW_SHOWMINIMIZED || show == SW_MINIMIZE || show < 0 || show > SW_MAX) show = SW_SHOWNORMAL;
            placement.showCmd = SW_HIDE;
            placement.flags &= WPF_RESTORETOMAXIMIZED;
            SetWindowPlacement(frame, &placement);
            if (showCommand != nullptr) *showCommand = show;
        }
    }

    pugi::xml_node bands = main ? main.child(ChildName(-1).c_str()) : pugi::xml_node();
    int bandCount = rebar != nullptr && bands ? static_cast<int>(::SendMessageA(rebar, RB_GETBANDCOUNT, 0, 0)) : 0;
    for (int i = 0; i < bandCount; ++i) {
        REBARBANDINFOA band = {};
        if (!ReadBytes(bands, ("band" + std::to_string(i)).c_str(), &band, kBandRecordSize)) continue;
        band.cbSize = kBandRecordSize;
        band.fMask = kBandMask;
        // Bands are found by their saved id, moved to the saved index and then given the saved
        // info; saved bands beyond the current count, or with ids the rebar lacks, are skipped.
        int at = static_cast<int>(::SendMessageA(rebar, RB_IDTOINDEX, band.wID, 0));
        if (at < 0) continue;
        ::SendMessageA(rebar, RB_MOVEBAND, at, i);
        ::SendMessageA(rebar, RB_SETBANDINFOA, i, reinterpret_cast<LPARAM>(&band));
    }

    // The docking-window manager's records: every pane hidden first, its current placement kept
    // as its default; floating records at once, docked ones in key order.
    DockingWindowPlacement defaults[kPaneCount] = {};
    // Panes whose current placement cannot be read are neither hidden nor restored by anything
    // below.
    bool captured[kPaneCount] = {};
    for (int n = 0; n < kPaneCount; ++n) {
        dockwins::CDockingWindow* pane = panes.panes[n];
        if (pane == nullptr || pane->Window() == nullptr) continue;
        captured[n] = PaneRecord(pane, &defaults[n], false);
        if (captured[n]) pane->Hide();
    }
    pugi::xml_node manager = main ? main.child(ChildName(-2).c_str()) : pugi::xml_node();
    std::multimap<uint32_t, std::pair<int, DockingWindowPlacement>> queue;
    // Missing or unsound records put the pane back at its captured default; sound ones are
    // rescaled and pulled onto a monitor.
    for (int id = -1; id >= -kPaneCount; --id) {
        int n = kManagerPane[-id - 1];
        dockwins::CDockingWindow* pane = panes.panes[n];
        if (!captured[n]) continue;
        DockingWindowPlacement record;
        if (!manager || !ReadBytes(manager, ChildName(id).c_str(), &record, sizeof record) ||
            !PlacementIsSound(record, area)) {
            pane->ApplyPlacement(defaults[n]);
            continue;
        }
        ScalePlacement(&record, x, y);
        BringOntoMonitor(&record.floatRect);
        // The multimap orders docked records by DockedKey and keeps equal keys in arrival order.
        if (record.docked) queue.emplace(DockedKey(record.position), std::make_pair(n, record));
        else ApplyOrReset(pane, record, defaults[n]);
    }
    for (auto& entry : queue) ApplyOrReset(panes.panes[entry.second.first], entry.second.second, defaults[entry.second.first]);

    // The frame's own four records, in passes so that bars come back in their order.
    DockingWindowPlacement records[kPaneCount];
    // If any of the four root records is missing, the function stops here and leaves the caller's
    // mdiMaximized untouched.
    for (int n = 0; n < kPaneCount; ++n) {
        char name[32];
        snprintf(name, sizeof name, "DfdockPos%d", n);
        if (!ReadBytes(root, name, &records[n], sizeof records[n])) return true;
    }
    bool sound[kPaneCount];
    for (int n = 0; n < kPaneCount; ++n) {
        // These records are not rescaled; a pane that was not captured never counts as sound,
        // though its floating rectangle is still adjusted.
        sound[n] = captured[n] && PlacementIsSound(records[n], area);
        BringOntoMonitor(&records[n].floatRect);
    }
    bool applied[kPaneCount] = {};
    auto pass = [&](auto wanted) {
        for (int n = 0; n < kPaneCount; ++n) {
            if (!sound[n] || applied[n] || !wanted(records[n])) continue;
            panes.panes[n]->ApplyPlacement(records[n]);
            applied[n] = true;
        }
    };
    // Hidden panes first, then those with side bit 0 clear, then those with both low side bits
    // set, then the rest; each pane is applied once across the passes.
    pass([](const DockingWindowPlacement& r) { return r.visible == 0; });
    pass([](const DockingWindowPlacement& r) { return (r.position.side & 1) == 0; });
    pass([](const DockingWindowPlacement& r) { return (r.position.side & 3) == 3; });
    pass([](const DockingWindowPlacement&) { return true; });
    // Panes 1 and 2 get their records applied a second time after all the passes.
    for (int n : {1, 2})
        if (sound[n]) panes.panes[n]->ApplyPlacement(records[n]);
    // Only visible pinned panes are pinned, in the order 2, 1, 0, 3.
    for (int n : {2, 1, 0, 3})
        if (sound[n] && (records[n].position.side & dockwins::kSidePinned) && records[n].visible)
            panes.panes[n]->PinToSide();
    int32_t maximized = 0;
    // A missing or wrongly sized value reports zero.
    if (mdiMaximized != nullptr) *mdiMaximized = ReadBytes(root, "MDIWinMaximized", &maximized, 4) ? maximized : 0;
    return true;
}

}  // namespace sstate
