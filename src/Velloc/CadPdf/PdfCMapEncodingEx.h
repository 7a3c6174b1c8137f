// Decoding of strings shown with a composite (Type0) font whose /Encoding names a predefined
// CMap: the CMap is read from the data folder ("VellocData\Pdf\cMap\" + name, with the parents
// it names by usecmap), its CIDs are turned into Unicode through the CID-to-Unicode table.
#pragma once

#include "CMapData.h"

#include <cstdint>
#include <string>
#include <vector>

class IPdfDataFiles;

// The glyph widths of a CID font (/DW and /W of the descendant font), kept as ranges so that
// a range of any size costs one entry. The first entry that holds a CID wins.
class CidWidthTable
{
public:
    int defaultWidth = 0;

    void AddRange(uint32_t first, uint32_t last, int width);
    void AddCidWidth(uint32_t cid, int width) { AddRange(cid, cid, width); }
    // The width in ems (glyph space thousandths, whatever /DW is); false when the table has no
    // entry for the CID (relWidth untouched).
    bool LookupCidWidth(uint32_t cid, double& relWidth) const;
    // The width in ems of a CID without an entry: /DW, or a whole em when there is none.
    double DefaultRelativeWidth() const { return defaultWidth > 0 ? defaultWidth / 1000.0 : 1.0; }
    size_t Count() const { return m_ranges.size(); }

    static const size_t kMaxRanges = 100000;

private:
    struct Range { uint32_t first; uint32_t last; int width; };
    std::vector<Range> m_ranges;
};

class PdfCMapEncodingEx
{
public:
    // Reads the CMap of that name; an unknown name or "Identity-H"/"Identity-V" leaves the
    // encoding unloaded, which reads every 2-byte code as a CID. Never fails.
    PdfCMapEncodingEx(const std::string& name, IPdfDataFiles& files);

    const std::string& Name() const { return m_name; }
    bool IsLoaded() const { return m_loaded; }
    // True when the CMap maps codes to Unicode (bf sections) rather than to CIDs.
    bool UnicodeDestinations() const { return m_unicodeDestinations; }

    // Codes of the shown bytes to UTF-16. Unmapped codes give "?". False when nothing came out.
    bool DecodeToUnicode(const std::string& shown, std::u16string& text);

    // The byte count of the code at shown[pos], as DecodeToUnicode reads it: 0 where no code is
    // left (a lone last byte of a CMap without code-space ranges).
    int CodeLengthAt(const std::string& shown, size_t pos) const;
    // The CID of a code: the CMap's, as DecodeToUnicode takes it (an unmapped code is read as a
    // CID, but for a UniJIS CMap, whose codes are characters: CID 0 then); false for a CMap whose
    // codes name no CIDs (Unicode destinations).
    bool CidOf(uint32_t code, uint32_t& cid) const;

    CidWidthTable widths;
    double lastWidth = 1.0;    // mean width in ems of the CIDs of the last string decoded through the CIDs
    bool lastWidthValid = false;

private:
    void AppendCodePoint(uint32_t codePoint, std::u16string& text) const;
    void AppendCodeAsUnicode(uint32_t code, int length, std::u16string& text) const;

    std::string m_name;
    CMapData m_map;
    bool m_loaded = false;
    bool m_unicodeDestinations = true;
    bool m_codesAreUnicode = false;  // a UniJIS CMap read for CIDs: its codes are Unicode already
};

// Path of the predefined CMap file of that name.
std::string GetCMapFilePath(IPdfDataFiles& files, const std::string& name);

// Reads the predefined CMap of that name from the data folder, followed by the CMaps it builds on
// (usecmap), whose entries come after its own: false when there is no such file (a name that is
// a path has none).
bool LoadPredefinedCMap(IPdfDataFiles& files, const std::string& name, CMapData& into);
