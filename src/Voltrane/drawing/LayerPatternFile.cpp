/*
 * Keeps named layer patterns in a profile (INI) file and moves them between that file, the active
 * drawing and the layer page tree. The PLISTNAME section lists the pattern names under keys "0",
 * "1", "2" and on with no gaps. Each pattern has its own section: key n holds entry n as a
 * four-digit layer number, a display character, a detect character and the name, and key "nGrp"
 * holds its group. Every operation makes its own CLayerPatternFile, and several first call
 * ConvertOlderFormat, which rewrites old entries once and then stamps the VER section. Reads stop
 * at the first empty key, so writers end each list with one.
 */
#include "drawing/LayerPatternFile.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DravikDb.h"
#include "commands/CommandHost.h"
#include "core/ConfigIo.h"
#include "core/Dbcs.h"
#include "core/MessageCatalog.h"
#include "drawing/PageOperations.h"
#include "WinKit/LabelFit.h"

namespace {

const char kListSection[] = "PLISTNAME";
// Stamped into the VER section by each conversion and by each saved pattern; ConvertOlderFormat
// skips any file where VER is set.
const char kVersion[] = "3.0";

int Ask(HWND owner, const char* text, const char* caption, UINT type)
{
    return GetCommandHost().ShowMessageBox(owner, text, caption, type);
}

void Warn(HWND owner, const char* text, const char* caption) { Ask(owner, text, caption, MB_OK | MB_ICONWARNING); }

void WarnWithName(HWND owner, int messageId, const char* name, const char* caption)
{
    char text[512];
    // The catalog text is used as a format that receives the name; the result is cut to fit 511
    // bytes.
    std::snprintf(text, sizeof text, GetMessageText(messageId), name);
    Warn(owner, text, caption);
}

// The number of the first four characters, -1 when they are not four digits.
int EntryNumber(const std::string& entry)
{
    // Six characters are needed because callers read the display and detect flags at positions 4
    // and 5, so "0012" alone gives -1. Example: "003711Wall" gives 37.
    if (entry.size() < 6) return -1;
    int number = 0;
    for (int i = 0; i < 4; ++i) {
        if (entry[i] < '0' || entry[i] > '9') return -1;
        number = number * 10 + (entry[i] - '0');
    }
    return number;
}

std::string Key(int index, bool group)
{
    char key[16];
    // Entry n lives under key "n" and its group under "nGrp"; index 5 gives "5" and "5Grp".
    std::snprintf(key, sizeof key, group ? "%dGrp" : "%d", index);
    return key;
}

std::string EntryText(const LayerPatternEntry& e)
{
    char text[300];
    // Layer 12 with display '1', detect '0' and name "Wall" gives "001210Wall"; EntryNumber and
    // ReadEntry take it apart again field by field.
    std::snprintf(text, sizeof text, "%04d%c%c%s", e.number, e.display, e.detect, e.name);
    return text;
}

void TrimTrailingBlanks(char* text)
{
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

}  // namespace

void TruncateMbcs(char* text, size_t n)
{
    if (text == nullptr) return;
    const size_t length = std::strlen(text);
    // DbcsFitLength chooses the cut so that a double-byte character is not split; null text, or
    // text already within n bytes, is left alone.
    if (length > n) text[DbcsFitLength(text, length, n)] = '\0';
}

namespace {
std::string g_patternFileOverride;
}  // namespace

void SetLayerPatternFilePath(const std::string& path) { g_patternFileOverride = path; }

std::string GetLayerPatternFilePath()
{
    // Set through SetLayerPatternFilePath; while it is non-empty it is returned instead of the
    // configured path.
    if (!g_patternFileOverride.empty()) return g_patternFileOverride;
    char path[MAX_PATH] = "";
    // Without an override the path comes from the CONFIG/LAYER setting, with LayerPtn.ini passed
    // as the default name.
    GetConfiguredFilePath(path, sizeof path, "CONFIG", "LAYER", "LayerPtn.ini");
    return path;
}

// ---- the file ----

std::string CLayerPatternFile::Read(const char* section, const char* key, size_t size)
{
    // One extra byte lets a value of exactly size bytes fit with its terminator; a missing key
    // reads as the empty string.
    std::vector<char> buffer(size + 1, '\0');
    GetPrivateProfileStringA(section, key, "", buffer.data(), static_cast<DWORD>(buffer.size()), m_path.c_str());
    std::string text = buffer.data();
    // The profile function removes one pair of enclosing quotes; a lone one may remain.
    if (!text.empty() && text.front() == '"') text.erase(0, 1);
    if (!text.empty() && text.back() == '"') text.pop_back();
    return text;
}

bool CLayerPatternFile::Write(const char* section, const char* key, const char* value, bool quoted)
{
    // A null value deletes the key instead of writing it; DeletePattern relies on this to drop the
    // last list key.
    if (value == nullptr) return WritePrivateProfileStringA(section, key, nullptr, m_path.c_str()) != FALSE;
    // Quoted values are wrapped in double quotes, which Read strips again on the way back.
    const std::string text = quoted ? "\"" + std::string(value) + "\"" : std::string(value);
    return WritePrivateProfileStringA(section, key, text.c_str(), m_path.c_str()) != FALSE;
}

void CLayerPatternFile::ConvertOlderFormat()
{
    // A non-empty VER means the file is already in this format, so conversion happens at most once
    // per file.
    if (!Read("VER", "VER", 16).empty()) return;
    for (const std::string& pattern : ListNames()) {
        const char* section = pattern.c_str();
        for (int index = 0; index < kLayerCount; ++index) {
            const std::string entry = Read(section, Key(index, false).c_str(), 1023);
            // An empty key or an entry without a name ends the pattern: both of its keys are
            // written empty so that ReadPattern stops there too, and later indexes are left
            // untouched.
            if (entry.size() <= 6) {
                Write(section, Key(index, false).c_str(), "", true);
                Write(section, Key(index, true).c_str(), "", true);
                break;
            }
            const int number = EntryNumber(entry);
            // Entries whose first four characters are not a layer number are left as they are and
            // skipped.
            if (!IsLayerNumber(number)) continue;
            LayerPatternEntry e;
            e.number = number;
            e.display = entry[4];
            e.detect = entry[5];
            std::string name = entry.substr(6);
            // An older entry may hold a 10-byte group field and a '-' before the name.
            if (entry.size() > 16 && entry[16] == '-') {
                DbcsCopyN(e.group, sizeof e.group, entry.c_str() + 6, 10);
                TrimTrailingBlanks(e.group);
                name = entry.substr(17);
            }
            DbcsCopy(e.name, sizeof e.name, name.c_str());
            Write(section, Key(index, false).c_str(), EntryText(e).c_str(), true);
            Write(section, Key(index, true).c_str(), e.group, true);
        }
    }
    // Written only after every listed pattern has gone through, so the stamp marks a finished
    // conversion.
    Write("VER", "VER", kVersion, false);
}

std::vector<std::string> CLayerPatternFile::ListNames()
{
    std::vector<std::string> names;
    // Names are read in key order until the first empty key or kMaxLayerPatterns names, so a gap
    // in the keys hides every name after it. Each name is cut to kPatternNameSize - 1 bytes.
    for (int i = 0; i < kMaxLayerPatterns; ++i) {
        std::string name = Read(kListSection, Key(i, false).c_str(), kPatternNameSize - 1);
        if (name.empty()) break;
        names.push_back(name);
    }
    return names;
}

int CLayerPatternFile::IndexOf(const char* pattern)
{
    const std::vector<std::string> names = ListNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (pattern != nullptr && names[i] == pattern) return static_cast<int>(i);
    return -1;
}

int CLayerPatternFile::ReadEntry(LayerPatternEntry& entry, const char* pattern, int index)
{
    const std::string text = Read(pattern, Key(index, false).c_str(), 511);
    // 0 marks the end of the pattern and -1 an entry to skip; ReadPattern and PatternPreviewText
    // pass over -1 without stopping.
    if (text.empty()) return 0;
    const int number = EntryNumber(text);
    if (!IsLayerNumber(number)) return -1;
    entry = LayerPatternEntry();
    entry.number = number;
    entry.display = text[4];
    entry.detect = text[5];
    DbcsCopy(entry.name, sizeof entry.name, text.c_str() + 6);
    TruncateMbcs(entry.name, 257);
    if (entry.name[0] == '\0') std::strcpy(entry.name, " ");
    // The group comes from the separate "nGrp" key, cut to the size of entry.group.
    const std::string group = Read(pattern, Key(index, true).c_str(), 255);
    DbcsCopy(entry.group, sizeof entry.group, group.c_str());
    return 1;
}

std::vector<LayerPatternEntry> CLayerPatternFile::ReadPattern(const char* pattern)
{
    std::vector<LayerPatternEntry> entries;
    for (int index = 0; index < kLayerCount; ++index) {
        LayerPatternEntry e;
        const int result = ReadEntry(e, pattern, index);
        // At most kLayerCount entries are returned, and the first empty key ends the pattern.
        if (result == 0) break;
        if (result == 1) entries.push_back(e);
    }
    return entries;
}

int CLayerPatternFile::WritePattern(const char* pattern, const std::vector<LayerPatternEntry>& entries)
{
    // Also 0 when the list is full or its new key cannot be written.
    if (pattern == nullptr || pattern[0] == '\0') return 0;
    char name[kPatternNameSize];
    // The name is cut to kPatternNameSize, so a longer name is stored and looked up in its cut
    // form.
    DbcsCopy(name, sizeof name, pattern);
    const std::vector<std::string> names = ListNames();
    if (IndexOf(name) < 0) {
        if (names.size() >= static_cast<size_t>(kMaxLayerPatterns)) return 0;
        // A new name takes the key after the last listed one, which keeps the list keys without
        // gaps.
        if (!Write(kListSection, Key(static_cast<int>(names.size()), false).c_str(), name, false)) return 0;
    }
    int index = 0;
    for (const LayerPatternEntry& e : entries) {
        if (index >= kLayerCount) break;
        Write(name, Key(index, false).c_str(), EntryText(e).c_str(), true);
        Write(name, Key(index, true).c_str(), e.group, true);
        ++index;
    }
    // The empty key after the last entry ends the pattern on reading, so entries left beyond it by
    // a longer earlier version are no longer read.
    Write(name, Key(index, false).c_str(), "", false);
    Write(name, Key(index, true).c_str(), "", false);
    // The result is that of the VER write; the entry writes above do not count toward it.
    return Write("VER", "VER", kVersion, false) ? 1 : 0;
}

int CLayerPatternFile::DeletePattern(const char* pattern)
{
    // Example: with the list A, B, C, deleting B rewrites keys 0 and 1 as A and C and deletes key
    // 2.
    std::vector<std::string> names = ListNames();
    const int at = IndexOf(pattern);
    if (at < 0) return 0;
    names.erase(names.begin() + at);
    for (size_t i = 0; i < names.size(); ++i) Write(kListSection, Key(static_cast<int>(i), false).c_str(), names[i].c_str(), false);
    Write(kListSection, Key(static_cast<int>(names.size()), false).c_str(), nullptr, false);
    // Removes the pattern's own section together with all its entry and group keys.
    WritePrivateProfileStringA(pattern, nullptr, nullptr, m_path.c_str());
    return 1;
}

// ---- what the other parts call ----

int ListLayerPatterns(char (*names)[kPatternNameSize])
{
    CLayerPatternFile file;
    file.ConvertOlderFormat();
    const std::vector<std::string> list = file.ListNames();
    // With names null only the count is returned; otherwise names must have room for every listed
    // pattern, at most kMaxLayerPatterns.
    for (size_t i = 0; i < list.size() && names != nullptr; ++i) DbcsCopy(names[i], kPatternNameSize, list[i].c_str());
    return static_cast<int>(list.size());
}

int ApplyLayerPattern(HWND owner, const char* pattern, void* db)
{
    CLayerPatternFile file;
    file.ConvertOlderFormat();
    if (pattern == nullptr || file.IndexOf(pattern) < 0) {
        WarnWithName(owner, 7103, pattern ? pattern : "", "Loading");
        return 0;
    }
    auto* info = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(0, db));
    if (info == nullptr) return 0;
    LayerInfoBlock& b = info->layers;
    // kLayerCount lies outside the layer range and serves as a marker; a current layer that still
    // holds it after the entries becomes 0.
    b.currentLayer = kLayerCount;
    for (const LayerPatternEntry& e : file.ReadPattern(pattern)) {
        ZUriSetLayerName(0, e.number, e.name, db);
        DbcsCopy(b.groupNames[e.number], kGroupNameSize, e.group);
        // Example: layer 37 uses word 37 / 16 = 2 and bit 37 % 16 = 5. A '0' clears the bit and
        // any other flag leaves the mask as it was, so applying a pattern can hide layers but
        // never shows hidden ones.
        const uint16_t bit = static_cast<uint16_t>(1u << (e.number % 16));
        if (e.display == '0') b.displayMask[e.number / 16] &= static_cast<uint16_t>(~bit);
        if (e.detect == '0') b.detectMask[e.number / 16] &= static_cast<uint16_t>(~bit);
    }
    static_cast<EngineDbRecord*>(db)->pageState.currentPage = 0;
    if (b.currentLayer == kLayerCount) b.currentLayer = 0;
    return 1;
}

