// The calculator's rules: key sequences and what the display shows, the sign rule of each
// mode, the result format and the key grid.
#include "GTest.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "dialogs/CalculatorState.h"

namespace {

// One character per key: digits, 'a' = 00, 'b' = 000, '.', '+', '-', '*', '/', '=',
// 'C' clear, 'K' OK, 'X' ｷｬﾝｾﾙ.
int KeyOf(char c)
{
    // Each digit maps to kCalcKey0 plus its value, so '7' becomes kCalcKey0 + 7; this is only
    // right while the ten digit ids are consecutive.
    if (c >= '0' && c <= '9') return kCalcKey0 + (c - '0');
    switch (c) {
    case 'a': return kCalcKey00;
    case 'b': return kCalcKey000;
    case '.': return kCalcKeyPoint;
    case '+': return kCalcKeyAdd;
    case '-': return kCalcKeySubtract;
    case '*': return kCalcKeyMultiply;
    case '/': return kCalcKeyDivide;
    case '=': return kCalcKeyEquals;
    case 'C': return kCalcKeyClear;
    case 'K': return kCalcKeyOk;
    case 'X': return kCalcKeyCancel;
    // Any other character becomes 0, and that 0 is still handed to ApplyCalculatorKey like a real
    // key.
    default: return 0;
    }
}

// Keys are applied one at a time in string order, and only the outcome of the last key is
// returned. An empty string returns None and leaves the state untouched.
CalcOutcome Press(CalculatorState& state, const char* keys)
{
    CalcOutcome last = CalcOutcome::None;
    for (const char* k = keys; *k; ++k) last = ApplyCalculatorKey(state, KeyOf(*k));
    return last;
}

struct SequenceCase {
    const char* keys;
    const char* display;
};

class CalculatorSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(CalculatorSequence, ShowsTheDisplay)
{
    CalculatorState state;
    // Mode 1 is one of the modes that accept any sign (see the sign-rule cases), so these
    // sequences check only the display.
    ResetCalculatorState(state, 1, nullptr);
    Press(state, GetParam().keys);
    EXPECT_STREQ(state.display, GetParam().display) << "keys " << GetParam().keys;
}

// The last three cases cover large results. Eight factors of 1000 make 1e24, which is printed
// digit for digit as its nearest double. Eleven factors make 1e33, which is printed in exponent
// form, as is the 42-digit product of three 14-digit operands.
INSTANTIATE_TEST_SUITE_P(
    Keys, CalculatorSequence,
    testing::Values(SequenceCase{"5+3=", "8"},
                    SequenceCase{"5+3", "3"},                // OK would take this as it stands
                    SequenceCase{"-5=", "-5"},               // a minus at the start signs the number
                    SequenceCase{"0.5*2=", "1"},
                    SequenceCase{"3-3-5=", "5"},             // subtraction from 0 gives the operand
                    SequenceCase{"7/0=", "7"},               // division skipped, accumulator shown
                    SequenceCase{"000", "0"},                // zeros at the start add nothing
                    SequenceCase{"5b", "5000"},
                    SequenceCase{"5a", "500"},
                    SequenceCase{"1/3=", "0.333333"},
                    SequenceCase{"5/2=", "2.5"},
                    SequenceCase{"1..5", "1.5"},             // a second point is refused
                    SequenceCase{".5", "0.5"},
                    SequenceCase{"12345678901234", "12345678901234"},
                    SequenceCase{"123456789012345", "12345678901234"},  // the 15th digit is ignored
                    SequenceCase{"1234567890123b", "1234567890123000"}, // zeros may bring it to 16
                    SequenceCase{"12345678901234.", "12345678901234"},
                    SequenceCase{"5+3C", "0"},
                    SequenceCase{"5+3C2=", "2"},             // clear forgets the operation
                    SequenceCase{"5+=", "10"},               // = repeats with the display
                    SequenceCase{"2*3+4=", "10"},            // left to right
                    SequenceCase{"2+3*4=", "20"},
                    SequenceCase{"9=", "9"},                 // = without an operation does nothing
                    SequenceCase{"5+-3=", "2"},              // the later operator key is the one applied
                    SequenceCase{"1.5+1.25=", "2.75"},
                    SequenceCase{"8=4", "84"},               // = without an operation starts no new number
                    SequenceCase{"2+3=4+1=", "5"},           // a number after = starts over
                    SequenceCase{"99999999999999*99999999999999*99999999999999=",
                                 "9.9999999999997e+41"},     // too long for the display
                    SequenceCase{"1b*1b*1b*1b*1b*1b*1b*1b=", "999999999999999983222784"},
                    SequenceCase{"1b*1b*1b*1b*1b*1b*1b*1b*1b*1b*1b=", "1e+33"}));

TEST(CalculatorState, MinusAfterAResultSubtracts)
{
    CalculatorState state;
    ResetCalculatorState(state, 1, nullptr);
    // With no operation pending, "5=" leaves 5 in the accumulator, which is what makes the
    // following minus an operation.
    Press(state, "5=");
    // 5 - 2 is worked out on "=", giving 3.
    Press(state, "-2=");
    // 5 = leaves the accumulator at 5: the minus is an operation, not a sign.
    EXPECT_EQ(state.negativePending, 0);
    EXPECT_STREQ(state.display, "3");
}

TEST(CalculatorState, NegativePendingSurvivesClearAndEquals)
{
    CalculatorState state;
    ResetCalculatorState(state, 1, nullptr);
    // A minus before any number only sets the sign flag; nothing is subtracted.
    Press(state, "-");
    EXPECT_EQ(state.negativePending, 1);
    // Neither clear nor an equals without an operation resets the flag.
    Press(state, "C=");
    EXPECT_EQ(state.negativePending, 1);
    // The first digit uses up the flag and shows as a negative number.
    Press(state, "4");
    EXPECT_STREQ(state.display, "-4");
    EXPECT_EQ(state.negativePending, 0);
}

TEST(CalculatorState, DivisionByZeroIsReportedAndKeepsTheAccumulator)
{
    CalculatorState state;
    ResetCalculatorState(state, 1, nullptr);
    // The flag is set by hand, so the later check shows that the failed division clears it.
    state.operatorKeyDown = 1;
    // Press returns the outcome of '=', so the divide-by-zero report comes from the equals key and
    // not from '/' or '0'.
    EXPECT_EQ(Press(state, "7/0="), CalcOutcome::DivideByZero);
    EXPECT_EQ(state.accumulator, 7.0);
    EXPECT_EQ(state.operatorKeyDown, 0);
    // The calculator goes on working.
    Press(state, "+1=");
    EXPECT_STREQ(state.display, "8");
}

struct SignCase {
    int mode;
    const char* keys;
    CalcOutcome outcome;
};

class CalculatorSignRule : public testing::TestWithParam<SignCase> {};

TEST_P(CalculatorSignRule, OkFollowsTheMode)
{
    const SignCase& c = GetParam();
    CalculatorState state;
    ResetCalculatorState(state, c.mode, nullptr);
    // 'K' is appended so that Press returns the outcome of the OK key itself.
    std::string keys = std::string(c.keys) + "K";
    EXPECT_EQ(Press(state, keys.c_str()), c.outcome) << "mode " << c.mode << " keys " << c.keys;
    // Acceptance closes the calculator (open 0) with result 1. A refusal leaves it open.
    EXPECT_EQ(state.open, c.outcome == CalcOutcome::Accepted ? 0 : 1);
    if (c.outcome == CalcOutcome::Accepted) {
        EXPECT_EQ(state.result, 1);
    }
}

// Modes 1 and 4 accept negatives. Modes 2 and 5 refuse negatives but accept 0. Modes 3 and 6
// refuse 0 as well as negatives. An empty key string tests the value left by the reset: mode 1 and
// mode 2 accept it, while mode 3 refuses it as not positive.
INSTANTIATE_TEST_SUITE_P(
    Modes, CalculatorSignRule,
    testing::Values(SignCase{1, "-1=", CalcOutcome::Accepted}, SignCase{4, "-1=", CalcOutcome::Accepted},
                    SignCase{1, "", CalcOutcome::Accepted},
                    SignCase{2, "-1=", CalcOutcome::RefusedNegative},
                    SignCase{5, "-1=", CalcOutcome::RefusedNegative}, SignCase{2, "", CalcOutcome::Accepted},
                    SignCase{5, "0", CalcOutcome::Accepted}, SignCase{2, "3", CalcOutcome::Accepted},
                    SignCase{3, "", CalcOutcome::RefusedNotPositive},
                    SignCase{6, "0", CalcOutcome::RefusedNotPositive},
                    SignCase{3, "-2=", CalcOutcome::RefusedNotPositive},
                    SignCase{3, "0.1", CalcOutcome::Accepted}, SignCase{6, "7", CalcOutcome::Accepted},
                    // A mode outside 0 to 7 takes any value.
                    SignCase{9, "-1=", CalcOutcome::Accepted}, SignCase{-3, "-1=", CalcOutcome::Accepted}));

TEST(CalculatorState, RefusedOkKeepsTheCalculatorUsable)
{
    CalculatorState state;
    ResetCalculatorState(state, 3, nullptr);
    EXPECT_EQ(Press(state, "K"), CalcOutcome::RefusedNotPositive);
    // After a refusal the next digit still enters a number, and the next OK is judged on it.
    EXPECT_EQ(Press(state, "4K"), CalcOutcome::Accepted);
    EXPECT_STREQ(state.display, "4");
}

TEST(CalculatorState, CancelEndsWithResultZero)
{
    CalculatorState state;
    ResetCalculatorState(state, 3, nullptr);
    // Result is preset to 1 so that the check below shows cancel writes 0 and does not just leave
    // the field alone.
    state.result = 1;
    EXPECT_EQ(Press(state, "12X"), CalcOutcome::Cancelled);
    EXPECT_EQ(state.result, 0);
    EXPECT_EQ(state.open, 0);
    // Cancel keeps the display as the typed value "12".
    EXPECT_STREQ(state.display, "12");
}

TEST(CalculatorState, TextModes)
{
    const struct {
        int mode;
        int text;
    } cases[] = {{0, 1}, {7, 1}, {1, 0}, {3, 0}, {6, 0}, {8, 0}, {-1, 0}};
    // Only modes 0 and 7 are text modes. The out-of-range values 8 and -1 are not.
    for (const auto& c : cases) EXPECT_EQ(IsCalculatorTextMode(c.mode), c.text) << c.mode;
    // Out-of-range modes (8, -1) normalise to 1, while a mode in range, such as 5, is kept.
    EXPECT_EQ(NormaliseCalculatorMode(8), 1);
    EXPECT_EQ(NormaliseCalculatorMode(-1), 1);
    EXPECT_EQ(NormaliseCalculatorMode(5), 5);
}

TEST(CalculatorState, ResultFormat)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{8, "8"},          {2.5, "2.5"},           {1.0 / 3, "0.333333"}, {-0.25, "-0.25"},
                 {100, "100"},      {1e22, "10000000000000000000000"},
                 {-1e23, "-99999999999999991611392"}, {1e32, "1e+32"}, {-1e31, "-1e+31"},
                 {1.5e300, "1.5e+300"}, {0, "0"}};
    for (const auto& c : cases) {
        char out[32];
        FormatCalculatorResult(c.value, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.value;
        // Every case must fit the 32-byte buffer with its terminator, so at most 31 characters.
        EXPECT_LE(std::strlen(out), 31u);
    }
}

