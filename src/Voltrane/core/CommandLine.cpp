/*
 * Splits a command line into file words and start options, then acts on them. ScanCommandLine
 * walks the text byte by byte: it keeps Shift-JIS byte pairs whole, honours quotes, and asks a
 * WordEndTest whether a blank ends an unquoted word. NormaliseOption turns each option into a
 * piece of the boot key. ProcessCommandLine runs the scan through a CommandLineHost of callbacks
 * and records its results in a CommandLineState that lasts for the whole run. The program's own
 * host and state are function-local statics, and the boot key and option text stay readable
 * afterwards through GetBootOptionKey and GetBootOptionText.
 */
#include "core/CommandLine.h"

#include <cctype>
#include <cstdlib>

#include "HostMessages.h"
#include "core/CadSystem.h"
#include "core/ConfigIo.h"
#include "core/Dbcs.h"
#include "core/MessageCatalog.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsOptionWord(const std::string& word)
{
    // An empty word is never an option, so a leading blank-only or quote-only word is not mistaken
    // for one.
    return !word.empty() && (word[0] == '/' || word[0] == '-');
}

}  // namespace

std::string CommandLineScan::BootKey() const
{
    // Concatenates the options in scan order, so "/NUM" followed by "/A" gives the key "/NUM/A".
    std::string key;
    for (const std::string& option : options) key += option;
    return key;
}

std::string NormaliseOption(const std::string& word)
{
    std::string rest;
    // Starts at index 1, so the leading '/' or '-' is dropped and replaced by '/': "-a2" becomes
    // "/A".
    for (size_t i = 1; i < word.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(word[i]);
        if (IsSjisLeadByte(c) && i + 1 < word.size()) {
            // Both bytes go through toupper as the scanner always did; only ASCII changes.
            rest += static_cast<char>(std::toupper(c));
            rest += static_cast<char>(std::toupper(static_cast<unsigned char>(word[i + 1])));
            ++i;
            continue;
        }
        if (c >= '0' && c <= '9') continue;
        rest += static_cast<char>(std::toupper(c));
    }
    // When every character after the first was a digit, as in "/5", nothing is left and the option
    // becomes "/NUM".
    return rest.empty() ? std::string("/NUM") : "/" + rest;
}

CommandLineScan ScanCommandLine(const char* text, const WordEndTest& mayEndAt)
{
    CommandLineScan scan;
    // A null text gives an empty scan: no words, no options, no refusals.
    if (text == nullptr) return scan;
    const char* p = text;
    while (IsBlank(*p)) ++p;

    while (*p != '\0') {
        std::string word;
        bool quoted = false;
        if (*p == '"') {
            quoted = true;
            ++p;
        }
        while (*p != '\0') {
            char c = *p;
            // A lead byte right before the terminator is treated as a single byte, so the pair
            // read never passes the end of the text.
            if (IsSjisLeadByte(static_cast<unsigned char>(c)) && p[1] != '\0') {
                word += c;
                word += p[1];
                p += 2;
                continue;
            }
            if (quoted) {
                if (c == '"') {
                    quoted = false;
                } else {
                    word += c;
                }
                ++p;
                continue;
            }
            if (c == '"') {
                // A quote in the middle of a word starts a quoted part of it.
                quoted = true;
                ++p;
                continue;
            }
            if (IsBlank(c)) {
                // An option word always ends at a blank. Any other word ends there only when
                // mayEndAt accepts the text so far, or when the text itself ends.
                if (IsOptionWord(word) || (mayEndAt && mayEndAt(word))) break;
                // An unquoted path with blanks: the blank is dropped and the word goes on.
                ++p;
                continue;
            }
            word += c;
            ++p;
        }
        while (IsBlank(*p)) ++p;
        // A quoted empty word such as "" produces nothing and is skipped.
        if (word.empty()) continue;

        // A word of 260 bytes or more is refused whole, whether it is a file word or an option.
        if (word.size() >= kCommandLineTextSize) {
            scan.refused.push_back(word);
            continue;
        }
        if (IsOptionWord(word)) {
            // After ten stored options, later options are neither stored nor refused, though they
            // still reach rawOptions below when there is room.
            if (scan.options.size() < kMaxCommandLineOptions) {
                std::string option = NormaliseOption(word);
                // The whole key, not just this option, must stay under 260 bytes; an option that
                // would push it over is refused.
                std::string key = scan.BootKey() + option;
                if (key.size() < kCommandLineTextSize) {
                    scan.options.push_back(option);
                } else {
                    scan.refused.push_back(word);
                }
            }
            // The typed word goes into rawOptions even when it was refused above. A word that does
            // not fit only sets the flag, so a later, shorter option can still be appended.
            if (scan.rawOptions.size() + word.size() < kCommandLineTextSize) {
                scan.rawOptions += word;
            } else {
                scan.optionsTruncated = true;
            }
            continue;
        }
        scan.words.push_back(word);
    }
    return scan;
}

CommandLineState& GetCommandLineState()
{
    // A single state object for the whole run, created on the first call.
    static CommandLineState state;
    return state;
}

