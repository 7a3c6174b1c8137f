// The host-message families answered through the real host-service object: a fake site whose
// views are hidden windows owning engine databases, a recording panel model and a stand-in
// for the engine's dictionary function.
#include "GTest.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DravikDb.h"
#include "HostMessages.h"
#include "NullRecordRequests.h"
#include "HostServiceTestWindow.h"
#include "commands/CommandRunState.h"
#include "commands/HostServiceFamilies.h"
#include "commands/HostServiceSite.h"
#include "panels/ParameterPanelModel.h"
#include "core/CadSystem.h"
#include "core/ConfigData.h"
#include "core/ConfigIo.h"
#include "core/LocalSettings.h"
#include "core/SettingsMessage.h"
#include "drawing/DrawingOpen.h"

namespace {

// A drawing: an engine database shown by one or more views.
struct FakeDrawing {
    EngineDbRecord record{};
    FakeDrawing() { ZUriCreateDB(&record); }
    ~FakeDrawing() { ZUriDeleteDB(&record); }
    FakeDrawing(const FakeDrawing&) = delete;
    FakeDrawing& operator=(const FakeDrawing&) = delete;
};

// Stands in for the program around the host-service families: each view window maps to its own
// zeroed view block, and most calls append a text line to `lines` so tests can check which site
// calls a message led to.
class FakeSite : public CHostServiceSite {
public:
    // The blocks are freed by their unique_ptrs; only the windows made in AddView need destroying
    // here.
    ~FakeSite() override
    {
        for (auto& view : views) DestroyWindow(view.first);
    }

    // A hidden view window of the client size given, showing the drawing.
    HWND AddView(FakeDrawing& drawing, int width = 200, int height = 100)
    {
        // A STATIC popup without WS_VISIBLE stays hidden; its client size is what the visible-area
        // and zoom cases divide by, for example 200 x 100.
        HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        // The block is zeroed before use, so every flag (modified, saveOption, referenceMode,
        // viewMode) starts at 0.
        auto block = std::make_unique<PDBINFO>();
        std::memset(block.get(), 0, sizeof(PDBINFO));
        block->engineDb = &drawing.record;
        // Unit scale in all three view modes lets zoom tests see a refused zoom as an unchanged
        // scale of 1.
        block->mode0.scale = block->mode1.scale = block->mode2.scale = 1.0;
        views[window] = std::move(block);
        // Only the first view added becomes active; later views share or show other drawings
        // without taking over.
        if (active == nullptr) active = window;
        return window;
    }

    HWND ActiveView() override { return active; }
    PDBINFO* ViewBlock(HWND view) override
    {
        // An unknown window, such as the host test window, yields nullptr, so handlers answer 0
        // for it.
        auto found = views.find(view);
        return found == views.end() ? nullptr : found->second.get();
    }
    // The asked-for view is always written first, without a capacity check; other views follow in
    // map order when they show the same engine database and room remains; an unknown view gives 0.
    int ViewsOfDrawing(HWND view, HWND* out, int capacity) override
    {
        PDBINFO* block = ViewBlock(view);
        if (block == nullptr) return 0;
        int count = 0;
        out[count++] = view;
        for (auto& other : views)
            if (other.first != view && other.second->engineDb == block->engineDb && count < capacity)
                out[count++] = other.first;
        return count;
    }
    // Logged without a view name, so tests can only tell that a repaint happened.
    void RepaintView(HWND) override { Add("Repaint"); }
    void RefreshDrawingViews(HWND view) override { Add("Refresh " + Name(view)); }
    // Logs even for an unknown view, which appears as "none".
    void SetDrawingModified(HWND view) override
    {
        if (PDBINFO* block = ViewBlock(view)) block->modified = 1;
        Add("Modified " + Name(view));
    }
    // Not logged; tests read `modified` on the block instead.
    void ClearDrawingModified(HWND view) override
    {
        if (PDBINFO* block = ViewBlock(view)) block->modified = 0;
    }
    void NotifyDrawingAttributesChanged() override { Add("AttributesChanged"); }
    // A value of 0 makes the host report the margin frame as hidden.
    int MarginFrameColour() override { return marginColour; }
    // Fixed margins 10, 20, 30, 40 (left, right, top, bottom); the log line shows which
    // orientation the host chose from the paper size.
    void Margins(bool landscape, double* left, double* right, double* top, double* bottom) override
    {
        Add(landscape ? "Margins landscape" : "Margins portrait");
        *left = 10, *right = 20, *top = 30, *bottom = 40;
    }
    // Null names are logged as "-"; the 7 returned is what the save messages pass back.
    LRESULT SaveDrawing(HWND view, int mode, const char* name) override
    {
        Add("Save " + Name(view) + " " + std::to_string(mode) + " " + (name ? name : "-"));
        return 7;
    }
    LRESULT LoadLinkedTiffImage(const char* path) override
    {
        Add(std::string("Tiff ") + path);
        return 5;
    }
    // Only id 4100 maps to a command line; any other id yields nullptr.
    const char* CommandLineById(int id) override { return id == 4100 ? "/C:Echo" : nullptr; }
    LRESULT DeletePage(HWND, int page) override
    {
        Add("DeletePage " + std::to_string(page));
        // Deletes the page in the active view's database, whatever window is passed, so
        // ZUriChkPage sees the result afterwards.
        return ZUriDelPage(page, ActiveDatabase());
    }
    LRESULT CollectPageLayerUsage(HWND, WORD*, int page) override
    {
        Add("LayerUsage " + std::to_string(page));
        return 1;
    }
    LRESULT SetActiveLayerName(int page, int layer, const char* name, const char*) override
    {
        Add("SetLayerName " + std::to_string(page) + " " + std::to_string(layer) + " " + (name ? name : "-"));
        return 1;
    }
    void SendToolPanelCommand(WPARAM command) override { Add("ToolPanel " + std::to_string(command)); }
    LRESULT PageService(int subCode, LPARAM) override
    {
        Add("Page " + std::to_string(subCode));
        return 9;
    }
    // The log line holds the function, "A" or "B" for withMainWindow, " main" when a main window
    // was given, then wParam, lParam and the fourth value; every call answers 3.
    LRESULT CallPanel(const PboxCall& call) override
    {
        Add("Panel " + std::to_string(call.function) + (call.withMainWindow ? " A" : " B") +
            (call.mainWindow != nullptr ? " main" : "") + " " + std::to_string(call.wParam) + " " +
            std::to_string(call.lParam) + " " + std::to_string(call.fourth));
        return 3;
    }

    // Null when no view is active or the active window has no block.
    void* ActiveDatabase()
    {
        PDBINFO* block = ViewBlock(active);
        return block ? block->engineDb : nullptr;
    }
    // Names follow map order, which is HWND order, so "v0" need not be the first view added; tests
    // build the expected line with Name rather than a literal.
    std::string Name(HWND view)
    {
        int index = 0;
        for (auto& v : views) {
            if (v.first == view) return "v" + std::to_string(index);
            ++index;
        }
        return "none";
    }
    void Add(const std::string& line) { lines.push_back(line); }
    // Exact match against any line recorded so far; lines are cleared only where a test does it
    // itself.
    bool Has(const std::string& line) const
    {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }

