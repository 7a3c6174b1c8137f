/*
 * Reads and writes the program's XML settings files through the archive library's wide XML
 * archives. ConfigData is stored as one "SYSTEM" record, and the per-user settings as four records
 * in a fixed order. Saving serialises into a wide string stream, converts the text to UTF-8 and
 * hands the bytes to the replacing write. Loading reads the whole file, converts it from UTF-8,
 * runs the archive and checks that only the closing tag follows the last record. The Read and
 * Write entry points work on the global CAD system object: a read that fails once sets the file
 * aside and tries again, and a second failure shows a message box.
 */
#include "core/SettingsFiles.h"

#include <shlwapi.h>

#include <cstdio>
#include <cwchar>
#include <locale>
#include <sstream>
#include <vector>

#include <boost/archive/detail/utf8_codecvt_facet.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>

#include "core/CadSystem.h"
#include "core/ProgramPaths.h"
#include "core/StartupSubsystems.h"
#include "core/WholeFileRead.h"
#include "core/ReplacingWrite.h"
#include "core/SettingsMessage.h"

namespace {

// ---- UTF-8 through the archive library's own conversion facet ----

const std::codecvt<wchar_t, char, std::mbstate_t>& Utf8Facet()
{
    // The locale is built once and owns the facet; being static it lives for the whole run, so the
    // reference use_facet returns stays valid.
    static const std::locale locale(std::locale::classic(), new boost::archive::detail::utf8_codecvt_facet);
    return std::use_facet<std::codecvt<wchar_t, char, std::mbstate_t>>(locale);
}

bool WideToUtf8(const std::wstring& wide, std::string* utf8)
{
    const auto& facet = Utf8Facet();
    std::mbstate_t state{};
    // Four bytes for each wide character plus some slack is more than any UTF-8 output of this
    // input needs, so the conversion never runs out of room.
    std::vector<char> out(wide.size() * 4 + 16);
    const wchar_t* fromNext = nullptr;
    char* toNext = nullptr;
    auto result = facet.out(state, wide.data(), wide.data() + wide.size(), fromNext, out.data(),
                            out.data() + out.size(), toNext);
    // A partial or error result fails the conversion; noconv is accepted as well as ok.
    if (result != std::codecvt_base::ok && !(result == std::codecvt_base::noconv)) return false;
    // Every input character must have been consumed, otherwise the output would be a cut-off
    // prefix.
    if (fromNext != wide.data() + wide.size()) return false;
    utf8->assign(out.data(), toNext);
    return true;
}

bool Utf8ToWide(const std::string& utf8, std::wstring* wide)
{
    const auto& facet = Utf8Facet();
    std::mbstate_t state{};
    // UTF-8 never yields more wide characters than it has bytes, so one slot per byte plus slack
    // is enough.
    std::vector<wchar_t> out(utf8.size() + 16);
    const char* fromNext = nullptr;
    wchar_t* toNext = nullptr;
    auto result = facet.in(state, utf8.data(), utf8.data() + utf8.size(), fromNext, out.data(),
                           out.data() + out.size(), toNext);
    // A partial result, such as a file cut inside a multi-byte sequence, counts as failure.
    if (result != std::codecvt_base::ok) return false;
    if (fromNext != utf8.data() + utf8.size()) return false;
    wide->assign(out.data(), toNext);
    return true;
}

// ---- Files through the platform, so Windows paths are used as they are ----

bool FileExists(const std::string& path)
{
    // A directory with the settings file's name counts as missing.
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool ReadSettingsFile(const std::string& path, std::string* bytes, std::string* error)
{
    // ReadWholeFile returns 0 on success and a Windows error code otherwise; a missing file or
    // folder gets the "cannot open" text and any other code the "cannot read" text.
    const DWORD failure = ReadWholeFile(path.c_str(), bytes);
    if (failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND) *error = "cannot open the file";
    else if (failure != 0) *error = "cannot read the file";
    return failure == 0;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    // On success the error text is left untouched.
    if (WriteFileReplacing(path.c_str(), bytes) == 0) return true;
    *error = "cannot write the file";
    return false;
}

// ---- Archives ----

template <class Body>
int SaveArchive(const std::string& path, Body body, std::string* error)
{
    std::string failure;
    try {
        std::wostringstream stream;
        {
            // The archive lives in its own block so that its destructor writes the closing tag
            // into the stream before stream.str() is taken; without the block the file would lack
            // its end.
            boost::archive::xml_woarchive archive(stream);
            body(archive);
        }
        std::string utf8;
        if (!WideToUtf8(stream.str(), &utf8)) {
            failure = "cannot convert the text to UTF-8";
        } else if (WriteFileAtomically(path, utf8, &failure)) {
            return 0;
        }
    } catch (const std::exception& e) {
        // Errors thrown while serialising become the failure text; the caller may pass a null
        // error pointer.
        failure = e.what();
    } catch (...) {
        failure = "unknown error";
    }
    if (error) *error = failure;
    // 0 is returned only after the file was written; every other path gives -1.
    return -1;
}

// Whether the rest of the text after the archive's last record is its closing tag alone.
bool ClosingTagFollows(std::wistream& stream, const std::wstring& text)
{
    // tellg gives -1 once the stream has failed, and then the tag cannot be checked.
    const std::streampos at = stream.tellg();
    if (at < 0) return false;
    const wchar_t* const kSpace = L" \t\r\n";
    const std::wstring kClosingTag = L"</boost_serialization>";
    // The stream was built from text, so its position in wide characters is also an index into
    // text.
    size_t tag = text.find_first_not_of(kSpace, static_cast<size_t>(at));
    if (tag == std::wstring::npos || text.compare(tag, kClosingTag.size(), kClosingTag) != 0) return false;
    // Only whitespace may follow the closing tag; any other trailing text fails the check.
    return text.find_first_not_of(kSpace, tag + kClosingTag.size()) == std::wstring::npos;
}

template <class Body>
int LoadArchive(const std::string& path, Body body, std::string* error)
{
    std::string failure;
    try {
        std::string bytes;
        std::wstring wide;
        // The empty branch is intended: ReadSettingsFile has already set the failure text.
        if (!ReadSettingsFile(path, &bytes, &failure)) {
        } else if (!Utf8ToWide(bytes, &wide)) {
            failure = "the file is not UTF-8 text";
        } else {
            std::wistringstream stream(wide);
            // The archive's constructor reads the header, so a file that is no archive throws here
            // and lands in the catch below.
            boost::archive::xml_wiarchive archive(stream);
            body(archive);
            if (ClosingTagFollows(stream, wide)) return 0;
            // The archive's destructor reads the closing tag itself and throws from there
            // (ending the program) when it is cut or damaged; a failed stream makes it read
            // nothing.
            stream.setstate(std::ios::failbit);
            failure = "the closing tag of the file is missing or damaged";
        }
    } catch (const std::exception& e) {
        failure = e.what();
        // An exception with an empty message still yields a readable failure text.
        if (failure.empty()) failure = "the file does not follow the settings form";
    } catch (...) {
        failure = "unknown error";
    }
    if (error) *error = failure;
    return -1;
}

void ShowFileFailure(const char* format, const std::string& path, const std::string& failure)
{
    // Room for both strings plus 256 bytes for the fixed text of the format.
    std::vector<char> text(path.size() + failure.size() + 256);
    std::snprintf(text.data(), text.size(), format, path.c_str(), failure.c_str());
    ShowSettingsMessage(nullptr, text.data(), "確認", MB_ICONERROR);
}

// Sets a damaged file aside so that the next attempt reads the installed copy.
void SetDamagedFileAside(const std::string& path)
{
    // Any earlier aside copy is deleted first, because MoveFileA does not replace an existing
    // target.
    std::string aside = DamagedSettingsPath(path);
    DeleteFileA(aside.c_str());
    MoveFileA(path.c_str(), aside.c_str());
}

// Both formats take the file path first and the failure text second.
const char kReadFailed[] = "設定ファイル %s の読込みに失敗しました。(%s)";
const char kWriteFailed[] = "設定ファイル %s の書き出しに失敗しました。(%s)";

}  // namespace

int LoadConfigDataFile(const std::string& path, ConfigData& record, std::string* error)
{
    // The tag "SYSTEM" must match the one SaveConfigDataFile writes.
    return LoadArchive(path, [&record](auto& archive) { archive >> boost::serialization::make_nvp("SYSTEM", record); },
                       error);
}

int SaveConfigDataFile(const std::string& path, ConfigData& record, std::string* error)
{
    return SaveArchive(path, [&record](auto& archive) { archive << boost::serialization::make_nvp("SYSTEM", record); },
                       error);
}

int LoadLocalSettingsFile(const std::string& path, LocalSettingsRecords& records, std::string* error)
{
    return LoadArchive(
        path,
        [&records](auto& archive) {
            using boost::serialization::make_nvp;
            // The archive reads its records in sequence, so this order must stay the same as in
            // SaveLocalSettingsFile.
            archive >> make_nvp("Setup", records.setup);
            archive >> make_nvp("Window", records.window);
            archive >> make_nvp("CadFileBackup", records.backup);
            archive >> make_nvp("StackCmd", records.stackCmd);
        },
        error);
}

int SaveLocalSettingsFile(const std::string& path, LocalSettingsRecords& records, std::string* error)
{
    return SaveArchive(
        path,
        [&records](auto& archive) {
            using boost::serialization::make_nvp;
            archive << make_nvp("Setup", records.setup);
            archive << make_nvp("Window", records.window);
            archive << make_nvp("CadFileBackup", records.backup);
            archive << make_nvp("StackCmd", records.stackCmd);
        },
        error);
}

std::string DamagedSettingsPath(const std::string& path)
{
    // The copy is padded with zeros so the buffer PathRemoveExtensionA edits is terminated; for
    // example "D:\\a\\ConfigData.xml" becomes "D:\\a\\ConfigData.damaged.bak".
    std::vector<char> base(path.begin(), path.end());
    base.resize(path.size() + MAX_PATH, '\0');
    PathRemoveExtensionA(base.data());
    return std::string(base.data()) + ".damaged.bak";
}

std::string LocalSettingsIniPathFor(const char* path)
{
    // A null path means the default ini path. A path that already ends in ".ini" (any case) is
    // returned unchanged. Otherwise the extension is swapped, so "D:\\a\\Local.xml" gives
    // "D:\\a\\Local.ini".
    if (path == nullptr) return GetLocalSettingsIniPath(false, false);
    std::string ini = path;
    if (lstrcmpiA(GetPathExtension(ini).c_str(), ".ini") == 0) return ini;
    std::vector<char> base(ini.begin(), ini.end());
    base.resize(ini.size() + MAX_PATH, '\0');
    PathRemoveExtensionA(base.data());
    return std::string(base.data()) + ".ini";
}

int ReadConfigDataXml(bool apply, const char* path)
{
    CCadSystem& system = GetCadSystem();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The path is worked out again on each attempt, so after the set-aside the default path
        // getter is asked afresh. With an explicit path, the second attempt finds no file once the
        // move has succeeded, and the function returns -1 without a message.
        std::string file = path ? std::string(path) : GetConfigDataXmlPath(true, true);
        // A missing file returns -1 without any message.
        if (!FileExists(file)) return -1;
        // Read into a copy: the program's record changes only when the whole file was read.
        ConfigData loaded = system.config;
        std::string failure;
        if (LoadConfigDataFile(file, loaded, &failure) == 0) {
            system.config = loaded;
            // Apply runs only after the program's record has been replaced by the full read.
            if (apply) system.config.Apply();
            return 0;
        }
        // The first failure only sets the file aside; the message box appears only when the second
        // attempt also fails.
        if (attempt == 0) {
            SetDamagedFileAside(file);
        } else {
            ShowFileFailure(kReadFailed, file, failure);
        }
    }
    return -1;
}

