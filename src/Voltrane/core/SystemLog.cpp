/*
 * Writes the program's activity log and mirrors each record to a log viewer window if one is open.
 * OpenSystemLog chooses the day's file name in the log folder, deletes logs older than the keep
 * time, creates the file and writes a header describing the machine. After that, WriteSystemLog
 * and WriteSystemLogText format a record, filter it by the configured level, append it with a time
 * stamp and post it to the viewer as a global atom. All state is file-level: the open log's path,
 * the date prefix, the viewer's registered message and a replaceable clock that the time functions
 * read.
 */
#include "core/SystemLog.h"

#include <winnetwk.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/CadSystem.h"
#include "core/Dbcs.h"
#include "core/LocalSettings.h"
#include "core/NumericInput.h"
#include "core/ProgramPaths.h"
#include "core/SystemInfo.h"

namespace {

// g_logPath stays empty until OpenSystemLog succeeds; while it is empty, records go only to the
// viewer.
CSystemLog g_systemLog;
char g_logPath[256] = {};
char g_datePrefix[32] = {};
// Stays 0 until RegisterSystemLogMessage has run.
UINT g_viewerMessage = 0;
// When null, local time is used; SetSystemLogClock installs a fixed clock.
SystemLogClock g_clock = nullptr;

constexpr std::size_t kMessageSize = 1024;
constexpr std::size_t kTitleSize = 256;

void Now(SYSTEMTIME* now)
{
    if (g_clock != nullptr) {
        g_clock(now);
    } else {
        GetLocalTime(now);
    }
}

// Writes text to the end of the log file, every line ending in a carriage return and a line
// feed. False when the file cannot be opened.
bool AppendToFile(const char* path, const std::string& text)
{
    // OPEN_ALWAYS creates the file if it is missing, and FILE_APPEND_DATA makes every write land
    // at the end.
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A bare line feed gets a carriage return in front, so "a\nb" becomes "a\r\nb" while an
        // existing "\r\n" is kept as it is.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    DWORD written = 0;
    bool ok = WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr) && written == out.size();
    CloseHandle(file);
    return ok;
}

std::string Format(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Output longer than 1023 characters is cut, and the buffer always ends in a terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

void DeleteOldLogs(const std::string& folder, int keepDays)
{
    SYSTEMTIME now = {};
    Now(&now);
    FILETIME nowFile = {};
    // The cut-off is in the same local-time units as the file times converted below, so the two
    // compare directly.
    if (!SystemTimeToFileTime(&now, &nowFile)) return;
    constexpr ULONGLONG kDay = 864000000000ULL;  // one day in 100-nanosecond units
    ULARGE_INTEGER cutoff;
    cutoff.LowPart = nowFile.dwLowDateTime;
    cutoff.HighPart = nowFile.dwHighDateTime;
    // A keep time reaching back before the clock's start keeps every log; computed naively it
    // would wrap to a cut-off in the far future and delete them all.
    if (static_cast<ULONGLONG>(keepDays) >= cutoff.QuadPart / kDay) return;
    cutoff.QuadPart -= static_cast<ULONGLONG>(keepDays) * kDay;

    std::string pattern = JoinPath(folder, "@*.LOG");
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // Only names as long as "@YYYYMMDD_NN.LOG" (16 characters) count as logs.
        if (std::strlen(entry.cFileName) != 16) continue;
        FILETIME local = {};
        if (!FileTimeToLocalFileTime(&entry.ftLastWriteTime, &local)) continue;
        ULARGE_INTEGER written;
        written.LowPart = local.dwLowDateTime;
        written.HighPart = local.dwHighDateTime;
        // A log last written before the cut-off is deleted; failures to delete are ignored.
        if (written.QuadPart < cutoff.QuadPart) DeleteFileA(JoinPath(folder, entry.cFileName).c_str());
    } while (FindNextFileA(find, &entry));
    FindClose(find);
}

