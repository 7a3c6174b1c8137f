/*
 * Reads the built-in encoding of an embedded font program as 256 glyph names, one per code. For
 * CFF data, a bounds-checked reader walks the header and the Name, Top DICT and String INDEXes,
 * and takes the charset, encoding and CharStrings offsets from the first Top DICT. It builds each
 * glyph's string id from the charset, then names codes through the encoding, using the standard
 * strings or the String INDEX. For Type 1, it scans the clear text for "dup code /name put"
 * entries. Both reset the names to 256 empty strings first, so a failed read can leave some names
 * filled.
 */
#include "FontProgramEncoding.h"

#include "PdfGlyphNames.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Bytes of a CFF program read with every offset checked: a reading past the end makes the
// reader bad and gives zeros.
class CffReader
{
public:
    // Only a reference is kept, so the data string must outlive the reader.
    explicit CffReader(const std::string& data) : m_data(data) {}

    bool Good() const { return m_good; }
    uint32_t Byte(size_t at)
    {
        if (at >= m_data.size()) {
            // The flag never turns back to true. Callers may read several fields and check Good()
            // once afterwards.
            m_good = false;
            return 0;
        }
        return static_cast<unsigned char>(m_data[at]);
    }
    // Big-endian: bytes 0x01 0x02 give 258.
    uint32_t Card16(size_t at) { return Byte(at) << 8 | Byte(at + 1); }
    uint32_t Offset(size_t at, uint32_t size)
    {
        uint32_t value = 0;
        // Reads a big-endian value of `size` bytes. At most 4 bytes are read, so the value fits in
        // 32 bits.
        for (uint32_t i = 0; i < size; ++i) value = value << 8 | Byte(at + i);
        return value;
    }

    // An INDEX at `at`: its items as (start, end) byte ranges; `next` is where it ends.
    bool Index(size_t at, std::vector<std::pair<size_t, size_t>>& items, size_t& next)
    {
        items.clear();
        const uint32_t count = Card16(at);
        if (!m_good) return false;
        if (count == 0) {
            next = at + 2;
            return true;
        }
        const uint32_t offSize = Byte(at + 2);
        // A count larger than the whole data cannot be real, and rejecting it keeps the offset
        // loop and the size arithmetic bounded.
        if (offSize < 1 || offSize > 4 || count > m_data.size()) return m_good = false;
        const size_t offsets = at + 3;
        // Offsets count from 1, measured from the byte before the data. Example: at 10, count 2,
        // offSize 1 puts the offsets at 13..15 and dataStart at 15, so offset 1 is byte 16.
        const size_t dataStart = offsets + (static_cast<size_t>(count) + 1) * offSize - 1;
        uint32_t previous = Offset(offsets, offSize);
        for (uint32_t i = 1; i <= count && m_good; ++i) {
            const uint32_t offset = Offset(offsets + static_cast<size_t>(i) * offSize, offSize);
            // Offsets must never decrease and must stay inside the data. Otherwise an item range
            // would be inverted or out of bounds.
            if (offset < previous || dataStart + offset > m_data.size()) return m_good = false;
            items.emplace_back(dataStart + previous, dataStart + offset);
            previous = offset;
        }
        // The last offset marks the end of the data, which is where the next structure begins.
        next = dataStart + previous;
        return m_good;
    }

private:
    const std::string& m_data;
    bool m_good = true;
};

// The operands of the Top DICT operators the encoding needs.
struct TopDict
{
    long charset = 0;
    long encoding = 0;
    long charStrings = -1;
    bool cidKeyed = false;
};

