/*
 * Reads the text of a PDF CMap. Parse walks its tokens with a small state machine: begin keywords
 * pick a section, and operands fill codespace ranges, CID mappings or Unicode (bf) mappings; kept
 * key names and dictionaries set the header fields, and usecmap records the last name seen as the
 * parent CMap. InheritFrom appends a parent's entries after the own ones, and since lookups take
 * the first entry that matches, the child's entries win. CodeLengthAt splits a string into codes
 * by the codespaces, and LookupCid and LookupUnicode map each code.
 */
#include "CMapData.h"

#include "PdfLibrary.h"

#include <cstring>

using namespace PoDoFo;

// Big-endian: bytes 0x01 0x2A give 0x012A; past four bytes only the last four remain.
uint32_t CodeValue(const char* bytes, size_t length)
{
    uint32_t value = 0;
    for (size_t i = 0; i < length; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

namespace {

// Each section has its own block of states: 1-2 single codes, 11-13 ranges, 21-22 codespaces.
enum ParseState {
    kOutside = 0,
    kCharCode = 1,
    kCharDestination = 2,
    kRangeLow = 11,
    kRangeHigh = 12,
    kRangeDestination = 13,
    kSpaceLow = 21,
    kSpaceHigh = 22,
};

// A code or destination operand: the bytes of a (hex or literal) string, or an integer written
// in decimal, which counts as a 2-byte code.
bool OperandBytes(const PdfVariant& operand, std::string& bytes)
{
    if (operand.IsHexString() || operand.IsString()) {
        const PdfString& s = operand.GetString();
        bytes = PdfStringBytes(s);
        return true;
    }
    if (operand.IsNumber()) {
        // A decimal integer such as 300 becomes bytes 0x01 0x2C; above 0xFFFF only the low 16 bits
        // stay.
        const uint32_t v = static_cast<uint32_t>(operand.GetNumber()) & 0xFFFFu;
        bytes.assign(1, static_cast<char>(v >> 8));
        bytes.push_back(static_cast<char>(v & 0xFF));
        return true;
    }
    return false;
}

// UTF-16BE units of a destination's bytes; a lone last byte counts as a unit of its own.
std::u16string Utf16Units(const std::string& bytes)
{
    std::u16string units;
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                              static_cast<unsigned char>(bytes[i + 1])));
    // Example: bytes 00 41 42 give the units 0x0041 and 0x0042.
    if (i < bytes.size()) units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])));
    return units;
}

}  // namespace

bool CMapData::IsKeptKey(const std::string& key)
{
    return key == "Registry" || key == "Ordering" || key == "Supplement" || key == "WMode";
}

void CMapData::ReadKey(const std::string& key, const PdfVariant& value)
{
    double number = 0;
    if (key == "Registry" && value.IsString()) m_registry = PdfStringBytes(value.GetString());
    else if (key == "Ordering" && value.IsString()) m_ordering = PdfStringBytes(value.GetString());
    else if (key == "Supplement" && value.IsNumber()) m_supplement = static_cast<int>(value.GetNumber());
    else if (key == "WMode" && PdfNumberOf(value, number)) m_writingMode = number == 1 ? 1 : 0;
}