int WriteConfigDataXml(const char* path)
{
    std::string file = path ? std::string(path) : GetConfigDataXmlPath(true, false);
    // Only an existing file is overwritten; otherwise the result is -1 with no message.
    if (!FileExists(file)) return -1;
    std::string failure;
    // The record is copied because SaveConfigDataFile takes a non-const reference.
    ConfigData record = GetCadSystem().config;
    if (SaveConfigDataFile(file, record, &failure) == 0) return 0;
    ShowFileFailure(kWriteFailed, file, failure);
    return -1;
}

int ReadLocalSettingsXml(bool apply, const char* path)
{
    CCadSystem& system = GetCadSystem();
    int result = -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string file = path ? std::string(path) : GetLocalSettingsXmlPath(true, true);
        if (!FileExists(file)) break;
        // The read target is seeded with the current values. These are copied back into the
        // program, all four together, only after the whole file was read.
        LocalSettingsRecords loaded{system.setup, system.localWindow, GetCadFileBackupSettings(), system.stackCmd};
        std::string failure;
        if (LoadLocalSettingsFile(file, loaded, &failure) == 0) {
            system.setup = loaded.setup;
            system.localWindow = loaded.window;
            GetCadFileBackupSettings() = loaded.backup;
            system.stackCmd = loaded.stackCmd;
            if (apply) {
                // The setup settings are applied before the window settings, and the backup
                // manager starts last, once the backup settings are in place.
                system.setup.ApplyAll();
                system.localWindow.Apply();
                system.Subsystems().StartBackupManager();
            }
            result = 0;
            break;
        }
        if (attempt == 0) {
            SetDamagedFileAside(file);
        } else {
            ShowFileFailure(kReadFailed, file, failure);
        }
    }
    // The ini values are read after the loop in every case, even when the XML file is missing or
    // could not be read.
    system.setup.ReadIniValues(LocalSettingsIniPathFor(path));
    return result;
}