int ProcessCommandLine(HWND window, const char* text, int showCommand,
                       const CommandLineHost& host, CommandLineState& state)
{
    // A negative show command or a null window leaves the window as it is.
    if (showCommand >= 0 && window != nullptr) {
        ShowWindow(window, showCommand);
        UpdateWindow(window);
    }
    if (text == nullptr || *text == '\0') {
        // An empty command line is not scanned; it asks for an empty drawing window only when the
        // setting wants one and a post callback is set.
        if (host.startOpenDialogWanted && host.startOpenDialogWanted() && host.post) {
            host.post(window, WM_CADDB_NEW_WINDOW, 0, 0);
            state.newWindowPosted = 1;
        }
        return 1;
    }

    // Lets a blank end an unquoted word as soon as the text so far is a drawing file by extension
    // or names an existing file.
    auto mayEnd = [&host](const std::string& word) {
        return (host.isDrawingFile && host.isDrawingFile(word)) ||
               (host.fileExists && host.fileExists(word));
    };
    CommandLineScan scan = ScanCommandLine(text, mayEnd);

    for (const std::string& word : scan.words) {
        // Each word is handled in order. An existing file is brought forward and opened, and
        // fileOpened is set only when the frame answers non-zero; any other word is brought
        // forward and shown as an error.
        if (host.fileExists && host.fileExists(word)) {
            state.fileFound = 1;
            if (host.bringForward) host.bringForward(window);
            if (host.openFile && host.openFile(window, word) != 0) state.fileOpened = 1;
        } else {
            if (host.bringForward) host.bringForward(window);
            if (host.showError) host.showError(window, word);
        }
    }
    for (const std::string& word : scan.refused) {
        // Refused words are reported only after every file word has been handled.
        if (host.showError) host.showError(window, word);
    }

    // With nothing opened the user gets an empty drawing window, as for an empty command line.
    if (state.fileOpened == 0 && host.post) {
        host.post(window, WM_CADDB_NEW_WINDOW, 0, 0);
        state.newWindowPosted = 1;
    }

    if (!scan.options.empty()) {
        // A minimised window is restored before the boot command runs.
        if (window != nullptr && IsIconic(window)) ShowWindow(window, SW_SHOWNORMAL);
        state.bootKey = scan.BootKey();
        std::string value = host.readBootCommand ? host.readBootCommand(state.bootKey) : std::string();
        // An empty value, non-numeric text or "0" gives command 0, so nothing is posted and
        // startActionDone stays 0.
        int command = value.empty() ? 0 : std::atoi(value.c_str());
        if (command > 0) {
            // The option text is copied into the run's state because the posted lParam is read
            // after this function returns, when the scan's strings no longer exist.
            DbcsCopy(state.bootOptionText, sizeof state.bootOptionText, scan.rawOptions.c_str());
            if (host.post)
                host.post(window, WM_COMMAND, static_cast<WPARAM>(command),
                          reinterpret_cast<LPARAM>(state.bootOptionText));
            state.startActionDone = 1;
        }
    }
    return 1;
}

std::string FormatFileNotFoundMessage(const std::string& word)
{
    // The word is cut so that the text always fits the 400-byte message buffer.
    char shown[kCommandLineTextSize] = {};
    DbcsCopy(shown, sizeof shown, word.c_str());
    char text[400] = {};
    // GetMessageText(5121) supplies the format string, and the cut word fills it.
    wsprintfA(text, GetMessageText(5121), shown);
    return text;
}

static void BringWindowForward(HWND window)
{
    if (window == nullptr) return;
    // A minimised window is only restored; a visible one is brought to the foreground, activated,
    // and put at the top of the z-order without moving or resizing it.
    if (IsIconic(window)) {
        ShowWindow(window, SW_SHOWNORMAL);
        return;
    }
    SetForegroundWindow(window);
    SetActiveWindow(window);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

// The calls core answers itself; the first start stage adds the rest.
CommandLineHost CoreCommandLineHost()
{
    CommandLineHost host;
    host.openFile = [](HWND window, const std::string& word) {
        // SendMessageA waits for the frame's answer, so the word's c_str stays valid for the whole
        // request.
        return SendMessageA(window, WM_CADDB_OPEN_FILE, 0, reinterpret_cast<LPARAM>(word.c_str()));
    };
    host.readBootCommand = [](const std::string& key) {
        char value[80] = {};
        // A missing key yields the empty default, which ProcessCommandLine reads as no boot
        // command.
        ReadConfigValue(value, 5, sizeof value, "BOOT", key.c_str(), "");
        return std::string(value);
    };
    host.startOpenDialogWanted = [] { return GetCadSystem().setup.iStartOpenDlgFg != 0; };
    host.bringForward = BringWindowForward;
    host.post = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // The boot command goes to the main frame, whichever window the scan serves.
        HWND target = message == WM_COMMAND && GetMainFrameWnd() != nullptr ? GetMainFrameWnd() : window;
        PostMessageA(target, message, wParam, lParam);
    };
    return host;
}

}  // namespace

CommandLineHost& ProgramCommandLineHost()
{
    // Built once on the first call; because it is returned by reference, the first start stage
    // fills the remaining callbacks into this same host.
    static CommandLineHost host = CoreCommandLineHost();
    return host;
}

int ProcessCommandLine(HWND window, const char* text, int showCommand)
{
    return ProcessCommandLine(window, text, showCommand, ProgramCommandLineHost(), GetCommandLineState());
}

const char* GetBootOptionKey() { return GetCommandLineState().bootKey.c_str(); }
const char* GetBootOptionText() { return GetCommandLineState().bootOptionText; }
