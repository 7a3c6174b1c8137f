// Bounds-checked little-endian reading for the drawing files: of bytes at hand, or of a packed
// section unpacked a piece at a time as the reading goes on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <zlib.h>

namespace dravikdb {
namespace drawingfile {

// Every read fails (and keeps failing) once the data runs out: the size given at the start
// bounds every read, whether the bytes are at hand yet or not.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_window(data), m_pos(data), m_end(data + size), m_size(size) {}
    virtual ~ByteReader() = default;
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    bool Ok() const { return m_ok; }
    size_t Position() const { return static_cast<size_t>(m_before + (m_pos - m_window)); }
    size_t Left() const { return m_ok ? m_size - Position() : 0; }
    bool Raw(void* out, size_t size)
    {
        if (m_ok && size <= static_cast<size_t>(m_end - m_pos)) {
            std::memcpy(out, m_pos, size);
            m_pos += size;
            return true;
        }
        return RawBeyondWindow(static_cast<uint8_t*>(out), size);
    }
    bool Skip(size_t size)
    {
        if (m_ok && size <= static_cast<size_t>(m_end - m_pos)) {
            m_pos += size;
            return true;
        }
        return RawBeyondWindow(nullptr, size);
    }
    uint8_t U8() { uint8_t v = 0; Raw(&v, 1); return v; }
    uint16_t U16() { uint16_t v = 0; Raw(&v, 2); return v; }
    uint32_t U32() { uint32_t v = 0; Raw(&v, 4); return v; }
    int32_t I32() { int32_t v = 0; Raw(&v, 4); return v; }
    // A length-prefixed byte string of at most `limit` bytes.
    bool Bytes(std::string& out, size_t limit)
    {
        uint32_t n = U32();
        if (!m_ok || n > limit || n > Left()) return Fail();
        out.resize(n);
        return n == 0 || Raw(&out[0], n);
    }

protected:
    // A reader whose bytes come in pieces: `size` bytes in all, none at hand yet.
    explicit ByteReader(size_t size) : m_size(size) {}
    // Brings the next piece into the window (SetWindow); false when none comes.
    virtual bool Refill() { return false; }
    size_t Size() const { return m_size; }
    void SetWindow(const uint8_t* begin, size_t size)
    {
        m_before += static_cast<uint64_t>(m_pos - m_window);
        m_window = m_pos = begin;
        m_end = begin + size;
    }
    bool Fail()
    {
        m_ok = false;
        return false;
    }

private:
    // The read that the window cannot answer alone: bounded first, then served piece by piece
    // (out null: skipped).
    bool RawBeyondWindow(uint8_t* out, size_t size)
    {
        if (!m_ok || size > Left()) return Fail();
        while (size > 0) {
            if (m_pos == m_end && !Refill()) return Fail();
            const size_t n = std::min(size, static_cast<size_t>(m_end - m_pos));
            if (out != nullptr) {
                std::memcpy(out, m_pos, n);
                out += n;
            }
            m_pos += n;
            size -= n;
        }
        return true;
    }

    const uint8_t* m_window = nullptr;   // the bytes at hand start here...
    const uint8_t* m_pos = nullptr;
    const uint8_t* m_end = nullptr;      // ...and end here
    uint64_t m_before = 0;               // bytes read before the window
    size_t m_size;
    bool m_ok = true;
};

// Reads a zlib-packed section, unpacked a piece at a time into a window of its own, so that a
// large section never stands whole in memory. Whether the stream was sound (whole, of exactly
// the size its header gives, its check sum right) is known only at its end: StreamIsSound.
class InflatingReader : public ByteReader {
public:
    // Throws std::bad_alloc when zlib cannot be set up.
    InflatingReader(const uint8_t* packed, size_t packedSize, size_t size);
    ~InflatingReader() override;

    // Unpacks what the reading left and tells whether the stream held exactly the bytes its
    // header gives, with a right check sum.
    bool StreamIsSound();

    static constexpr size_t kWindowSize = 64 * 1024;

protected:
    bool Refill() override;

private:
    z_stream m_stream = {};
    std::unique_ptr<uint8_t[]> m_piece;
    uint64_t m_unpacked = 0;
    bool m_ended = false;   // the stream's end was reached
    bool m_bad = false;     // the stream is damaged, or longer than its header gives
};

}  // namespace drawingfile
}  // namespace dravikdb