// ---- the pattern list dialog's operations ----

int SaveLayerPattern(HWND owner, CLayerPageList& list, const char* pattern)
{
    CLayerPatternFile file;
    file.ConvertOlderFormat();
    if (pattern == nullptr || pattern[0] == '\0') {
        Warn(owner, "パターン名を入力してください。", GetMessageText(7537));
        return 0;
    }
    // An existing name is overwritten only after a Yes; the full-list check applies only to a new
    // name.
    if (file.IndexOf(pattern) >= 0) {
        char text[512];
        std::snprintf(text, sizeof text, GetMessageText(7102), pattern);
        if (Ask(owner, text, GetMessageText(7537), MB_YESNO | MB_ICONWARNING) != IDYES) return 0;
    } else if (file.ListNames().size() >= static_cast<size_t>(kMaxLayerPatterns)) {
        Warn(owner, "これ以上パターンは登録できません。", GetMessageText(7537));
        return 0;
    }
    // The entries come from the page of the current tree item's row; Page reports a bad row and
    // answers null.
    LayerTreePageInfo* page = list.Page(list.RowOfCurrentItem());
    if (page == nullptr) return 0;
    std::vector<LayerPatternEntry> entries;
    // Layers are saved group by group in tree order, each with its group's name; the entry text
    // carries no lock state.
    for (const LayerTreeGroupInfo& g : page->groups) {
        for (const LayerTreeLayerInfo& l : g.layers) {
            LayerPatternEntry e;
            e.number = l.number;
            e.display = l.display ? '1' : '0';
            e.detect = l.detect ? '1' : '0';
            DbcsCopy(e.name, sizeof e.name, l.name);
            DbcsCopy(e.group, sizeof e.group, g.name);
            entries.push_back(e);
        }
    }
    if (!file.WritePattern(pattern, entries)) {
        Warn(owner, "レイヤパターンを保存できませんでした。", GetMessageText(7537));
        return 0;
    }
    return 1;
}

