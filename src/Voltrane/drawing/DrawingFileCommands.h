// Where the drawing files reach the rest of the program: the built-in file commands, the
// drawing-open host message and the backup clock of the main frame.
#pragma once

#include <windows.h>

// The actions of the built-in commands 4000 (new drawing), 4021 (drawing information), 4001
// (open), 4002 (save as), 4012 (save), 4013 (delete files), 4027 (place a drawing) and 4051
// (paste the copied drawing); the dispatcher logs them and shows their texts. The answer: 0 for
// 4051 (the placing command it posts does the paste) and for an id that is none of them, else 1.
int RunDrawingFileCommand(HWND context, int id);

// Before a paste: while the copy command is still writing its file ([COPY_SELECT] "FileWriting"
// of the settings file "CMDINI"), the user is asked whether to try again, three times at most.
// true when the file may be read.
bool WaitUntilCopyIsWritten(HWND owner);

// Clears the status bar's first text.
void ClearStatusText();

// Hands the backup clock and the drawing-saved flag to the main frame's services. Called once
// before the frame window is created.
void ConnectDrawingFiles();
