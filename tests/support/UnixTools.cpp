/*
 * Runs a command through the shell with its standard error merged into the output, collects
 * everything it prints and decodes its exit status.
 */
#include "UnixTools.h"

#include <cstdio>

ToolResult RunTool(const std::string& command)
{
    ToolResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, read);
    const int status = pclose(pipe);
    // A status of 0x0100 is a normal exit with code 1; a signal or a failed pclose gives -1.
    result.exitCode = (status >= 0 && (status & 0x7F) == 0) ? (status >> 8) & 0xFF : -1;
    return result;
}