int WriteLocalSettingsXml(const char* path)
{
    CCadSystem& system = GetCadSystem();
    int result = -1;
    std::string file = path ? std::string(path) : GetLocalSettingsXmlPath(true, false);
    if (FileExists(file)) {
        // Gather pulls the live values into the records before they are written.
        system.setup.Gather();
        system.localWindow.Gather();
        LocalSettingsRecords records{system.setup, system.localWindow, GetCadFileBackupSettings(), system.stackCmd};
        std::string failure;
        if (SaveLocalSettingsFile(file, records, &failure) == 0) {
            result = 0;
        } else {
            ShowFileFailure(kWriteFailed, file, failure);
        }
    }
    // The ini values are written even when the XML file does not exist or could not be written.
    system.setup.WriteIniValues(LocalSettingsIniPathFor(path));
    return result;
}

int CCadSystem::SaveConfigData(int commandId)
{
    // Only command 3800 does anything, and every path returns 0.
    if (commandId != 3800) return 0;
    std::string file = JoinPath(GetExeDir(), "ConfigData.xml");
    SYSTEMTIME written = {};
    // When the file time cannot be read, the question shows all zeros, as in "0/0/0 0:0:0".
    if (!GetFileLocalTime(file, &written)) written = SYSTEMTIME{};
    std::vector<char> question(file.size() + 256);
    std::snprintf(question.data(), question.size(), "%s を更新します。\n前回更新日時 %d/%d/%d %d:%d:%d", file.c_str(),
                  written.wYear, written.wMonth, written.wDay, written.wHour, written.wMinute, written.wSecond);
    if (ShowSettingsMessage(nullptr, question.data(), "確認", MB_ICONQUESTION | MB_OKCANCEL) != IDOK) return 0;
    // -1 also comes from a missing file, and then this box is the only message; a failed write
    // shows the file-failure box first and then this one.
    if (WriteConfigDataXml(file.c_str()) == -1)
        ShowSettingsMessage(GetMainFrameWnd(), "CCadSystem::SaveConfigData() エラー", "エラー", MB_ICONERROR);
    return 0;
}

// Saves to the default per-user settings path, and so also writes the ini next to it.
int CCadSystem::SaveLocalSettings() { return WriteLocalSettingsXml(GetLocalSettingsXmlPath(true, false).c_str()); }
