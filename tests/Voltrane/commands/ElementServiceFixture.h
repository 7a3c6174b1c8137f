// A fake site for the element services: views are made-up window handles, each owning a real
// engine database; messages, questions, sounds, redraws and modified marks are recorded, and the
// questions answer from a script.
#pragma once

#include "GTest.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../Engine/EngineFixture.h"
#include "DravikDb.h"
#include "commands/CommandRunState.h"
#include "commands/ElementMessages.h"
#include "commands/ElementServiceSite.h"
#include "commands/ElementServices.h"
#include "commands/InputEvent.h"
#include "drawing/DrawingOpen.h"

// Overrides answer from public fields the test sets beforehand, or append to vectors the test
// checks afterwards. No real window is touched, so the HWND values serve only as identities and
// map keys.
class FakeElementSite : public CElementServiceSite {
public:
    // A message box shown through ShowMessage, kept as text and caption so a test can compare
    // both.
    struct Message {
        std::string text;
        std::string caption;
    };
    // One redraw request. All three redraw overrides record into the same vector, so a test sees
    // the view, the mode and the pointer, but not which override was called.
    struct Redraw {
        HWND view;
        int mode;
        void* what;
    };

    // The engine database each fake view owns. ViewDatabase, ViewDataBlock and FindViewByDatabase
    // all read this map.
    std::map<HWND, void*> databases;
    HWND active = nullptr;
    std::vector<Message> messages;
    std::vector<std::string> questions;
    // Scripted replies for AskYesNoCancel, consumed front first. Once the queue is empty, every
    // further question answers IDCANCEL.
    std::deque<int> answers;
    std::vector<int> sounds;
    std::vector<Redraw> redraws;
    // Views in the order SetViewModified named them; repeated calls append duplicates.
    std::vector<HWND> modifiedViews;
    int activeModified = 0;
    int repaints = 0;
    std::vector<std::string> logs;
    // The point CursorWorldPoint answers while cursorGiven is nonzero.
    HostPoint cursor{};
    int cursorGiven = 1;  // 0: no cursor point can be read (the point answered is the zero point)
    double scale = 1.0;
    int currentPage = 0;
    // Per-view input factor; a view without an entry answers 1.0.
    std::map<HWND, double> inputFactors;