    // Ordered by window handle value, which is also the order ViewsOfDrawing and Name walk.
    std::map<HWND, std::unique_ptr<PDBINFO>> views;
    HWND active = nullptr;
    int marginColour = 1;
    std::vector<std::string> lines;
};

// Each test gets a fresh run state, the host families installed on the test window's services and
// this fixture's FakeSite as the site; the global settings, background mode and palette some tests
// change are saved here and put back in TearDown.
class HostServiceFamiliesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetCommandRunState() = CommandRunState();
        InstallHostServiceFamilies(test.services);
        // The site must be cleared again in TearDown, before `site` is destroyed with the fixture.
        SetHostServiceSite(&site);
        savedSetup = GetLocalSettingsLive().setup;
        savedBackground = GetDrawingBackgroundMode();
        // Copies all 257 palette entries, the size savedPalette is declared with.
        std::memcpy(savedPalette, GetConfigDataRuntime().palette, sizeof(savedPalette));
    }
    void TearDown() override
    {
        SetHostServiceSite(nullptr);
        GetCommandRunState() = CommandRunState();
        GetLocalSettingsLive().setup = savedSetup;
        SetDrawingBackgroundMode(savedBackground);
        std::memcpy(GetConfigDataRuntime().palette, savedPalette, sizeof(savedPalette));
    }
    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return test.Send(msg, wParam, lParam); }
    // Lets tests pass arrays, records and strings directly; a literal 0 is an int, so `Send(msg,
    // w, 0)` goes to the plain overload above.
    template <class T>
    LRESULT Send(UINT msg, WPARAM wParam, T* record)
    {
        return test.Send(msg, wParam, reinterpret_cast<LPARAM>(record));
    }
    // Reads the whole database information, changes only extents, paper size and scale, and writes
    // it back, so every other field keeps its value.
    void SetExtents(FakeDrawing& drawing, double width, double height, double paperW, double paperH, double scale)
    {
        DbInfoRecord info;
        ZUriGetDBInfo(&info, &drawing.record);
        info.drawingWidth = width, info.drawingHeight = height;
        info.paperWidthMm = paperW, info.paperHeightMm = paperH, info.scale = scale;
        ZUriSetDBInfo(&info, &drawing.record);
    }

    HostServiceTestWindow test;
    FakeSite site;
    LocalSettingsSetup savedSetup;
    int savedBackground = 0;
    // Entries 0 to 256, the same range the colour-by-index message accepts.
    COLORREF savedPalette[257];
};

// ---- views, windows and colours ----

TEST_F(HostServiceFamiliesTest, ColourTableByVariant)
{
    // With the white background, entry 0 of the returned table comes back white.
    SetDrawingBackgroundMode(1);  // white
    GetLocalSettingsLive().setup.bColorMode = 1;
    COLORREF* palette = GetConfigDataRuntime().palette;
    palette[1] = RGB(255, 255, 255);
    palette[2] = RGB(255, 0, 0);

    COLORREF table[257];
    // Variant 0 copies the palette entries unchanged.
    EXPECT_EQ(1, Send(WM_CAD_GET_COLOR_TABLE, 0, table));
    EXPECT_EQ(RGB(255, 255, 255), table[0]);
    EXPECT_EQ(RGB(255, 255, 255), table[1]) << "variant 0 passes the table as it is";
    EXPECT_EQ(RGB(255, 0, 0), table[2]);

    // Variant 100 shifts a white entry on the white background by 16 per channel: 255 − 16 = 239;
    // the red entry is left as it is.
    EXPECT_EQ(1, Send(WM_CAD_GET_COLOR_TABLE, 100, table));
    EXPECT_EQ(RGB(239, 239, 239), table[1]) << "white on white moves by 16";
    EXPECT_EQ(RGB(255, 0, 0), table[2]);
    // Colour mode 2 inverts the entry instead: white becomes black.
    GetLocalSettingsLive().setup.bColorMode = 2;
    EXPECT_EQ(1, Send(WM_CAD_GET_COLOR_TABLE, 100, table));
    EXPECT_EQ(RGB(0, 0, 0), table[1]) << "mode 2 inverts";

    // Variant 1 reads the drawing's colours; without a drawing it answers 0 after entry 0.
    for (COLORREF& c : table) c = 0x123456;
    // The table is pre-filled so the case can show that only entry 0 is written before the 0
    // answer; a null table also answers 0.
    EXPECT_EQ(0, Send(WM_CAD_GET_COLOR_TABLE, 1, table));
    EXPECT_EQ(RGB(255, 255, 255), table[0]);
    EXPECT_EQ(0x123456u, table[1]);
    EXPECT_EQ(0, Send(WM_CAD_GET_COLOR_TABLE, 0, 0));

    FakeDrawing drawing;
    site.AddView(drawing);
    auto* info = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(0, &drawing.record));
    ASSERT_NE(nullptr, info);
    // Only the low byte of each channel reaches the table: red 0x101 becomes 1.
    info->colours[3].red = 0x101, info->colours[3].green = 2, info->colours[3].blue = 3;
    EXPECT_EQ(1, Send(WM_CAD_GET_COLOR_TABLE, 1, table));
    EXPECT_EQ(RGB(1, 2, 3), table[3]) << "low bytes of the drawing's colour";
}

