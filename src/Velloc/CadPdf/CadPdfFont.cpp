#include "CadPdfFont.h"

#include "core/Dbcs.h"
#include "PdfImportBudget.h"
#include "PdfImportServices.h"
#include "PdfLibrary.h"
#include "PdfTextState.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using namespace PoDoFo;

namespace {

bool ContainsNoCase(const std::string& text, const char* part)
{
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find(part) != std::string::npos;
}

// Largest /Widths array read (a simple font has at most 256 codes).
const size_t kMaxSimpleWidths = 65536;

void ReadFontMatrix(const PdfObject* value, const PdfVecObjects* objects, CadPdfFont& font)
{
    value = PdfResolve(value, objects);
    if (value == nullptr || !value->IsArray()) return;
    double slots[6] = {0, 0, 0, 0, 0, 0};
    int taken = 0;
    for (const PdfObject& element : value->GetArray()) {
        if (taken == 6) break;
        double v;
        if (PdfNumberOf(element, v)) slots[taken++] = v;
    }
    std::copy(slots, slots + 6, font.fontMatrix);
}

// Type3 glyph procedures are read (decoded and tokenized) but nothing of them is kept: the
// drawing has no glyph shapes.
void ReadCharProcs(const PdfObject* value, const PdfVecObjects* objects, PdfImportBudget& budget)
{
    value = PdfResolve(value, objects);
    if (value == nullptr || !value->IsDictionary()) return;
    for (const auto& item : value->GetDictionary().GetKeys()) {
        const auto bytes = budget.Decoded(PdfResolve(item.second, objects));
        if (!bytes || bytes->empty()) continue;
        PdfContentsTokenizer tokenizer(bytes->data(), static_cast<long>(bytes->size()));
        EPdfContentsType type;
        const char* keyword = nullptr;
        PdfVariant operand;
        while (tokenizer.ReadNext(type, keyword, operand)) {
        }
    }
}

struct DescendantInfo
{
    bool cffBased = false;
    bool hasCidSet = false;
    std::string collection;
};

// /W: "c [w1 w2 ...]" gives widths from CID c on; "first last w" one width for a range. /W2 has
// three numbers for a CID where /W has one (w1y vx vy): the first is its advance down a column,
// negative, which the table keeps as a positive width (sign -1).
void ReadCidWidths(const PdfObject* value, const PdfVecObjects* objects, CidWidthTable& widths,
                   int numbersPerCid = 1, int sign = 1)
{
    value = PdfResolve(value, objects);
    if (value == nullptr || !value->IsArray()) return;
    int counter = 0;
    double first = 0, last = 0, width = 0;
    for (const PdfObject& raw : value->GetArray()) {
        const PdfObject* element = PdfResolve(&raw, objects);
        if (element == nullptr) continue;
        double v;
        if (PdfNumberOf(*element, v)) {
            if (counter == 0) { first = v; counter = 1; }
            else if (counter == 1) { last = v; counter = 2; }
            else {
                if (counter == 2) width = v;
                if (++counter < 2 + numbersPerCid) continue;
                if (first >= 0 && last >= first && last < 4294967295.0)
                    widths.AddRange(static_cast<uint32_t>(first), static_cast<uint32_t>(last),
                                    static_cast<int>(std::lround(sign * width)));
                counter = 0;
            }
        } else if (element->IsArray() && counter == 1) {
            uint32_t k = 0;
            for (const PdfObject& w : element->GetArray()) {
                double cidWidth;
                if (k % numbersPerCid == 0 && PdfNumberOf(w, cidWidth) && first >= 0 && first < 4294967295.0)
                    widths.AddCidWidth(static_cast<uint32_t>(first) + k / numbersPerCid,
                                       static_cast<int>(std::lround(sign * cidWidth)));
                ++k;
            }
            counter = 0;
        }
    }
}

void ReadDescendantFont(CadPdfFont& font, const PdfObject* cidFont, const PdfVecObjects* objects,
                        CidWidthTable& widths, DescendantInfo& info)
{
    if (cidFont == nullptr || !cidFont->IsDictionary()) return;
    for (const auto& item : cidFont->GetDictionary().GetKeys()) {
        const std::string& key = item.first.GetName();
        const PdfObject* value = PdfResolve(item.second, objects);
        if (value == nullptr) continue;
        if (key == "DW") {
            double dw;
            if (PdfNumberOf(*value, dw)) widths.defaultWidth = static_cast<int>(std::lround(dw));
        } else if (key == "W") {
            ReadCidWidths(value, objects, widths);
        } else if (key == "W2") {
            ReadCidWidths(value, objects, font.verticalAdvances, 3, -1);
        } else if (key == "DW2" && value->IsArray() && value->GetArray().size() == 2) {
            double w1y;  // [vy w1y]
            if (PdfNumberOf(value->GetArray()[1], w1y))
                font.verticalAdvances.defaultWidth = static_cast<int>(std::lround(-w1y));
        } else if (key == "Subtype") {
            if (value->IsName() && value->GetName().GetName() == "CIDFontType0" && font.encodingName.empty())
                info.cffBased = true;
        } else if (key == "CIDSystemInfo" && value->IsDictionary()) {
            const PdfObject* registry = PdfDictionaryValue(value, "Registry", objects);
            const PdfObject* ordering = PdfDictionaryValue(value, "Ordering", objects);
            const PdfObject* supplement = PdfDictionaryValue(value, "Supplement", objects);
            if (registry && ordering && registry->IsString() && ordering->IsString()) {
                const long s = (supplement && supplement->IsNumber()) ? static_cast<long>(supplement->GetNumber()) : 0;
                info.collection = PdfStringBytes(registry->GetString()) + "-" +
                                  PdfStringBytes(ordering->GetString()) + "-" + std::to_string(s);
            }
        } else if (key == "FontDescriptor" && value->IsDictionary()) {
            if (value->GetDictionary().HasKey(PdfName("CIDSet"))) info.hasCidSet = true;
        }
    }
}

bool IsVerticalCMapName(const std::string& name) { return !name.empty() && name.back() == 'V'; }

// An embedded CMap (/Encoding given as a stream): its own code-space ranges and CIDs come first,
// then those of the predefined CMap it builds on (/UseCMap, or usecmap in its program); /WMode 1
// in its dictionary or in its program says vertical writing. Answers the /UseCMap name, which
// stands for the encoding's name ("" when there is none).
std::string ReadEmbeddedCMap(const PdfObject* stream, const PdfVecObjects* objects, CadPdfFont& font,
                             PdfImportServices& services, PdfImportBudget& budget)
{
    const PdfObject* useCMap = PdfDictionaryValue(stream, "UseCMap", objects);
    const PdfObject* writingMode = PdfDictionaryValue(stream, "WMode", objects);
    double mode = 0;
    if (writingMode != nullptr && PdfNumberOf(*writingMode, mode) && mode == 1) font.verticalWriting = true;
    auto map = std::make_shared<CMapData>();
    const auto bytes = budget.Decoded(stream);
    if (bytes && !bytes->empty()) map->Parse(bytes->data(), bytes->size());
    if (map->WritingMode() == 1) font.verticalWriting = true;
    const std::string useName = (useCMap != nullptr && useCMap->IsName()) ? useCMap->GetName().GetName() : std::string();
    const std::string parent = useName.empty() ? map->UseCMap() : useName;
    CMapData parentMap;
    if (!parent.empty() && LoadPredefinedCMap(*services.dataFiles, parent, parentMap)) map->InheritFrom(parentMap);
    font.codeCMap = map;
    return useName;
}

// /FirstChar or /LastChar: a code of one byte, written as an integer or a real; false for any
// other value, which no code of the font can be.
bool ReadCharCode(const PdfObject& value, int& code)
{
    double v = 0;
    if (!PdfNumberOf(value, v) || !std::isfinite(v) || v < -0.5 || v >= 255.5) return false;
    code = static_cast<int>(std::lround(v));
    return true;
}

}  // namespace

