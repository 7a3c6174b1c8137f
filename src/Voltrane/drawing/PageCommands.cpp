/*
 * Sends the four page command ids to their page actions; 4039 and 4040 switch the active view
 * between paper and model space, and any other id returns 0.
 */
#include "drawing/PageCommands.h"

#include "drawing/PageManagerDialog.h"
#include "drawing/PageOperations.h"
#include "drawing/PageSettingsDialog.h"

int RunPageCommand(HWND context, int id)
{
    switch (id) {
    case 4037:
        AppendPageCommand(context);
        return 1;
    case 4038:
        EditPagesCommand(context);
        return 1;
    case 4039:
        ShowPaperSpace();
        return 1;
    case 4040:
        ShowModelSpace();
        return 1;
    default:
        return 0;
    }
}
