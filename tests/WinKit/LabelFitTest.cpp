// One-line labels widened to their texts: a cut label grows, the control right of it on its row
// gives way with its right edge (and a combo box its dropped list) kept, and nothing else moves.
#include "GTest.h"

#include <string>

#include "WinKit/LabelFit.h"

namespace {

// A shown window with children placed in pixels, all in the Japanese face the program uses.
class Form {
public:
    // The form is a visible popup of the dialog class, 400 by 200, with a 12-pixel Shift-JIS font
    // for its children; the destructor destroys the window before deleting that font.
    Form()
    {
        m_font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック");
        m_window = CreateWindowExA(0, "#32770", "form", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr,
                                   nullptr, nullptr);
    }
    ~Form()
    {
        DestroyWindow(m_window);
        DeleteObject(m_font);
    }
    HWND Add(const char* className, const char* text, DWORD style, int x, int y, int width, int height)
    {
        HWND child = CreateWindowExA(0, className, text, WS_CHILD | style, x, y, width, height, m_window, nullptr,
                                     nullptr, nullptr);
        // Each child takes the form's font before it is measured, so text widths come from that
        // face.
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        return child;
    }
    RECT Rect(HWND child) const
    {
        RECT r = {};
        GetWindowRect(child, &r);
        // The screen rectangle is mapped into the form's client coordinates, the units given to
        // Add, so tests compare directly with the placed x and y.
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    HWND Window() const { return m_window; }

private:
    HFONT m_font = nullptr;
    HWND m_window = nullptr;
};

int ClientWidth(HWND window)
{
    RECT r = {};
    GetClientRect(window, &r);
    // The client rectangle starts at 0, so its right edge is the width.
    return r.right;
}

TEST(LabelFit, ShownTextDropsTheMnemonicMarks)
{
    Form form;
    struct Case {
        const char* text;
        DWORD style;
        const char* shown;
    };
    // "(&I)" marks a mnemonic and loses its &, "&&" shows one &, SS_NOPREFIX keeps & as typed, and
    // a trailing & with nothing after it vanishes.
    const Case cases[] = {
        {"ファイルの場所(&I):", SS_LEFT, "ファイルの場所(I):"},
        {"A&&B", SS_LEFT, "A&B"},
        {"A&B", SS_LEFT | SS_NOPREFIX, "A&B"},
        {"表示&", SS_LEFT, "表示"},
    };
    for (const Case& c : cases) {
        HWND label = form.Add("Static", c.text, WS_VISIBLE | c.style, 0, 0, 100, 16);
        EXPECT_EQ(WinKit::ShownLabelText(label), c.shown) << c.text;
    }
}

TEST(LabelFit, ACutLabelGrowsAndTheControlRightOfItGivesWay)
{
    Form form;
    const char* const text = "ファイルの場所(&I):";
    // The label spans 4 to 44 and the combo starts at 48: a 4-pixel gap that must survive the
    // widening.
    HWND label = form.Add("Static", text, WS_VISIBLE | SS_LEFT, 4, 6, 40, 16);
    // The 200-pixel height includes the dropped list, whose height is compared before and after.
    HWND combo = form.Add("ComboBox", "", WS_VISIBLE | CBS_DROPDOWNLIST, 48, 4, 252, 200);
    HWND below = form.Add("Button", "below", WS_VISIBLE, 48, 40, 80, 20);
    const RECT comboBefore = form.Rect(combo), belowBefore = form.Rect(below);
    RECT droppedBefore = {};
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&droppedBefore));
    // The test needs a label that starts cut; otherwise the fit would have nothing to change.
    ASSERT_GT(WinKit::LabelTextWidth(label), ClientWidth(label)) << "the label must start cut";

    EXPECT_EQ(WinKit::FitLabelsToTexts(form.Window()), 1);

    EXPECT_LE(WinKit::LabelTextWidth(label), ClientWidth(label));
    const RECT labelAfter = form.Rect(label), comboAfter = form.Rect(combo);
    EXPECT_EQ(labelAfter.left, 4);
    EXPECT_EQ(labelAfter.top, 6);
    EXPECT_EQ(comboAfter.left, labelAfter.right + 4) << "the gap between them is kept";
    EXPECT_EQ(comboAfter.right, comboBefore.right);
    EXPECT_EQ(comboAfter.top, comboBefore.top);
    RECT droppedAfter = {};
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&droppedAfter));
    EXPECT_EQ(droppedAfter.bottom - droppedAfter.top, droppedBefore.bottom - droppedBefore.top)
        << "the dropped list keeps its height";
    const RECT belowAfter = form.Rect(below);
    EXPECT_TRUE(EqualRect(&belowAfter, &belowBefore)) << "a control on another row stays";

    // The return value is 1 only when something moved, so a second fit on fitted labels gives 0.
    EXPECT_EQ(WinKit::FitLabelsToTexts(form.Window()), 0) << "a second fit changes nothing";
}

// The system's file dialogs lay the look-in box over the end of its label.
TEST(LabelFit, AControlLaidOverTheLabelsEndMovesOffIt)
{
    Form form;
    HWND label = form.Add("Static", "ファイルの場所(&I):", WS_VISIBLE | SS_LEFT, 4, 6, 75, 16);
    // The combo starts at 60 while the label runs to 79: with no gap to keep, it ends up 3 pixels
    // past the label's new right edge.
    HWND combo = form.Add("ComboBox", "", WS_VISIBLE | CBS_DROPDOWNLIST, 60, 4, 240, 200);
    const RECT comboBefore = form.Rect(combo);
    EXPECT_EQ(WinKit::FitLabelsToTexts(form.Window()), 1);
    const RECT labelAfter = form.Rect(label), comboAfter = form.Rect(combo);
    EXPECT_LE(WinKit::LabelTextWidth(label), ClientWidth(label));
    EXPECT_EQ(comboAfter.left, labelAfter.right + 3);
    EXPECT_EQ(comboAfter.right, comboBefore.right);
}

TEST(LabelFit, LabelsThatFitWrapOrHideAreLeftAsTheyAre)
{
    Form form;
    struct Case {
        const char* what;
        const char* text;
        DWORD style;
        int width, height;
    };
    // Each case must be left alone: a label that fits, one tall enough to wrap, a hidden one (no
    // WS_VISIBLE) and an etched picture.
    const Case cases[] = {
        {"fits", "名前:", WS_VISIBLE | SS_LEFT, 200, 16},
        {"wraps over three lines", "ファイルの場所(&I):", WS_VISIBLE | SS_LEFT, 40, 48},
        {"hidden", "ファイルの場所(&I):", SS_LEFT, 40, 16},
        {"a picture", "", WS_VISIBLE | SS_ETCHEDHORZ, 40, 16},
    };
    for (const Case& c : cases) {
        HWND label = form.Add("Static", c.text, c.style, 4, 4, c.width, c.height);
        const RECT before = form.Rect(label);
        EXPECT_EQ(WinKit::FitLabelsToTexts(form.Window()), 0) << c.what;
        const RECT after = form.Rect(label);
        EXPECT_TRUE(EqualRect(&before, &after)) << c.what;
        // Each label is destroyed so the next fit sees only its own case.
        DestroyWindow(label);
    }
}

}  // namespace
