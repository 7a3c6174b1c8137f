/*
 * Builds a 256-entry table that maps each code of a simple PDF font to text. ReadSimpleFontCodes
 * gets glyph names from one of these sources: the /Encoding name, a dictionary's /BaseEncoding
 * plus /Differences, the built-in encoding of an embedded Type 1 or Type1C program, or the Symbol
 * and ZapfDingbats encodings. It then turns each name into text through UnicodeOfGlyphName. A
 * second table of base-encoding names is kept beside it, so a code whose difference names a glyph
 * with no text can fall back to the base glyph. Embedded programs are decoded through the import
 * budget.
 */
#include "SimpleFontEncoding.h"

#include "FontProgramEncoding.h"
#include "PdfGlyphNames.h"
#include "PdfImportBudget.h"
#include "PdfLibrary.h"

using namespace PoDoFo;

namespace {

using GlyphNames = std::vector<std::string>;

bool BaseEncodingNamed(const std::string& name, SimpleBaseEncoding& encoding)
{
    // Only these four names are accepted; Symbol and ZapfDingbats are reached only through the
    // font's own name.
    if (name == "StandardEncoding") encoding = SimpleBaseEncoding::Standard;
    else if (name == "WinAnsiEncoding") encoding = SimpleBaseEncoding::WinAnsi;
    else if (name == "MacRomanEncoding") encoding = SimpleBaseEncoding::MacRoman;
    else if (name == "MacExpertEncoding") encoding = SimpleBaseEncoding::MacExpert;
    else return false;
    return true;
}

GlyphNames NamesOf(SimpleBaseEncoding encoding)
{
    // One name per code from 0 to 255, as BaseEncodingGlyphName gives it.
    GlyphNames names(256);
    for (int code = 0; code < 256; ++code) names[static_cast<size_t>(code)] = BaseEncodingGlyphName(encoding, code);
    return names;
}

// The built-in encoding of the embedded Type 1 or CFF program, as glyph names.
bool ReadProgramEncoding(const PdfObject* font, const PdfVecObjects* objects, PdfImportBudget& budget,
                         GlyphNames& names)
{
    const PdfObject* descriptor = PdfDictionaryValue(font, "FontDescriptor", objects);
    // A FontFile takes precedence: when one is present, FontFile3 is not examined, even if the
    // Type 1 program cannot be read.
    if (const PdfObject* type1 = PdfDictionaryValue(descriptor, "FontFile", objects)) {
        const auto program = budget.Decoded(type1);
        return program && ReadType1BuiltInEncoding(*program, names);
    }
    const PdfObject* compact = PdfDictionaryValue(descriptor, "FontFile3", objects);
    const PdfObject* subtype = PdfDictionaryValue(compact, "Subtype", objects);
    // Only a FontFile3 whose subtype is Type1C is read; any other subtype gives false.
    if (subtype == nullptr || !subtype->IsName() || subtype->GetName().GetName() != "Type1C") return false;
    const auto program = budget.Decoded(compact);
    return program && ReadCffBuiltInEncoding(*program, names);
}

// The symbol fonts every reader has carry encodings of their own, which a font that embeds no
// program of them means when it names no other.
bool SymbolFontEncoding(const PdfObject* font, const PdfVecObjects* objects, SimpleBaseEncoding& encoding)
{
    const PdfObject* baseFont = PdfDictionaryValue(font, "BaseFont", objects);
    if (baseFont == nullptr || !baseFont->IsName()) return false;
    std::string name = baseFont->GetName().GetName();
    const size_t plus = name.find('+');
    // A subset tag up to and including the '+' is dropped before comparing.
    if (plus != std::string::npos) name.erase(0, plus + 1);
    if (name == "Symbol") encoding = SimpleBaseEncoding::Symbol;
    else if (name == "ZapfDingbats") encoding = SimpleBaseEncoding::ZapfDingbats;
    else return false;
    return true;
}

// /Differences: a code, then the names of it and the codes after it, then another code ...
void ApplyDifferences(const PdfObject* differences, const PdfVecObjects* objects, GlyphNames& names)
{
    if (differences == nullptr || !differences->IsArray()) return;
    // Starts at -1, so names that come before any number are skipped.
    long code = -1;
    for (const PdfObject& raw : differences->GetArray()) {
        const PdfObject* item = PdfResolve(&raw, objects);
        if (item == nullptr) continue;
        double number;
        if (PdfNumberOf(*item, number)) {
            // An out-of-range number such as 300 or -1 turns naming off until the next valid code.
            // Fractions are truncated, so 65.7 acts as 65. Example: [32 /a /b 300 /c] sets 32 to a
            // and 33 to b, and /c is ignored.
            code = (number >= 0 && number < 256) ? static_cast<long>(number) : -1;
        } else if (item->IsName() && code >= 0 && code < 256) {
            // After code 255 the counter becomes 256, so any further names are ignored until a new
            // number appears.
            names[static_cast<size_t>(code++)] = item->GetName().GetName();
        }
    }
}

}  // namespace

bool IsSimpleFontEncodingName(const std::string& name)
{
    SimpleBaseEncoding encoding;
    return BaseEncodingNamed(name, encoding);
}

std::shared_ptr<const SimpleFontCodes> ReadSimpleFontCodes(const PdfObject* font, const PdfVecObjects* objects,
                                                           PdfImportBudget& budget)
{
    const PdfObject* encoding = PdfDictionaryValue(font, "Encoding", objects);
    // The names of the codes, and those of the base encoding the font names, which stand in
    // where a difference names a glyph nobody knows.
    GlyphNames names(256), baseNames(256);
    // Standard is the base that remains when neither a name nor a dictionary settles it.
    SimpleBaseEncoding base = SimpleBaseEncoding::Standard;
    if (encoding != nullptr && encoding->IsName()) {
        // An /Encoding name outside the four returns null at once, without looking at the embedded
        // program.
        if (!BaseEncodingNamed(encoding->GetName().GetName(), base)) return nullptr;
        baseNames = NamesOf(base);
        names = baseNames;
    } else if (encoding != nullptr && encoding->IsDictionary()) {
        const PdfObject* baseName = PdfDictionaryValue(encoding, "BaseEncoding", objects);
        if (baseName != nullptr && baseName->IsName() && BaseEncodingNamed(baseName->GetName().GetName(), base)) {
            baseNames = NamesOf(base);
            names = baseNames;
        } else if (!ReadProgramEncoding(font, objects, budget, names)) {
            if (!SymbolFontEncoding(font, objects, base)) base = SimpleBaseEncoding::Standard;
            names = NamesOf(base);
        }
        ApplyDifferences(PdfDictionaryValue(encoding, "Differences", objects), objects, names);
    } else if (!ReadProgramEncoding(font, objects, budget, names)) {
        // With no /Encoding and no readable program, only a Symbol or ZapfDingbats base font
        // produces a table.
        if (!SymbolFontEncoding(font, objects, base)) return nullptr;
        names = NamesOf(base);
    }
    auto codes = std::make_shared<SimpleFontCodes>(256);
    for (size_t code = 0; code < 256; ++code) {
        std::u16string& text = (*codes)[code];
        if (!names[code].empty()) text = UnicodeOfGlyphName(names[code]);
        // A name that gives no text falls back to the base encoding's name for the same code, but
        // only when a base was named.
        if (text.empty() && !baseNames[code].empty()) text = UnicodeOfGlyphName(baseNames[code]);
    }
    return codes;
}
