/*
 * Keeps one input scale and converts points and element records between it and the drawing scale
 * of one bound database; the scale is set from a small popup with two combo boxes. All state sits
 * in one static record. RegisterInputScaleWindowClass must run first, since it stores the
 * instance, owner and font that the window uses. ShowInputScaleWindow binds the active view's
 * database, creates the window and starts the input scale at the drawing scale, and edits in the
 * input combo then change it. Every factor is 1 unless the feature is enabled, the window exists
 * and the database asked about is the bound one; HandleInputScaleMessage maps numbered sub-codes
 * onto these functions.
 */
#include "view/InputScale.h"

#include <cmath>
#include <cstring>

#include "EngineRecords.h"
#include "core/CadSystem.h"
#include "core/ConfigIo.h"
#include "core/MonitorHelpers.h"
#include "core/NumericInput.h"
#include "drawing/ScaleText.h"
#include "mainframe/MainFrame.h"
#include "view/LayoutOverview.h"
#include "view/LoupeView.h"
#include "view/PlaneTransform.h"
#include "view/ViewCoordinates.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"
#include "commands/SystemCommandDispatcher.h"

namespace {

const char kClassName[] = "#inputscaledisp#";
// Two scales closer than this are the same scale; a scale below it is no scale at all.
const double kScaleNoise = 1e-21;
// Record type codes tested by ScaleElementRecordBy: records of these two types are scaled field by
// field, and every other type goes through TransformElementRecord.
const int kElementScaledText = kElementFigureReference;
const int kElementThreePoint = kElementFigureHeader;

// The feature has one such record. The window and boundDb together decide whether any factor
// differs from 1, and ClearBinding resets inputScale to 1 whenever the binding is dropped.
struct InputScaleState {
    double inputScale = 1.0;
    // Switched by sub-code 20; while it is 0 the feature is inactive even if the window exists.
    int enabled = 1;
    // Set and cleared by sub-codes 10 and 11; while set, ShowInputScaleWindow only shows a
    // warning.
    int refused = 0;
    HWND window = nullptr;
    HWND boundView = nullptr;
    void* boundDb = nullptr;
    HWND mainFrame = nullptr;
    HINSTANCE instance = nullptr;
    HFONT font = nullptr;
    // Screen position of the window's top-left corner. WM_DESTROY saves it, so the next window
    // opens where the last one was closed.
    POINT position = {10, 10};
    bool positionPlaced = false;  // the monitor's work-area origin added once per run
};

// A function-local static, so the state is built on first use whatever the order of static
// initialisation.
InputScaleState& State()
{
    static InputScaleState state;
    return state;
}

// Records are byte arrays with doubles at odd offsets such as 11 or 35; memcpy reads them without
// alignment or aliasing trouble.
double ReadDouble(const unsigned char* r, int offset)
{
    double v;
    std::memcpy(&v, r + offset, sizeof v);
    return v;
}

void WriteDouble(unsigned char* r, int offset, double v) { std::memcpy(r + offset, &v, sizeof v); }

// Scales the two consecutive doubles at offset and offset + 8; any third coordinate after them is
// left as it is.
void ScalePointAt(unsigned char* r, int offset, double f)
{
    WriteDouble(r, offset, ReadDouble(r, offset) * f);
    WriteDouble(r, offset + 8, ReadDouble(r, offset + 8) * f);
}

// Only forgets the window, view and database; it does not destroy the window, which is the
// caller's job. With window null, IsInputScaleActive is 0 and every factor falls back to 1.
void ClearBinding()
{
    InputScaleState& s = State();
    s.inputScale = 1.0;
    s.window = nullptr;
    s.boundView = nullptr;
    s.boundDb = nullptr;
}

// Any nonzero language setting selects the English texts.
int UsesEnglish() { return GetCadSystem().config.LANGUAGE != 0; }

// Text holding anything other than digits, '.' and '/' is replaced by the scale it evaluates to,
// as FormatScaleText writes it. Text that evaluates to nothing usable leaves the scale at 1.0.
void SetInputScaleFromEdit(HWND combo, const char* text)
{
    State().inputScale = InputScaleFromText(text);
    if (!IsPlainScaleText(text)) {
        char shown[64];
        FormatScaleText(State().inputScale, shown, sizeof shown);
        ::SetWindowTextA(combo, shown);
    }
}

// The drawing combo holds only the drawing scale and stays disabled. The input combo holds the
// settings list merged with that scale, and the drawing scale is selected, matching
// ShowInputScaleWindow setting the input scale to it.
void FillCombos(HWND window, double drawingScale)
{
    HWND drawingCombo = ::GetDlgItem(window, kInputScaleDrawingCombo);
    HWND inputCombo = ::GetDlgItem(window, kInputScaleInputCombo);
    char text[64];
    FormatScaleText(drawingScale, text, sizeof text);
    ::SendMessageA(drawingCombo, CB_RESETCONTENT, 0, 0);
    ::SendMessageA(drawingCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    ::SendMessageA(drawingCombo, CB_SETCURSEL, 0, 0);
    ::EnableWindow(drawingCombo, FALSE);

    std::vector<std::string> settingsList;
    GetScaleList(settingsList);
    int selected = 0;
    const std::vector<std::string> list = MergeScaleList(settingsList, drawingScale, text, &selected);
    ::SendMessageA(inputCombo, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : list)
        ::SendMessageA(inputCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    ::SendMessageA(inputCombo, CB_SETCURSEL, selected, 0);
    ::EnableWindow(inputCombo, IsPluginCommandRunning() ? FALSE : TRUE);
}

LRESULT CALLBACK InputScaleWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    InputScaleState& s = State();
    switch (message) {
    case WM_CREATE: {
        ::SetWindowTextA(window, UsesEnglish() ? "Drawing Scale" : "作画スケール設定");
        HWND drawingCombo = ::CreateWindowExA(0, "combobox", "", 0x40000002, 1, 1, 90, 180, window,
                                              reinterpret_cast<HMENU>(kInputScaleDrawingCombo),
                                              s.instance, nullptr);
        HWND inputCombo = ::CreateWindowExA(0, "combobox", "", 0x40200802, 1, 27, 90, 180, window,
                                            reinterpret_cast<HMENU>(kInputScaleInputCombo),
                                            s.instance, nullptr);
        // The font exists only after RegisterInputScaleWindowClass; without it the combos keep
        // their default font.
        for (HWND combo : {drawingCombo, inputCombo}) {
            if (s.font)
                ::SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
            ::ShowWindow(combo, SW_SHOW);
        }
        return 0;
    }
    // Fills the client area with the button face over the class's black brush, then draws the two
    // labels to the right of the combos (x 95), level with them.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        RECT client;
        ::GetClientRect(window, &client);
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkMode(dc, TRANSPARENT);
        HGDIOBJ oldFont = s.font ? ::SelectObject(dc, s.font) : nullptr;
        const char* drawText = UsesEnglish() ? "DrawScale" : "図面ｽｹｰﾙ設定";
        const char* inputText = UsesEnglish() ? "InpScale" : "作画ｽｹｰﾙ設定";
        ::TextOutA(dc, 95, 4, drawText, static_cast<int>(std::strlen(drawText)));
        ::TextOutA(dc, 95, 33, inputText, static_cast<int>(std::strlen(inputText)));
        if (oldFont)
            ::SelectObject(dc, oldFont);
        ::EndPaint(window, &ps);
        return 0;
    }
    case WM_COMMAND:
        // Only the input combo is handled. CBN_EDITCHANGE applies the scale while the user types;
        // CBN_CLOSEUP applies the entry picked from the list.
        if (LOWORD(wParam) == kInputScaleInputCombo) {
            HWND combo = reinterpret_cast<HWND>(lParam);
            char text[104] = {};
            if (HIWORD(wParam) == CBN_EDITCHANGE) {
                ::GetWindowTextA(combo, text, 101);
                SetInputScaleFromEdit(combo, text);
            } else if (HIWORD(wParam) == CBN_CLOSEUP) {
                const LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
                // The length check keeps the entry and its terminator inside the 104-byte buffer;
                // GetWindowTextA is limited to 101 characters for the same reason.
                if (index >= 0 && ::SendMessageA(combo, CB_GETLBTEXTLEN, index, 0) < 100) {
                    ::SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
                    s.inputScale = InputScaleFromText(text);
                }
            }
        }
        return 0;
    case WM_ACTIVATE:
        SetModelessDialogWnd(LOWORD(wParam) != WA_INACTIVE ? window : nullptr);
        break;
    // The binding is cleared before default processing destroys the window, so WM_DESTROY then
    // finds s.window null and only saves the position.
    case WM_CLOSE:
        ClearBinding();
        break;
    case WM_DESTROY: {
        RECT rect;
        if (::GetWindowRect(window, &rect)) {
            s.position.x = rect.left;
            s.position.y = rect.top;
        }
        // Clears only if this is still the bound window. CloseInputScaleWindow clears before
        // destroying, and ShowInputScaleWindow then restores the new binding, which this check
        // leaves alone.
        if (s.window == window)
            ClearBinding();
        break;
    }
    // Clicks on the window body are swallowed instead of reaching default processing.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return 0;
    default:
        break;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

double InputScaleFromText(const char* text)
{
    CTwoTermExpr expr;
    const double value = EvalTwoTermExpr(expr, text ? text : "");
    // Non-finite, zero, negative and tiny results all give 1.0, so the factor functions never
    // divide by a bad input scale.
    return std::isfinite(value) && value >= kScaleNoise ? value : 1.0;
}

int IsPlainScaleText(const char* text)
{
    // A null or empty text counts as plain (1).
    for (const char* p = text; p && *p; ++p)
        if (!std::strchr("0123456789./", *p))
            return 0;
    return 1;
}

// The walk stops at the first empty entry, and entries equal to the drawing scale are dropped so
// it is not listed twice. The drawing scale text goes before the first remaining entry whose value
// is smaller, or at the end. Example: values 100, 50, 20 with drawing scale 30 give 100, 50, 30,
// 20 and selected 2; with drawing scale 50 they give 100, 50, 20 and selected 1.
std::vector<std::string> MergeScaleList(const std::vector<std::string>& settingsList,
                                        double drawingScale, const std::string& drawingScaleText,
                                        int* selected)
{
    std::vector<std::string> out;
    int position = -1;
    for (const std::string& entry : settingsList) {
        if (entry.empty())
            break;
        CTwoTermExpr expr;
        const double value = EvalTwoTermExpr(expr, entry.c_str());
        if (std::fabs(value - drawingScale) < kScaleNoise)
            continue;
        if (position < 0 && value < drawingScale) {
            position = static_cast<int>(out.size());
            out.push_back(drawingScaleText);
        }
        out.push_back(entry);
    }
    if (position < 0) {
        position = static_cast<int>(out.size());
        out.push_back(drawingScaleText);
    }
    *selected = position;
    return out;
}

void ScaleElementRecordBy(unsigned char* record, double f)
{
    // Nothing changes for a factor of exactly 1, for zero, tiny or NaN factors (the negated >=
    // test also catches NaN), or for infinite ones. The type is the record's first two bytes.
    if (f == 1.0 || !(std::fabs(f) >= kScaleNoise) || !std::isfinite(f))
        return;
    uint16_t type;
    std::memcpy(&type, record, sizeof type);
    if (type == kElementThreePoint) {
        ScalePointAt(record, 11, f);
        ScalePointAt(record, 35, f);
        ScalePointAt(record, 51, f);
    } else if (type == kElementScaledText) {
        ScalePointAt(record, 57, f);
        WriteDouble(record, 33, ReadDouble(record, 33) * f);
    } else {
        // Only the first member carries f; the matrix is passed to TransformElementRecord as it
        // stands.
        const Transform2D scale = {f, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0};
        TransformElementRecord(record, scale);
    }
}

double GetInputScale() { return State().inputScale; }
int IsInputScaleEnabled() { return State().enabled; }
void SetInputScaleEnabled(int enabled) { State().enabled = enabled ? 1 : 0; }
int IsInputScaleRefused() { return State().refused; }
void SetInputScaleRefused(int refused) { State().refused = refused ? 1 : 0; }
// Tests the stored handle only, not whether the window still exists.
int IsInputScaleActive() { return State().enabled && State().window ? 1 : 0; }
HWND GetInputScaleWindow() { return State().window; }
void* GetInputScaleDb() { return State().boundDb; }

// Sets the binding without a window, so factors stay 1 until a window is also set.
void BindInputScale(HWND view, void* db, double inputScale)
{
    State().boundView = view;
    State().boundDb = db;
    State().inputScale = inputScale;
}

// Example: drawing scale 100 and input scale 50 give 2, so a point (10, 5) given at the input
// scale becomes (20, 10) in the drawing.
double GetDbInputToDrawingFactor(void* db)
{
    const InputScaleState& s = State();
    if (!IsInputScaleActive() || !db || db != s.boundDb || !(s.inputScale >= kScaleNoise))
        return 1.0;
    return GetDrawingScale(db) / s.inputScale;
}

double GetDbDrawingToInputFactor(void* db)
{
    const InputScaleState& s = State();
    if (!IsInputScaleActive() || !db || db != s.boundDb)
        return 1.0;
    const double drawingScale = GetDrawingScale(db);
    // Guards the division; a zero drawing scale gives 1 instead of infinity. With the numbers
    // above the factor is 50 / 100 = 0.5.
    if (!(drawingScale >= kScaleNoise))
        return 1.0;
    return s.inputScale / drawingScale;
}

// These use the active database, and the view variants use the view's database; each gives 1
// unless that database is the bound one.
double GetInputToDrawingFactor() { return GetDbInputToDrawingFactor(GetActiveDb()); }
double GetDrawingToInputFactor() { return GetDbDrawingToInputFactor(GetActiveDb()); }
double GetViewDrawingToInputFactor(HWND view) { return GetDbDrawingToInputFactor(GetViewDb(view)); }

namespace {

// Scales x and y only, leaving point[2] alone. It returns 1 even for a null point, so sub-code
// callers always see success.
int ScalePointBy(double* point, double f)
{
    if (point) {
        point[0] *= f;
        point[1] *= f;
    }
    return 1;
}

int ScaleElementBy(unsigned char* record, double f)
{
    if (record)
        ScaleElementRecordBy(record, f);
    return 1;
}

}  // namespace

int ScalePointInputToDrawing(double* point) { return ScalePointBy(point, GetInputToDrawingFactor()); }
int ScalePointDrawingToInput(double* point) { return ScalePointBy(point, GetDrawingToInputFactor()); }
int ScaleViewPointInputToDrawing(HWND view, double* point)
{
    return ScalePointBy(point, GetDbInputToDrawingFactor(GetViewDb(view)));
}
int ScaleViewPointDrawingToInput(HWND view, double* point)
{
    return ScalePointBy(point, GetDbDrawingToInputFactor(GetViewDb(view)));
}
int ScaleElementInputToDrawing(unsigned char* record) { return ScaleElementBy(record, GetInputToDrawingFactor()); }
int ScaleElementDrawingToInput(unsigned char* record) { return ScaleElementBy(record, GetDrawingToInputFactor()); }
int ScaleViewElementInputToDrawing(HWND view, unsigned char* record)
{
    return ScaleElementBy(record, GetDbInputToDrawingFactor(GetViewDb(view)));
}
int ScaleViewElementDrawingToInput(HWND view, unsigned char* record)
{
    return ScaleElementBy(record, GetDbDrawingToInputFactor(GetViewDb(view)));
}

int GetInputCursorPoint(double* point, const POINT* at)
{
    if (point == nullptr) return 0;
    HWND loupe = GetLoupeViewWindow();
    POINT position = {};
    // A given point is in screen coordinates, like the loupe's window rectangle it is compared
    // with. If GetCursorPos fails and no point is given, the loupe is not tested.
    const bool placed = at != nullptr || ::GetCursorPos(&position);
    if (at != nullptr) position = *at;
    RECT rect;
    // A hidden loupe keeps its rectangle; nothing is over it there.
    if (loupe != nullptr && ::IsWindowVisible(loupe) && placed && ::GetWindowRect(loupe, &rect) &&
        position.x > rect.left && position.x < rect.right && position.y > rect.top && position.y < rect.bottom) {
        if (IsGridOn()) return GetGridCursorPoint(&point[0], &point[1], &point[2]);
        GetLoupePoint(&point[0], &point[1]);
        point[2] = 0.0;
        return 1;
    }
    return GetCursorWorldPoint(&point[0], &point[1]);
}

int RegisterInputScaleWindowClass(HINSTANCE instance, HWND mainFrame)
{
    InputScaleState& s = State();
    s.instance = instance;
    s.mainFrame = mainFrame;
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = InputScaleWndProc;
    wc.cbWndExtra = 4;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconA(instance, MAKEINTRESOURCEA(247));
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    // A class already registered counts as success, so repeated calls still refresh the instance,
    // owner and binding. The font is created only once.
    if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return 0;
    ClearBinding();
    if (!s.font)
        s.font = ::CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                               "ＭＳ ゴシック");
    return 1;
}

// DestroyWindow sends WM_DESTROY, which saves the position before the binding is cleared here; the
// font is freed last.
void DestroyInputScaleWindow()
{
    InputScaleState& s = State();
    if (s.window && ::IsWindow(s.window))
        ::DestroyWindow(s.window);
    ClearBinding();
    if (s.font) {
        ::DeleteObject(s.font);
        s.font = nullptr;
    }
}

int ShowInputScaleWindow()
{
    InputScaleState& s = State();
    HWND owner = s.mainFrame ? s.mainFrame : GetMainFrameWnd();
    // Returns 1 even when it only warns, as every path of this function does.
    if (s.refused) {
        if (UsesEnglish())
            ::MessageBoxA(owner, "This function cannot be used by a present command.", "Warning", MB_OK);
        else
            ::MessageBoxA(owner, "現在のコマンドではこの機能は利用できません", "警告", MB_OK);
        return 1;
    }
    // A window left open while the feature was switched off stays the one window: shown again
    // for its own drawing, or closed before the window of another drawing is made, never left
    // behind unreachable.
    HWND openWindow = s.window && ::IsWindow(s.window) ? s.window : nullptr;
    void* openDb = openWindow ? s.boundDb : nullptr;
    // The binding follows the active view. Without an active view the previous binding is kept and
    // compared.
    if (HWND active = GetActiveView()) {
        s.boundView = active;
        s.boundDb = GetViewDb(active);
    }
    if (openWindow && s.boundDb == openDb) {
        ::ShowWindow(openWindow, SW_SHOWNOACTIVATE);
        return 1;
    }
    // CloseInputScaleWindow clears the binding, so the new view and database are saved around it
    // and written back afterwards.
    if (openWindow) {
        HWND view = s.boundView;
        void* db = s.boundDb;
        CloseInputScaleWindow();
        s.boundView = view;
        s.boundDb = db;
    }
    if (!s.boundView || !s.boundDb) {
        ClearBinding();
        return 1;
    }
    // The default position (10, 10) becomes relative to the work area of the owner's monitor, once
    // per run. Later positions come from WM_DESTROY and are already screen coordinates.
    if (!s.positionPlaced && owner) {
        RECT area;
        if (GetWindowMonitorArea(owner, &area)) {
            s.position.x += area.left;
            s.position.y += area.top;
        }
        s.positionPlaced = true;
    }
    // The window, view and database are written together after CreateWindowExA returns; during
    // creation s.window is still null and the feature inactive.
    HWND boundView = s.boundView;
    void* boundDb = s.boundDb;
    HWND window = ::CreateWindowExA(0, kClassName, "", WS_POPUPWINDOW | WS_DLGFRAME, s.position.x,
                                    s.position.y, 205, 88, owner, nullptr, s.instance, nullptr);
    if (!window) {
        ClearBinding();
        return 1;
    }
    s.window = window;
    s.boundView = boundView;
    s.boundDb = boundDb;
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    // The new window is shown without activation and the owner is made active again, so input
    // stays in the drawing.
    if (owner)
        ::SetActiveWindow(owner);
    const double drawingScale = GetDrawingScale(boundDb);
    FillCombos(window, drawingScale);
    // Starting at the drawing scale makes both factors 1 until another input scale is chosen.
    s.inputScale = drawingScale;
    return 1;
}

void CloseInputScaleWindow()
{
    InputScaleState& s = State();
    HWND window = s.window;
    // Clearing first means WM_DESTROY sees a different s.window and leaves any binding written
    // after this call alone.
    ClearBinding();
    if (window && ::IsWindow(window))
        ::DestroyWindow(window);
}

// Returns 0 only when no window exists. The window is hidden, not destroyed, for a view of another
// database and shown again for its own.
int ShowInputScaleWindowForView(HWND view)
{
    InputScaleState& s = State();
    if (!s.window)
        return 0;
    if (view && GetViewDb(view) == s.boundDb) {
        ::ShowWindow(s.window, SW_SHOWNOACTIVATE);
        ::EnableWindow(::GetDlgItem(s.window, kInputScaleInputCombo), IsPluginCommandRunning() ? FALSE : TRUE);
    } else {
        ::ShowWindow(s.window, SW_HIDE);
    }
    return 1;
}

int EnableInputScaleCombo(int enable)
{
    HWND combo = State().window ? ::GetDlgItem(State().window, kInputScaleInputCombo) : nullptr;
    if (!combo)
        return 0;
    ::EnableWindow(combo, enable ? TRUE : FALSE);
    return 1;
}

// lParam is read as a double, a record or a view-and-record pair, depending on the sub-code.
// Sub-code 12 converts drawing to input and 13 input to drawing, both with the given view's
// database. Sub-code 20 takes lParam itself as the flag and returns 0; unknown sub-codes also
// return 0.
LRESULT HandleInputScaleMessage(WPARAM code, LPARAM lParam)
{
    // Sub-codes 12 and 13 point at a view and an element record.
    struct ViewElement {
        HWND view;
        unsigned char* record;
    };
    double* value = reinterpret_cast<double*>(lParam);
    unsigned char* record = reinterpret_cast<unsigned char*>(lParam);
    const ViewElement* pair = reinterpret_cast<const ViewElement*>(lParam);
    switch (code) {
    case 1:
        if (!IsInputScaleActive())
            ShowInputScaleWindow();
        return 1;
    case 2:
        if (IsInputScaleActive())
            CloseInputScaleWindow();
        return 1;
    case 3:
        return IsInputScaleActive();
    case 4:
        if (value)
            *value = GetInputToDrawingFactor();
        return 1;
    case 5:
        if (value)
            *value = GetDrawingToInputFactor();
        return 1;
    case 6:
        return ScaleElementInputToDrawing(record);
    case 7:
        return ScalePointInputToDrawing(value);
    case 8:
        return ScaleElementDrawingToInput(record);
    case 9:
        return ScalePointDrawingToInput(value);
    case 10:
        SetInputScaleRefused(1);
        return 1;
    case 11:
        SetInputScaleRefused(0);
        return 1;
    case 12:
        return pair ? ScaleViewElementDrawingToInput(pair->view, pair->record) : 1;
    case 13:
        return pair ? ScaleViewElementInputToDrawing(pair->view, pair->record) : 1;
    case 20:
        SetInputScaleEnabled(lParam != 0);
        return 0;
    default:
        return 0;
    }
}