double Type3EmOf(const CadPdfFont& font)
{
    std::vector<double> widths;
    for (double w : font.widths) {
        const double inTextSpace = std::fabs(w * font.fontMatrix[0]);
        if (inTextSpace > 0 && std::isfinite(inTextSpace)) widths.push_back(inTextSpace);
    }
    if (widths.empty()) return 1.0;
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    const double median = widths[widths.size() / 2];
    // Letters of any font are between a tenth of an em and a few ems wide.
    if (median >= 0.1 && median <= 4) return 1.0;
    return 2 * median;
}

int AttachCMap(CadPdfFont& font, const std::string& name, PdfImportServices& services)
{
    if (font.cmapEncoding) return 0;
    font.cmapEncoding = std::make_shared<PdfCMapEncodingEx>(name, *services.dataFiles);
    return 0;
}

int LoadFont(const std::string& resourceName, const PdfObject* fontObject, const PdfVecObjects* objects,
             PdfTextState& textState, PdfImportServices& services, PdfImportBudget& budget)
{
    fontObject = PdfResolve(fontObject, objects);
    if (fontObject == nullptr || !fontObject->IsDictionary()) return -1;
    CadPdfFont font;
    font.resourceName = resourceName;
    CidWidthTable widths;
    bool widthsPlaced = true;  // false for a /FirstChar that no code can reach
    // The library keeps keys in ascending byte order: /DescendantFonts comes before /Encoding,
    // so a CMap chosen for a descendant CIDFont makes the later /Encoding pass over.
    for (const auto& item : fontObject->GetDictionary().GetKeys()) {
        const std::string& key = item.first.GetName();
        const PdfObject* value = PdfResolve(item.second, objects);
        if (value == nullptr) continue;
        if (key == "BaseFont") {
            font.baseFont = value->IsName() ? value->GetName().GetName() : std::string();
        } else if (key == "CharProcs") {
            ReadCharProcs(value, objects, budget);
        } else if (key == "DescendantFonts" && value->IsArray()) {
            for (const PdfObject& element : value->GetArray()) {
                DescendantInfo info;  // given by reference or directly
                ReadDescendantFont(font, PdfResolve(&element, objects), objects, widths, info);
                if (!(info.cffBased && info.hasCidSet)) continue;
                std::string name = info.collection;
                if (name.empty() || !services.dataFiles->FileExists(GetCMapFilePath(*services.dataFiles, name))) {
                    // Without the collection's CMap the codes are read as CIDs of the collection
                    // straight through the CID-to-Unicode table.
                    name = "Identity-H";
                }
                font.encodingName = name;
                AttachCMap(font, name, services);
            }
        } else if (key == "Encoding") {
            // An embedded CMap counts as the predefined CMap it builds on, which names the
            // writing direction and how its codes decode: the export writes texts with blanks that way.
            std::string name = value->IsName() ? value->GetName().GetName() : std::string();
            if (value->HasStream()) name = ReadEmbeddedCMap(value, objects, font, services, budget);
            if (name.empty()) continue;
            if (!font.encodingName.empty()) {
                // The CMap of a descendant's collection reads the codes; they are still written
                // the way the font's own encoding says.
                if (IsVerticalCMapName(name)) font.verticalWriting = true;
                continue;
            }
            // A simple font's encoding is read with its /Differences once all keys are known.
            if (IsSimpleFontEncodingName(name)) continue;
            font.encodingName = name;
            // Shift-JIS CMaps need no decoder: their codes are the drawing's bytes already.
            if (!ContainsNoCase(font.encodingName, "SJ")) AttachCMap(font, font.encodingName, services);
        } else if (key == "FirstChar") {
            // /Widths that start at no code of the font give no code its width.
            widthsPlaced = ReadCharCode(*value, font.firstChar);
        } else if (key == "LastChar") {
            if (!ReadCharCode(*value, font.lastChar)) font.lastChar = 0;
        } else if (key == "FontDescriptor" && value->IsDictionary()) {
            const PdfObject* missing = PdfDictionaryValue(value, "MissingWidth", objects);
            double width = 0;
            if (missing != nullptr && PdfNumberOf(*missing, width) && std::isfinite(width)) font.missingWidth = width;
        } else if (key == "FontMatrix") {
            ReadFontMatrix(value, objects, font);
        } else if (key == "Subtype") {
            if (value->IsName()) font.subtype = value->GetName().GetName();
        } else if (key == "ToUnicode") {
            const auto bytes = budget.Decoded(value);
            if (bytes && !bytes->empty())
                font.toUnicode = std::make_shared<PdfUnicodeMapEncoding>(bytes->data(), bytes->size());
        } else if (key == "Widths" && value->IsArray()) {
            font.widths.clear();
            for (const PdfObject& element : value->GetArray()) {
                if (font.widths.size() >= kMaxSimpleWidths) break;
                const PdfObject* w = PdfResolve(&element, objects);
                double width = 0;
                if (w != nullptr) PdfNumberOf(*w, width);
                font.widths.push_back(width);
            }
        }
    }
    if (!widthsPlaced) font.widths.clear();
    // The codes of a Shift-JIS CMap are the drawing's text as they are; their lengths and CIDs
    // (for the widths) are the predefined CMap's. Without its file the widths are not known.
    if (font.subtype == "Type0" && !font.cmapEncoding && !font.codeCMap && ContainsNoCase(font.encodingName, "SJ")) {
        auto map = std::make_shared<CMapData>();
        if (LoadPredefinedCMap(*services.dataFiles, font.encodingName, *map)) font.codeCMap = map;
    }
    if (font.subtype == "Type3") font.em = Type3EmOf(font);
    if (font.cmapEncoding) font.cmapEncoding->widths = widths;
    font.cidWidths = widths;
    if (font.widths.empty() && font.subtype != "Type0" && font.subtype != "Type3")
        font.standardWidths = StandardFontWidths::Find(font.baseFont);
    if (!font.cmapEncoding && font.subtype != "Type0") font.codeText = ReadSimpleFontCodes(fontObject, objects, budget);
    if (font.baseFont.empty()) font.baseFont = "MS Gothic";
    textState.fonts.push_back(font);
    return 0;
}

