// Test plug-in command that sends the host-message families one request each on the active
// drawing and writes every answer into a report file.
#pragma once

#include <windows.h>

// Runs the probe when the name is "FamilyProbe"; -2 otherwise.
int RunFamilyProbeCommand(HWND host, const char* name);