std::string HeaderText()
{
    static const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    SYSTEMTIME now = {};
    Now(&now);
    std::string started = Format("%04d年%02d月%02d日(%2s) %02d時%02d分%02d秒", now.wYear, now.wMonth, now.wDay,
                                 kWeekdays[now.wDayOfWeek % 7], now.wHour, now.wMinute, now.wSecond);
    const std::string rule = ";" + std::string(60, '-') + "\n";
    std::string text;
    text += Format(";システム動作記録 by %s %s\n", GetMakerFolderName(), GetProductFolderName());
    text += rule;
    text += Format(";@起動日時: %s\n", started.c_str());
    text += Format(";@編集ファイル名: %s\n", g_logPath);

    char computer[250] = {};
    DWORD computerSize = sizeof computer;
    if (!GetComputerNameA(computer, &computerSize)) computer[0] = '\0';
    char user[250] = {};
    DWORD userSize = sizeof user;
    if (WNetGetUserA(nullptr, user, &userSize) != NO_ERROR) user[0] = '\0';
    text += Format(";@ユーザー名: \\\\%s\\%s\n", computer, user);

    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    std::string processor;
    switch (info.dwProcessorType) {
    case 386: processor = "Intel 386"; break;
    case 486: processor = "Intel 486"; break;
    case 586: processor = "Intel Pentium"; break;
    default: processor = Format("Type %ld", static_cast<long>(info.dwProcessorType)); break;
    }
    text += Format(";@プロセッサの種類: %s\n", processor.c_str());

    char os[256] = {};
    CGetOsVersion().GetOsDescription(os, sizeof os);
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    text += Format(";@OS: %s (v%ld.%ld)\n", os, static_cast<long>(version.dwMajorVersion),
                   static_cast<long>(version.dwMinorVersion));
    if (version.szCSDVersion[0] != '\0') text += Format(";@CSDのバージョン: %s\n", version.szCSDVersion);

    // Paths starting with a backslash, such as network paths, get no free-space line.
    if (g_logPath[0] != '\\') {
        std::string drive = g_logPath[1] == ':' ? std::string(1, g_logPath[0]) : std::string();
        const char* colon = std::strchr(g_logPath, ':');
        // The root is the path up to the colon plus a backslash, for example "C:\\". With no colon
        // the root stays empty and a null root is passed, which asks about the current directory's
        // drive.
        std::string root = colon ? std::string(static_cast<const char*>(g_logPath), colon + 1) + "\\" : std::string();
        DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
        // A drive whose free space cannot be read is left out of the header.
        if (GetDiskFreeSpaceA(root.empty() ? nullptr : root.c_str(), &sectors, &bytes, &freeClusters, &clusters)) {
            // Free bytes are sectors per cluster times bytes per sector times free clusters.
            double space = static_cast<double>(sectors) * bytes * freeClusters;
            char unit[8];
            ScaleByteSize(&space, unit);
            text += Format(";@%sドライブの空き容量: %.2lf %s\n", drive.c_str(), space, unit);
        }
    }

    MEMORYSTATUSEX memory = {};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatusEx(&memory);
    const struct {
        const char* label;
        DWORDLONG value;
    } lines[] = {{";@物理メモリ 合計: %.2lf %s\n", memory.ullTotalPhys},
                 {";@物理メモリ 空き: %.2lf %s\n", memory.ullAvailPhys},
                 {";@ページングファイル 合計: %.2lf %s\n", memory.ullTotalPageFile},
                 {";@ページングファイル 空き: %.2lf %s\n", memory.ullAvailPageFile}};
    for (const auto& line : lines) {
        double value = static_cast<double>(line.value);
        char unit[8];
        ScaleByteSize(&value, unit);
        text += Format(line.label, value, unit);
    }
    text += rule;
    return text;
}

// Replaces every "Korva" outside double-byte characters by the product folder name.
void ReplaceProductName(std::string& text)
{
    static const char kOld[] = "Korva";
    const std::string replacement = GetProductFolderName();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // A double-byte lead byte is copied with its trail byte, so a trail byte is never taken as
        // the start of "Korva". A lone lead byte at the very end is copied as a single byte.
        if (IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            out.append(text, i, 2);
            i += 2;
            continue;
        }
        if (text.compare(i, 5, kOld) == 0) {
            out += replacement;
            i += 5;
            continue;
        }
        out += text[i++];
    }
    text.swap(out);
}

