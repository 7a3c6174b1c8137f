#include "mainframe/ProgramStages.h"

#include <string>

#include "Dravik.h"
#include "DravikDb.h"
#include "HostMessages.h"
#include "commands/CommandCatalog.h"
#include "commands/DdeClient.h"
#include "commands/DdeServer.h"
#include "commands/HelpFiles.h"
#include "commands/InputHistory.h"
#include "commands/RecentCommands.h"
#include "core/CadSystem.h"
#include "core/CommandLine.h"
#include "core/Dbcs.h"
#include "core/HandOffFiles.h"
#include "core/ProgramPaths.h"
#include "core/SecondStart.h"
#include "core/SettingsFiles.h"
#include "core/SettingsMessage.h"
#include "core/SingleInstance.h"
#include "core/StartupSubsystems.h"
#include "core/SystemLog.h"
#include "dialogs/Calculator.h"
#include "drawing/CadFileBackup.h"
#include "drawing/DrawingFileType.h"
#include "drawing/PageDialogRecords.h"
#include "drawing/PaperTable.h"
#include "drawing/PasteDatabase.h"
#include "mainframe/ControlClassRegistration.h"
#include "mainframe/FrameServices.h"
#include "mainframe/KeyPreTranslation.h"
#include "mainframe/MainFrame.h"
#include "panels/ButtonImageSets.h"
#include "panels/CmdPanelContent.h"
#include "panels/CustomRightMenu.h"
#include "panels/DrawingAttributes.h"
#include "panels/PanelFonts.h"
#include "panels/RightMenuFile.h"
#include "panels/SnapModes.h"
#include "view/InputScale.h"
#include "view/LayoutOverview.h"
#include "view/RasterRotation.h"
#include "view/RubberBand.h"
#include "view/ViewCoordinates.h"
#include "view/ViewTable.h"

namespace {

bool IsLinkCommandMode(int linkMode) { return linkMode >= 1 && linkMode <= 5; }

}  // namespace

// ---- the program's own subsystems ----
int StartupSubsystems::CreatePanelFonts() { return ::CreatePanelFonts(); }
int StartupSubsystems::AllocRightMenuBuffer() { return ::AllocRightMenuBuffer(); }
int StartupSubsystems::LoadRightMenuFile(const char* path) { return ::LoadRightMenuFile(path); }
int StartupSubsystems::LoadRecentCommands() { return ::LoadRecentCommands(); }
int StartupSubsystems::CreateRubberBandDbs() { return ::CreateRubberBandDbs(); }
int StartupSubsystems::CreateRightMenuPopup(HWND mainFrame, HINSTANCE instance)
{
    return ::CreateRightMenuPopup(mainFrame, instance);
}
int StartupSubsystems::OfferBackupRecovery(HWND mainFrame, int ask)
{
    return GetCadFileBackup().OfferRecovery(mainFrame, ask);
}
void StartupSubsystems::SyncSnapButtons() { ::SyncSnapButtons(); }
void StartupSubsystems::StartBackupManager() { GetCadFileBackup().Start(); }

StartupSubsystems& ProgramSubsystems()
{
    static StartupSubsystems subsystems;
    return subsystems;
}

void CCadSystem::SetStartupSubsystems(StartupSubsystems* subsystems) { m_subsystems = subsystems; }

StartupSubsystems& CCadSystem::Subsystems() const
{
    return m_subsystems != nullptr ? *m_subsystems : ProgramSubsystems();
}

void InstallCommandLineHostCalls()
{
    CommandLineHost& host = ProgramCommandLineHost();
    host.isDrawingFile = [](const std::string& word) { return GetDrawingFileType(word.c_str()) != 0; };
    host.fileExists = [](const std::string& word) { return FindFirstFileExists(word.c_str()) != 0; };
    host.showError = [](HWND, const std::string& word) {
        ShowErrorMessage(FormatFileNotFoundMessage(word).c_str());
    };
}

