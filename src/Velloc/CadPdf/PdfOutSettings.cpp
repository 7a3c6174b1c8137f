/*
 * Reads and writes the PDF export's settings in ini files through the host library: colours by
 * drawing colour number, line widths, line-end shapes, and the colour map that turns drawing
 * colours into output colours. Load fills each list from the ini first, then from the attached
 * drawing, then from built-in tables, so it never leaves colors or widths empty. ThePdfOutSettings
 * hands out one shared instance. SaveColorMapping writes the map files, then writes the resolved
 * colours into the same PdfOut.ini colour keys that Load reads when TypeFlg is on.
 */
#include "CadPdf/PdfOutSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CadPdf/ExportHostCalls.h"
#include "DrawingColours.h"
#include "EngineRecords.h"
#include "DravikDb.h"
#include "NumericFormat.h"
#include "QmCadDocument.h"
#include "core/CsvParser.h"

namespace {

constexpr char kSystemSection[] = "SYSTEM";
constexpr char kColorSection[] = "LineColor";
constexpr char kWidthSection[] = "LineWidth";
constexpr char kLineTermSection[] = "LINE_TERM";
constexpr char kStyleIni[] = "%EXE_DIR%CFG\\STYLE.INI";
constexpr DWORD kValueBufferSize = 2048;
constexpr DWORD kLineTermBufferSize = 260;
constexpr int kColorGroupCount = 17;   // 16 values each, the last one for colour 256 alone
constexpr int kColorsPerGroup = 16;

// Sixteen default widths by index, in the same units as the drawing's lineWidthsMm, which Load
// takes in their place when a drawing is attached.
const double kBuiltInWidths[kLineWidthCount] = {0.13, 0.3, 0.6, 0.18, 0.25, 0.35, 0.5, 0.7,
                                               1.4,  0.05, 2.0, 3.0, 4.0,  1.5,  1.6, 1.7};

// Line-end rows by type: enabled, angle (degrees), size, distance (mm). Type 10's size is the
// length of its line and distance its offset from the end point.
const LineTermSetting kBuiltInLineTerms[kLineTermTypeCount] = {
    {1, 0, 0, 0},    {1, 10, 7.5, 0}, {1, 0, 1.25, 0}, {1, 0, 2.5, 0},   {1, 0, 5.0, 0},
    {1, 10, 7.5, 0}, {1, 0, 1.25, 0}, {1, 0, 1.25, 0}, {1, 0, 2.5, 0},   {1, 10, 7.5, 0},
    {1, 0, 7.5, 1.0}, {1, 10, 7.5, 0}, {1, 10, 7.5, 0}, {1, 0, 1.8, 0},
};

std::string ReadText(const char* section, const char* key, const char* defaultText, DWORD bufferSize,
                     const std::string& file)
{
    std::vector<char> buffer(bufferSize, '\0');
    HostLib::QmCadApi_GetPrivateProfileString(section, key, defaultText, buffer.data(), bufferSize, file.c_str());
    // The buffer is terminated at its last byte in case the host call fills it to the end, so a
    // value of up to bufferSize - 1 characters comes back whole.
    buffer.back() = '\0';
    return std::string(buffer.data());
}

int ReadInt(const char* section, const char* key, const char* defaultText, const std::string& file)
{
    // atoi turns unparseable text into 0, so a value of 'abc' reads as 0.
    return std::atoi(ReadText(section, key, defaultText, kValueBufferSize, file).c_str());
}

bool WriteText(const char* section, const char* key, const std::string& value, const std::string& file)
{
    return HostLib::QmCadApi_WritePrivateProfileString(section, key, value.c_str(), file.c_str()) != FALSE;
}

std::string ColorKey(int set, int group)
{
    char key[48];
    // For example, set 2 and group 5 give 'ColorType2_05'.
    std::snprintf(key, sizeof key, "ColorType%d_%02d", set, group);
    return key;
}

// The drawing's information block through the attached document, or null.
const DbInfoBlock* AttachedDrawingInfo(const QmCadDocument* document)
{
    if (document == nullptr || document->database == nullptr) return nullptr;
    return static_cast<const DbInfoBlock*>(static_cast<const EngineDbRecord*>(document->database)->info);
}

int32_t PackColor(const ColourRecord& record)
{
    // Packed as 0x00BBGGRR, the same order as a Windows COLORREF: red 0x12, green 0x34 and blue
    // 0x56 give 0x563412.
    return (record.red & 0xFF) | ((record.green & 0xFF) << 8) | ((record.blue & 0xFF) << 16);
}

std::string JoinValues(const std::vector<int32_t>& values, size_t begin, size_t end)
{
    std::string text;
    for (size_t i = begin; i < end; ++i) {
        if (!text.empty()) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

}  // namespace

std::string GetPdfOutIniPath() { return "%USER_LOCAL_APPDATA%SETTEI\\PdfOut.ini"; }

// Colour 0, the background, is white paper; 1..256 the default palette.
int32_t BuiltInColor(int number)
{
    if (number == 0) return 0xFFFFFF;
    // A negative number, or one at or past kColourCount, gives 0.
    return number > 0 && number < kColourCount ? static_cast<int32_t>(DefaultPaletteColour(number)) : 0;
}

double BuiltInWidth(int index) { return index >= 0 && index < kLineWidthCount ? kBuiltInWidths[index] : 0.0; }

LineTermSetting BuiltInLineTerm(int type)
{
    // An out-of-range type comes back disabled.
    if (type < 0 || type >= kLineTermTypeCount) {
        LineTermSetting none;
        none.enabled = 0;
        return none;
    }
    return kBuiltInLineTerms[type];
}

int ParseLineTermSetting(const char* text, LineTermSetting* out)
{
    if (text == nullptr || out == nullptr) return -1;
    CCsvParser fields(text);
    // Exactly seven fields are needed, the four values plus three spares, as in
    // '1,10,7.5,0,0,0,0'; any other count returns -1 before out is touched.
    if (fields.GetSize() != 7) return -1;
    out->enabled = std::atoi(fields.GetAt(0));
    out->angle = std::atof(fields.GetAt(1));
    out->size = std::atof(fields.GetAt(2));
    out->distance = std::atof(fields.GetAt(3));
    out->spare1 = std::atof(fields.GetAt(4));
    out->spare2 = std::atof(fields.GetAt(5));
    out->spare3 = std::atof(fields.GetAt(6));
    return 0;
}

std::string FormatLineTermSetting(const LineTermSetting& s)
{
    std::string text = std::to_string(s.enabled);
    for (double value : {s.angle, s.size, s.distance, s.spare1, s.spare2, s.spare3}) {
        text += ',';
        text += FormatReal(value, 15);
    }
    return text;
}

PdfOutSettings& ThePdfOutSettings()
{
    // A function-local static, built on the first call and shared by every caller after that.
    static PdfOutSettings settings;
    return settings;
}

int PdfOutSettings::Load()
{
    const std::string file = GetPdfOutIniPath();
    modeCompDoc = ReadInt(kSystemSection, "modeCompDoc", "0", file);
    modeVectorFont = ReadInt(kSystemSection, "modeVectorFont", "0", file);
    modeExport = ReadInt(kSystemSection, "modeExport", "0", file);

    lineColorType = ReadInt(kColorSection, "Type", "1", file);
    // Colour set numbers start at 1, so 0 or a negative value is taken as set 1.
    if (lineColorType < 1) lineColorType = 1;
    colorSettingsOn = ReadInt(kColorSection, "TypeFlg", "0", file);
    colorMode = ReadInt(kColorSection, "ColorMode", "0", file);
    monoColorNumber = ReadInt(kColorSection, "IniMonoColorId", "0", file);
    // A monochrome colour number outside 1..256 falls back to 16.
    if (monoColorNumber < 1 || monoColorNumber > 256) monoColorNumber = 16;

    const DbInfoBlock* drawing = AttachedDrawingInfo(document);
    colors.clear();
    if (colorSettingsOn != 0) {
        // Groups are read in order until the first missing key, so a gap ends the list: keys
        // _00.._03 give 64 colours, and _05 is never read when _04 is absent.
        for (int group = 0; group < kColorGroupCount; ++group) {
            const std::string text =
                ReadText(kColorSection, ColorKey(lineColorType, group).c_str(), "", kValueBufferSize, file);
            if (text.empty()) break;
            // Each key holds the colours of its own sixteen numbers: a short key is completed
            // from the built-in table and extra values are dropped, so later colours keep their
            // numbers.
            CCsvParser fields(text);
            const int first = group * kColorsPerGroup;
            // Sixteen groups of sixteen cover colours 0..255, and group 16 holds colour 256 alone,
            // 257 colours in all.
            const int count = group == kColorGroupCount - 1 ? 1 : kColorsPerGroup;
            for (int i = 0; i < count; ++i)
                colors.push_back(i < fields.GetSize() ? static_cast<int32_t>(std::atol(fields.GetAt(i)))
                                                      : BuiltInColor(first + i));
        }
    } else if (drawing != nullptr) {
        // When the ini colours are off, the attached drawing's own palette is packed in their
        // place.
        for (int i = 0; i < kColourCount; ++i) colors.push_back(PackColor(drawing->colours[i]));
    }
    // An empty result, from a missing first key or from no attached drawing, falls back to the
    // built-in palette.
    if (colors.empty())
        for (int i = 0; i < kColourCount; ++i) colors.push_back(BuiltInColor(i));

    lineWidthType = ReadInt(kWidthSection, "Type", "0", file);
    widths.clear();
    // Width type n reads the key WidthTypen. Its values are taken as they stand, so a key with
    // fewer than sixteen values gives a shorter list and is not completed the way colour keys are.
    if (lineWidthType >= 1) {
        char key[32];
        std::snprintf(key, sizeof key, "WidthType%d", lineWidthType);
        const std::string text = ReadText(kWidthSection, key, "", kValueBufferSize, file);
        if (!text.empty()) {
            CCsvParser fields(text);
            for (int i = 0; i < fields.GetSize(); ++i) widths.push_back(std::atof(fields.GetAt(i)));
        }
    } else if (drawing != nullptr) {
        widths.assign(drawing->lineWidthsMm, drawing->lineWidthsMm + kLineWidthCount);
    }
    if (widths.empty()) widths.assign(kBuiltInWidths, kBuiltInWidths + kLineWidthCount);
    // Type -1 takes the drawing's widths, or the built-in ones, like any type below 1, but forces
    // width 0 to zero.
    if (lineWidthType == -1) widths[0] = 0.0;

    outImage = ReadInt(kSystemSection, "OutImage", "0", file);
    outRaster = ReadInt(kSystemSection, "OutRaster", "0", file);
    hideOffLayers = ReadInt(kSystemSection, "HideOffLay", "1", file);
    // This value is read from STYLE.INI in the program folder, not from PdfOut.ini.
    lockLayerColor = ReadInt("DRAW", "LOCK_LAYER_COLOR", "2", kStyleIni);
    return 0;
}

int PdfOutSettings::LoadLineTerms()
{
    const std::string file = GetPdfOutIniPath();
    lineTerms.clear();
    // A missing or malformed key keeps its type's place with the built-in row, so the types
    // after it keep their numbers; missing keys at the end are simply not there.
    size_t validCount = 0;
    for (int type = 0; type < kLineTermTypeCount; ++type) {
        const std::string text =
            ReadText(kLineTermSection, std::to_string(type).c_str(), "", kLineTermBufferSize, file);
        LineTermSetting setting;
        if (ParseLineTermSetting(text.c_str(), &setting) == 0) {
            lineTerms.push_back(setting);
            validCount = lineTerms.size();
        } else {
            lineTerms.push_back(BuiltInLineTerm(type));
        }
    }
    // Trailing built-in rows are cut off. If keys 0..5 parse and 6..13 are missing, six rows
    // remain; if only key 3 parses, rows 0..2 are built-in and key 3 is the fourth row.
    lineTerms.resize(validCount);
    return 0;
}

int PdfOutSettings::SaveLineTerms()
{
    const std::string file = GetPdfOutIniPath();
    // One key is written per row, named by its index; keys already in the file for higher types
    // are left as they are.
    for (size_t i = 0; i < lineTerms.size(); ++i)
        WriteText(kLineTermSection, std::to_string(i).c_str(), FormatLineTermSetting(lineTerms[i]), file);
    return 0;
}

int PdfOutSettings::SaveLineColorType()
{
    const std::string file = GetPdfOutIniPath();
    WriteText(kColorSection, "Type", std::to_string(lineColorType), file);
    WriteText(kColorSection, "TypeFlg", std::to_string(colorSettingsOn), file);
    return 0;
}

int32_t PdfOutSettings::GetColor(int number, int* red, int* green, int* blue) const
{
    // An out-of-range number gives 0, and so does the value 0xFFFFFF. For example, 0x563412 gives
    // red 0x12, green 0x34 and blue 0x56, and any of the three outputs may be null.
    if (colors.empty() || number < 0 || number >= static_cast<int>(colors.size())) return 0;
    int32_t value = colors[number];
    if (value == 0xFFFFFF) value = 0;
    if (red != nullptr) *red = value & 0xFF;
    if (green != nullptr) *green = (value >> 8) & 0xFF;
    if (blue != nullptr) *blue = (value >> 16) & 0xFF;
    return value;
}

// ---- Colour mapping ("PdfColor.ini") ----------------------------------------------------------

std::string GetPdfColorIniPath(int where)
{
    // A nonzero where selects the copy in the program folder, and 0 selects the user's copy;
    // WriteIniIntList always writes the user's copy.
    return where != 0 ? "%EXE_DIR%SETTEI\\PdfColor.ini" : "%USER_LOCAL_APPDATA%SETTEI\\PdfColor.ini";
}

int ReadIniIntList(int where, const char* section, std::vector<int32_t>* out)
{
    if (out == nullptr) return 0;
    out->clear();
    const std::string file = GetPdfColorIniPath(where);
    // Keys '0', '1' and so on up to '127' are read until the first empty one, and all their values
    // are appended to one flat list.
    for (int key = 0; key < 128; ++key) {
        const std::string text = ReadText(section, std::to_string(key).c_str(), "", 260, file);
        if (text.empty()) break;
        CCsvParser fields(text);
        for (int i = 0; i < fields.GetSize(); ++i) out->push_back(std::atoi(fields.GetAt(i)));
    }
    return 0;
}

int WriteIniIntList(const char* section, const std::vector<int32_t>& values, int perKey)
{
    if (perKey < 1) perKey = 1;
    const std::string file = GetPdfColorIniPath(0);
    // For example, 257 values at 32 per key give keys 0..7 with 32 values each and key 8 with one.
    // The loop stops at the first failed write, and the keys before it stay written.
    for (size_t begin = 0, key = 0; begin < values.size(); begin += perKey, ++key) {
        const size_t end = std::min(values.size(), begin + static_cast<size_t>(perKey));
        if (!WriteText(section, std::to_string(key).c_str(), JoinValues(values, begin, end), file)) return -1;
    }
    return 0;
}

int GetDrawingColorList(int first, std::vector<int32_t>* out)
{
    if (out == nullptr) return 0;
    out->clear();
    std::vector<int32_t> all(kColourCount, 0);
    // When VyGetDrawColor returns 0, the colours are taken from the records ZuriStyleGet fills.
    if (ExportHost::VyGetDrawColor(all.data()) == 0) {
        std::vector<ColourRecord> records(kColourCount);
        ZuriStyleGet(records.data(), nullptr, nullptr);
        for (int i = 0; i < kColourCount; ++i) all[i] = PackColor(records[i]);
    }
    // A negative first is taken as 0; the list holds colours first..kColourCount-1, and its size
    // is returned.
    if (first < 0) first = 0;
    for (int i = first; i < kColourCount; ++i) out->push_back(all[i]);
    return static_cast<int>(out->size());
}

int PdfColorMapSettings::Load()
{
    // The user map, the RGB list and the mono map come from the user's file, and the default map
    // from the program folder's copy; an empty RGB list is filled from the drawing's colours.
    ReadIniIntList(0, "PdfOut", &userMap);
    ReadIniIntList(0, "PdfOut_RGB", &rgbList);
    if (rgbList.empty()) GetDrawingColorList(0, &rgbList);
    ReadIniIntList(1, "PdfOut", &defaultMap);
    ReadIniIntList(0, "PdfOut_Mono", &monoMap);
    if (monoMap.empty()) monoMap.assign(userMap.size(), 7);
    return 0;
}

int PdfColorMapSettings::Save()
{
    // The mono map is written first, so if that write fails the user map is not written.
    if (WriteIniIntList("PdfOut_Mono", monoMap, 32) != 0) return -1;
    if (WriteIniIntList("PdfOut", userMap, 32) != 0) return -1;
    return 0;
}

std::vector<int32_t> PdfOutSettings::ResolveColorMap(const std::vector<int32_t>& map,
                                                     const std::vector<int32_t>& rgbList,
                                                     const std::vector<int32_t>& drawingColors)
{
    std::vector<int32_t> resolved;
    resolved.reserve(map.size());
    for (size_t i = 0; i < map.size(); ++i) {
        const int32_t v = map[i];
        // A value that names no drawing colour takes the RGB entry of its own position, so the
        // colours after it keep their numbers.
        if (v >= 0 && v < static_cast<int32_t>(drawingColors.size())) resolved.push_back(drawingColors[v]);
        else resolved.push_back(i < rgbList.size() ? rgbList[i] : 0);
    }
    return resolved;
}

int PdfOutSettings::SaveColorMapping(const std::vector<int32_t>* colourMap, const std::vector<int32_t>* mono,
                                     const std::vector<int32_t>* rgb)
{
    if (mono != nullptr) colorMap.monoMap = *mono;
    if (colourMap != nullptr) colorMap.userMap = *colourMap;
    if (rgb != nullptr) colorMap.rgbList = *rgb;
    // A first confirmation has no monochrome map yet; it starts as all sevens, as a later load
    // would make it, so the colour set is written now and not only the next time.
    if (colorMap.monoMap.empty()) colorMap.monoMap.assign(colorMap.userMap.size(), 7);
    colorMap.Save();

    std::vector<int32_t> drawing;
    GetDrawingColorList(0, &drawing);
    const size_t n = kColourCount;
    // Every list must hold exactly kColourCount entries; otherwise -1 is returned after the map
    // files have already been saved, and colors is left unchanged.
    if (colorMap.userMap.size() != n || colorMap.monoMap.size() != n || colorMap.rgbList.size() != n ||
        drawing.size() != n)
        return -1;

    // colorMode 0 resolves through the user's colour map, and any other value through the
    // monochrome map.
    colors = ResolveColorMap(colorMode == 0 ? colorMap.userMap : colorMap.monoMap, colorMap.rgbList, drawing);
    const std::string file = GetPdfOutIniPath();
    WriteText(kColorSection, "ColorMode", std::to_string(colorMode), file);
    // Colours are written in groups of sixteen under the current colour set: for 257 colours, keys
    // _00.._15 hold sixteen each and _16 holds colour 256, the layout Load reads back.
    for (int group = 0; group * kColorsPerGroup < static_cast<int>(colors.size()); ++group) {
        const size_t begin = static_cast<size_t>(group) * kColorsPerGroup;
        const size_t end = std::min(colors.size(), begin + kColorsPerGroup);
        if (!WriteText(kColorSection, ColorKey(lineColorType, group).c_str(), JoinValues(colors, begin, end), file))
            return -1;
    }
    return 0;
}