void WriteRecord(int level, const char* title, const char* message)
{
    const ConfigData& config = GetCadSystem().config;
    // Titled records are filtered by LOG and untitled ones by CMDLOG.
    const int threshold = title != nullptr ? config.LOG : config.CMDLOG;
    HWND viewer = FindWindowA(nullptr, "Korva_LOGVIEWER");
    // The early return needs both no viewer and either a level above the threshold or a log path
    // shorter than three characters, which covers the unopened, empty case.
    if (viewer == nullptr && (threshold < level || std::strlen(g_logPath) < 3)) return;

    std::string record;
    if (title != nullptr) {
        char boundedTitle[kTitleSize];
        DbcsCopy(boundedTitle, sizeof boundedTitle, title);
        char head[kTitleSize + 8];
        // The title is padded to 16 columns, so title "Error" with message "x" gives the record
        // text "Error" followed by eleven spaces and then ,"x".
        std::snprintf(head, sizeof head, "%-16s,\"", boundedTitle);
        record = std::string(head) + message + "\"";
    } else {
        record = message;
    }
    ReplaceProductName(record);

    // With a viewer open the level check above is skipped, so the file receives every record while
    // the threshold is positive and a log is open.
    if (threshold > 0 && g_logPath[0] != '\0') {
        char time[16];
        FormatLogTime(time);
        AppendToFile(g_logPath, std::string(time) + ", " + record + "\n");
    }
    if (viewer != nullptr) {
        // Global atoms hold at most 255 characters, so a longer record is posted with atom 0.
        ATOM atom = record.size() > 255 ? 0 : GlobalAddAtomA(record.c_str());
        if (PostMessageA(viewer, g_viewerMessage, 0, atom) != 1) {
            Sleep(50);
            // One retry after 50 ms; if the retry also fails, the atom is freed here because no
            // window will receive it.
            if (PostMessageA(viewer, g_viewerMessage, 0, atom) != 1 && atom != 0) GlobalDeleteAtom(atom);
        }
    }
}

}  // namespace

// The viewer finds the same message number by registering the same name.
void RegisterSystemLogMessage() { g_viewerMessage = RegisterWindowMessageA("CwVyLogMsg"); }

int OpenSystemLog()
{
    const ConfigData& config = GetCadSystem().config;
    // With logging off, 1 is returned without a file; g_logPath stays empty, so records can still
    // reach a viewer.
    if (config.LOG == 0) return 1;

    std::string folder = GetResolvedFilePaths().logDir;
    std::string base;
    if (folder.size() >= 2) {
        // Paths that start with a backslash or have a backslash as their third character, as in
        // "C:\\Log", are taken as they stand; any other folder is relative to the program's
        // directory.
        if (folder[0] == '\\' || (folder.size() > 2 && folder[2] == '\\')) {
            base = folder;
        } else {
            std::string module = GetExePath();
            base = module.substr(0, module.find_last_of('\\') + 1) + folder;
        }
        // Trailing backslashes are removed unless one is the trail byte of a double-byte
        // character.
        while (!base.empty() && base.back() == '\\' && !DbcsIsTrailByte(base.c_str(), base.size() - 1))
            base.pop_back();
        // The "\\dummy" suffix lets the last-backslash search below return the folder with one
        // trailing backslash, for example "C:\\App\\Log\\" for the folder "Log" and the program
        // "C:\\App\\v.exe".
        base += "\\dummy";
    } else {
        base = GetExePath();
    }
    const std::size_t slash = base.find_last_of('\\');
    const std::string directory = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);

    SYSTEMTIME today = {};
    Now(&today);
    std::snprintf(g_datePrefix, sizeof g_datePrefix, "@%04d%02d%02d_", today.wYear, today.wMonth, today.wDay);

    const int keepDays = GetLocalSettingsLive().nLogKeepDays;
    // A negative keep time, or no directory, deletes nothing.
    if (keepDays >= 0 && !directory.empty()) DeleteOldLogs(directory, keepDays);

    // The first free number of the day; when all are taken the last file is continued rather
    // than truncated.
    std::string path;
    bool append = true;
    for (int n = 0; n < 100; ++n) {
        char name[64];
        // The number is written in hex, so 0 to 99 gives "00" to "63".
        std::snprintf(name, sizeof name, "%s%02X.LOG", g_datePrefix, n);
        path = directory + name;
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            append = false;
            break;
        }
    }
    // A path that does not fit the buffer turns the log off and returns 0.
    if (path.size() >= sizeof g_logPath) {
        g_logPath[0] = '\0';
        return 0;
    }
    std::memcpy(g_logPath, path.c_str(), path.size() + 1);

    // A new number must not exist yet (CREATE_NEW). The continued last file is opened with
    // OPEN_ALWAYS and keeps its content, because AppendToFile adds the header at the end.
    HANDLE file = CreateFileA(g_logPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, append ? OPEN_ALWAYS : CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    CloseHandle(file);
    return AppendToFile(g_logPath, HeaderText()) ? 1 : 0;
}

