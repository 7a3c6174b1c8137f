#include "DrawingFileBytes.h"

#include <new>

namespace dravikdb {
namespace drawingfile {

InflatingReader::InflatingReader(const uint8_t* packed, size_t packedSize, size_t size)
    : ByteReader(size), m_piece(new uint8_t[kWindowSize])
{
    m_stream.next_in = const_cast<Bytef*>(packed);
    m_stream.avail_in = static_cast<uInt>(packedSize);
    if (inflateInit(&m_stream) != Z_OK) throw std::bad_alloc();
}

InflatingReader::~InflatingReader()
{
    inflateEnd(&m_stream);
}

bool InflatingReader::Refill()
{
    if (m_ended || m_bad) return false;
    // One byte of room beyond the size the header gives shows a stream that is longer.
    const size_t room = static_cast<size_t>(std::min<uint64_t>(kWindowSize, Size() - m_unpacked + 1));
    m_stream.next_out = m_piece.get();
    m_stream.avail_out = static_cast<uInt>(room);
    int result = Z_OK;
    while (m_stream.avail_out == room && result == Z_OK && m_stream.avail_in > 0)
        result = inflate(&m_stream, Z_NO_FLUSH);
    if (result == Z_MEM_ERROR) throw std::bad_alloc();
    const size_t got = room - m_stream.avail_out;
    m_unpacked += got;
    if (result == Z_STREAM_END) m_ended = true;
    // A damaged stream, one cut short, or one longer than its header gives.
    if ((result != Z_OK && result != Z_STREAM_END) || m_unpacked > Size() || (got == 0 && !m_ended)) m_bad = true;
    if (m_bad || got == 0) return false;
    SetWindow(m_piece.get(), got);
    return true;
}

bool InflatingReader::StreamIsSound()
{
    while (Refill()) {
    }
    return !m_bad && m_ended && m_unpacked == Size();
}

}  // namespace drawingfile
}  // namespace dravikdb
