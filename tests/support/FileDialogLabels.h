// The labels of a file dialog that this process shows, checked while it is up: each shown text
// static's text, measured in its own font with GetTextExtentPoint32, fits its client width, and
// no other control lies over it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct FileDialogLabelCheck {
    bool seen = false;               // the dialog came up and was checked
    std::vector<std::string> cut;    // "text: width of the text > width of the label", "text: under a ..."
    std::vector<std::string> shown;  // every checked label's text
};

// Runs the call, which shows a file dialog captioned with the title; once that dialog is shown,
// checks the labels of the system dialog and of the template the program added, then cancels the
// dialog.
FileDialogLabelCheck CheckFileDialogLabels(const std::string& title, const std::function<void()>& call);
