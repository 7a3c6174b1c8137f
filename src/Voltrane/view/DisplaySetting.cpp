/*
 * Changes a view block's display setting within the allowed range and repaints the view, erasing
 * its background, only on an actual change.
 */
#include "view/DisplaySetting.h"

#include "DrawingWindowRecords.h"
#include "view/ViewTable.h"

int SetViewDisplaySetting(HWND view, int setting)
{
    if (setting < kFirstDisplaySetting || setting > kLastDisplaySetting) return 0;
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr || block->displaySetting == setting) return 0;
    block->displaySetting = setting;
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    return 1;
}