TEST(CalculatorState, CaptionIsCutOnACharacterBoundary)
{
    CalculatorState state;
    // An empty caption and a null caption both fall back to the default caption.
    SetCalculatorCaption(state, "");
    EXPECT_STREQ(state.caption, "数値入力");
    SetCalculatorCaption(state, nullptr);
    EXPECT_STREQ(state.caption, "数値入力");
    // 63 bytes of a panel text: "A" and then 31 double-byte characters.
    std::string longCaption = "A";
    // Each "あ" adds two bytes, so the caption is 1 + 31 * 2 = 63 bytes.
    for (int i = 0; i < 31; ++i) longCaption += "あ";
    SetCalculatorCaption(state, longCaption.c_str());
    // The cut is at 31 bytes. With the leading "A", byte 31 ends the fifteenth double-byte
    // character, so nothing is split.
    EXPECT_EQ(std::strlen(state.caption), 31u);
    EXPECT_EQ(std::string(state.caption), longCaption.substr(0, 31));
    // Without the "A" the 31st byte would split a character: 30 bytes are kept.
    SetCalculatorCaption(state, longCaption.c_str() + 1);
    // Without "A", 31 bytes would end halfway through the sixteenth character, so the cut falls
    // back to 30.
    EXPECT_EQ(std::strlen(state.caption), 30u);
}