// Indexes 0 and 256 read the palette; 257, −1 and 100000 fall outside it and answer 0.
TEST_F(HostServiceFamiliesTest, ColourByIndexOnlyInsideTheTable)
{
    SetDrawingBackgroundMode(0);
    GetConfigDataRuntime().palette[256] = RGB(1, 2, 3);
    const struct {
        LPARAM index;
        COLORREF colour;
    } cases[] = {{0, RGB(0, 0, 0)}, {256, RGB(1, 2, 3)}, {257, 0}, {-1, 0}, {100000, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.colour, static_cast<COLORREF>(Send(WM_CAD_GET_COLOR, 0, c.index))) << c.index;
}

// Drawing 400 x 300 with 200 x 200 paper: the frame is left margin − 200, 150 − top margin, 200 −
// right margin and bottom margin − 150, with half the drawing size as the edges.
TEST_F(HostServiceFamiliesTest, MarginFrameOnSquarePaperUsesPortraitMargins)
{
    double frame[4] = {};
    EXPECT_EQ(0, Send(WM_CAD_GET_MARGIN_FRAME, 0, frame)) << "no view";
    FakeDrawing drawing;
    site.AddView(drawing);
    SetExtents(drawing, 400, 300, 200, 200, 0);  // scale 0 counts as 1
    EXPECT_EQ(1, Send(WM_CAD_GET_MARGIN_FRAME, 0, frame));
    EXPECT_TRUE(site.Has("Margins portrait"));
    EXPECT_DOUBLE_EQ(10 - 200, frame[0]);
    EXPECT_DOUBLE_EQ(150 - 30, frame[1]);
    EXPECT_DOUBLE_EQ(200 - 20, frame[2]);
    EXPECT_DOUBLE_EQ(40 - 150, frame[3]);
    // Paper 297 x 210 is wider than tall, so landscape margins are asked for; with scale 2 the
    // left edge is 5 − 200, half the margin of 10.
    SetExtents(drawing, 400, 300, 297, 210, 2);
    EXPECT_EQ(1, Send(WM_CAD_GET_MARGIN_FRAME, 0, frame));
    EXPECT_TRUE(site.Has("Margins landscape"));
    EXPECT_DOUBLE_EQ(5 - 200, frame[0]);
    site.marginColour = 0;
    EXPECT_EQ(0, Send(WM_CAD_GET_MARGIN_FRAME, 0, frame)) << "hidden margin frame";
}

// The view settings are the 339 bytes of the view block from `colour` on; the last two bytes hold
// textStyle.colour low byte first, so 0x1234 reads as 0x34 then 0x12.
TEST_F(HostServiceFamiliesTest, DrawingAttributesCopyThe339BytesBehindTheColour)
{
    unsigned char buffer[339];
    std::memset(buffer, 0xEE, sizeof(buffer));
    EXPECT_EQ(0, Send(WM_CAD_GET_VIEW_SETTINGS, 0, buffer));
    EXPECT_EQ(0xEE, buffer[0]) << "nothing written without a view";
    FakeDrawing drawing;
    HWND view = site.AddView(drawing);
    PDBINFO* block = site.ViewBlock(view);
    block->colour = 7;
    block->textStyle.colour = 0x1234;
    EXPECT_EQ(1, Send(WM_CAD_GET_VIEW_SETTINGS2, 0, buffer));
    EXPECT_EQ(7, buffer[0]);
    EXPECT_EQ(0x34, buffer[337]);
    EXPECT_EQ(0x12, buffer[338]);
    buffer[0] = 9;
    // Writing back copies only those 339 bytes; `modified` lies beyond them and stays 0, and the
    // site is told the attributes changed.
    EXPECT_EQ(1, Send(WM_CAD_SET_VIEW_SETTINGS, 0, buffer));
    EXPECT_EQ(9, block->colour);
    EXPECT_EQ(0, block->modified) << "the bytes after the block stay";
    EXPECT_TRUE(site.Has("AttributesChanged"));
    EXPECT_EQ(0, Send(WM_CAD_SET_VIEW_SETTINGS, 0, 0));
}

// ---- drawings, elements and files ----

TEST_F(HostServiceFamiliesTest, ViewStateSubCodes)
{
    // Sub-code 0 without a view and the unknown sub-code 6 both answer −1; sub-code 1 without a
    // view answers 0.
    EXPECT_EQ(-1, Send(WM_CAD_VIEW_STATE, 0, 0));
    EXPECT_EQ(-1, Send(WM_CAD_VIEW_STATE, 6, 0));
    EXPECT_EQ(0, Send(WM_CAD_VIEW_STATE, 1, 1));
    FakeDrawing drawing;
    HWND first = site.AddView(drawing);
    HWND second = site.AddView(drawing);
    // Only save option 1 is accepted, and it is written to every view that shares the drawing;
    // afterwards sub-code 0 answers 1.
    EXPECT_EQ(0, Send(WM_CAD_VIEW_STATE, 1, 2)) << "save option 2 is refused";
    EXPECT_EQ(0, site.ViewBlock(first)->saveOption);
    EXPECT_EQ(1, Send(WM_CAD_VIEW_STATE, 1, 1));
    EXPECT_EQ(1, site.ViewBlock(second)->saveOption) << "all views of a shared drawing";
    EXPECT_EQ(1, Send(WM_CAD_VIEW_STATE, 0, 0));

    // Sub-code 3 sets the reference mode 1 or 2 on each view of the drawing and refreshes each
    // one; 5 is refused.
    EXPECT_EQ(1, Send(WM_CAD_VIEW_STATE, 3, 1));
    EXPECT_EQ(1, site.ViewBlock(first)->referenceMode);
    EXPECT_EQ(1, site.ViewBlock(second)->referenceMode);
    EXPECT_TRUE(site.Has("Refresh " + site.Name(first)));
    EXPECT_TRUE(site.Has("Refresh " + site.Name(second)));
    EXPECT_EQ(1, Send(WM_CAD_VIEW_STATE, 3, 2));
    EXPECT_EQ(0, Send(WM_CAD_VIEW_STATE, 3, 5));

    // Sub-code 4 passes back the site's command-line pointer as the answer, or 0 for an id the
    // site does not know.
    EXPECT_EQ(0, Send(WM_CAD_VIEW_STATE, 4, 9999)) << "an id outside the catalogue";
    EXPECT_STREQ("/C:Echo", reinterpret_cast<const char*>(Send(WM_CAD_VIEW_STATE, 4, 4100)));
    GetCommandRunState().runningPluginId = 5990;
    EXPECT_EQ(5990, Send(WM_CAD_VIEW_STATE, 2, 0));
    // Sub-code 7 saves the active view with mode 4 and no name and passes back the site's 7;
    // sub-code 10 answers 0.
    EXPECT_EQ(7, Send(WM_CAD_VIEW_STATE, 7, 0));
    EXPECT_TRUE(site.Has("Save " + site.Name(first) + " 4 -"));
    EXPECT_EQ(0, Send(WM_CAD_VIEW_STATE, 10, 0));
}

TEST_F(HostServiceFamiliesTest, ForcedSaveAndDrawingName)
{
    // Without a view the message still answers 1 but makes no site call.
    EXPECT_EQ(1, Send(WM_CAD_FORCE_SAVE, 0, "C:\\a.tcf")) << "no view: 1 and nothing saved";
    EXPECT_TRUE(site.lines.empty());

    FakeDrawing drawing;
    HWND first = site.AddView(drawing);
    HWND second = site.AddView(drawing);
    // A name selects save mode 3, no name selects mode 2; the save is also logged on the test
    // window.
    EXPECT_EQ(7, Send(WM_CAD_FORCE_SAVE, 0, "C:\\a.tcf"));
    EXPECT_TRUE(site.Has("Save " + site.Name(first) + " 3 C:\\a.tcf"));
    EXPECT_TRUE(test.Has("Log 2 System Cmd 強制保存"));
    EXPECT_EQ(7, Send(WM_CAD_FORCE_SAVE, 0, 0));
    EXPECT_TRUE(site.Has("Save " + site.Name(first) + " 2 -"));
    // A 300-character name does not fit the path buffer and is refused with 0.
    std::string longName(300, 'a');
    EXPECT_EQ(0, Send(WM_CAD_FORCE_SAVE, 0, longName.c_str())) << "a name that does not fit is refused";

    // wParam 1 sets the name on every view of the drawing, wParam 0 reads it back.
    char name[260] = "C:\\drawings\\new.tcf";
    EXPECT_EQ(1, Send(WM_CAD_DRAWING_NAME, 1, name));
    EXPECT_STREQ(name, site.ViewBlock(second)->fileName) << "every view of the drawing";
    char read[260] = {};
    EXPECT_EQ(1, Send(WM_CAD_DRAWING_NAME, 0, read));
    EXPECT_STREQ(name, read);
    // With no terminator in 260 bytes the name is refused and the stored one stays.
    std::memset(name, 'x', sizeof(name));  // no terminator within 260 bytes
    EXPECT_EQ(0, Send(WM_CAD_DRAWING_NAME, 1, name));
    EXPECT_STREQ("C:\\drawings\\new.tcf", site.ViewBlock(first)->fileName);
}

TEST_F(HostServiceFamiliesTest, FileServicesRefuseTextsLongerThanTheirBuffers)
{
    std::string path = "C:\\drawings\\a.tcf";
    // Sub-code 0 loads a linked TIFF through the site and passes back its 5; a 260-character path
    // leaves no room for the terminator and is refused, as is a null path.
    EXPECT_EQ(5, Send(WM_CAD_FILE_SERVICE, 0, path.c_str()));
    EXPECT_TRUE(site.Has("Tiff " + path));
    std::string longPath(260, 'p');
    EXPECT_EQ(0, Send(WM_CAD_FILE_SERVICE, 0, longPath.c_str()));
    EXPECT_EQ(0, Send(WM_CAD_FILE_SERVICE, 0, 0));
    EXPECT_EQ(0, Send(WM_CAD_FILE_SERVICE, 5, longPath.c_str()));
    // Sub-code 6 stores lParam in the global open-request word; it is reset to 0 so later tests
    // start clean.
    EXPECT_EQ(1, Send(WM_CAD_FILE_SERVICE, 6, 12));
    EXPECT_EQ(12, GetOpenRequestFlag()) << "sub-code 6 sets the open-request word";
    SetOpenRequestFlag(0);
    EXPECT_EQ(0, Send(WM_CAD_FILE_SERVICE, 4, 0));
}

TEST_F(HostServiceFamiliesTest, CheckModeOnlyWithHundredInTheLowWord)
{
    // The element check mode is global in the engine, so the old value is saved here and restored
    // at the end.
    const int previous = ZUriSetElementCheckMode(1);
    // Only a low word of 100 is acted on; then lParam becomes the new mode and the previous mode
    // is the answer. 0x10064 has the low word 0x64 = 100.
    EXPECT_EQ(0, Send(WM_CAD_SET_CHECK_MODE, 0, 0));
    EXPECT_EQ(1, Send(WM_CAD_SET_CHECK_MODE, 100, 0)) << "answers the mode before";
    EXPECT_EQ(0, Send(WM_CAD_SET_CHECK_MODE, 0x10064, 1)) << "mode 0 was set";
    ZUriSetElementCheckMode(previous);
}

TEST_F(HostServiceFamiliesTest, BatchEditSwitchesTheRunState)
{
    FakeDrawing drawing;
    site.AddView(drawing);
    // The batch-edit flag values each message leaves in the run state are pinned here.
    EXPECT_EQ(1, Send(WM_CAD_BEGIN_BATCH_EDIT));
    EXPECT_EQ(0, GetCommandRunState().batchEdit);
    EXPECT_EQ(1, Send(WM_CAD_END_BATCH_EDIT));
    EXPECT_EQ(1, GetCommandRunState().batchEdit);
}

// ---- fonts ----

struct DicCall {
    int code;
    DicParamBlock block;
};
// Shared by the fake engine functions; FontServiceTest clears the calls in each SetUp.
std::vector<DicCall> g_dicCalls;
int g_fontCount = 0;

int WINAPI FakeDicFunction(int code, void* block)
{
    DicCall call{code, {}};
    if (code != 1 && code != 2 && code != 20) {
        call.block = *static_cast<DicParamBlock*>(block);
        auto* b = static_cast<DicParamBlock*>(block);
        b->real294 = 1.5, b->real302 = 2.5, b->real310 = 3.5, b->arg8 = 44;
    }
    g_dicCalls.push_back(call);
    return 66;
}
// Kind 0 counts g_fontCount; any other kind counts 10 + kind, so kind 2 gives 12.
int WINAPI FakeGetFontNum(int kind) { return kind == 0 ? g_fontCount : 10 + kind; }
// Writes "Font" and the index, at most 32 bytes.
int WINAPI FakeGetFontNm(int, int index, char* out)
{
    std::snprintf(out, 32, "Font%d", index);
    return 1;
}

// Runs the font-service message against the fake engine functions, with a zeroed record and EXTDIC
// saved and put back.
class FontServiceTest : public HostServiceFamiliesTest {
protected:
    void SetUp() override
    {
        HostServiceFamiliesTest::SetUp();
        const FontServiceEngine engine = {FakeDicFunction, FakeGetFontNum, FakeGetFontNm};
        SetFontServiceEngine(&engine);
        g_dicCalls.clear();
        std::memset(&record, 0, sizeof(record));
        savedExtdic = GetCadSystem().config.EXTDIC;
    }
    void TearDown() override
    {
        SetFontServiceEngine(nullptr);
        GetCadSystem().config.EXTDIC = savedExtdic;
        HostServiceFamiliesTest::TearDown();
    }
    // Each font code is sent with a pointer to the fixture's record.
    LRESULT Font(int code) { return Send(WM_CAD_FONT_SERVICE, code, &record); }
    DicFunctionRecord record;
    int savedExtdic = 0;
};

TEST_F(FontServiceTest, CodesWithoutTheEngine)
{
    // Code 19 answers from the EXTDIC setting: 1 with 0, 123 with 2.
    GetCadSystem().config.EXTDIC = 0;
    EXPECT_EQ(1, Font(19));
    GetCadSystem().config.EXTDIC = 2;
    EXPECT_EQ(123, Font(19));
    record.value8 = 5;
    record.value12 = 77;
    // Code 21 with kind 5 answers 1 and leaves value12; codes 0, 25 and 1000 answer 0, and none of
    // these calls reach the engine.
    EXPECT_EQ(1, Font(21));
    EXPECT_EQ(77, record.value12) << "21 with 5 changes nothing";
    EXPECT_EQ(0, Font(0));
    EXPECT_EQ(0, Font(25));
    EXPECT_EQ(0, Font(1000));
    EXPECT_TRUE(g_dicCalls.empty());
    EXPECT_EQ(0, Send(WM_CAD_FONT_SERVICE, 4, 0)) << "no record";
}

TEST_F(FontServiceTest, FontListCodes)
{
    g_fontCount = 12;
    // Code 23 writes the kind-0 font count into value8.
    EXPECT_EQ(1, Font(23));
    EXPECT_EQ(12, record.value8);
    record.value8 = 2;
    // Code 21 with kind 2 counts through the engine's font-number function: 10 + 2 = 12.
    EXPECT_EQ(1, Font(21));
    EXPECT_EQ(12, record.value12) << "kind 2 counted by the engine's font list";
    char name[64] = {};
    record.value8 = 3;
    record.value682 = reinterpret_cast<INT_PTR>(name);
    // Code 24 writes the name of font value8 into the buffer whose address is in value682; with no
    // buffer it answers 0.
    EXPECT_EQ(1, Font(24));
    EXPECT_STREQ("Font3", name);
    record.value682 = 0;
    EXPECT_EQ(0, Font(24)) << "no buffer for the name";

    record.value8 = 4;
    record.value12 = 6;
    // Kind 4 is handed to the dictionary function, with value8 and value12 as arg8 and arg12 and
    // the record's name380 as the first pointer.
    EXPECT_EQ(1, Font(21));
    ASSERT_EQ(1u, g_dicCalls.size());
    EXPECT_EQ(21, g_dicCalls[0].code);
    EXPECT_EQ(4, g_dicCalls[0].block.arg8);
    EXPECT_EQ(6, g_dicCalls[0].block.arg12);
    EXPECT_EQ(record.name380, g_dicCalls[0].block.pointer334);
}

// For each code the table lists which record fields land in the block's two pointers, reals and
// args, and which record doubles come back: double658 from the third real (3.5), double642 from
// the first (1.5), double650 from the second (2.5), or unchanged.
TEST_F(FontServiceTest, EachEngineCodeCopiesItsFields)
{
    record.value8 = 8, record.value12 = 12, record.value16 = 16;
    record.double642 = 6.42, record.double650 = 6.5;
    record.value682 = 682, record.value686 = 686;
    struct Case {
        int code;
        LRESULT result;
        void* p334;
        void* p338;
        bool measure;       // 294/302 carry the record's doubles
        bool args;          // 8, 12 carry the record's values
        double out658, out642, out650;
    };
    void* name = record.name380;
    void* buffer = record.buffer24;
    // Only compared with the block's pointers, never dereferenced.
    void* v682 = reinterpret_cast<void*>(682);
    const Case cases[] = {
        {4, 1, name, v682, true, false, 3.5, 6.42, 6.5},
        {5, 1, name, v682, true, true, 3.5, 6.42, 6.5},
        {8, 1, name, nullptr, false, false, 0, 1.5, 6.5},
        {10, 1, v682, buffer, false, false, 0, 1.5, 2.5},
        {11, 1, v682, buffer, false, true, 0, 1.5, 2.5},
        {15, 1, buffer, nullptr, false, false, 0, 1.5, 2.5},
        {18, 1, buffer, v682, false, false, 0, 6.42, 6.5},
        {22, 0, v682, nullptr, false, false, 0, 6.42, 6.5},
    };
    for (const Case& c : cases) {
        g_dicCalls.clear();
        // The engine writes results back into the record, so the doubles are reset before each
        // case.
        record.double642 = 6.42, record.double650 = 6.5, record.double658 = 0;
        // Code 22 answers 0 even though the engine answered 66.
        EXPECT_EQ(c.result, Font(c.code)) << c.code;
        ASSERT_EQ(1u, g_dicCalls.size()) << c.code;
        const DicParamBlock& b = g_dicCalls[0].block;
        EXPECT_EQ(c.code, g_dicCalls[0].code);
        EXPECT_EQ(c.p334, b.pointer334) << c.code;
        EXPECT_EQ(c.p338, b.pointer338) << c.code;
        EXPECT_EQ(c.measure ? 6.42 : 0.0, b.real294) << c.code;
        EXPECT_EQ(c.args ? 8 : 0, b.arg8) << c.code;
        EXPECT_EQ(c.args ? 12 : 0, b.arg12) << c.code;
        EXPECT_DOUBLE_EQ(c.out658, record.double658) << c.code;
        EXPECT_DOUBLE_EQ(c.out642, record.double642) << c.code;
        EXPECT_DOUBLE_EQ(c.out650, record.double650) << c.code;
    }
    g_dicCalls.clear();
    // Code 3 passes back the engine's 66 and puts value686 into arg342; code 20 hands the record
    // itself to the engine.
    EXPECT_EQ(66, Font(3));
    EXPECT_EQ(686, g_dicCalls[0].block.arg342);
    EXPECT_EQ(66, Font(20)) << "the record itself goes to the engine";
    // Code 13 answers 1 and copies the engine's arg8 (44) into value8.
    EXPECT_EQ(1, Font(13));
    EXPECT_EQ(44, record.value8);
}

// ---- databases ----

TEST_F(HostServiceFamiliesTest, HighlightColourAndUndoSwitch)
{
    GetLocalSettingsLive().iHighlightColor = 5;
    GetCommandRunState().highlightColor = 3;
    // wParam 1 reads the highlight colour from the local settings and ignores lParam; wParam 0
    // stores lParam in the run state and answers 1.
    EXPECT_EQ(5, Send(WM_CADDB_HIGHLIGHT_COLOR, 1, 9));
    EXPECT_EQ(3, GetCommandRunState().highlightColor) << "reading changes nothing";
    EXPECT_EQ(1, Send(WM_CADDB_HIGHLIGHT_COLOR, 0, 9));
    EXPECT_EQ(9, GetCommandRunState().highlightColor);
    // The answer and the undoRecording value left by each switch setting are pinned here.
    EXPECT_EQ(0, Send(WM_CADDB_SET_UNDO_SWITCH, 0, 0));
    EXPECT_EQ(1, GetCommandRunState().undoRecording);
    EXPECT_EQ(1, Send(WM_CADDB_SET_UNDO_SWITCH, 1, 0));
    EXPECT_EQ(0, GetCommandRunState().undoRecording);
    EXPECT_EQ(1, Send(WM_CADDB_NOP));
}

TEST_F(HostServiceFamiliesTest, LayersAndPagesOutsideTheirRangesAreRefused)
{
    WORD table[64] = {};
    // Without a view the layer table is refused.
    EXPECT_EQ(0, Send(WM_CADDB_SET_LAYER_TABLE, 0, table)) << "no view";
    FakeDrawing drawing;
    site.AddView(drawing);
    // wParam 3 asks for page index 2; wParam 0 stands for the current page, here 0. Page 258 and a
    // null table are refused.
    EXPECT_EQ(1, Send(WM_CADDB_SET_LAYER_TABLE, 3, table));
    EXPECT_TRUE(site.Has("LayerUsage 2"));
    EXPECT_EQ(1, Send(WM_CADDB_SET_LAYER_TABLE, 0, table));
    EXPECT_TRUE(site.Has("LayerUsage 0")) << "the current page";
    EXPECT_EQ(0, Send(WM_CADDB_SET_LAYER_TABLE, 258, table));
    EXPECT_EQ(0, Send(WM_CADDB_SET_LAYER_TABLE, 3, 0));

    CmdParamRecord p = {};
    char name[] = "Walls";
    p.text = name;
    // Layers −1, 1024 and 100000 are refused for both reading and writing, and a refused write
    // sends no tool-panel command.
    for (INT_PTR layer : {-1, 1024, 100000}) {
        p.value1 = layer;
        EXPECT_EQ(0, Send(WM_CADDB_GET_LAYER_NAME, 1, &p)) << layer;
        EXPECT_EQ(0, Send(WM_CADDB_SET_LAYER_NAME, 0, &p)) << layer;
    }
    EXPECT_TRUE(!site.Has("ToolPanel 65736"));
    // Layer 1023 is the last one accepted; the write passes page 0, the layer and the text to the
    // site, then sends the tool-panel command.
    p.value1 = 1023;
    EXPECT_EQ(1, Send(WM_CADDB_SET_LAYER_NAME, 0, &p));
    EXPECT_TRUE(site.Has("SetLayerName 0 1023 Walls"));
    EXPECT_TRUE(site.Has("ToolPanel 65736"));
    auto* info = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(0, &drawing.record));
    // Reading a layer name answers the address of the name inside the drawing's information block.
    EXPECT_EQ(reinterpret_cast<LRESULT>(info->layers.names[1023]), Send(WM_CADDB_GET_LAYER_NAME, 1, &p));
}

