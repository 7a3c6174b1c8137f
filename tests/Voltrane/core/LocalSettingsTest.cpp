// The per-user records: tolerances, the apply and gather steps and "LocalSettings.ini".
#include "GTest.h"

#include "SettingsSandbox.h"
#include "commands/MarkServices.h"
#include "core/LocalSettings.h"

// A default setup starts with 7 length digits, and UpdateEpsValues(false) brings it to 5, giving
// tolerances of 0.000001 for length and 0.0001 for angle. The case table then shows which pairs
// are kept: 2/5 and 3/4 stay as they are, while 1/6 and 6/1 both fall back to 5 and 3. Passing
// true resets both counts to 5 and 3 whatever they held, here after the last case left 3 and 4.
TEST(LocalSettings, ToleranceDigits)
{
    LocalSettingsSetup setup;
    EXPECT_EQ(setup.iDigit_dEps, 7);
    setup.UpdateEpsValues(false);
    EXPECT_EQ(setup.iDigit_dEps, 5);
    EXPECT_DOUBLE_EQ(setup.lengthTolerance, 0.000001);
    EXPECT_DOUBLE_EQ(setup.angleTolerance, 0.0001);
    // Each row gives the length and angle digits set before the call and the values expected after
    // it.
    const struct {
        int length, angle, lengthAfter, angleAfter;
    } cases[] = {{2, 5, 2, 5}, {1, 6, 5, 3}, {6, 1, 5, 3}, {3, 4, 3, 4}};
    for (const auto& c : cases) {
        setup.iDigit_dEps = c.length;
        setup.iDigit_dEpsAngle = c.angle;
        setup.UpdateEpsValues(false);
        EXPECT_EQ(setup.iDigit_dEps, c.lengthAfter);
        EXPECT_EQ(setup.iDigit_dEpsAngle, c.angleAfter);
    }
    setup.UpdateEpsValues(true);
    EXPECT_EQ(setup.iDigit_dEps, 5);
    EXPECT_EQ(setup.iDigit_dEpsAngle, 3);

    // GetDefaultEpsDigits fills arrays of three entries, of which only four are checked. The last
    // call passes two null pointers and must return without writing through either of them.
    int length[3] = {}, angle[3] = {};
    LocalSettingsSetup::GetDefaultEpsDigits(length, angle);
    EXPECT_EQ(length[0], 5);
    EXPECT_EQ(length[1], 2);
    EXPECT_EQ(angle[0], 3);
    EXPECT_EQ(angle[2], 5);
    LocalSettingsSetup::GetDefaultEpsDigits(nullptr, nullptr);
}

// ApplyAll publishes the setup record into the live record and the runtime records. LMsFg 105 is
// expected to arrive as 104 | 0x20 | 0x40. iGridNoDetFlg 1 becomes 0 when iGridCutFg is 0, and
// iRMenuFg 0 becomes 1. The rubber band colour and cursor step reach the config runtime.
TEST(LocalSettings, ApplyAndGather)
{
    SettingsSandbox sandbox;
    LocalSettingsSetup& setup = GetCadSystem().setup;
    setup = LocalSettingsSetup();
    setup.LMsFg = 105;
    setup.iGridCutFg = 0;
    setup.iGridNoDetFlg = 1;
    setup.iRMenuFg = 0;
    setup.lMenuMode = 4;
    setup.iRubberCol = 12;
    setup.CursorRate = 12.5;
    // The tool menu's last position is set to 0 first, and after ApplyAll the setup's own
    // lMenuMode reads 0 instead of 4, so ApplyAll writes back into the record it applies.
    GetMenuSettingsRuntime().tmenuLastPos = 0;
    setup.ApplyAll();
    const LocalSettingsSetup& live = GetLocalSettingsLive().setup;
    EXPECT_EQ(live.LMsFg, 104 | 0x20 | 0x40);
    EXPECT_EQ(live.iGridNoDetFlg, 0);
    EXPECT_EQ(live.iRMenuFg, 1);
    EXPECT_EQ(setup.lMenuMode, 0);
    EXPECT_EQ(GetConfigDataRuntime().rubberBandColor, 12);
    EXPECT_EQ(GetConfigDataRuntime().keyCursorStep, 12.5);
    EXPECT_EQ(live.iDigit_dEps, 5);

    // Gather goes the other way: the undo count, cursor step and background mode are copied from
    // the live and runtime state into the setup record, while LMsFg keeps the value ApplyAll
    // produced.
    GetLocalSettingsLive().setup.iUndoCount = 99;
    GetConfigDataRuntime().keyCursorStep = 7.0;
    SetDrawingBackgroundMode(2);
    setup.Gather();
    // The background mode is reset right after Gather so that later tests do not start with mode
    // 2.
    SetDrawingBackgroundMode(0);
    EXPECT_EQ(setup.bBkColor, 2);
    EXPECT_EQ(setup.iUndoCount, 99);
    EXPECT_EQ(setup.CursorRate, 7.0);
    EXPECT_EQ(setup.LMsFg, 104 | 0x20 | 0x40);
}