TEST(CalculatorState, KeyGrid)
{
    const CDentakuButton* keys = CalculatorKeys();
    const struct {
        int id;
        RECT rect;
    } cases[] = {{2007, {5, 38, 35, 68}},      {kCalcKeyClear, {129, 38, 159, 68}},
                 {2001, {5, 100, 35, 130}},    {kCalcKeyAdd, {129, 100, 159, 161}},
                 {kCalcKey000, {67, 131, 97, 161}}, {kCalcKeyOk, {5, 173, 70, 203}},
                 {kCalcKeyCancel, {94, 173, 159, 203}}};
    for (const auto& c : cases) {
        const int index = CalculatorKeyIndexOf(c.id);
        // CalculatorKeyIndexOf gives a negative index for an unknown id. ASSERT stops the test
        // before keys[index] could be read with that index.
        ASSERT_GE(index, 0) << c.id;
        EXPECT_EQ(keys[index].rect.left, c.rect.left) << c.id;
        EXPECT_EQ(keys[index].rect.top, c.rect.top) << c.id;
        // Right and bottom are inclusive values, as the hit test below shows: (35, 68) still hits
        // key 2007 and (36, 50) hits 2008.
        EXPECT_EQ(keys[index].rect.right, c.rect.right) << c.id;
        EXPECT_EQ(keys[index].rect.bottom, c.rect.bottom) << c.id;
    }
    // Edges belong to the key (neighbours meet without a gap); the space between OK and ｷｬﾝｾﾙ
    // and the margins belong to none.
    const struct {
        POINT at;
        int id;
    } hits[] = {{{5, 38}, 2007},   {{35, 68}, 2007},          {{36, 50}, 2008}, {{150, 150}, kCalcKeyAdd},
                {{80, 180}, -1},   {{159, 203}, kCalcKeyCancel}, {{4, 40}, -1}, {{20, 10}, -1}};
    for (const auto& h : hits) {
        const int index = CalculatorKeyAt(h.at);
        // CalculatorKeyAt returns an index into the key array, or a negative value for a miss.
        EXPECT_EQ(index < 0 ? -1 : keys[index].id, h.id) << h.at.x << "," << h.at.y;
    }
}

TEST(CalculatorState, PlacementKeepsTheCalculatorOnTheMonitor)
{
    const RECT monitor = {0, 0, 1024, 768};
    const SIZE frame = {3, 3};
    const struct {
        POINT cursor;
        POINT at;
    } cases[] = {
        {{500, 400}, {500 - 88, 400 - 4 * (241 / 5)}},  // cursor over the lower fifth
        {{1000, 400}, {1024 - 176, 400 - 4 * (241 / 5)}},
        {{10, 400}, {3, 400 - 4 * (241 / 5)}},
        {{500, 20}, {412, 3}},
        {{500, 760}, {412, 768 - 241}},
    };
    for (const auto& c : cases) {
        const POINT at = PlaceCalculator(c.cursor, 176, 241, monitor, frame);
        EXPECT_EQ(at.x, c.at.x) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(at.y, c.at.y) << c.cursor.x << "," << c.cursor.y;
    }
}

}  // namespace
