// The program's settings files in this wine prefix (the per-user ones and the ini file beside
// the program), as the end-to-end tests read, change and restore them.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The whole file; empty when it cannot be read.
std::string ReadAll(const std::string& path);
// Replaces the file by the bytes; true when all were written.
bool WriteAll(const std::string& path, const std::string& bytes);
// The text between <tag> and </tag> at or after position from of a settings file's XML; empty
// when either is missing.
std::string XmlElementText(const std::string& xml, const std::string& tag, size_t from = 0);
// The per-user settings folder (created when missing), with a trailing backslash.
std::string UserSettingsFolder();

// A file's bytes, kept when made and put back when destroyed (a file that was not there is
// removed again), so that what a test does to the file ends with the test.
class KeptFile {
public:
    explicit KeptFile(const std::string& path);
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    const std::string& Path() const { return m_path; }
    // The bytes the file had; empty when there was none.
    const std::string& Saved() const { return m_saved; }

private:
    std::string m_path, m_saved;
    bool m_existed = false;
};

// Sets values (tag, text) of a per-user settings file (seeded from the program folder's copy
// when missing) for one test and puts the file back after.
class SettingsFileSwap {
public:
    SettingsFileSwap(const std::string& fileName, const std::vector<std::pair<std::string, std::string>>& values);

    // Whether every tag was found and the file written.
    bool Ready() const { return m_ready; }
    std::string Current() const { return ReadAll(m_kept.Path()); }

private:
    KeptFile m_kept;
    bool m_ready = false;
};

// Sets a per-user file aside for one test (it is not there while the test runs) and puts it back
// after, or removes what the test left when there was none.
class UserFileAside : public KeptFile {
public:
    explicit UserFileAside(const std::string& fileName);
};

// The program's ini file beside the program (named after its file), kept as it is for one test
// and put back after it, or removed when there was none.
class ProgramIniSwap : public KeptFile {
public:
    ProgramIniSwap();
};