// Apply moves the stored window onto the screen. A left edge of 5000 becomes 0. Negative corners
// become 0 and the last two values are raised to 100. A window larger than the screen gets top 0
// and the screen's width and height. One that fits near the bottom-right edge is kept as stored.
TEST(LocalSettings, WindowIsClampedToTheScreen)
{
    SettingsSandbox sandbox;
    const long width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const struct {
        RectEx stored, applied;
    } cases[] = {
        {{5000, 20, 800, 600}, {0, 20, 800, 600}},
        {{-3, -1, 50, 60}, {0, 0, 100, 100}},
        {{10, height - 5, width + 50, height + 50}, {10, 0, width, height}},
        {{width - 10, height - 10, 500, 400}, {width - 10, height - 10, 500, 400}},
    };
    for (const auto& c : cases) {
        LocalSettingsWindow window;
        window.Screen = c.stored;
        // MOUSE is applied alongside the rectangle and must show up as the live mouse mode on
        // every case.
        window.MOUSE = 3;
        window.Apply();
        EXPECT_EQ(window.Screen.left, c.applied.left);
        EXPECT_EQ(window.Screen.top, c.applied.top);
        EXPECT_EQ(window.Screen.right, c.applied.right);
        EXPECT_EQ(window.Screen.bottom, c.applied.bottom);
        EXPECT_EQ(GetMenuSettingsRuntime().mainWindowRect.left, c.applied.left);
        EXPECT_EQ(GetLocalSettingsLive().mouseMode, 3);
    }
    // A default-constructed window holds the screen size minus 2 in its last two values. Apply on
    // it fills TbarDisp with 17 entries of "0,1,1,6", but a one-entry list that was already set is
    // left with its single entry.
    LocalSettingsWindow fresh;
    EXPECT_EQ(fresh.Screen.right, width - 2);
    EXPECT_EQ(fresh.Screen.bottom, height - 2);
    fresh.Apply();
    ASSERT_EQ(fresh.TbarDisp.size(), 17u);
    EXPECT_EQ(fresh.TbarDisp[3], "0,1,1,6");
    EXPECT_EQ(fresh.TbarDisp[16], "0,1,1,6");
    LocalSettingsWindow one;
    one.TbarDisp = {"9,9,9,9"};
    one.Apply();
    EXPECT_EQ(one.TbarDisp.size(), 1u);
    // Gather copies the main window rectangle and the live mouse mode back into the window record.
    GetMenuSettingsRuntime().mainWindowRect = {1, 2, 300, 400};
    GetLocalSettingsLive().mouseMode = 5;
    one.Gather();
    EXPECT_EQ(one.Screen.right, 300);
    EXPECT_EQ(one.MOUSE, 5);
}

