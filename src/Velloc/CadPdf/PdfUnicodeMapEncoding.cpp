/*
 * Parses a /ToUnicode CMap text once in the constructor and fixes the code width from the largest
 * mapped code. For a map with neither registry nor ordering, it also checks whether every
 * destination above 0xFF is a Shift-JIS lead and trail byte pair. DecodeString then cuts the shown
 * bytes into codes through CodeLengthAt and looks each one up in the map. The result is UTF-16
 * text or, in Shift-JIS mode, raw bytes; both modes cut codes the same way.
 */
#include "PdfUnicodeMapEncoding.h"

#include "core/Dbcs.h"

namespace {

// Second bytes of a double-byte Shift-JIS character: 0x40 to 0x7E and 0x80 to 0xFC, so 0x7F never
// passes.
bool IsSjisTrailByte(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

PdfUnicodeMapEncoding::PdfUnicodeMapEncoding(const char* text, size_t length)
{
    m_map.Parse(text, length);
    ComputeCodeLength();
    if (m_map.Registry().empty() && m_map.Ordering().empty())
        m_shiftJisDestinations = DetectShiftJisDestinations();
}

// Without code-space ranges the length follows the largest code value, not the digits written:
// a map of 2-byte codes that all lie below 0x100 reads 1-byte codes.
void PdfUnicodeMapEncoding::ComputeCodeLength()
{
    const uint32_t largest = m_map.LargestUnicodeCode();
    // An empty map keeps 2-byte codes. Example: a largest code of 0x1234 gives 2, and 0x10000
    // gives 3.
    if (largest == 0) m_codeLength = 2;
    else if (largest <= 0xFF) m_codeLength = 1;
    else if (largest <= 0xFFFF) m_codeLength = 2;
    else if (largest <= 0xFFFFFF) m_codeLength = 3;
    else m_codeLength = 4;
}

bool PdfUnicodeMapEncoding::DetectShiftJisDestinations() const
{
    for (const CMapEntry& e : m_map.UnicodeEntries()) {
        // A destination of more than one UTF-16 unit cannot be one Shift-JIS character, so the
        // whole map stays in Unicode mode.
        if (e.unicode.size() != 1) return false;
        const unsigned value = e.unicode[0];
        // Single-byte destinations pass as they are, and a map with no entries yields true.
        if (value <= 0xFF) continue;
        if (!IsSjisLeadByte(static_cast<int>(value >> 8)) || !IsSjisTrailByte(value & 0xFF)) return false;
    }
    return true;
}

int PdfUnicodeMapEncoding::CodeLengthAt(const std::string& shown, size_t pos) const
{
    // Without code-space ranges, a trailing fragment shorter than m_codeLength ends decoding. With
    // 2-byte codes, 3 bytes give one code and the last byte is dropped.
    if (pos >= shown.size() || (m_map.Codespaces().empty() && shown.size() - pos < static_cast<size_t>(m_codeLength)))
        return 0;
    return m_map.CodeLengthAt(shown, pos, m_codeLength);
}

bool PdfUnicodeMapEncoding::DecodeString(const std::string& shown, std::u16string& utf16, std::string& sjis,
                                         bool& isSjis, const std::vector<std::u16string>* fallback) const
{
    utf16.clear();
    sjis.clear();
    isSjis = m_shiftJisDestinations;
    size_t pos = 0;
    while (pos < shown.size()) {
        const int length = CodeLengthAt(shown, pos);
        if (length <= 0) break;
        const uint32_t code = CodeValue(shown.data() + pos, static_cast<size_t>(length));
        pos += static_cast<size_t>(length);
        std::u16string mapped;
        if (m_map.LookupUnicode(code, mapped) && !mapped.empty()) {
            if (m_shiftJisDestinations) {
                const unsigned value = mapped[0];
                // A zero destination makes the whole string fail, and any bytes written before it
                // stay in sjis.
                if (value == 0) return false;
                // Example: destination 0x82A0 writes 0x82 then 0xA0, and 0x41 writes only 0x41.
                if (value > 0xFF) sjis.push_back(static_cast<char>(value >> 8));
                sjis.push_back(static_cast<char>(value & 0xFF));
            } else {
                utf16 += mapped;
            }
        } else if (!m_shiftJisDestinations && fallback != nullptr && code < fallback->size() &&
                   !(*fallback)[code].empty()) {
            // The fallback is used only in Unicode mode and only for codes inside its size, for
            // example code 0x41 with 256 entries.
            utf16 += (*fallback)[code];
        } else if (code != 0) {
            if (m_shiftJisDestinations) sjis.push_back('?');
            else utf16.push_back(u'?');
        }
    }
    // Shift-JIS mode succeeds here even when sjis is empty, while Unicode mode fails when nothing
    // was appended.
    return m_shiftJisDestinations ? true : !utf16.empty();
}
