// The calls into the subsystems whose answer decides how a start-up stage goes on, and those the
// settings steps make into the program above them. The stages and the settings steps reach
// them through this interface, so that a test can hand the application object a double and
// drive every failure path (StartupTest, ConfigDataTest). The program's own answers, each the
// subsystem's own function, are defined with the stages in mainframe/ProgramStages.cpp.
#pragma once

#include <windows.h>

class StartupSubsystems {
public:
    virtual ~StartupSubsystems() = default;
    virtual int CreatePanelFonts();                                  // 1 made, 0 failed
    virtual int AllocRightMenuBuffer();                              // 1, 0 when not allocated
    virtual int LoadRightMenuFile(const char* path);                 // 1 read, 0 missing or broken
    virtual int LoadRecentCommands();                                // 1 loaded, 0 failed
    virtual int CreateRubberBandDbs();                               // 1 made, 0 failed
    virtual int CreateRightMenuPopup(HWND mainFrame, HINSTANCE instance);  // 1 made, 0 failed
    // Offers to reopen the backups of a crashed run: 0 reopened (no other start action), else -1.
    virtual int OfferBackupRecovery(HWND mainFrame, int ask);
    // Asked by both settings apply steps, so that the snap buttons follow the snap bits.
    virtual void SyncSnapButtons();
    // Asked by the settings load steps once the per-user settings are in place: the backup
    // manager's running mark and crash flag.
    virtual void StartBackupManager();
};

// The program's own subsystems.
StartupSubsystems& ProgramSubsystems();
