#include "SimpleFontEncoding.h"

#include "FontProgramEncoding.h"
#include "PdfGlyphNames.h"
#include "PdfImportBudget.h"
#include "PdfLibrary.h"

using namespace PoDoFo;

namespace {

enum class BaseEncoding { None, Standard, WinAnsi, Ascii };

BaseEncoding BaseEncodingNamed(const std::string& name)
{
    if (name == "StandardEncoding") return BaseEncoding::Standard;
    if (name == "WinAnsiEncoding") return BaseEncoding::WinAnsi;
    // The Mac encodings share their printable ASCII part; their upper halves are not read.
    if (name == "MacRomanEncoding" || name == "MacExpertEncoding") return BaseEncoding::Ascii;
    return BaseEncoding::None;
}

// The built-in encoding of the embedded Type 1 or CFF program, as glyph names.
bool ReadProgramEncoding(const PdfObject* font, const PdfVecObjects* objects, PdfImportBudget& budget,
                         std::vector<std::string>& names)
{
    const PdfObject* descriptor = PdfDictionaryValue(font, "FontDescriptor", objects);
    if (const PdfObject* type1 = PdfDictionaryValue(descriptor, "FontFile", objects)) {
        const auto program = budget.Decoded(type1);
        return program && ReadType1BuiltInEncoding(*program, names);
    }
    const PdfObject* compact = PdfDictionaryValue(descriptor, "FontFile3", objects);
    const PdfObject* subtype = PdfDictionaryValue(compact, "Subtype", objects);
    if (subtype == nullptr || !subtype->IsName() || subtype->GetName().GetName() != "Type1C") return false;
    const auto program = budget.Decoded(compact);
    return program && ReadCffBuiltInEncoding(*program, names);
}

void StandardNames(std::vector<std::string>& names)
{
    names.assign(256, std::string());
    for (int code = 0; code < 256; ++code)
        if (const char* name = StandardEncodingGlyphName(code)) names[static_cast<size_t>(code)] = name;
}

// /Differences: a code, then the names of it and the codes after it, then another code ...
void ApplyDifferences(const PdfObject* differences, const PdfVecObjects* objects, std::vector<std::string>& names)
{
    if (differences == nullptr || !differences->IsArray()) return;
    long code = -1;
    for (const PdfObject& raw : differences->GetArray()) {
        const PdfObject* item = PdfResolve(&raw, objects);
        if (item == nullptr) continue;
        double number;
        if (PdfNumberOf(*item, number)) {
            code = (number >= 0 && number < 256) ? static_cast<long>(number) : -1;
        } else if (item->IsName() && code >= 0 && code < 256) {
            names[static_cast<size_t>(code++)] = item->GetName().GetName();
        }
    }
}

}  // namespace

bool IsSimpleFontEncodingName(const std::string& name)
{
    return BaseEncodingNamed(name) != BaseEncoding::None;
}

std::shared_ptr<const SimpleFontCodes> ReadSimpleFontCodes(const PdfObject* font, const PdfVecObjects* objects,
                                                           PdfImportBudget& budget)
{
    const PdfObject* encoding = PdfDictionaryValue(font, "Encoding", objects);
    std::vector<std::string> names(256);
    BaseEncoding base = BaseEncoding::None;
    bool known = false;
    if (encoding != nullptr && encoding->IsName()) {
        base = BaseEncodingNamed(encoding->GetName().GetName());
        if (base == BaseEncoding::Standard) StandardNames(names);
        known = base != BaseEncoding::None;
    } else if (encoding != nullptr && encoding->IsDictionary()) {
        const PdfObject* baseName = PdfDictionaryValue(encoding, "BaseEncoding", objects);
        if (baseName != nullptr && baseName->IsName()) base = BaseEncodingNamed(baseName->GetName().GetName());
        if (base == BaseEncoding::Standard) StandardNames(names);
        else if (base == BaseEncoding::None && !ReadProgramEncoding(font, objects, budget, names)) StandardNames(names);
        ApplyDifferences(PdfDictionaryValue(encoding, "Differences", objects), objects, names);
        known = true;
    } else {
        known = ReadProgramEncoding(font, objects, budget, names);
    }
    if (!known) return nullptr;
    auto codes = std::make_shared<SimpleFontCodes>(256);
    for (int code = 0; code < 256; ++code) {
        std::u16string& text = (*codes)[static_cast<size_t>(code)];
        if (!names[static_cast<size_t>(code)].empty()) text = UnicodeOfGlyphName(names[static_cast<size_t>(code)]);
        if (!text.empty()) continue;
        if (base == BaseEncoding::WinAnsi && WinAnsiUnicode(code) != 0) text.assign(1, WinAnsiUnicode(code));
        else if (base == BaseEncoding::Ascii && code >= 0x20 && code < 0x7F) text.assign(1, static_cast<char16_t>(code));
    }
    return codes;
}