void CMapData::Parse(const char* text, size_t length)
{
    if (text == nullptr || length == 0) return;
    int state = kOutside;
    bool unicodeSection = false;
    CMapEntry entry;
    std::string codeBytes;
    CMapCodespace space = {0, 0, 0};
    std::string pendingKey;  // a kept key name whose value is the next token
    std::string lastName;
    auto append = [&](const CMapEntry& e) {
        std::vector<CMapEntry>& list = unicodeSection ? m_unicodeEntries : m_cidEntries;
        // One cap counts both lists together, so once full every later entry is dropped.
        if (m_unicodeEntries.size() + m_cidEntries.size() < kMaxEntries) list.push_back(e);
    };
    try {
        PdfContentsTokenizer tokenizer(text, static_cast<long>(length));
        EPdfContentsType type;
        const char* keyword = nullptr;
        PdfVariant operand;
        while (tokenizer.ReadNext(type, keyword, operand)) {
            if (type == ePdfContentsType_Keyword) {
                // A keyword drops a key name still waiting for its value.
                pendingKey.clear();
                const std::string k = keyword;
                if (k == "begincodespacerange") state = kSpaceLow;
                else if (k == "begincidchar" || k == "beginbfchar") {
                    unicodeSection = (k == "beginbfchar");
                    state = kCharCode;
                } else if (k == "begincidrange" || k == "beginbfrange") {
                    unicodeSection = (k == "beginbfrange");
                    state = kRangeLow;
                } else if (k == "usecmap") {
                    m_useCMap = lastName;
                } else if (k.compare(0, 3, "end") == 0 || k.compare(0, 5, "begin") == 0) {
                    state = kOutside;  // end of a section, or a section not read (notdef ...)
                }
                continue;
            }
            if (type != ePdfContentsType_Variant) continue;
            // The value that follows a kept key name goes to ReadKey instead of the current
            // section.
            if (!pendingKey.empty()) {
                ReadKey(pendingKey, operand);
                pendingKey.clear();
                continue;
            }
            if (operand.IsName()) {
                lastName = operand.GetName().GetName();
                if (IsKeptKey(lastName)) pendingKey = lastName;
                continue;
            }
            if (operand.IsDictionary()) {
                for (const auto& item : operand.GetDictionary().GetKeys()) ReadKey(item.first.GetName(), *item.second);
                continue;
            }
            switch (state) {
            case kSpaceLow:
                // A codespace bound is 1 to 4 bytes; a high bound of another length drops the
                // pair, and either way the next operand is read as a new low bound.
                if (OperandBytes(operand, codeBytes) && !codeBytes.empty() && codeBytes.size() <= 4) {
                    space.length = static_cast<int>(codeBytes.size());
                    space.low = CodeValue(codeBytes.data(), codeBytes.size());
                    state = kSpaceHigh;
                }
                break;
            case kSpaceHigh:
                if (OperandBytes(operand, codeBytes) && static_cast<int>(codeBytes.size()) == space.length) {
                    space.high = CodeValue(codeBytes.data(), codeBytes.size());
                    if (m_codespaces.size() < 64) m_codespaces.push_back(space);
                }
                state = kSpaceLow;
                break;
            case kCharCode:
            case kRangeLow:
                // An operand that is no code ends reading of the section until the next keyword.
                if (!OperandBytes(operand, codeBytes)) { state = kOutside; break; }
                entry = CMapEntry();
                entry.isRange = (state == kRangeLow);
                entry.low = CodeValue(codeBytes.data(), codeBytes.size());
                entry.high = entry.low;
                state = (state == kCharCode) ? kCharDestination : kRangeHigh;
                break;
            case kRangeHigh:
                if (!OperandBytes(operand, codeBytes)) { state = kOutside; break; }
                entry.high = CodeValue(codeBytes.data(), codeBytes.size());
                state = kRangeDestination;
                break;
            case kCharDestination:
            case kRangeDestination: {
                const int next = (state == kCharDestination) ? kCharCode : kRangeLow;
                if (operand.IsArray() && state == kRangeDestination && unicodeSection) {
                    // A range written with one destination per code.
                    uint32_t code = entry.low;
                    for (const PdfObject& element : operand.GetArray()) {
                        if (!element.IsHexString() && !element.IsString()) continue;
                        CMapEntry single;
                        single.low = single.high = code++;
                        single.unicode = Utf16Units(PdfStringBytes(element.GetString()));
                        append(single);
                    }
                    state = next;
                    break;
                }
                // In a CID section a decimal number is the CID itself, whole, not cut to 16 bits
                // as OperandBytes would.
                if (!unicodeSection && operand.IsNumber()) {
                    entry.cid = static_cast<uint32_t>(operand.GetNumber());
                } else if (OperandBytes(operand, codeBytes)) {
                    if (unicodeSection) entry.unicode = Utf16Units(codeBytes);
                    else entry.cid = CodeValue(codeBytes.data(), codeBytes.size());
                } else {
                    state = kOutside;
                    break;
                }
                // A range whose high code is below its low code is dropped.
                if (entry.high >= entry.low) append(entry);
                state = next;
                break;
            }
            default:
                break;
            }
        }
    } catch (const PdfError&) {
        // What was read before the malformed part stays.
    }
}

