// The Unix tools a user would check a written file with (qpdf, pdffonts, mutool, pdftoppm), run
// from a test under wine.
#pragma once

#include <string>

// A Unix command's output (standard error joined) and exit code.
struct ToolResult {
    std::string output;
    int exitCode = -1;
};
ToolResult RunTool(const std::string& command);
