#include "PdfImportHost.h"

#include "CadPdf/FontExchangeTable.h"
#include "CidToUnicodeTable.h"
#include "DravikDb.h"
#include "EngineRecords.h"
#include "HostLibrary.h"
#include "VellocModule.h"

#include <windows.h>

#include <cmath>
#include <cstring>

namespace {

const char kImportSettingsFile[] = "%USER_LOCAL_APPDATA%SETTEI\\PdfIn.ini";
const DWORD kSettingBufferBytes = 2048;

}  // namespace

int LoadCidToUnicode()
{
    PdfDataFolderFiles files(GetModuleRelativePath(""));
    return LoadCidToUnicode(files);
}

PdfImportHost::PdfImportHost()
    : m_files(GetModuleRelativePath("")), m_services{&m_codePage, this, this, &m_files, this}
{
}

std::string PdfImportHost::ReadSystemValue(const char* key, const char* defaultValue)
{
    char buffer[kSettingBufferBytes] = {};
    HostLib::QmCadApi_GetPrivateProfileString("SYSTEM", key, defaultValue, buffer, kSettingBufferBytes,
                                              kImportSettingsFile);
    return buffer[0] != '\0' ? std::string(buffer) : std::string(defaultValue);
}

bool PdfImportHost::MapToCadFont(const std::string& pdfName, std::string& cadName)
{
    return ImportFontTable().MapToCadFont(pdfName.c_str(), cadName) == 0;
}

bool PdfImportHost::MoveDescent()
{
    FontExchangeTable& table = ImportFontTable();
    if (!table.Loaded()) table.LoadImport();
    return table.MoveDescent();
}

bool PdfImportHost::MeasureTextExtent(const std::string& face, const std::string& text, double& width, double& height)
{
    // The engine lays the text out at a height of 1000 and a width ratio of 1: the length a view
    // draws it at. A face measured by itself at an average width of 500 comes out some hundredths
    // longer than the engine draws it, whose faces keep their own widths.
    TextRecord record;
    std::memset(&record, 0, sizeof record);
    if (face.size() >= sizeof record.font) return false;  // a cut name would measure another face
    const uint16_t type = kElementText;
    std::memcpy(record.header, &type, sizeof type);
    record.height = 1000;
    record.widthRatio = 1;
    std::memcpy(record.font, face.data(), face.size());
    record.text = text.c_str();
    ElementRecord element;
    std::memcpy(&element, &record, sizeof element);
    DicParamBlock block;
    std::memset(&block, 0, sizeof block);
    block.pointer334 = &element;
    if (ZUriDicFunction(kDicTextExtent, &block) != 1) return false;
    width = block.real294;
    height = block.real302;
    return std::isfinite(width) && std::isfinite(height);
}

bool PdfImportHost::FontDescentRatio(const std::string& face, double& ratio)
{
    ratio = 0;
    return GetFontDescentRatio(face.c_str(), &ratio) != 0 && ratio > 0;
}

void PdfImportHost::Show(const std::string& text, const std::string& caption, Kind kind)
{
    // The PDF library's errors have no owner window; warnings belong to the host window.
    const UINT icon = (kind == Warning) ? MB_ICONWARNING : 0;
    MessageBoxA(kind == Error ? nullptr : OwnerWindow(), text.c_str(), caption.c_str(), MB_OK | icon);
}