void WriteSystemLog(int level, const char* title, const char* format, ...)
{
    char message[kMessageSize] = {};
    // A null format logs an empty message.
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        FormatWithRealsV(message, sizeof message, format, args);
        va_end(args);
    }
    WriteRecord(level, title, message);
}

void WriteSystemLogText(int level, const char* title, const char* text)
{
    char message[kMessageSize] = {};
    // The text is copied without formatting, so any % signs in it are kept literally.
    DbcsCopy(message, sizeof message, text);
    WriteRecord(level, title, message);
}

void FormatLogTime(char* buffer)
{
    // The buffer must hold 9 bytes, "hh:mm:ss" plus the terminator; the modulo keeps every field
    // to two digits.
    if (buffer == nullptr) return;
    SYSTEMTIME now = {};
    Now(&now);
    std::snprintf(buffer, 9, "%02d:%02d:%02d", now.wHour % 100, now.wMinute % 100, now.wSecond % 100);
}

int GetSecondsOfMonth()
{
    SYSTEMTIME now = {};
    Now(&now);
    // Counts from day zero of the month, so the 1st at 00:00:00 gives 86400.
    return now.wSecond + 60 * now.wMinute + 3600 * now.wHour + 86400 * now.wDay;
}

double GetMillisecondsOfMonth()
{
    FILETIME utc = {}, local = {};
    GetSystemTimeAsFileTime(&utc);
    ULARGE_INTEGER ticks;
    ticks.LowPart = utc.dwLowDateTime;
    ticks.HighPart = utc.dwHighDateTime;
    const double milliseconds = static_cast<double>((ticks.QuadPart / 10000ULL) % 1000ULL);
    SYSTEMTIME now = {};
    // If the local conversion fails, only the millisecond part (0 to 999) is returned.
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &now)) return milliseconds;
    const double seconds = now.wSecond + 60.0 * now.wMinute + 3600.0 * now.wHour + 86400.0 * now.wDay;
    return 1000.0 * seconds + milliseconds;
}

double GetMonotonicMilliseconds()
{
    LARGE_INTEGER frequency, counter;
    // Uses the performance counter when it is available, and otherwise falls back to the tick
    // count.
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0 && QueryPerformanceCounter(&counter))
        return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
    return static_cast<double>(GetTickCount64());
}

void ScaleByteSize(double* value, char* unit)
{
    static const char* const kUnits[] = {"KB", "MB", "GB"};
    // unit needs room for five bytes, "byte" plus the terminator.
    if (unit != nullptr) std::strcpy(unit, "byte");
    if (value == nullptr) return;
    for (const char* next : kUnits) {
        double quotient = *value * 0.0009765625;
        // The value is divided by 1024 only while the result stays above 1, so 1536 gives 1.5 KB
        // while exactly 1024 stays 1024 byte; GB is the largest unit.
        if (quotient - 1.0 < 1e-8) break;
        *value = quotient;
        if (unit != nullptr) std::strcpy(unit, next);
    }
}

// Empty until a log has been opened, and again after ResetSystemLog.
const char* GetSystemLogPath() { return g_logPath; }

void SetSystemLogClock(SystemLogClock clock) { g_clock = clock; }

void ResetSystemLog()
{
    // With the path cleared, later records no longer reach the file until OpenSystemLog runs
    // again.
    g_logPath[0] = '\0';
    g_datePrefix[0] = '\0';
}
