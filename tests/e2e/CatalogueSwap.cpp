/*
 * KeptFile keeps the folder's LumbraCmd.def, then the given XML is written over it, and Written()
 * reports whether that write succeeded.
 */
#include "CatalogueSwap.h"

#include "ProgramProcess.h"

CatalogueSwap::CatalogueSwap(const std::string& xml)
    : KeptFile(ProgramFolder() + "LumbraCmd.def"), m_written(WriteAll(Path(), xml))
{
}

const char kEchoOnlyCatalogue[] =
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
    "<LumbraCmd><CmdGroup>\n"
    "<Test><dir>%EXECDIR%</dir><data>\n"
    "<item>Echo;エコー,5990,TestPlugin.dll /C:Echo</item>\n"
    "</data></Test>\n"
    "</CmdGroup></LumbraCmd>\n";
