// Replaces the installed command catalogue "LumbraCmd.def" of the program folder for one test
// and puts the original back afterwards.
#pragma once

#include <string>

#include "UserSettingsFiles.h"

// A catalogue with the test plug-in's Echo command as 5990 only, for tests that need no other
// command (OpenEmptyDrawingWindow waits for its trace).
extern const char kEchoOnlyCatalogue[];

class CatalogueSwap : public KeptFile {
public:
    explicit CatalogueSwap(const std::string& xml);

    bool Written() const { return m_written; }

private:
    bool m_written = false;
};