// ---- the stages ----
int CCadSystem::Initialize(HINSTANCE instance, HINSTANCE /*previous*/,
                           const char* commandLine, int /*showCommand*/)
{
    hInstance = instance;
    SetTerminating(false);
    SetLinkMode(ReadLinkMode(2));
    RegisterSystemLogMessage();
    InstallCommandLineHostCalls();
    // The program brings its own windows to the front (a hand-over, a link command).
    DWORD version = GetVersion();
    if ((version & 0x80000000u) == 0 && LOBYTE(LOWORD(version)) > 4)
        SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);

    // Settings: the per-user copies are read here (each read asks for its path, which creates
    // the folder and seeds the copy from the program folder when that one is newer) and are
    // applied by the load step.
    ReadConfigDataXml(false);
    ReadLocalSettingsXml(false);
    multiBoot = config.MULTIBOOT;
    // The engine needs its coordinate limit before any database exists.
    maxCoordValue.Load("1.0e100");
    ZUriSetMaxCoord(maxCoordValue.flag, maxCoordValue.value);

    // A running instance takes the command line over, or this start is refused.
    if (CheckSecondStart(commandLine, multiBoot, GetInstanceSemaphore()) != 0) {
        initStatus = 1;
        return 1;
    }

    // The key filter and the start options are served to the main frame from here on.
    FrameServices& services = GetFrameServices();
    services.preTranslateKey = PreTranslateKeyService;
    services.bootOptionKey = GetBootOptionKey;
    services.bootOptionText = GetBootOptionText;

    UINT wheelMessage = RegisterWindowMessageA("MSH_WHEELSUPPORT_MSG");
    HWND wheelWindow = FindWindowA("MouseZ", "Magellan MSWHEEL");
    if (wheelWindow != nullptr && wheelMessage != 0) SendMessageA(wheelWindow, wheelMessage, 0, 0);
    ClearViewTable();

    if (LoadSettings() == 0) {
        initStatus = -3;
        return -3;
    }
    GetLumbraCmd().ReadCommandDefinitions();
    int lowResHeight = GetLocalSettingsLive().iCmdPanelTypeLowResoH;
    lowResPanel = lowResHeight >= 1 && GetSystemMetrics(SM_CYSCREEN) <= lowResHeight ? 1 : 0;
    Dader_SetCmdPanelType(lowResPanel);
    RegisterCalculatorClass(instance);
    // The tool colour shown while no drawing is open.
    DefaultDrawingAttributes().colour = 4;
    LoadViewCursors(instance);
    RegisterControlClasses(instance);
    RegisterLayoutWindowClasses(instance);
    LoadButtonImageSets();
    OpenSystemLog();

    // Without panel fonts the panels fall back to the system font; the remaining steps still
    // run, so that the input history read here is the one written back at exit.
    if (Subsystems().CreatePanelFonts() == 0) WriteSystemLog(0, "Error", "パネルフォントの作成に失敗しました");
    InitPaperTable();
    std::string backupList = std::string(GetResolvedFilePaths().backupDir) + "backupfile.inf";
    if (GetResolvedFilePaths().backupDir[0] != '\0' && GetFileAttributesA(backupList.c_str()) != INVALID_FILE_ATTRIBUTES)
        DeleteFileA(backupList.c_str());
    if (!IsLinkCommandMode(GetLinkMode())) LoadInputHistory();
    RegisterInputScaleWindowClass(instance, GetMainFrameWnd());
    LoadViewArrowCursor();
    return 0;
}

int CCadSystem::LoadSettings()
{
    // The host library reads the settings through this address for the whole run.
    Dader_SetTheConfigDataPtr(&config);
    config.Apply();
    if (Subsystems().AllocRightMenuBuffer() == 0) return 0;
    if (Subsystems().LoadRightMenuFile(config.file.rmenuPath.c_str()) == 0) {
        char text[400] = {};
        char path[MAX_PATH] = {};
        DbcsCopy(path, sizeof path, config.file.rmenuPath.c_str());
        wsprintfA(text, "%s ファイルが無いか異常です。", path);
        ShowSettingsMessage(GetMainFrameWnd(), text, "エラー", MB_ICONERROR);
    }
    WriteSystemLog(2, "System", "システム初期化 OK");
    setup.ApplyAll();
    localWindow.Apply();
    Subsystems().StartBackupManager();
    return 1;
}