int DeleteLayerPattern(HWND owner, const char* pattern)
{
    CLayerPatternFile file;
    if (pattern == nullptr || file.IndexOf(pattern) < 0) {
        WarnWithName(owner, 7103, pattern ? pattern : "", GetMessageText(7416));
        return 0;
    }
    char text[512];
    std::snprintf(text, sizeof text, GetMessageText(7105), pattern);
    if (Ask(owner, text, GetMessageText(7416), MB_YESNO | MB_ICONWARNING) != IDYES) return 0;
    return file.DeletePattern(pattern);
}

int ApplyPatternToTree(HWND owner, CLayerPageList& list, const char* pattern)
{
    CLayerPatternFile file;
    file.ConvertOlderFormat();
    if (pattern == nullptr || file.IndexOf(pattern) < 0) {
        WarnWithName(owner, 7103, pattern ? pattern : "", "Loading");
        return 0;
    }
    // Only the page of the current item's row is rebuilt, and only in memory.
    const int row = list.RowOfCurrentItem();
    LayerTreePageInfo* page = list.Page(row);
    if (page == nullptr) return 0;
    std::vector<LayerPatternEntry> entries = file.ReadPattern(pattern);
    // Layers that hold elements survive any pattern.
    for (const LayerTreeGroupInfo& g : page->groups) {
        for (const LayerTreeLayerInfo& l : g.layers) {
            if (!l.used) continue;
            bool named = false;
            // A used layer that the pattern names keeps the pattern's record; only used layers the
            // pattern leaves out are added from the tree.
            for (const LayerPatternEntry& e : entries) named = named || e.number == l.number;
            if (named) continue;
            LayerPatternEntry e;
            e.number = l.number;
            e.display = l.display ? '1' : '0';
            e.detect = l.detect ? '1' : '0';
            e.lock = l.lock ? '1' : '0';
            DbcsCopy(e.name, sizeof e.name, l.name);
            DbcsCopy(e.group, sizeof e.group, g.name);
            entries.push_back(e);
        }
    }
    uint16_t usage[kLayerMaskWords] = {};
    // The page's usage bits are collected again, and they set each new record's used flag.
    CollectPageLayerUsage(nullptr, usage, page->page);
    std::vector<LayerTreeGroupInfo> groups;
    // Groups are made in the order their names first appear: entries A:1, B:2, A:3 give A with
    // layers 1 and 3, then B with layer 2.
    for (const LayerPatternEntry& e : entries) {
        LayerTreeGroupInfo* target = nullptr;
        for (LayerTreeGroupInfo& g : groups)
            if (std::strcmp(g.name, e.group) == 0) target = &g;
        if (target == nullptr) {
            // The group is made before the duplicate check, so it can end up empty; such groups
            // are removed below.
            groups.emplace_back();
            target = &groups.back();
            std::memcpy(target->name, e.group, sizeof target->name);
        }
        bool duplicate = false;
        for (const LayerTreeGroupInfo& g : groups)
            for (const LayerTreeLayerInfo& l : g.layers) duplicate = duplicate || l.number == e.number;
        // Pattern entries come before the kept used layers, so for a number listed twice the
        // pattern's entry wins.
        if (duplicate) continue;  // a layer is listed once per page
        LayerTreeLayerInfo l;
        l.number = e.number;
        l.display = e.display == '1';
        l.detect = e.detect == '1';
        l.lock = e.lock == '1';
        // Example: layer 37 reads bit 5 of word 2.
        l.used = (usage[e.number / 16] >> (e.number % 16)) & 1u;
        DbcsCopy(l.name, sizeof l.name, e.name);
        target->layers.push_back(l);
    }
    for (LayerTreeGroupInfo& g : groups)
        if (!g.layers.empty()) g.firstLayer = g.layers.front().number;
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const LayerTreeGroupInfo& g) { return g.layers.empty(); }),
                 groups.end());
    // The new records carry null tree items.
    page->groups = std::move(groups);
    return 1;
}

