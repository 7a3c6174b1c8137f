// The start check of the frame's service table: it names the first entry nobody filled, so
// that the program refuses to start with a request nobody answers.
#include "GTest.h"

#include <string>

#include "mainframe/FrameServices.h"

namespace {

// Builds a table whose entries, every one this file names, hold do-nothing lambdas answering zero,
// null or an empty text, so that a test can empty exactly one entry and know it is the only gap
// FirstMissingFrameService can find.
FrameServices EveryEntryFilled()
{
    FrameServices s;
    // The explicit return type makes the lambda return HWND rather than the type of nullptr.
    s.getActiveView = []() -> HWND { return nullptr; };
    s.createDrawingWindow = [](HWND) -> HWND { return nullptr; };
    s.isLockedView = [](HWND) { return 0; };
    s.blinkKeyCursor = [] {};
    s.blinkFlaggedElements = [](int) {};
    s.executeServiceCommand = [](HWND, WPARAM, LPARAM) { return 0; };
    s.executeViewCommand = [](HWND, WPARAM, LPARAM) { return 0; };
    s.appendTypedKeyName = [](HWND, int) { return 0; };
    s.isPluginCommandRunning = [] { return 0; };
    s.restartBackupTimer = [] {};
    s.checkTimedBackup = [] {};
    s.closeRightMenu = [] { return 0; };
    s.restoreInputFocus = [] {};
    s.preTranslateKey = [](HWND, MSG*, void*) { return 0; };
    s.bootOptionKey = []() -> const char* { return ""; };
    s.bootOptionText = []() -> const char* { return ""; };
    s.drawingWasSaved = [] { return 0; };
    s.readConfigText = [](const char*, const char*, char*, int) { return 0; };
    return s;
}

// Pairs the name the check must report with a captureless lambda that empties that one entry;
// captureless lambdas convert to plain function pointers, which lets the cases sit in a constant
// array.
struct MissingEntry {
    const char* name;
    void (*clear)(FrameServices&);
};

// The order here does not matter to the check, since each case empties a single entry of a fresh
// full table.
const MissingEntry kMissingEntries[] = {
    {"getActiveView", [](FrameServices& s) { s.getActiveView = nullptr; }},
    {"createDrawingWindow", [](FrameServices& s) { s.createDrawingWindow = nullptr; }},
    {"isLockedView", [](FrameServices& s) { s.isLockedView = nullptr; }},
    {"blinkKeyCursor", [](FrameServices& s) { s.blinkKeyCursor = nullptr; }},
    {"blinkFlaggedElements", [](FrameServices& s) { s.blinkFlaggedElements = nullptr; }},
    {"executeServiceCommand", [](FrameServices& s) { s.executeServiceCommand = nullptr; }},
    {"executeViewCommand", [](FrameServices& s) { s.executeViewCommand = nullptr; }},
    {"appendTypedKeyName", [](FrameServices& s) { s.appendTypedKeyName = nullptr; }},
    {"isPluginCommandRunning", [](FrameServices& s) { s.isPluginCommandRunning = nullptr; }},
    {"restartBackupTimer", [](FrameServices& s) { s.restartBackupTimer = nullptr; }},
    {"checkTimedBackup", [](FrameServices& s) { s.checkTimedBackup = nullptr; }},
    {"closeRightMenu", [](FrameServices& s) { s.closeRightMenu = nullptr; }},
    {"restoreInputFocus", [](FrameServices& s) { s.restoreInputFocus = nullptr; }},
    {"preTranslateKey", [](FrameServices& s) { s.preTranslateKey = nullptr; }},
    {"bootOptionKey", [](FrameServices& s) { s.bootOptionKey = nullptr; }},
    {"bootOptionText", [](FrameServices& s) { s.bootOptionText = nullptr; }},
    {"drawingWasSaved", [](FrameServices& s) { s.drawingWasSaved = nullptr; }},
    {"readConfigText", [](FrameServices& s) { s.readConfigText = nullptr; }},
};

}  // namespace

TEST(FrameServicesCheck, AFullTableHasNothingMissing)
{
    EXPECT_EQ(FirstMissingFrameService(EveryEntryFilled()), nullptr);
}

TEST(FrameServicesCheck, EachEmptyEntryIsNamed)
{
    // Each pass starts again from a full table, so the one entry cleared is the only one the check
    // can name.
    for (const MissingEntry& entry : kMissingEntries) {
        FrameServices services = EveryEntryFilled();
        entry.clear(services);
        const char* missing = FirstMissingFrameService(services);
        // ASSERT_NE ends the test on a null answer, and the streamed name tells which cleared
        // entry went unreported.
        ASSERT_NE(missing, nullptr) << entry.name;
        EXPECT_STREQ(missing, entry.name);
    }
}

TEST(FrameServicesCheck, AnEmptyTableNamesItsFirstEntry)
{
    // A value-initialised table has every entry empty, so the name reported is the first entry the
    // check looks at.
    EXPECT_STREQ(FirstMissingFrameService(FrameServices{}), "getActiveView");
}

// The frame's calls answer "nothing done" for an empty entry, as unit tests with part of the
// table rely on; a read of the configuration leaves an empty text.
TEST(FrameServicesCheck, AnEmptyEntryAnswersNothingDone)
{
    // The global table is swapped for an empty one and put back at the end, so later tests keep
    // their services.
    const FrameServices saved = GetFrameServices();
    GetFrameServices() = FrameServices{};
    // The buffer starts with text so the test can see the call write an empty string rather than
    // leave the buffer as it was.
    char text[8] = "stale";
    // An empty entry gives -1 here, which differs from the 0 that the filled stub answers.
    EXPECT_EQ(FrameReadConfigText("DESTROY", "/NUM", text, sizeof text), -1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(FrameCreateDrawingWindow(nullptr), nullptr);
    EXPECT_EQ(FrameExecuteServiceCommand(nullptr, 1200, 0), 0);
    EXPECT_STREQ(FrameBootOptionKey(), "");
    EXPECT_STREQ(FrameBootOptionText(), "");
    GetFrameServices() = saved;
}
