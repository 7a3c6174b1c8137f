// A step of a modal script that reads a message box of this process (its caption, its text and
// its owner) into a list and answers it OK.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ModalScript.h"
#include "OwnWindows.h"

struct ShownBox {
    std::string caption, text;
    HWND owner = nullptr;
};

// caption null: any box.
inline ModalScript::Step AnswerBox(const char* caption, std::vector<ShownBox>* shown)
{
    return [caption, shown] {
        HWND box = FindOwnWindow("#32770", caption);
        if (box == nullptr || !IsWindowVisible(box)) return false;
        ShownBox seen;
        char buffer[512] = {};
        GetWindowTextA(box, buffer, sizeof buffer);
        seen.caption = buffer;
        GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
        seen.text = buffer;
        seen.owner = GetWindow(box, GW_OWNER);
        shown->push_back(seen);
        SendMessageA(box, WM_COMMAND, IDOK, 0);
        return true;
    };
}
