// Writes one section of a drawing file onto the end of the file's bytes: its header, then its
// bytes as they are handed over. A section that outgrows the buffer is packed by zlib piece by
// piece, so that a large drawing's elements never stand whole in memory a second time; a
// small section is stored as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

namespace dravikdb {
namespace drawingfile {

class SectionWriter {
public:
    enum class Mode {
        Pack,    // packed when packing makes it smaller, stored otherwise
        Store,   // stored as it is
    };

    SectionWriter(std::vector<uint8_t>& file, uint32_t tag, Mode mode);
    ~SectionWriter();
    SectionWriter(const SectionWriter&) = delete;
    SectionWriter& operator=(const SectionWriter&) = delete;

    void U8(uint8_t v) { Raw(&v, 1); }
    void U16(uint16_t v) { Raw(&v, 2); }
    void U32(uint32_t v) { Raw(&v, 4); }
    void I32(int32_t v) { Raw(&v, 4); }
    void Raw(const void* data, size_t size)
    {
        if (size <= kBufferSize - m_used) {
            std::memcpy(m_buffer.get() + m_used, data, size);
            m_used += size;
        } else {
            Spill(static_cast<const uint8_t*>(data), size);
        }
    }
    // A byte string after its length.
    void Bytes(const void* data, size_t size)
    {
        U32(static_cast<uint32_t>(size));
        Raw(data, size);
    }
    void Bytes(const std::string& text) { Bytes(text.data(), text.size()); }

    // Ends the section. False when it was packed in pieces and came out no smaller than its
    // bytes: it is then taken off the file again, to be written once more with Mode::Store.
    bool Finish();

    static constexpr size_t kBufferSize = 64 * 1024;

private:
    void Spill(const uint8_t* data, size_t size);
    void Take(const uint8_t* data, size_t size);
    void Pack(const uint8_t* data, size_t size, int flush);
    void Store(const uint8_t* data, size_t size);
    void WriteHeader(uint32_t flags, uint64_t stored);

    std::vector<uint8_t>& m_file;
    const uint32_t m_tag;
    const Mode m_mode;
    const size_t m_headerAt;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_used = 0;
    uint64_t m_rawSize = 0;          // bytes handed on past the buffer so far
    bool m_spilled = false;          // the buffer has been handed on at least once
    bool m_packing = false;          // m_stream is set up
    z_stream m_stream = {};
    std::unique_ptr<uint8_t[]> m_packed;
    uint32_t m_crc = 0;              // of the stored bytes so far
};

}  // namespace drawingfile
}  // namespace dravikdb