TEST_F(HostServiceFamiliesTest, DatabaseInformationRoundTripsFieldByField)
{
    DbInfoRecord info;
    // The 0x55 fill shows that nothing is written without a view.
    std::memset(&info, 0x55, sizeof(info));
    EXPECT_EQ(0, Send(WM_CADDB_GET_DB_INFO, 0, &info));
    EXPECT_EQ(0x55, static_cast<unsigned char>(info.title[0]));
    FakeDrawing drawing;
    HWND view = site.AddView(drawing);
    ASSERT_EQ(1, Send(WM_CADDB_GET_DB_INFO, 0, &info));
    // A title without its terminator is read no further than its field.
    std::memset(info.title, 'T', sizeof(info.title));
    // The title has no terminator, yet the stored title is just the 256 bytes of its field; the
    // write also refreshes the view and marks it modified.
    info.drawingWidth = 841;
    EXPECT_EQ(1, Send(WM_CADDB_SET_DB_INFO, 0, &info));
    EXPECT_TRUE(site.Has("Refresh " + site.Name(view)));
    EXPECT_EQ(1, site.ViewBlock(view)->modified);
    DbInfoRecord back;
    ASSERT_EQ(1, ZUriGetDBInfo(&back, &drawing.record));
    EXPECT_EQ(std::string(256, 'T'), std::string(back.title));
    EXPECT_DOUBLE_EQ(841, back.drawingWidth);
}

