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
            // writing direction and the codes: the export writes texts with blanks that way.
            // Its own writing mode says vertical writing whatever it builds on.
            const PdfObject* useCMap = value->HasStream() ? PdfDictionaryValue(value, "UseCMap", objects) : nullptr;
            const PdfObject* writingMode = value->HasStream() ? PdfDictionaryValue(value, "WMode", objects) : nullptr;
            double mode = 0;
            if (writingMode != nullptr && PdfNumberOf(*writingMode, mode) && mode == 1) font.verticalWriting = true;
            if (useCMap != nullptr && useCMap->IsName()) value = useCMap;
            if (!value->IsName() || !font.encodingName.empty()) continue;
            // A simple font's encoding is read with its /Differences once all keys are known.
            if (IsSimpleFontEncodingName(value->GetName().GetName())) continue;
            font.encodingName = value->GetName().GetName();
            // Shift-JIS CMaps need no decoder: their codes are the drawing's bytes already.
            if (!ContainsNoCase(font.encodingName, "SJ")) AttachCMap(font, font.encodingName, services);
        } else if (key == "FirstChar") {
            font.firstChar = value->IsNumber() ? static_cast<int>(value->GetNumber()) : 0;
        } else if (key == "LastChar") {
            font.lastChar = value->IsNumber() ? static_cast<int>(value->GetNumber()) : 0;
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
    if (font.subtype == "Type3") font.em = Type3EmOf(font);
    if (font.cmapEncoding) font.cmapEncoding->widths = widths;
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

bool MaxGlyphWidth(const CadPdfFont& font, const std::string& shown, double& width)
{
    const long count = static_cast<long>(font.lastChar) - font.firstChar + 1;
    if (font.widths.empty() || count != static_cast<long>(font.widths.size())) return false;
    width = 0;
    for (unsigned char byte : shown) {
        const long index = static_cast<long>(byte) - font.firstChar;
        const double w = (index >= 0 && index < count) ? font.widths[static_cast<size_t>(index)] : 0;
        if (w > width) width = w;
    }
    return true;
}

VerticalRun& VerticalRun::operator+=(const VerticalRun& other)
{
    ems += other.ems;
    codes += other.codes;
    blanks += other.blanks;
    return *this;
}

VerticalRun VerticalRunOf(const CadPdfFont& font, const std::string& shown)
{
    VerticalRun run;
    const CidWidthTable& advances = font.verticalAdvances;
    auto add = [&](uint32_t code, int length, bool hasCid, uint32_t cid) {
        double ems = advances.DefaultRelativeWidth();
        if (hasCid) advances.LookupCidWidth(cid, ems);
        run.ems += ems;
        ++run.codes;
        if (length == 1 && code == ' ') ++run.blanks;
    };
    if (font.cmapEncoding) {
        for (const PdfCMapEncodingEx::ShownCode& c : font.cmapEncoding->CodesOf(shown)) {
            uint32_t cid = 0;
            const bool hasCid = font.cmapEncoding->CidOf(c.code, cid);
            add(c.code, c.length, hasCid, cid);
        }
        return run;
    }
    // Without a decoder the codes are Shift-JIS characters (a Shift-JIS CMap) or two bytes each
    // (an embedded CMap of its own); which glyphs they are is not known here.
    const bool shiftJis = ContainsNoCase(font.encodingName, "SJ");
    for (size_t i = 0; i < shown.size();) {
        const unsigned char byte = static_cast<unsigned char>(shown[i]);
        const size_t length = (!shiftJis || IsSjisLeadByte(byte)) && i + 1 < shown.size() ? 2 : 1;
        add(byte, static_cast<int>(length), false, 0);
        i += length;
    }
    return run;
}

namespace {

std::string ToDrawingText(const std::u16string& utf16, PdfImportServices& services)
{
    std::string text = services.codePage->FromUtf16(utf16);
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

std::string UpToZero(const std::string& bytes)
{
    const size_t zero = bytes.find('\0');
    return zero == std::string::npos ? bytes : bytes.substr(0, zero);
}

// Each byte by the text of its glyph; a code whose glyph is not named in a known way stays
// the byte it is (ending the text at a zero byte), as in a font without an encoding.
std::string DecodeByFontEncoding(const SimpleFontCodes& codes, const std::string& bytes, PdfImportServices& services)
{
    std::string text;
    std::u16string run;
    for (unsigned char byte : bytes) {
        const std::u16string& glyph = codes[byte];
        if (!glyph.empty()) {
            run += glyph;
            continue;
        }
        if (!run.empty()) text += ToDrawingText(run, services);
        run.clear();
        if (byte == 0) return text;
        text.push_back(static_cast<char>(byte));
    }
    if (!run.empty()) text += ToDrawingText(run, services);
    return text;
}

}  // namespace

int DecodeShownString(PdfTextState& textState, const CadPdfFont* font, std::string& text,
                      const PdfVariant& shown, PdfImportServices& services)
{
    if (font == nullptr || !(shown.IsString() || shown.IsHexString())) return -1;
    const PdfString& s = shown.GetString();
    if (s.IsUnicode()) {
        // A text string with its byte-order mark: already Unicode.
        std::u16string utf16;
        const std::string raw(s.GetString(), static_cast<size_t>(s.GetLength()));
        for (size_t i = 0; i + 1 < raw.size(); i += 2)
            utf16.push_back(static_cast<char16_t>((static_cast<unsigned char>(raw[i]) << 8) |
                                                  static_cast<unsigned char>(raw[i + 1])));
        text = ToDrawingText(utf16, services);
        return 0;
    }
    const std::string bytes = PdfStringBytes(s);

    textState.widthMode = 0;
    double width = 0;
    if (MaxGlyphWidth(*font, bytes, width)) {
        textState.glyphWidth = font->fontMatrix[0] * width;
        textState.widthMode = (font->subtype == "Type3") ? 2 : (font->subtype == "TrueType") ? 0 : 1;
    }

    // A ToUnicode map has the last word; it maps the shown codes themselves, and the font's own
    // encoding the codes it leaves out.
    if (font->toUnicode) {
        std::u16string utf16;
        std::string sjis;
        bool isSjis = false;
        if (font->toUnicode->DecodeString(bytes, utf16, sjis, isSjis, font->codeText.get())) {
            text = isSjis ? UpToZero(sjis) : ToDrawingText(utf16, services);
            // The CMap still gives the width figures of its CIDs.
            if (font->cmapEncoding) {
                std::u16string ignored;
                font->cmapEncoding->DecodeToUnicode(bytes, ignored);
            }
            return 0;
        }
    }
    if (font->cmapEncoding) {
        std::u16string utf16;
        if (font->cmapEncoding->DecodeToUnicode(bytes, utf16)) {
            text = ToDrawingText(utf16, services);
            return 0;
        }
        return -1;
    }
    if (font->codeText) {
        text = DecodeByFontEncoding(*font->codeText, bytes, services);
        return 0;
    }
    text = UpToZero(bytes);
    return 0;
}
