/*
 * Holds one program-wide engine database for pasting, with a validity flag and one mark over all
 * of its elements. LoadFileIntoPasteDb empties it through CreatePasteDb, then loads the file by
 * its type, either through the engine loaders in LoadDrawingByType or through an import plug-in.
 * On success it marks every element with MarkEverything. PasteDbLoaded tests only the mark, so it
 * turns 1 only after a load that reached marking, and FreePasteDb returns all three pieces of
 * state to empty.
 */
#include "drawing/PasteDatabase.h"

#include <cstring>

#include "DravikDb.h"
#include "EngineRecords.h"
#include "commands/PluginModules.h"
#include "core/MessageCatalog.h"
#include "core/SettingsMessage.h"
#include "core/SystemLog.h"
#include "drawing/DrawingFileType.h"
#include "drawing/DrawingOpen.h"

namespace {

// Number of the message text used for the question asked when the loader reports a newer format
// version.
constexpr int kMessageNewerVersion = 1008;
constexpr size_t kLayerBlockBytes = 19844;

EngineDbRecord g_pasteDb;
int g_pasteValid = 0;
void* g_pasteMark = nullptr;

bool CreatePasteDb()
{
    // Any earlier drawing is freed first, so a failed create leaves the flag at 0 and the mark
    // null.
    FreePasteDb();
    if (ZUriCreateDB(&g_pasteDb) != 1) return false;
    g_pasteValid = 1;
    return true;
}

void MarkEverything()
{
    // A null mark leaves PasteDbLoaded at 0 even though the database holds the drawing.
    g_pasteMark = ZUriCreateMark(&g_pasteDb);
    if (g_pasteMark == nullptr) return;
    ElementRecord element;
    // ZUriReadElement with null and 0 gives the first element; with the previous element and 1 it
    // gives the next, until it answers null.
    for (void* e = ZUriReadElement(nullptr, 0, &element, &g_pasteDb); e != nullptr;
         e = ZUriReadElement(e, 1, &element, &g_pasteDb))
        ZUriSetMark(e, g_pasteMark);
}

}  // namespace

void* GetPasteDb() { return &g_pasteDb; }
int PasteDbValid() { return g_pasteValid; }
void* GetPasteMark() { return g_pasteMark; }

void FreePasteDb()
{
    // Only a created database is deleted. Zeroing the record afterwards also clears its info
    // pointer, which LoadDrawingByType tests before copying.
    if (g_pasteValid) ZUriDeleteDB(&g_pasteDb);
    std::memset(&g_pasteDb, 0, sizeof g_pasteDb);
    g_pasteValid = 0;
    g_pasteMark = nullptr;
}

int LoadDrawingByType(const char* path, int type, HWND owner, void* info, void* layers)
{
    if (!IsEngineFileType(type)) return 0;
    uint32_t input = 0;
    int result = 0;
    // The first pass loads with no input flags. When it fails with the newer-version flag and the
    // user answers Yes, the second pass passes that flag in. Any other first failure simply tries
    // once more with no flags, and only a second failure shows message 1004.
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint32_t flags = input;
        const int loaded = type == kFileTypeOtcf ? ZUriLoadFileOfCWU(path, &g_pasteDb, &flags)
                                                 : ZUriLoadFileOfCWX(path, &g_pasteDb, &flags);
        if (loaded == 1) {
            // A load can succeed and still return flags. LoadFlagMessage turns them into a text,
            // and any text makes the result 0 after it has been logged and shown.
            const char* message = LoadFlagMessage(flags, LoadMessageOrder::PasteLoaded, type == kFileTypeTcf);
            if (message != nullptr) {
                WriteSystemLog(0, "Error", "%s %s", path, message);
                ShowSettingsMessage(owner, message, "ERROR", MB_OK | MB_ICONERROR);
            }
            result = message == nullptr ? 1 : 0;
            break;
        }
        if (attempt == 0 && flags == kLoadFlagNewerVersion) {
            // Any answer other than Yes ends the loop with result 0.
            if (ShowSettingsMessage(owner, GetMessageText(kMessageNewerVersion), "LoadingError",
                                    MB_YESNO | MB_ICONQUESTION) != IDYES)
                break;
            input = kLoadFlagNewerVersion;
        } else if (attempt == 1) {
            WriteSystemLog(0, "Error", "%s %s", path, GetMessageText(1004));
            ShowSettingsMessage(owner, GetMessageText(1004), "ERROR", MB_OK | MB_ICONERROR);
        }
    }
    auto* block = static_cast<DbInfoBlock*>(g_pasteDb.info);
    // The caller's buffers are filled only after a clean load; otherwise they stay as given.
    if (result == 1 && block != nullptr) {
        if (info != nullptr) std::memcpy(info, &block->record, sizeof(DbInfoRecord));
        if (layers != nullptr) std::memcpy(layers, &block->layers, kLayerBlockBytes);
    }
    return result;
}

int LoadFileIntoPasteDb(HWND owner, const char* path, void* info, void* layers)
{
    if (!CreatePasteDb()) return 1;
    const int type = GetDrawingFileType(path);
    int loaded = 0;
    if (IsEngineFileType(type)) {
        loaded = LoadDrawingByType(path, type, owner, info, layers);
    } else if (type != kFileTypePdf && type != kFileTypeTif && ImportCommandOfType(type) != 0) {
        loaded = LoadFileThroughPlugin(ImportCommandOfType(type), path, &g_pasteDb, info, layers);
    } else {
        ShowSettingsMessage(owner, "図面ファイルが識別できません", "ERROR", MB_OK | MB_ICONERROR);
    }
    if (loaded == 1) MarkEverything();
    // The answer is 1 on every path, also when creating the database failed; callers learn the
    // outcome from PasteDbLoaded.
    return 1;
}

int PasteDbLoaded() { return g_pasteMark != nullptr ? 1 : 0; }