TEST_F(HostServiceFamiliesTest, WindowDatabaseAndReset)
{
    FakeDrawing drawing;
    HWND view = site.AddView(drawing);
    // A view's database pointer is the answer; the test window is no view, so it answers 0.
    EXPECT_EQ(reinterpret_cast<LRESULT>(&drawing.record), Send(WM_CADDB_WINDOW_DB, 0, reinterpret_cast<LPARAM>(view)));
    EXPECT_EQ(0, Send(WM_CADDB_WINDOW_DB, 0, reinterpret_cast<LPARAM>(test.window)));
    EngineDbRecord unknown = {};
    // A record the engine does not hold is refused; the drawing's own record is emptied to 0
    // elements.
    EXPECT_EQ(0, Send(WM_CADDB_RESET_DB, 0, &unknown)) << "a record the engine does not hold";
    EXPECT_EQ(1, Send(WM_CADDB_RESET_DB, 0, &drawing.record));
    EXPECT_EQ(0, ZUriGetElmNum(&drawing.record));
}

// A line element with colour 1 and six coordinates, enough for ZUriAppendElement to accept it.
ElementRecord LineOnLayer(uint16_t layer)
{
    ElementRecord r;
    std::memset(&r, 0, sizeof(r));
    r.type = kElementLine;
    r.layer = layer;
    r.colour = 1;
    double coords[6] = {0, 0, 0, 10, 10, 0};
    std::memcpy(r.geometry, coords, sizeof(coords));
    return r;
}