void ToCadFontName(std::string& name, PdfImportServices& services)
{
    const size_t plus = name.find('+');
    if (plus != std::string::npos) name.erase(0, plus + 1);
    std::string cadName;
    if (services.textMeasure->MapToCadFont(name, cadName)) name = cadName;
    else name = "ＭＳ ゴシック";
}

namespace {

// The drawing's text of UTF-16 text, up to a zero in it.
std::string ToDrawingText(const std::u16string& utf16, PdfImportServices& services)
{
    std::string text = services.codePage->FromUtf16(utf16);
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

// Each byte by the text of its glyph; a code whose glyph is not named in a known way stays
// the byte it is (ending the text at a zero byte, at heldBytes), as in a font without an encoding.
std::string DecodeByFontEncoding(const SimpleFontCodes& codes, const std::string& bytes, PdfImportServices& services,
                                 size_t& heldBytes)
{
    std::string text;
    std::u16string run;
    heldBytes = bytes.size();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        const std::u16string& glyph = codes[byte];
        if (!glyph.empty()) {
            run += glyph;
            continue;
        }
        if (!run.empty()) text += ToDrawingText(run, services);
        run.clear();
        if (byte == 0) {
            heldBytes = i;
            return text;
        }
        text.push_back(static_cast<char>(byte));
    }
    if (!run.empty()) text += ToDrawingText(run, services);
    return text;
}

// The shown bytes before the first code whose own text holds a zero, reading the codes one by one
// as a decoder does (codeLengthAt answers 0 where no code is left): a decoder's text is the texts
// of its codes in order, so that code is the one at which the zero ended the whole text.
template <class CodeLengthAt, class CodeGivesZero>
size_t BytesBeforeZeroCode(const std::string& shown, CodeLengthAt codeLengthAt, CodeGivesZero codeGivesZero)
{
    for (size_t pos = 0; pos < shown.size();) {
        const int length = codeLengthAt(pos);
        if (length <= 0) break;
        if (codeGivesZero(shown.substr(pos, static_cast<size_t>(length)))) return pos;
        pos += static_cast<size_t>(length);
    }
    return shown.size();
}

bool HasZero(const std::u16string& utf16, const std::string& bytes = std::string())
{
    return utf16.find(u'\0') != std::u16string::npos || bytes.find('\0') != std::string::npos;
}

int Decode(const CadPdfFont& font, std::string& text, const PdfString& s, PdfImportServices& services,
           size_t& heldBytes)
{
    const std::string bytes = PdfStringBytes(s);
    heldBytes = bytes.size();
    if (s.IsUnicode()) {
        // A text string with its byte-order mark: already Unicode.
        std::u16string utf16;
        const std::string raw(s.GetString(), static_cast<size_t>(s.GetLength()));
        for (size_t i = 0; i + 1 < raw.size(); i += 2)
            utf16.push_back(static_cast<char16_t>((static_cast<unsigned char>(raw[i]) << 8) |
                                                  static_cast<unsigned char>(raw[i + 1])));
        text = ToDrawingText(utf16, services);
        const size_t zero = utf16.find(u'\0');
        if (zero != std::u16string::npos) heldBytes = 2 + 2 * zero;  // after the mark
        return 0;
    }

    // A ToUnicode map has the last word; it maps the shown codes themselves, and the font's own
    // encoding the codes it leaves out.
    if (font.toUnicode) {
        const PdfUnicodeMapEncoding& map = *font.toUnicode;
        std::u16string utf16;
        std::string sjis;
        bool isSjis = false;
        if (map.DecodeString(bytes, utf16, sjis, isSjis, font.codeText.get())) {
            text = isSjis ? sjis.substr(0, sjis.find('\0')) : ToDrawingText(utf16, services);
            if (HasZero(utf16, sjis)) {
                heldBytes = BytesBeforeZeroCode(
                    bytes, [&](size_t pos) { return map.CodeLengthAt(bytes, pos); },
                    [&](const std::string& code) {
                        map.DecodeString(code, utf16, sjis, isSjis, font.codeText.get());
                        return HasZero(utf16, sjis);
                    });
            }
            // The CMap still gives the width figures of its CIDs.
            if (font.cmapEncoding) {
                std::u16string ignored;
                font.cmapEncoding->DecodeToUnicode(bytes, ignored);
            }
            return 0;
        }
    }
    if (font.cmapEncoding) {
        PdfCMapEncodingEx& cmap = *font.cmapEncoding;
        std::u16string utf16;
        if (!cmap.DecodeToUnicode(bytes, utf16)) return -1;
        text = ToDrawingText(utf16, services);
        if (HasZero(utf16)) {
            // Code by code, keeping the width figures of the whole string.
            const double lastWidth = cmap.lastWidth;
            const bool lastWidthValid = cmap.lastWidthValid;
            heldBytes = BytesBeforeZeroCode(
                bytes, [&](size_t pos) { return cmap.CodeLengthAt(bytes, pos); },
                [&](const std::string& code) { return cmap.DecodeToUnicode(code, utf16) && HasZero(utf16); });
            cmap.lastWidth = lastWidth;
            cmap.lastWidthValid = lastWidthValid;
        }
        return 0;
    }
    if (font.codeText) {
        text = DecodeByFontEncoding(*font.codeText, bytes, services, heldBytes);
        return 0;
    }
    // The bytes themselves, as a zero-terminated string.
    heldBytes = std::min(bytes.find('\0'), bytes.size());
    text = bytes.substr(0, heldBytes);
    return 0;
}

}  // namespace