int CCadSystem::SubInitialize(HWND mainFrame, HWND statusBar, const char* commandLine)
{
    SetMainFrameWnd(mainFrame);
    SetStatusBarWnd(statusBar);
    // The host library sends its messages to the main frame from now on.
    Dader_InitCadApi(mainFrame);
    StartDdeServer();
    InitDdeClient();
    AllocRasterBuffers();

    ProcessCommandLine(mainFrame, commandLine, -1);
    const char* autoOpen = GetResolvedFilePaths().autoOpenPath;
    if (autoOpen[0] != '\0') PostMessageA(mainFrame, WM_CADDB_OPEN_FILE, 0, reinterpret_cast<LPARAM>(autoOpen));
    ::SyncSnapButtons();

    if (Subsystems().LoadRecentCommands() == 0) {
        WriteSystemLog(0, "Error", "システム StackCmd の初期化に失敗しました");
        initStatus = -555;
        return -555;
    }
    if (GetStartMode() == 2) ShowWindow(mainFrame, SW_MINIMIZE);

    int result = 0;
    if (Subsystems().CreateRubberBandDbs() == 0) {
        WriteSystemLog(0, "Error", "ラバーDBの初期化に失敗しました");
        initStatus = -556;
        result = -556;
    }
    SetTerminating(false);

    HINSTANCE frameInstance =
        mainFrame != nullptr ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(mainFrame, GWLP_HINSTANCE)) : hInstance;
    const DWORD popupStyle = 0x80CC0000;  // popup with caption, system menu and sizing frame
    HWND layoutView = CreateWindowExA(0, "#LAYOUTVIEW#", "Layout View", popupStyle, 0, 0, 0, 0, mainFrame,
                                      nullptr, frameInstance, nullptr);
    HWND loupeView = CreateWindowExA(0, "#ROUPEVIEW#", "ルーペ表示", popupStyle, 0, 0, 0, 0, mainFrame,
                                     nullptr, frameInstance, nullptr);
    if (layoutView != nullptr) ShowWindow(layoutView, SW_HIDE);
    if (loupeView != nullptr) ShowWindow(loupeView, SW_HIDE);
    SetLayoutViewWindows(layoutView, loupeView);

    SetActiveWindow(mainFrame);
    UpdateWindow(mainFrame);

    // The frame is about to close after a failed stage: it gets no start action.
    if (result == 0) PostStartAction(mainFrame);

    if (Subsystems().CreateRightMenuPopup(mainFrame, hInstance) == 0) result = -1;
    if (result < 0) {
        ShowSettingsMessage(mainFrame, "システムの初期化に失敗しました。(CMainFrame::SubInitialize)\n作業を中止します。",
                            "エラー", MB_ICONWARNING);
    }
    return result;
}

void CCadSystem::PostStartAction(HWND mainFrame)
{
    CommandLineState& commandLine = GetCommandLineState();
    StartActionInput input;
    input.startMode = GetStartMode();
    input.linkMode = GetLinkMode();
    input.previousRunCrashed = GetCadFileBackup().CrashMode();
    input.autoCommand = config.AUTOCMD;
    input.startActionDone = commandLine.startActionDone;
    input.commandLineFileFound = commandLine.fileFound;
    input.startOpenDialogSetting = setup.iStartOpenDlgFg;
    input.hasActiveView = GetActiveView() != nullptr ? 1 : 0;
    input.newWindowPosted = commandLine.newWindowPosted;
    input.offerRecovery = [this, mainFrame] { return Subsystems().OfferBackupRecovery(mainFrame, 1); };
    bool link = false;
    WPARAM command = ChooseStartAction(input, &link);
    if (command == 0) return;
    PostMessageA(mainFrame, WM_COMMAND, command, 0);
    if (link) commandLine.startActionDone = 1;
}

int CCadSystem::Terminate(HINSTANCE instance)
{
    SetTerminating(true);
    // The per-user state is saved only after a start that completed. A linked run did not
    // read the input history, so it leaves the stored one as it was.
    if (initStatus == 0) {
        if (!IsLinkCommandMode(GetLinkMode())) SaveInputHistory();
        SaveRecentCommands();
        FreeRightMenuBuffer();
        SaveLocalSettings();
    }
    StopDdeServer();
    TermDdeClient();
    DestroyCadIntHelp();  // the help viewers the program started
    ZUriAllFreeEBuffer();
    DeletePanelFont();
    FreeButtonImageSets();
    FreeCommandPanelCatalogues();
    DeleteRubberBandDbs();
    FreeRasterBuffers();
    FreePageDialogRecords();
    FreePasteDb();
    DestroyInputScaleWindow();

    UnregisterControlClasses(instance);
    UnregisterCalculatorClass(instance);
    UnregisterLayoutWindowClasses(instance);
    // The clean end of the run: only the process that started the backups clears the mark.
    GetCadFileBackup().End();
    return 0;
}