bool ReadTopDict(CffReader& in, size_t start, size_t end, TopDict& dict)
{
    std::vector<long> operands;
    for (size_t at = start; at < end && in.Good();) {
        const uint32_t b0 = in.Byte(at);
        // Bytes 0..21 are operators. Escape byte 12 forms a two-byte operator, stored as 1200 plus
        // its second byte, so ROS (12 30) becomes 1230.
        if (b0 <= 21) {  // an operator
            uint32_t op = b0;
            ++at;
            if (b0 == 12) op = 1200 + in.Byte(at++);
            // Each needed operator takes only its last operand; a missing operand reads as 0.
            const long last = operands.empty() ? 0 : operands.back();
            if (op == 15) dict.charset = last;
            else if (op == 16) dict.encoding = last;
            else if (op == 17) dict.charStrings = last;
            else if (op == 1230) dict.cidKeyed = true;  // ROS
            operands.clear();
        } else if (b0 == 28) {
            // Byte 28 is followed by a signed 16-bit operand, byte 29 by a signed 32-bit one.
            operands.push_back(static_cast<int16_t>(in.Card16(at + 1)));
            at += 3;
        } else if (b0 == 29) {
            operands.push_back(static_cast<int32_t>(in.Offset(at + 1, 4)));
            at += 5;
        } else if (b0 == 30) {  // a real: nibbles up to the end nibble 0xf
            ++at;
            while (at < end && in.Good()) {
                const uint32_t b = in.Byte(at++);
                // A real's value is skipped and recorded as 0. The operators read here take
                // integer offsets.
                if ((b & 0x0F) == 0x0F || (b >> 4) == 0x0F) break;
            }
            operands.push_back(0);
        } else if (b0 >= 32 && b0 <= 246) {
            // One-byte integers: byte 139 is 0, 32 is -107, 246 is 107.
            operands.push_back(static_cast<long>(b0) - 139);
            ++at;
        } else if (b0 >= 247 && b0 <= 250) {
            // Example: bytes 247 0 give 108, bytes 250 255 give 1131.
            operands.push_back((static_cast<long>(b0) - 247) * 256 + in.Byte(at + 1) + 108);
            at += 2;
        } else if (b0 >= 251 && b0 <= 254) {
            operands.push_back(-(static_cast<long>(b0) - 251) * 256 - static_cast<long>(in.Byte(at + 1)) - 108);
            at += 2;
        } else {
            return false;
        }
        // Operand stacks longer than 48 are rejected.
        if (operands.size() > 48) return false;
    }
    return in.Good();
}

std::string StringOfSid(CffReader& in, const std::string& data, const std::vector<std::pair<size_t, size_t>>& strings,
                        uint32_t sid)
{
    // Ids that CffStandardString resolves name standard strings. Any other id, less
    // kCffStandardStringCount, indexes the String INDEX.
    if (const char* standard = CffStandardString(static_cast<int>(sid))) return standard;
    const size_t index = sid - kCffStandardStringCount;
    if (index >= strings.size() || !in.Good()) return std::string();
    return data.substr(strings[index].first, strings[index].second - strings[index].first);
}

}  // namespace