TEST_F(HostServiceFamiliesTest, ClearAllKeepsElementsOnLockedLayersAndThePages)
{
    EXPECT_EQ(0, Send(WM_CADDB_CLEAR_ALL)) << "no drawing";
    FakeDrawing drawing;
    HWND view = site.AddView(drawing);
    // Four lines: one on layer 0, two on layer 1, one on layer 2; page 2 is added on top.
    for (uint16_t layer : {0, 1, 1, 2}) {
        ElementRecord r = LineOnLayer(layer);
        ASSERT_NE(nullptr, ZUriAppendElement(&r, &drawing.record));
    }
    ASSERT_EQ(1, ZUriAddPage(2, nullptr, &drawing.record));
    auto* info = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(0, &drawing.record));
    // Bit 1 of the first mask word locks layer 1.
    info->layers.lockMask[0] = 1 << 1;

    // The message box is answered through the test window; Cancel leaves all four elements, and
    // the asking text ends with a note while a layer is locked.
    test.messageBoxAnswer = IDCANCEL;
    EXPECT_EQ(1, Send(WM_CADDB_CLEAR_ALL));
    EXPECT_EQ(4, ZUriGetElmNum(&drawing.record)) << "cancelled";
    EXPECT_EQ(1u, test.Count("Box other 全消去設定 33 全要素を全消去してもいいですか？\n※ロックレイヤは消去しません。"));

    test.messageBoxAnswer = IDOK;
    // OK removes the elements on layers 0 and 2 only; with a locked layer the page is kept.
    EXPECT_EQ(1, Send(WM_CADDB_CLEAR_ALL));
    EXPECT_EQ(2, ZUriGetElmNum(&drawing.record));
    EXPECT_EQ(1, ZUriChkPage(2, &drawing.record)) << "pages stay";
    EXPECT_EQ(1, site.ViewBlock(view)->modified);

    // Without locked layers every element goes, the shorter text is shown, and page 2 is deleted
    // through the site.
    info->layers.lockMask[0] = 0;
    EXPECT_EQ(1, Send(WM_CADDB_CLEAR_ALL));
    EXPECT_EQ(1u, test.Count("Box other 全消去設定 33 全要素を全消去してもいいですか？"));
    EXPECT_EQ(0, ZUriGetElmNum(&drawing.record));
    EXPECT_TRUE(site.Has("DeletePage 2"));
    EXPECT_EQ(0, ZUriChkPage(2, &drawing.record));
}

// ---- parameter panels ----

TEST_F(HostServiceFamiliesTest, PanelMessagesReachThePanelModelInTheirForm)
{
    // Each panel message reaches CallPanel with its panel function; form "A main" means with the
    // main window given, "B" without; wParam and lParam pass through and the fourth value is 0.
    const struct {
        UINT message;
        PboxFunction function;
        const char* form;
    } cases[] = {
        {WM_PBOX_CREATE, kPboxCreatePanel, "A main"},     {WM_PBOX_DESTROY, kPboxDestroyPanel, "A main"},
        {WM_PBOX_BUILD, kPboxShowPanel, "A main"},        {WM_PBOX_ADD_COMBO, kPboxAddCombo, "A main"},
        {WM_PBOX_ADD_LIST2, kPboxAddListEx, "A main"},    {WM_PBOX_GET_ITEM_STRING, kPboxGetItemText2, "A main"},
        {WM_PBOX_VALUE, kPboxItemValue, "B"},             {WM_PBOX_ENABLE, kPboxEnableItem, "B"},
        {WM_PBOX_PRESS, kPboxPressItem, "B"},             {WM_PBOX_ITEM_STRING, kPboxSetItemLabel, "B"},
    };
    for (const auto& c : cases) {
        site.lines.clear();
        EXPECT_EQ(3, Send(c.message, 11, 22)) << c.message;
        ASSERT_EQ(1u, site.lines.size()) << c.message;
        EXPECT_EQ("Panel " + std::to_string(c.function) + " " + c.form + " 11 22 0", site.lines[0]);
    }
    site.lines.clear();
    // Both no-operation panel messages answer 1 without any site call.
    EXPECT_EQ(1, Send(WM_PBOX_NOP, 1, 2));
    EXPECT_EQ(1, Send(WM_PBOX_NOP2, 1, 2));
    EXPECT_TRUE(site.lines.empty()) << "2555 and 2559 change nothing";
}