    const ElementServiceSettings& Settings() override { return settings; }
    HWND MainWindow() override { return nullptr; }
    HWND ActiveView() override { return active; }
    // Uses find rather than operator[], so asking about an unknown view answers null and adds no
    // entry.
    void* ViewDatabase(HWND view) override
    {
        auto it = databases.find(view);
        return it != databases.end() ? it->second : nullptr;
    }
    // The drawing block of a view: the engine reads the database record at offset 20.
    std::map<HWND, std::vector<uint8_t>> blocks;
    // Each call refills the view's block with zeroes and copies the database pointer in again, so
    // anything written into a block returned earlier is wiped. A view without a database gets null
    // and no block.
    void* ViewDataBlock(HWND view) override
    {
        void* db = ViewDatabase(view);
        if (db == nullptr) return nullptr;
        // operator[] creates the view's block on first use.
        std::vector<uint8_t>& block = blocks[view];
        block.assign(871, 0);
        std::memcpy(block.data() + 20, &db, sizeof db);
        return block.data();
    }
    // Linear search in map order: if two views share a database, the one with the smaller handle
    // value is answered.
    HWND FindViewByDatabase(void* db) override
    {
        for (auto& entry : databases)
            if (entry.second == db) return entry.first;
        return nullptr;
    }
    // One scale for every view, whatever view is asked.
    double ViewModeScale(HWND) override { return scale; }
    void RedrawElementInViews(HWND view, int mode, void* element) override { redraws.push_back({view, mode, element}); }
    void RedrawMarkInViews(HWND view, int mode, void* mark) override { redraws.push_back({view, mode, mark}); }
    // Records like the other redraws and always reports success.
    int DrawMarkInView(HWND view, int mode, void* mark) override
    {
        redraws.push_back({view, mode, mark});
        return 1;
    }
    void SetViewModified(HWND view) override { modifiedViews.push_back(view); }
    void SetActiveDrawingModified() override { ++activeModified; }
    void ShowElementCountAndRepaint(HWND) override { ++repaints; }
    int CurrentPage() override { return currentPage; }
    double InputScaleFactor(HWND view) override
    {
        auto it = inputFactors.find(view);
        return it != inputFactors.end() ? it->second : 1.0;
    }
    // With cursorGiven zero the point is zeroed, so callers must judge by the return value, not by
    // the point.
    int CursorWorldPoint(HostPoint* point) override
    {
        *point = cursorGiven ? cursor : HostPoint{};
        return cursorGiven;
    }
    void FocusView(HWND) override {}
    std::vector<std::string> opened;
    // What OpenDrawingFile answers. The default 2 differs from the 1 answered when an already open
    // view is activated, so a test can tell which path ran.
    int openAnswer = 2;
    // Path to the view showing that file. FindViewByFileName matches the exact string, so case and
    // separators must agree.
    std::map<std::string, HWND> files;
    std::vector<HWND> activated, closed;
    int closeAnswer = 1;  // 0: the window stayed (its save question was cancelled)
    int untouchedClosed = 0;
    std::vector<int> keepCommand;
    HWND FindViewByFileName(const char* path) override
    {
        auto it = files.find(path);
        return it != files.end() ? it->second : nullptr;
    }
    // Alongside the path, keeps the open switch as it stands during the open, so a test sees that
    // state and not only the one after the service returns.
    int OpenDrawingFile(const char* path) override
    {
        opened.push_back(path);
        closeUntouchedAtOpen.push_back(IsCloseUntouchedOnOpen());
        return openAnswer;
    }
    // Parallel to opened: entry i is the switch value at the time path i was opened.
    std::vector<int> closeUntouchedAtOpen;
    void ActivateView(HWND v) override { activated.push_back(v); }
    int CloseViewByCommand(HWND v) override
    {
        closed.push_back(v);
        return closeAnswer;
    }
    void CloseUntouchedViews() override { ++untouchedClosed; }
    void SetKeepCommandOnClose(int on) override { keepCommand.push_back(on); }
    // Always answers IDOK, whatever buttons the flags ask for.
    int ShowMessage(const char* text, const char* caption, UINT) override
    {
        messages.push_back({text, caption});
        return IDOK;
    }
    int AskYesNoCancel(const char* question) override
    {
        questions.push_back(question);
        if (answers.empty()) return IDCANCEL;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void AlertSound(int kind) override { sounds.push_back(kind); }
    // Only the text is kept; the level and the second string are dropped.
    void WriteLog(int, const char*, const char* text) override { logs.push_back(text); }
};

// A figure-group header of one line member (box and origin as given in the record).
inline void* MakeFigureHeader(void* db, FigureHeaderRecord header = FigureHeaderRecord{})
{
    // The header is stamped with the figure-header type before the engine builds the group head
    // from it; one line member is then added so the group is not empty.
    SetHeader(header.header, kElementFigureHeader);
    void* h = ZUriCreateFgroupHead(&header, db);
    ElementRecord line = MakeLine(0, 0, 1, 1);
    ZUriAppendMemberElement(&line, h, db);
    return h;
}

// An unscaled, unturned instance record of a figure group.
inline FigureReferenceRecord MakeInstanceRecord()
{
    // Zero-initialised, so every field other than the two scales (offsets, turn) is zero.
    FigureReferenceRecord ref{};
    SetHeader(ref.header, kElementFigureReference);
    ref.scaleX = ref.scaleY = 1;
    return ref;
}

// A one-line text in the stroke font, base point 1 at (x, y).
inline TextRecord MakeVectorText(const char* text, double x, double y)
{
    TextRecord t{};
    SetHeader(t.header, kElementText);
    t.header[13] = 1;
    t.height = 10;
    t.widthRatio = 1;
    // Copying at most size-1 bytes into a zero-filled record leaves the last byte zero, so the
    // font name stays terminated even if cut short.
    std::strncpy(t.font, "VectorFont", sizeof t.font - 1);
    t.x = x, t.y = y;
    t.text = text;
    t.nz = 1;
    return t;
}

// Distinct, non-null handle values built from n; never real windows, only compared and used as map
// keys.
inline HWND FakeView(int n) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7000 + n)); }

// One drawing view with its engine database, active, behind a fake site installed for the test.
class ElementServiceTest : public ::testing::Test {
protected:
    FakeElementSite site;
    TestDb drawing;
    HWND view = FakeView(1);

    // Connects the view to the database and makes it active before installing the site. It then
    // resets the global run state and service state, which earlier tests may have left changed.
    void SetUp() override
    {
        ASSERT_TRUE(drawing.created);
        site.databases[view] = drawing.db();
        site.active = view;
        SetElementServiceSite(&site);
        CommandRunState& run = GetCommandRunState();
        // Page refusals are reported through ShowMessage here, which PageCheckTest relies on.
        run.pageCheckMessage = 1;
        run.highlightColor = 0;
        run.undoRecording = 1;
        run.undoBeginSuppressed = 0;
        GetElementServiceState() = ElementServiceState{};
    }
    // Uninstalls the site so no later test reaches this fake after it is destroyed.
    void TearDown() override { SetElementServiceSite(nullptr); }

    // Pages whose elements may be edited (page 0 is after the database is made).
    void AllowPage(int page) { drawing.record.pageState.detectMask[page / 32] |= 1u << (page % 32); }

    void* Append(const ElementRecord& record) { return ZUriAppendElement(&record, drawing.db()); }

    // Every message must be handled; an unhandled one fails the test but its result is still
    // returned.
    static LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        bool handled = false;
        const LRESULT result = CCadSysCmdElement::Answer(message, wParam, lParam, handled);
        EXPECT_TRUE(handled) << "message " << message;
        return result;
    }
    // Passes the record's address as lParam, so the record must outlive the call.
    static LRESULT Send(UINT message, WPARAM wParam, CmdParamRecord& param)
    {
        return Send(message, wParam, reinterpret_cast<LPARAM>(&param));
    }
    CmdParamRecord ViewParam() const
    {
        CmdParamRecord p{};
        p.view = view;
        return p;
    }
    int ElementCount() { return ZUriGetElmNum(drawing.db()); }
};
