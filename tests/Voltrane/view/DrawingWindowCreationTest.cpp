// Drawing windows made for a purpose and given up when their view came out without a drawing to
// show: the further views of the active drawing, a new drawing from the new-drawing record and a
// plug-in's empty window (2424, 2539), on a real main frame with a drawing window.
#include "../commands/WiredDrawingInMainFrame.h"

#include <cstring>
#include <functional>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "HostMessages.h"
#include "drawing/NewDrawingDialog.h"
#include "view/DrawingWindowCreation.h"

namespace {

// While it lives, every drawing view made comes out broken: its drawing block unreadable (window
// long 0 blank), or its drawing without an engine database, as when the engine could make none.
class BrokenNewViews {
public:
    enum Kind { kNoBlock, kNoDatabase };

    explicit BrokenNewViews(Kind kind)
    {
        s_kind = kind;
        m_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, Break, nullptr, GetCurrentThreadId());
    }
    ~BrokenNewViews()
    {
        if (m_hook != nullptr) UnhookWindowsHookEx(m_hook);
    }
    bool Installed() const { return m_hook != nullptr; }

private:
    static LRESULT CALLBACK Break(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        char name[32] = {};
        if (code == HC_ACTION && call->message == WM_CREATE && GetClassNameA(call->hwnd, name, sizeof name) &&
            std::strcmp(name, "RiririView") == 0) {
            if (s_kind == kNoBlock) {
                SetWindowLongPtrA(call->hwnd, 0, 0);
            } else if (auto* frame = dynamic_cast<CRiririFrame*>(WinKit::CWindowImplRoot::FromHandle(GetParent(call->hwnd)))) {
                frame->Database().Free();
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static Kind s_kind;
    HHOOK m_hook = nullptr;
};

BrokenNewViews::Kind BrokenNewViews::s_kind = BrokenNewViews::kNoBlock;

// The drawing windows in the MDI client.
int DrawingWindowCount()
{
    int count = 0;
    for (HWND child = GetWindow(GetMdiClientWnd(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        ++count;
    return count;
}

// A window given up goes as a whole: out of the view table, where a handle of no window would
// end every walk over the views and hold a slot for good, and out of the frame.
TEST_F(WiredDrawingInMainFrame, AWindowGivenUpLeavesNothingInTheViewTable)
{
    HWND main = GetMainFrameWnd();
    DbInfoRecord record{};
    ASSERT_EQ(ZUriGetDBInfo(&record, block->engineDb), 1);
    const struct {
        const char* name;
        BrokenNewViews::Kind kind;
        std::function<bool()> make;
    } cases[] = {
        {"further view", BrokenNewViews::kNoBlock, [&] { return OpenFurtherDrawingView(main) != 0; }},
        {"further view A", BrokenNewViews::kNoBlock, [&] { return OpenFurtherDrawingViewVariant(main, 'A') != 0; }},
        {"further view B", BrokenNewViews::kNoBlock, [&] { return OpenFurtherDrawingViewVariant(main, 'B') != 0; }},
        {"new drawing, no block", BrokenNewViews::kNoBlock,
         [&] { return CreateDrawingFromRecord(main, record) != nullptr; }},
        {"new drawing, no database", BrokenNewViews::kNoDatabase,
         [&] { return CreateDrawingFromRecord(main, record) != nullptr; }},
        // A plug-in's empty window (2424) and its database (2539): answered 0, nothing kept.
        {"2424, no block", BrokenNewViews::kNoBlock, [&] { return SendMessageA(main, WM_CADDB_NEW_WINDOW, 0, 0) != 0; }},
        {"2424, no database", BrokenNewViews::kNoDatabase,
         [&] { return SendMessageA(main, WM_CADDB_NEW_WINDOW, 0, 0) != 0; }},
        {"2539, no block", BrokenNewViews::kNoBlock,
         [&] { return SendMessageA(main, WM_CADDB_NEW_WINDOW_DB, 0, 0) != 0; }},
        {"2539, no database", BrokenNewViews::kNoDatabase,
         [&] { return SendMessageA(main, WM_CADDB_NEW_WINDOW_DB, 0, 0) != 0; }},
    };
    const int windows = DrawingWindowCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            BrokenNewViews broken(c.kind);
            ASSERT_TRUE(broken.Installed());
            EXPECT_FALSE(c.make()) << "a broken window was handed out";
        }
        EXPECT_EQ(CountTableViews(), 1);
        EXPECT_EQ(GetViewInSlot(0), window);
        EXPECT_EQ(DrawingWindowCount(), windows) << "the window given up stays open";
        EXPECT_EQ(GetActiveView(), window);
        EXPECT_EQ(ViewCount(), 1);
    }
    // Unbroken, the same makes give windows that the table holds.
    EXPECT_TRUE(OpenFurtherDrawingView(main));
    EXPECT_NE(CreateDrawingFromRecord(main, record), nullptr);
    EXPECT_EQ(SendMessageA(main, WM_CADDB_NEW_WINDOW, 0, 0), 1);
    EXPECT_NE(SendMessageA(main, WM_CADDB_NEW_WINDOW_DB, 0, 0), 0);
    EXPECT_EQ(CountTableViews(), 5);
    EXPECT_EQ(DrawingWindowCount(), windows + 4);
}

}  // namespace
