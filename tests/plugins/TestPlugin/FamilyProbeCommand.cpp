// FamilyProbe REPORT  sends the host messages of the view, drawing, database, page, panel and
//          configuration families one request each on the active drawing and writes one line
//          "name value" per answer (or per value read back) into the file REPORT; the caption
//          then reads "FamilyProbe done" ("FamilyProbe no drawing" without an active view).
//          The drawing gets the file name REPORT with ".tcf" in place of ".txt" and is saved
//          there through the forced save with that name (2650). The requests of the families
//          that take a record are sent once more without one: "null-records" names those that
//          did not answer 0 ("none" when all did).
#include "FamilyProbeCommand.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "DrawingWindowRecords.h"
#include "EngineRecords.h"
#include "HostMessages.h"
#include "HostRecords.h"
#include "NullRecordRequests.h"

namespace {

bool Is(const char* name, const char* command)
{
    const size_t length = std::strlen(command);
    return std::strncmp(name, command, length) == 0 && (name[length] == '\0' || name[length] == ' ');
}

template <class T>
LRESULT Send(HWND host, UINT message, WPARAM wParam, T* record)
{
    return SendMessageA(host, message, wParam, reinterpret_cast<LPARAM>(record));
}
LRESULT Send(HWND host, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessageA(host, message, wParam, lParam);
}

class Report {
public:
    void Add(const char* name, long long value) { m_text += std::string(name) + " " + std::to_string(value) + "\n"; }
    void Add(const char* name, double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.9g", value);
        m_text += std::string(name) + " " + text + "\n";
    }
    void Add(const char* name, const std::string& value) { m_text += std::string(name) + " " + value + "\n"; }
    bool Write(const std::string& path) const
    {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        WriteFile(file, m_text.data(), static_cast<DWORD>(m_text.size()), &written, nullptr);
        CloseHandle(file);
        return written == m_text.size();
    }

private:
    std::string m_text;
};

void ProbeViews(HWND host, HWND view, Report& report)
{
    COLORREF table[257] = {};
    report.Add("colour-table", static_cast<long long>(Send(host, WM_CAD_GET_COLOR_TABLE, 0, table)));
    report.Add("colour-0-same", static_cast<long long>(table[0] == static_cast<COLORREF>(Send(host, WM_CAD_GET_COLOR, 0, 0))));
    double frame[4] = {};
    report.Add("margin-frame", static_cast<long long>(Send(host, WM_CAD_GET_MARGIN_FRAME, 0, frame)));

    unsigned char settings[339] = {};
    report.Add("view-settings", static_cast<long long>(Send(host, WM_CAD_GET_VIEW_SETTINGS, 0, settings)));
    settings[0] = 5;  // colour number 5
    report.Add("view-settings-set", static_cast<long long>(Send(host, WM_CAD_SET_VIEW_SETTINGS, 0, settings)));
    unsigned char back[339] = {};
    Send(host, WM_CAD_GET_VIEW_SETTINGS2, 0, back);
    report.Add("view-settings-colour", static_cast<long long>(back[0]));

    // A zoom to a box twice as wide as high: the scale leaves the margin of the edge buttons.
    CmdParamRecord zoom = {};
    zoom.point1 = {-100, -25, 0, 0};
    zoom.point2 = {100, 25, 0, 0};
    report.Add("zoom", static_cast<long long>(Send(host, WM_CAD_ZOOM_TO_AREA, 0, &zoom)));
    const auto* block = reinterpret_cast<const PDBINFO*>(GetWindowLongPtrA(view, 0));
    RECT client = {};
    GetClientRect(view, &client);
    report.Add("zoom-client-width", static_cast<long long>(client.right));
    report.Add("zoom-client-height", static_cast<long long>(client.bottom));
    report.Add("zoom-scale", block != nullptr ? block->mode0.scale : 0.0);

    CmdParamRecord area = {};
    area.second = 0;
    report.Add("page-visible-area", static_cast<long long>(Send(host, WM_CADPAGE, CADPAGE_GET_VISIBLE_AREA, &area)));
    report.Add("page-space", static_cast<long long>(Send(host, WM_CADPAGE, CADPAGE_GET_SPACE)));
    report.Add("page-check-0", static_cast<long long>(Send(host, WM_CADPAGE, CADPAGE_CHECK, 0)));
}

void ProbeDrawing(HWND host, const std::string& drawingPath, Report& report)
{
    report.Add("save-option-set", static_cast<long long>(Send(host, WM_CAD_VIEW_STATE, 1, 1)));
    report.Add("save-option", static_cast<long long>(Send(host, WM_CAD_VIEW_STATE, 0, 0)));
    Send(host, WM_CAD_VIEW_STATE, 1, 0);
    report.Add("running-command", static_cast<long long>(Send(host, WM_CAD_VIEW_STATE, 2, 0)));
    report.Add("reference-mode", static_cast<long long>(Send(host, WM_CAD_VIEW_STATE, 3, 2)));
    report.Add("background-choice", static_cast<long long>(Send(host, WM_CAD_VIEW_STATE, 8, 0)));

    char name[260] = {};
    lstrcpynA(name, drawingPath.c_str(), sizeof name);
    report.Add("drawing-name-set", static_cast<long long>(Send(host, WM_CAD_DRAWING_NAME, 1, name)));
    char read[260] = {};
    Send(host, WM_CAD_DRAWING_NAME, 0, read);
    report.Add("drawing-name", std::string(read));

    report.Add("file-service-6", static_cast<long long>(Send(host, WM_CAD_FILE_SERVICE, 6, 0)));
    report.Add("file-service-4", static_cast<long long>(Send(host, WM_CAD_FILE_SERVICE, 4, 0)));
    const LRESULT mode = Send(host, WM_CAD_SET_CHECK_MODE, 100, 1);
    report.Add("check-mode-again", static_cast<long long>(Send(host, WM_CAD_SET_CHECK_MODE, 100, mode) == 1));
    report.Add("batch-begin", static_cast<long long>(Send(host, WM_CAD_BEGIN_BATCH_EDIT)));
    report.Add("batch-end", static_cast<long long>(Send(host, WM_CAD_END_BATCH_EDIT)));
    report.Add("memo-number", static_cast<long long>(Send(host, WM_CAD_GET_DRAWING_NUMBER)));

    // The forced save with the drawing's own name writes the drawing there.
    report.Add("forced-save", static_cast<long long>(Send(host, WM_CAD_FORCE_SAVE, 0, name)));
    report.Add("forced-save-unknown", static_cast<long long>(Send(host, WM_CAD_FORCE_SAVE, 0, "C:\\no such drawing.tcf")));
}

void ProbeDatabase(HWND host, HWND view, Report& report)
{
    report.Add("window-db-is-active", static_cast<long long>(Send(host, WM_CADDB_WINDOW_DB, 0, reinterpret_cast<LPARAM>(view)) ==
                                                           Send(host, WM_CAD_ACTIVE_DB)));
    report.Add("nop", static_cast<long long>(Send(host, WM_CADDB_NOP)));
    WORD table[64] = {};
    report.Add("layer-table", static_cast<long long>(Send(host, WM_CADDB_SET_LAYER_TABLE, 0, table)));
    report.Add("layer-table-0", static_cast<long long>(table[0] & 1));
    CmdParamRecord layer = {};
    char layerName[] = "Probe layer";
    layer.text = layerName;
    layer.value1 = 7;
    report.Add("layer-name-set", static_cast<long long>(Send(host, WM_CADDB_SET_LAYER_NAME, 0, &layer)));
    const auto* got = reinterpret_cast<const char*>(Send(host, WM_CADDB_GET_LAYER_NAME, 1, &layer));
    report.Add("layer-name", std::string(got != nullptr ? got : "-"));
    static DbInfoRecord info;
    report.Add("db-info", static_cast<long long>(Send(host, WM_CADDB_GET_DB_INFO, 0, &info)));
    std::strcpy(info.title, "Probe title");
    report.Add("db-info-set", static_cast<long long>(Send(host, WM_CADDB_SET_DB_INFO, 0, &info)));
    static DbInfoRecord again;
    Send(host, WM_CADDB_GET_DB_INFO, 0, &again);
    report.Add("db-info-title", std::string(again.title));
    report.Add("highlight-colour", static_cast<long long>(Send(host, WM_CADDB_HIGHLIGHT_COLOR, 1, 0)));
    CmdParamRecord undo = {};
    undo.view = view;
    undo.mode = 1;
    report.Add("view-undo", static_cast<long long>(Send(host, WM_CADDB_VIEW_UNDO, 0, &undo)));
    report.Add("view-modified", static_cast<long long>(Send(host, WM_CAD_VIEW_STATE, 6, 0)));
}

void ProbePanelsAndSettings(HWND host, Report& report)
{
    const LRESULT panel = Send(host, WM_PBOX_CREATE, 0, 0);
    report.Add("panel-create", static_cast<long long>(panel != 0));
    report.Add("panel-destroy", static_cast<long long>(Send(host, WM_PBOX_DESTROY, 0, panel)));
    report.Add("panel-nop", static_cast<long long>(Send(host, WM_PBOX_NOP, 0, 0)));

    char section[] = "FamilyProbe";
    char value[] = "probe value";
    CmdParamRecord p = {};
    p.text = section;
    p.key = reinterpret_cast<INT_PTR>("Key");
    p.element = reinterpret_cast<INT_PTR>(value);
    report.Add("setting-write", static_cast<long long>(Send(host, WM_CADCFG_WRITE, 0, &p)));
    char read[260] = {};
    p.element = reinterpret_cast<INT_PTR>(read);
    Send(host, WM_CADCFG_READ, 0, &p);
    report.Add("setting-read", std::string(read));
    CmdParamRecord all = {};
    char keys[260] = {};
    all.key = reinterpret_cast<INT_PTR>(section);
    all.text = keys;
    Send(host, WM_CADCFG_READ_SECTION, 0, &all);
    report.Add("setting-section", std::string(keys));
    char path[MAX_PATH + 1] = {};
    CmdParamRecord file = {};
    file.text = path;
    file.key = reinterpret_cast<INT_PTR>("CMDINI");
    report.Add("file-path", static_cast<long long>(Send(host, WM_CADCFG_FILE_PATH, 0, &file)));
    report.Add("system-object", static_cast<long long>(Send(host, WM_CADCFG_GET_SYSTEM) != 0));
}

void ProbeNullRecords(HWND host, Report& report)
{
    std::string answered;
    for (const NullRecordRequest& r : kNullRecordRequests) {
        if (Send(host, r.message, r.wParam, 0) == 0) continue;
        answered += (answered.empty() ? "" : ",") + std::to_string(r.message) + "/" + std::to_string(r.wParam);
    }
    report.Add("null-records", answered.empty() ? std::string("none") : answered);
}

}  // namespace

int RunFamilyProbeCommand(HWND host, const char* name)
{
    if (name == nullptr || !Is(name, "FamilyProbe")) return -2;
    std::string reportPath = name + std::strlen("FamilyProbe");
    while (!reportPath.empty() && reportPath[0] == ' ') reportPath.erase(0, 1);
    HWND view = reinterpret_cast<HWND>(Send(host, WM_CAD_ACTIVE_VIEW));
    if (view == nullptr || reportPath.size() < 5) {
        SetWindowTextA(host, "FamilyProbe no drawing");
        return 0;
    }
    const std::string drawingPath = reportPath.substr(0, reportPath.size() - 4) + ".tcf";
    Report report;
    ProbeViews(host, view, report);
    ProbeDrawing(host, drawingPath, report);
    ProbeDatabase(host, view, report);
    ProbePanelsAndSettings(host, report);
    ProbeNullRecords(host, report);
    SetWindowTextA(host, report.Write(reportPath) ? "FamilyProbe done" : "FamilyProbe unwritten");
    return 1;
}