int DecodeShownString(PdfTextState&, const CadPdfFont* font, std::string& text, const PdfVariant& shown,
                      PdfImportServices& services, size_t* heldBytes)
{
    if (font == nullptr || !(shown.IsString() || shown.IsHexString())) return -1;
    size_t held = 0;
    const int result = Decode(*font, text, shown.GetString(), services, held);
    if (heldBytes != nullptr) *heldBytes = held;
    return result;
}

void ShownStringMetrics::Append(const ShownStringMetrics& other)
{
    widthsKnown = widthsKnown && other.widthsKnown;
    width += other.width;
    verticalEms += other.verticalEms;
    codes += other.codes;
    wordBlanks += other.wordBlanks;
}

void ShownStringMetrics::AddNumber(double number, bool vertical)
{
    // Along a line a positive number moves back; down a column it moves further down.
    if (vertical) verticalEms += number / 1000.0;
    else width -= number / 1000.0;
}

namespace {

// The byte count of the composite font's code at shown[pos]: by its CMap's code-space ranges, by
// the Shift-JIS bytes of a Shift-JIS CMap, by its ToUnicode map; 2 bytes without any of them.
int CompositeCodeLength(const CadPdfFont& font, const std::string& shown, size_t pos)
{
    if (font.cmapEncoding) return font.cmapEncoding->CodeLengthAt(shown, pos);
    if (font.codeCMap && !font.codeCMap->Codespaces().empty()) return font.codeCMap->CodeLengthAt(shown, pos, 2);
    if (ContainsNoCase(font.encodingName, "SJ"))
        return (IsSjisLeadByte(static_cast<unsigned char>(shown[pos])) && pos + 1 < shown.size()) ? 2 : 1;
    if (font.toUnicode) return font.toUnicode->Map().CodeLengthAt(shown, pos, font.toUnicode->CodeLength());
    return static_cast<int>(std::min<size_t>(2, shown.size() - pos));
}

// The CID of a composite font's code: false when no CMap names CIDs for its codes. hasCid is
// false for a code whose CID is not known (the font's default width and advance stand for it).
bool CompositeCid(const CadPdfFont& font, uint32_t code, uint32_t& cid, bool& hasCid)
{
    cid = code;
    hasCid = true;
    if (font.cmapEncoding) return font.cmapEncoding->CidOf(code, cid);
    if (font.codeCMap && !font.codeCMap->CidEntries().empty()) {
        // A code the CMap does not map shows the notdef glyph, which takes the default width.
        hasCid = font.codeCMap->LookupCid(code, cid);
        return true;
    }
    return false;
}

// A CID's entry in ems of a table of widths or advances, its default where the CID is not known.
double CidEms(const CidWidthTable& table, bool hasCid, uint32_t cid)
{
    double ems = table.DefaultRelativeWidth();
    if (hasCid) table.LookupCidWidth(cid, ems);
    return ems;
}

// The width in glyph space units of a simple font's code: /Widths (/MissingWidth for codes
// outside it), or the standard metrics of a standard font named without them.
bool SimpleGlyphWidth(const CadPdfFont& font, unsigned code, double& width)
{
    if (!font.widths.empty()) {
        const int64_t index = static_cast<int64_t>(code) - font.firstChar;
        width = (index >= 0 && index < static_cast<int64_t>(font.widths.size())) ? font.widths[static_cast<size_t>(index)]
                                                                                  : font.missingWidth;
        return std::isfinite(width);
    }
    if (font.standardWidths) {
        static const std::u16string kNoText;
        const std::u16string& text = font.codeText ? (*font.codeText)[code & 0xFF] : kNoText;
        if (font.standardWidths->Width(code, text, width)) return true;
        width = 0;  // a code the font has no glyph for shows nothing
        return true;
    }
    return false;
}

}  // namespace