TEST_F(HostServiceFamiliesTest, TheProgramsSiteHandsPanelsToThePanelModel)
{
    // With no site set the program's own site drives the real panel model; all panels are closed
    // before and after so panel state does not leak between tests.
    SetHostServiceSite(nullptr);
    PboxCloseAllPanels();
    EXPECT_EQ(1, Send(WM_PBOX_CREATE, 0, 0));
    EXPECT_EQ(1, Send(WM_PBOX_DESTROY, 0, 1));
    // A second create after a destroy answers 1 again.
    EXPECT_EQ(1, Send(WM_PBOX_CREATE, 0, 0)) << "the destroyed panel is free again";
    EXPECT_EQ(1, Send(WM_PBOX_NOP, 0, 0));
    PboxCloseAllPanels();
}

// ---- pages ----

TEST_F(HostServiceFamiliesTest, PageSubCodes)
{
    // Without a view the space is 0; view modes 1 and 2 are answered as they are, 0 and 3 as 0.
    EXPECT_EQ(0, Send(WM_CADPAGE, CADPAGE_GET_SPACE));
    FakeDrawing drawing;
    HWND view = site.AddView(drawing, 200, 100);
    PDBINFO* block = site.ViewBlock(view);
    for (int mode : {0, 1, 2, 3}) {
        block->viewMode = mode;
        EXPECT_EQ(mode == 1 || mode == 2 ? mode : 0, Send(WM_CADPAGE, CADPAGE_GET_SPACE)) << mode;
    }
    block->viewMode = 0;

    CmdParamRecord p = {};
    p.second = 0;
    // Page 0 gives 0 for the first page word; CHECK answers 1 for page 0, which exists, and 0 for
    // page 5.
    EXPECT_EQ(0, Send(WM_CADPAGE, CADPAGE_GET_PAGE_WORD1, &p)) << "page 0";
    EXPECT_EQ(1, Send(WM_CADPAGE, CADPAGE_CHECK, 0));
    EXPECT_EQ(0, Send(WM_CADPAGE, CADPAGE_CHECK, 5));

    LRESULT result = 0;
    // A false result means the page family did not claim sub-code 29, leaving it to other
    // handlers.
    EXPECT_FALSE(test.services.ProcessWindowMessage(test.window, WM_CADPAGE, 29, 0, result, 0))
        << "sub-code 29 is not the page part's";

    // Page 300 is refused; page 3 is passed to the site's page service, logged as sub-code 1,
    // whose 9 is the answer.
    p.second = 300;
    EXPECT_EQ(0, Send(WM_CADPAGE, CADPAGE_SET_CURRENT, &p));
    p.second = 3;
    EXPECT_EQ(9, Send(WM_CADPAGE, CADPAGE_SET_CURRENT, &p));
    EXPECT_TRUE(site.Has("Page 1"));
}

TEST_F(HostServiceFamiliesTest, VisibleAreaOfAViewMode)
{
    FakeDrawing drawing;
    HWND view = site.AddView(drawing, 200, 100);
    PDBINFO* block = site.ViewBlock(view);
    // Offset (5, −5) and scale 2 in a 200 x 100 view: half sizes 100 / 2 = 50 and 50 / 2 = 25, so
    // the corners are (−50 − 5, 25 + 5) and (50 − 5, −25 + 5).
    block->mode1 = {5, -5, 2};
    CmdParamRecord p = {};
    p.second = 1;
    EXPECT_EQ(1, Send(WM_CADPAGE, CADPAGE_GET_VISIBLE_AREA, &p));
    EXPECT_DOUBLE_EQ(-50 - 5, p.point1.x);
    EXPECT_DOUBLE_EQ(25 + 5, p.point1.y);
    EXPECT_DOUBLE_EQ(50 - 5, p.point2.x);
    EXPECT_DOUBLE_EQ(-25 + 5, p.point2.y);

    CmdParamRecord untouched = {};
    untouched.point1.x = 77;
    untouched.second = 3;
    // Mode 3 answers 1 but writes no corner.
    EXPECT_EQ(1, Send(WM_CADPAGE, CADPAGE_GET_VISIBLE_AREA, &untouched));
    EXPECT_EQ(77, untouched.point1.x) << "another mode writes nothing";
    // A scale of 0 or NaN is refused with 0 and nothing written.
    block->mode1.scale = 0;
    untouched.second = 1;
    EXPECT_EQ(0, Send(WM_CADPAGE, CADPAGE_GET_VISIBLE_AREA, &untouched)) << "a scale of 0";
    block->mode1.scale = NAN;
    EXPECT_EQ(0, Send(WM_CADPAGE, CADPAGE_GET_VISIBLE_AREA, &untouched));
    EXPECT_EQ(77, untouched.point1.x);
}

TEST_F(HostServiceFamiliesTest, ZoomInAViewModeKeepsTheViewModeAndRefusesEmptyAreas)
{
    FakeDrawing drawing;
    HWND view = site.AddView(drawing, 200, 100);
    PDBINFO* block = site.ViewBlock(view);
    SetExtents(drawing, 0, 0, 297, 210, 1);
    // With bScTestBtn 0 the whole 200 x 100 client area is used.
    GetLocalSettingsLive().setup.bScTestBtn = 0;  // no edge buttons: the zoom fills the view
    CmdParamRecord p = {};
    p.second = 1;
    p.point1 = {10, 10, 0, 0};
    p.point2 = {30, 20, 0, 0};
    // Area (10,10)-(30,20) is 20 x 10: scale min(200 / 20, 100 / 10) = 10, offsets minus the
    // centre (20, 15); view mode 0 is restored, mode1Backup keeps scale 1 and mode 0 is untouched.
    EXPECT_EQ(1, Send(WM_CADPAGE, CADPAGE_ZOOM_TO_AREA, &p));
    EXPECT_EQ(0, block->viewMode) << "the view mode is put back";
    EXPECT_DOUBLE_EQ(-20, block->mode1.offsetX);
    EXPECT_DOUBLE_EQ(-15, block->mode1.offsetY);
    EXPECT_DOUBLE_EQ(10, block->mode1.scale);
    EXPECT_DOUBLE_EQ(1, block->mode1Backup.scale) << "the previous view kept";
    EXPECT_DOUBLE_EQ(1, block->mode0.scale);

    // Both points equal on a drawing without extent: no scale, the view stays.
    p.point2 = p.point1;
    // Two equal points on a drawing without extent give no scale: answer 0, scale stays 10.
    EXPECT_EQ(0, Send(WM_CADPAGE, CADPAGE_ZOOM_TO_AREA, &p));
    EXPECT_DOUBLE_EQ(10, block->mode1.scale);
    // With an extent, equal points zoom to it centred on the point.
    SetExtents(drawing, 400, 100, 297, 210, 1);
    // This message works on view mode 0: extent 400 x 100 gives min(200 / 400, 100 / 100) = 0.5,
    // and offsetX is minus the point's x, −10.
    EXPECT_EQ(1, Send(WM_CAD_ZOOM_TO_AREA, 0, &p));
    EXPECT_DOUBLE_EQ(0.5, block->mode0.scale);
    EXPECT_DOUBLE_EQ(-10, block->mode0.offsetX);

    // With the edge buttons on, the zoom leaves them a 17-pixel border: 200 x 100 pixels keep
    // the smaller of 166 / 200 and 66 / 100.
    GetLocalSettingsLive().setup.bScTestBtn = 1;
    p.point2 = {30, 20, 0, 0};
    // The border leaves 200 − 34 = 166 and 100 − 34 = 66 pixels, so the scale is min(166 / 20, 66
    // / 10) = 6.6.
    EXPECT_EQ(1, Send(WM_CADPAGE, CADPAGE_ZOOM_TO_AREA, &p));
    EXPECT_DOUBLE_EQ(10 * 0.66, block->mode1.scale);
    EXPECT_DOUBLE_EQ(-20, block->mode1.offsetX);
}

