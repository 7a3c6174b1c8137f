/*
 * Appends one section to a drawing file's bytes. The constructor reserves a zeroed header at the
 * end of the file and Raw gathers bytes in a 64 KiB buffer; when it overflows, Spill hands the
 * buffer to Take, which either feeds zlib deflate or stores the bytes, keeping the raw size and a
 * CRC of what is stored. Finish flushes the rest, chooses packed or plain, and fills in the
 * header. Since the data is taken to start right after the header, nothing else may append to the
 * file between construction and Finish.
 */
#include "SectionWriter.h"

#include <cstring>
#include <new>

#include "DrawingFileFormat.h"

namespace dravikdb {
namespace drawingfile {

namespace {

// Sections smaller than this are stored as they are.
constexpr size_t kPackFrom = 256;
// Output window of each deflate call; every filled piece goes straight onto the file.
constexpr size_t kPackedPiece = 64 * 1024;

void PutU32(std::vector<uint8_t>& file, size_t at, uint32_t value) { std::memcpy(&file[at], &value, 4); }

}  // namespace

SectionWriter::SectionWriter(std::vector<uint8_t>& file, uint32_t tag, Mode mode)
    : m_file(file), m_tag(tag), m_mode(mode), m_headerAt(file.size()), m_buffer(new uint8_t[kBufferSize])
{
    // The header is filled by WriteHeader once the sizes and CRC are known.
    m_file.resize(m_headerAt + kSectionHeaderSize, 0);
}

SectionWriter::~SectionWriter()
{
    // The deflate state exists only after the first Pack.
    if (m_packing) deflateEnd(&m_stream);
}

void SectionWriter::Spill(const uint8_t* data, size_t size)
{
    Take(m_buffer.get(), m_used);
    m_used = 0;
    m_spilled = true;
    // A write too large for the buffer skips it; a smaller one starts the emptied buffer.
    if (size >= kBufferSize) {
        Take(data, size);
    } else {
        std::memcpy(m_buffer.get(), data, size);
        m_used = size;
    }
}

void SectionWriter::Take(const uint8_t* data, size_t size)
{
    m_rawSize += size;
    // A section no reader takes back is not written; as before, when it could not be held in
    // memory, the save fails for want of memory.
    if (m_rawSize > kMaxSectionBytes) throw std::bad_alloc();
    if (m_mode == Mode::Pack)
        Pack(data, size, Z_NO_FLUSH);
    else
        Store(data, size);
}

void SectionWriter::Pack(const uint8_t* data, size_t size, int flush)
{
    if (!m_packing) {
        if (deflateInit(&m_stream, kCompressionLevel) != Z_OK) throw std::bad_alloc();
        m_packing = true;
        m_packed.reset(new uint8_t[kPackedPiece]);
    }
    m_stream.next_in = const_cast<Bytef*>(data);
    m_stream.avail_in = static_cast<uInt>(size);
    for (;;) {
        m_stream.next_out = m_packed.get();
        m_stream.avail_out = static_cast<uInt>(kPackedPiece);
        const int result = deflate(&m_stream, flush);
        if (result == Z_STREAM_ERROR) throw std::bad_alloc();
        Store(m_packed.get(), kPackedPiece - m_stream.avail_out);
        // With Z_FINISH the loop runs until the stream ends; otherwise it stops once all input is
        // taken and deflate left room in the window, so no output is pending.
        if (flush == Z_FINISH ? result == Z_STREAM_END : m_stream.avail_in == 0 && m_stream.avail_out != 0) break;
    }
}

void SectionWriter::Store(const uint8_t* data, size_t size)
{
    if (size == 0) return;
    // The CRC covers the bytes as stored, packed or not.
    m_crc = static_cast<uint32_t>(crc32(m_crc, data, static_cast<uInt>(size)));
    m_file.insert(m_file.end(), data, data + size);
}

void SectionWriter::WriteHeader(uint32_t flags, uint64_t stored)
{
    PutU32(m_file, m_headerAt, m_tag);
    PutU32(m_file, m_headerAt + 4, flags);
    // Both sizes are stored as 32-bit values.
    PutU32(m_file, m_headerAt + 8, static_cast<uint32_t>(stored));
    PutU32(m_file, m_headerAt + 12, static_cast<uint32_t>(m_rawSize));
    PutU32(m_file, m_headerAt + 16, m_crc);
}

bool SectionWriter::Finish()
{
    const size_t dataAt = m_headerAt + kSectionHeaderSize;
    if (m_spilled) {
        Take(m_buffer.get(), m_used);
        if (m_mode == Mode::Pack) Pack(nullptr, 0, Z_FINISH);
        const uint64_t stored = m_file.size() - dataAt;
        // Packing in pieces gave no gain: the header goes too, and the caller must write the
        // section again in Store mode.
        if (m_mode == Mode::Pack && stored >= m_rawSize) {
            m_file.resize(m_headerAt);
            return false;
        }
        WriteHeader(m_mode == Mode::Pack ? kSectionCompressed : 0, stored);
        return true;
    }
    // The whole section is in the buffer: packed at once when that makes it smaller.
    m_rawSize = m_used;
    if (m_mode == Mode::Pack && m_used >= kPackFrom) {
        Pack(m_buffer.get(), m_used, Z_FINISH);
        const uint64_t stored = m_file.size() - dataAt;
        if (stored < m_rawSize) {
            WriteHeader(kSectionCompressed, stored);
            return true;
        }
        // A small section that packing did not shrink: its packed bytes are dropped and the CRC
        // restarted, so it is stored plain and Finish still returns true.
        m_file.resize(dataAt);
        m_crc = 0;
    }
    Store(m_buffer.get(), m_used);
    WriteHeader(0, m_used);
    return true;
}

}  // namespace drawingfile
}  // namespace dravikdb
