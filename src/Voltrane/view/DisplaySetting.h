// The display setting of a drawing window's block (1 to 3): the service commands 1315 to 1317
// choose it, the menu shows which one is chosen.
#pragma once

#include <windows.h>

// Sets the view's display setting (1 to 3) and repaints the view with erasing when it changed.
// 1 when it changed, 0 when it was already set, the value is outside 1 to 3 or the view has
// no drawing block.
int SetViewDisplaySetting(HWND view, int setting);