TEST_F(HostServiceFamiliesTest, ZoomRefusesAViewWithoutClientArea)
{
    FakeDrawing drawing;
    HWND view = site.AddView(drawing, 0, 0);
    PDBINFO* block = site.ViewBlock(view);
    CmdParamRecord p = {};
    p.point1 = {0, 0, 0, 0};
    p.point2 = {10, 10, 0, 0};
    // A 0 x 0 client area is refused and mode 0 keeps scale 1.
    EXPECT_EQ(0, Send(WM_CAD_ZOOM_TO_AREA, 0, &p));
    EXPECT_DOUBLE_EQ(1, block->mode0.scale);
}

}  // namespace

namespace {

// ---- configuration ----

TEST_F(HostServiceFamiliesTest, SettingWrittenIsReadBack)
{
    // The record carries the section in text, the key name in key and the value buffer in element.
    char section[] = "HostServiceFamiliesTest";
    char value[] = "value 1";
    CmdParamRecord p = {};
    p.text = section;
    p.key = reinterpret_cast<INT_PTR>("Key");
    p.element = reinterpret_cast<INT_PTR>(value);
    EXPECT_EQ(1, Send(WM_CADCFG_WRITE, 0, &p));
    char read[260];
    std::memset(read, 'x', sizeof(read));
    p.element = reinterpret_cast<INT_PTR>(read);
    // Reading writes at most 257 bytes, so byte 257 of the 'x' fill stays.
    EXPECT_EQ(1, Send(WM_CADCFG_READ, 0, &p));
    EXPECT_STREQ("value 1", read);
    EXPECT_EQ('x', read[257]) << "at most 257 bytes are written";

    // The whole section: its keys.
    CmdParamRecord s = {};
    // For a whole section the roles swap: key holds the section name and text receives its keys.
    s.key = reinterpret_cast<INT_PTR>(section);
    s.text = read;
    EXPECT_EQ(1, Send(WM_CADCFG_READ_SECTION, 0, &s));
    EXPECT_STREQ("Key", read);
    // A null key removes the section from the program INI file, so later runs start without it.
    WritePrivateProfileStringA(section, nullptr, nullptr, GetProgramIniPath().c_str());

    // A null record and a null out buffer both answer 0.
    EXPECT_EQ(0, Send(WM_CADCFG_READ, 0, 0));
    p.element = 0;
    EXPECT_EQ(0, Send(WM_CADCFG_READ, 0, &p)) << "no out buffer";
}

// Answers OK to every settings message box so none stays open.
int AnswerSettingsMessage(HWND, const char*, const char*, UINT) { return IDOK; }

TEST_F(HostServiceFamiliesTest, PatternSaveOnlyForALibraryWithTheSaveFlag)
{
    // A missing "sonota.ini" is said in a box: answered here, the default stands.
    const SettingsMessageHook previous = SetSettingsMessageHook(AnswerSettingsMessage);
    // With saveFlag 0 the pattern save answers 0; with saveFlag 1 a library id with no entry gets
    // the default 1.
    GetCommandRunState().saveFlag = 0;
    EXPECT_EQ(0, Send(WM_CADCFG_PTNSAVE, 7));
    GetCommandRunState().saveFlag = 1;
    EXPECT_EQ(1, Send(WM_CADCFG_PTNSAVE, 987654)) << "no entry: the default 1";
    SetSettingsMessageHook(previous);
}

TEST_F(HostServiceFamiliesTest, ApplicationObjectIsTheSameEveryTime)
{
    // The answer is the address of the CadSystem object, and a second call gives the same address.
    const LRESULT first = Send(WM_CADCFG_GET_SYSTEM);
    EXPECT_EQ(reinterpret_cast<LRESULT>(&GetCadSystem()), first);
    EXPECT_EQ(first, Send(WM_CADCFG_GET_SYSTEM));
}

}  // namespace

namespace {

// ---- bad input ----

TEST_F(HostServiceFamiliesTest, NullRecordsAnswerZeroOnADrawing)
{
    FakeDrawing drawing;
    site.AddView(drawing);
    // Every request in the shared table answers 0 for a null record, and none of them may reach
    // the site.
    for (const NullRecordRequest& c : kNullRecordRequests)
        EXPECT_EQ(0, Send(c.message, c.wParam, 0)) << c.message << "/" << c.wParam;
    EXPECT_TRUE(site.lines.empty()) << site.lines.front();
}

TEST_F(HostServiceFamiliesTest, ViewUndoMarksAndClearsTheViewsDrawing)
{
    FakeDrawing drawing;
    HWND view = site.AddView(drawing);
    CmdParamRecord p = {};
    p.mode = 1;
    // A record without a view is refused.
    EXPECT_EQ(0, Send(WM_CADDB_VIEW_UNDO, 0, &p)) << "no view in the record";
    p.view = view;
    // Mode 1 marks the view's drawing modified; mode 0 clears the mark again.
    EXPECT_EQ(1, Send(WM_CADDB_VIEW_UNDO, 0, &p));
    EXPECT_EQ(1, site.ViewBlock(view)->modified);
    p.mode = 0;
    EXPECT_EQ(1, Send(WM_CADDB_VIEW_UNDO, 0, &p));
    EXPECT_EQ(0, site.ViewBlock(view)->modified);
}

TEST_F(HostServiceFamiliesTest, ConfiguredFilePathIsBoundedToAPath)
{
    char path[300];
    // The 300-byte 'x' fill shows how far the written path reaches: it ends before MAX_PATH and
    // byte 260 stays untouched.
    std::memset(path, 'x', sizeof(path));
    CmdParamRecord p = {};
    p.text = path;
    p.key = reinterpret_cast<INT_PTR>("CMDINI");
    EXPECT_EQ(1, Send(WM_CADCFG_FILE_PATH, 0, &p));
    EXPECT_LT(std::strlen(path), static_cast<size_t>(MAX_PATH));
    EXPECT_EQ('x', path[MAX_PATH]) << "nothing written past 260 bytes";
}

}  // namespace