void CMapData::InheritFrom(const CMapData& parent)
{
    // Codespaces are inherited only when the CMap declares none of its own.
    if (m_codespaces.empty()) m_codespaces = parent.m_codespaces;
    for (const CMapEntry& e : parent.m_cidEntries) {
        if (m_cidEntries.size() + m_unicodeEntries.size() >= kMaxEntries) break;
        m_cidEntries.push_back(e);
    }
    for (const CMapEntry& e : parent.m_unicodeEntries) {
        if (m_cidEntries.size() + m_unicodeEntries.size() >= kMaxEntries) break;
        m_unicodeEntries.push_back(e);
    }
}

int CMapData::CodeLengthAt(const std::string& bytes, size_t pos, int defaultLength) const
{
    const size_t left = bytes.size() - pos;
    if (left == 0) return 0;
    if (!m_codespaces.empty()) {
        int shortest = 4;
        // Lengths are tried from 1 up, each byte checked against the matching bytes of the bounds:
        // the space <8140> to <9FFC> takes 0x88 0x9F, since 0x81 <= 0x88 <= 0x9F and 0x40 <= 0x9F
        // <= 0xFC.
        for (int n = 1; n <= 4 && static_cast<size_t>(n) <= left; ++n) {
            for (const CMapCodespace& space : m_codespaces) {
                if (space.length != n) continue;
                if (n < shortest) shortest = n;
                bool inside = true;
                for (int i = 0; i < n && inside; ++i) {
                    const int shift = 8 * (n - 1 - i);
                    const unsigned b = static_cast<unsigned char>(bytes[pos + i]);
                    inside = b >= ((space.low >> shift) & 0xFFu) && b <= ((space.high >> shift) & 0xFFu);
                }
                if (inside) return n;
            }
        }
        // A code outside every range takes the length of the shortest range.
        for (const CMapCodespace& space : m_codespaces)
            if (space.length < shortest) shortest = space.length;
        return static_cast<int>(std::min<size_t>(static_cast<size_t>(shortest), left));
    }
    // With no codespaces the caller's length is used, at least 1 and no more than the bytes left.
    if (defaultLength < 1) defaultLength = 1;
    return static_cast<int>(std::min<size_t>(static_cast<size_t>(defaultLength), left));
}

bool CMapData::LookupCid(uint32_t code, uint32_t& cid) const
{
    for (const CMapEntry& e : m_cidEntries) {
        if (code < e.low || code > e.high) continue;
        // A CID range maps by offset: 0x20 to 0x7E starting at CID 1 maps code 0x41 to 34.
        cid = e.cid + (code - e.low);
        return true;
    }
    return false;
}

bool CMapData::LookupUnicode(uint32_t code, std::u16string& text) const
{
    for (const CMapEntry& e : m_unicodeEntries) {
        if (code < e.low || code > e.high) continue;
        text = e.unicode;
        // In a range only the last unit moves: start <0041> and code low + 2 give 0x0043.
        if (e.isRange && !text.empty()) text.back() = static_cast<char16_t>(text.back() + (code - e.low));
        return true;
    }
    return false;
}

uint32_t CMapData::LargestUnicodeCode() const
{
    // The highest code any Unicode entry covers, or 0 when there are none.
    uint32_t largest = 0;
    for (const CMapEntry& e : m_unicodeEntries)
        if (e.high > largest) largest = e.high;
    return largest;
}