// ReadIniValues publishes the [System] and [Mouse] keys into the live record. The iCursorFindArea
// of 999 is refused, so 8 is kept and the pick aperture is not changed. Keys absent from the file
// give nLogKeepDays 7 and iDispDrawLevel 1. Because iEpsMode is present, the length digits set
// beforehand survive the read.
TEST(LocalSettings, IniValues)
{
    SettingsSandbox sandbox;
    const std::string ini = sandbox.Folder().File("LocalSettings.ini");
    ASSERT_TRUE(SettingsSandbox::WriteFile(ini,
                                           "[System]\r\niPanelCaption=15\r\niEpsMode=0\r\niHighlightColor=6\r\n"
                                           "iDrawColorMode=1\r\niDrawColor=9\r\n[Mouse]\r\niCursorFindArea=999\r\n"
                                           "iMouseWheelZoomType=2\r\n"));
    LocalSettingsSetup& setup = GetCadSystem().setup;
    setup.iDigit_dEps = 4;
    // The aperture is read before the load so it can be compared after it.
    const int aperture = GetPickAperture();
    setup.ReadIniValues(ini);
    const LocalSettingsLive& live = GetLocalSettingsLive();
    EXPECT_EQ(live.iPanelCaption, 15);
    EXPECT_EQ(live.iHighlightColor, 6);
    EXPECT_EQ(live.iMouseWheelZoomType, 2);
    EXPECT_EQ(live.iCursorFindArea, 8);  // 999 is refused
    EXPECT_EQ(GetPickAperture(), aperture) << "the picks keep their aperture";
    EXPECT_EQ(live.nLogKeepDays, 7);
    EXPECT_EQ(live.iDispDrawLevel, 1);
    EXPECT_EQ(setup.iDigit_dEps, 4);  // iEpsMode set: no reset

    // iEpsMode is written once as "0" when it was never set.
    const std::string other = sandbox.Folder().File("Other.ini");
    // With iEpsMode at -1, WriteIniValues writes 0 for it. Once the file holds 3, a second write
    // leaves that 3 in place. iDrawColor 9 was read earlier together with iDrawColorMode 1, and it
    // is written back here.
    GetLocalSettingsLive().iEpsMode = -1;
    GetLocalSettingsLive().iPanelCaption = 7;
    setup.WriteIniValues(other);
    EXPECT_EQ(GetPrivateProfileIntA("System", "iEpsMode", 99, other.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("System", "iDrawColor", 99, other.c_str()), 9u);
    EXPECT_EQ(GetPrivateProfileIntA("System", "iPanelCaption", 99, other.c_str()), 7u);
    WritePrivateProfileStringA("System", "iEpsMode", "3", other.c_str());
    setup.WriteIniValues(other);
    EXPECT_EQ(GetPrivateProfileIntA("System", "iEpsMode", 99, other.c_str()), 3u);

    // WriteHighlightColor returns 0 in both cases, but only the call with true writes the key;
    // after the false call, a read falls back to the default 99.
    GetLocalSettingsLive().iHighlightColor = 11;
    EXPECT_EQ(setup.WriteHighlightColor(other, false), 0);
    EXPECT_EQ(GetPrivateProfileIntA("System", "iHighlightColor", 99, other.c_str()), 99u);
    EXPECT_EQ(setup.WriteHighlightColor(other, true), 0);
    EXPECT_EQ(GetPrivateProfileIntA("System", "iHighlightColor", 99, other.c_str()), 11u);
}

// In-range values from 1 to 998 become the pick aperture. The values 0, 999 and -3 leave the
// aperture as the previous case set it, so it stays at 998 through the last three rows.
TEST(LocalSettings, CursorFindAreaBecomesThePickAperture)
{
    SettingsSandbox sandbox;
    const std::string ini = sandbox.Folder().File("LocalSettings.ini");
    const int before = GetPickAperture();
    const struct {
        const char* value;
        int aperture;
    } cases[] = {{"20", 20}, {"1", 1}, {"998", 998}, {"0", 998}, {"999", 998}, {"-3", 998}};
    for (const auto& c : cases) {
        WritePrivateProfileStringA("Mouse", "iCursorFindArea", c.value, ini.c_str());
        GetCadSystem().setup.ReadIniValues(ini);
        EXPECT_EQ(GetPickAperture(), c.aperture) << c.value;
    }
    // A null value removes the key from the file, so the next read sees no key at all.
    WritePrivateProfileStringA("Mouse", "iCursorFindArea", nullptr, ini.c_str());
    GetCadSystem().setup.ReadIniValues(ini);
    EXPECT_EQ(GetPickAperture(), 8) << "a missing key gives the default";
    // The pick aperture is process-wide, so the value saved at the start is put back.
    SetPickAperture(before);
}