int CopyLayerPatternFile(HWND owner, const char* chosen, bool exportFile, CLayerPatternFile& file)
{
    if (exportFile) {
        // Export copies the whole pattern file and replaces any file at the chosen path.
        if (CopyFileA(file.Path().c_str(), chosen, FALSE)) return 1;
        Warn(owner, "ファイルを書き出せませんでした。", "ファイル書出");
        return 0;
    }
    char first[8] = "";
    // An import is accepted only when the chosen file lists a pattern under key "0" of PLISTNAME;
    // the short buffer is enough because only emptiness is tested.
    GetPrivateProfileStringA(kListSection, "0", "", first, sizeof first, chosen);
    if (first[0] == '\0') {
        Warn(owner, "指定のファイルはレイヤパターンではありません。", "読込");
        return 0;
    }
    // The chosen file then replaces the pattern file whole, including the patterns it held before.
    if (CopyFileA(chosen, file.Path().c_str(), FALSE)) return 1;
    Warn(owner, "ファイルを読み込めませんでした。", "ファイル読込");
    return 0;
}

int ImportExportLayerPatternFile(HWND owner, bool exportFile)
{
    char path[MAX_PATH] = "";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = "PTNファイル\0*.PTN\0All Files\0*.*\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrDefExt = "PTN";
    ofn.lpstrTitle = exportFile ? "ファイル書出" : "ファイル読込";
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLEHOOK | (exportFile ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    ofn.lpfnHook = WinKit::FileDialogLabelHook;
    const BOOL chosen = exportFile ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    // Cancel or a failed dialog returns 0 with no message.
    if (!chosen) return 0;
    CLayerPatternFile file;
    return CopyLayerPatternFile(owner, path, exportFile, file);
}

std::string PatternPreviewText(CLayerPatternFile& file, const char* pattern)
{
    std::string text;
    // The preview covers entry indexes 0 to 15 only, skipping entries that are not layer numbers
    // and stopping at the end of the pattern.
    for (int index = 0; index < 16; ++index) {
        LayerPatternEntry e;
        const int result = file.ReadEntry(e, pattern, index);
        if (result == 0) break;
        if (result < 0) continue;
        char name[kPatternNameSize + 1];
        DbcsCopy(name, sizeof name, e.name);
        // Names are shown in at most 21 bytes without splitting a double-byte character.
        TruncateMbcs(name, 21);
        char line[64];
        // Layer numbers are shown counted from 1, so layer 0 appears as "   1".
        std::snprintf(line, sizeof line, "%4d %s\n", e.number + 1, name);
        text += line;
    }
    return text;
}