ShownStringMetrics MeasureShownString(const CadPdfFont& font, const std::string& shown)
{
    ShownStringMetrics metrics;
    const bool composite = font.subtype == "Type0" || font.cmapEncoding != nullptr;
    // Glyph space is thousandths of the text space unit but for a Type 3 font, whose FontMatrix
    // says what it is.
    const double scale = font.subtype == "Type3" ? font.fontMatrix[0] : 0.001;
    const bool vertical = font.IsVertical();
    for (size_t pos = 0; pos < shown.size();) {
        const int length = composite ? CompositeCodeLength(font, shown, pos) : 1;
        if (length <= 0) break;
        const uint32_t code = CodeValue(shown.data() + pos, static_cast<size_t>(length));
        pos += static_cast<size_t>(length);
        ++metrics.codes;
        // Word spacing belongs to the one-byte code 32 whatever glyph or text it stands for.
        if (length == 1 && code == 32) ++metrics.wordBlanks;
        uint32_t cid = 0;
        bool hasCid = false;
        const bool cidKnown = composite && CompositeCid(font, code, cid, hasCid);
        double width = 0;
        bool known = cidKnown;
        if (cidKnown) width = CidEms(font.cidWidths, hasCid, cid) * 1000.0;
        else if (!composite) known = SimpleGlyphWidth(font, code, width);
        if (!known) metrics.widthsKnown = false;
        else metrics.width += width * scale;
        if (vertical) metrics.verticalEms += CidEms(font.verticalAdvances, cidKnown && hasCid, cid);
    }
    if (!std::isfinite(metrics.width)) metrics.widthsKnown = false;
    return metrics;
}