bool ReadCffBuiltInEncoding(const std::string& data, std::vector<std::string>& names)
{
    names.assign(256, std::string());
    CffReader in(data);
    // Header byte 2 is the header size, where the Name INDEX begins. Header byte 0 must be major
    // version 1.
    const size_t headerSize = in.Byte(2);
    std::vector<std::pair<size_t, size_t>> nameIndex, topIndex, strings;
    size_t next = 0;
    if (!in.Good() || in.Byte(0) != 1 || !in.Index(headerSize, nameIndex, next) || !in.Index(next, topIndex, next) ||
        !in.Index(next, strings, next) || topIndex.empty())
        return false;
    TopDict top;
    // A charStrings value of -1 means the operator never appeared, so such a font is rejected.
    if (!ReadTopDict(in, topIndex[0].first, topIndex[0].second, top) || top.cidKeyed || top.charStrings <= 0)
        return false;
    std::vector<std::pair<size_t, size_t>> charStrings;
    if (!in.Index(static_cast<size_t>(top.charStrings), charStrings, next)) return false;
    const size_t glyphs = charStrings.size();

    // The charset: the string id of each glyph (glyph 0 is .notdef).
    std::vector<uint32_t> sids(glyphs, 0);
    // Ids above 228 lie beyond ISOAdobe and get 0. Charset values 1 and 2 are the expert charsets.
    if (top.charset == 0) {  // ISOAdobe: glyph i has string id i
        for (size_t g = 0; g < glyphs; ++g) sids[g] = g < 229 ? static_cast<uint32_t>(g) : 0;
    } else if (top.charset > 2) {
        size_t at = static_cast<size_t>(top.charset);
        const uint32_t format = in.Byte(at++);
        // Glyph 0 (.notdef) is not listed, so the charset starts at glyph 1. In a range, first 100
        // with 2 left gives ids 100, 101, 102.
        for (size_t g = 1; g < glyphs && in.Good();) {
            if (format == 0) {
                sids[g++] = in.Card16(at);
                at += 2;
            } else if (format == 1 || format == 2) {
                const uint32_t first = in.Card16(at);
                const uint32_t left = format == 1 ? in.Byte(at + 2) : in.Card16(at + 2);
                at += format == 1 ? 3 : 4;
                for (uint32_t i = 0; i <= left && g < glyphs; ++i) sids[g++] = first + i;
            } else {
                return false;
            }
        }
    } else {
        return false;  // the expert charsets name no text a drawing shows
    }

    // With the standard encoding, names come from that table regardless of the charset.
    if (top.encoding == 0) {  // the standard encoding
        for (int code = 0; code < 256; ++code)
            names[static_cast<size_t>(code)] = BaseEncodingGlyphName(SimpleBaseEncoding::Standard, code);
        return in.Good();
    }
    if (top.encoding == 1) return false;  // the expert encoding
    size_t at = static_cast<size_t>(top.encoding);
    const uint32_t format = in.Byte(at++);
    // The encoding assigns codes to glyphs in order, starting at glyph 1.
    uint32_t glyph = 1;
    if ((format & 0x7F) == 0) {
        const uint32_t codes = in.Byte(at++);
        for (uint32_t i = 0; i < codes && in.Good(); ++i, ++glyph)
            if (glyph < glyphs) names[in.Byte(at + i)] = StringOfSid(in, data, strings, sids[glyph]);
        at += codes;
    } else if ((format & 0x7F) == 1) {
        const uint32_t ranges = in.Byte(at++);
        for (uint32_t r = 0; r < ranges && in.Good(); ++r, at += 2) {
            const uint32_t first = in.Byte(at), left = in.Byte(at + 1);
            // A range is a first code plus the count of codes after it. Codes past 255 are
            // dropped, but their glyphs are still counted.
            for (uint32_t i = 0; i <= left && first + i < 256; ++i, ++glyph)
                if (glyph < glyphs) names[first + i] = StringOfSid(in, data, strings, sids[glyph]);
        }
    } else {
        return false;
    }
    // Each supplement takes 3 bytes: a code and then a 16-bit string id.
    if (format & 0x80) {  // supplements: further codes of glyphs named by string id
        const uint32_t count = in.Byte(at++);
        for (uint32_t i = 0; i < count && in.Good(); ++i, at += 3)
            names[in.Byte(at)] = StringOfSid(in, data, strings, in.Card16(at + 1));
    }
    return in.Good();
}

bool ReadType1BuiltInEncoding(const std::string& program, std::vector<std::string>& names)
{
    names.assign(256, std::string());
    // Only the clear text before "eexec" holds the encoding.
    const std::string text = program.substr(0, program.find("eexec"));
    const size_t encoding = text.find("/Encoding");
    if (encoding == std::string::npos) return false;
    // Only the exact form with a single space is recognised.
    if (text.compare(encoding, 26, "/Encoding StandardEncoding") == 0) {
        for (int code = 0; code < 256; ++code)
            names[static_cast<size_t>(code)] = BaseEncodingGlyphName(SimpleBaseEncoding::Standard, code);
        return true;
    }
    bool any = false;
    // The scan continues through the rest of the text after /Encoding, not just the encoding
    // array.
    for (size_t at = text.find("dup ", encoding); at != std::string::npos; at = text.find("dup ", at + 4)) {
        const char* p = text.c_str() + at + 4;
        char* end = nullptr;
        const long code = std::strtol(p, &end, 10);
        // A missing number or a code outside 0..255 skips this entry.
        if (end == p || code < 0 || code > 255) continue;
        while (*end == ' ') ++end;
        if (*end != '/') continue;
        const char* nameStart = end + 1;
        const char* nameEnd = nameStart;
        // The name ends at whitespace or at a PostScript delimiter.
        while (*nameEnd != '\0' && !std::isspace(static_cast<unsigned char>(*nameEnd)) && !std::strchr("/[]{}()<>%", *nameEnd))
            ++nameEnd;
        // The name must be followed by exactly " put"; otherwise the entry is skipped.
        if (nameEnd == nameStart || std::strncmp(nameEnd, " put", 4) != 0) continue;
        names[static_cast<size_t>(code)].assign(nameStart, nameEnd);
        any = true;
    }
    // True only when at least one code was named.
    return any;
}
