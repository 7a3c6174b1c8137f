// The drawing tables of the document model that the PDF import reads and writes: line widths,
// colour records, the drawing scale, and copies of elements in another colour.
#include "QmCadDocument.h"

#include <cstring>

#include "DravikDb.h"
#include "EngineRecords.h"

namespace {

// The element is read into a buffer of kElementReadBytes, but only the first kElementRecordBytes
// of it are copied and appended. The colour number is written at byte kElementColorOffset of that
// copy.
constexpr int kElementReadBytes = 238;
constexpr int kElementRecordBytes = 174;
constexpr int kElementColorOffset = 11;

// Reads the record type from the first two bytes in host byte order. memcpy avoids an unaligned
// 16-bit load from the byte buffer.
uint16_t RecordType(const uint8_t* buffer)
{
    uint16_t type;
    std::memcpy(&type, buffer, sizeof type);
    return type;
}

}  // namespace

// True only when there is a database and the engine returns its info block. A document without a
// database answers false and makes no engine call.
bool QmCadDocument::HasDrawingInformation() const
{
    return database != nullptr && ZUriGetDbInfoPtr(0, database) != nullptr;
}

// Valid numbers run from 0 to kLineWidthCount - 1. A null widthMm still returns true when the
// entry exists, so the call doubles as an existence check.
bool QmCadDocument::GetLinewidthMm(int number, double* widthMm) const
{
    if (database == nullptr || number < 0 || number >= kLineWidthCount) return false;
    const auto* info = static_cast<const DbInfoBlock*>(ZUriGetDbInfoPtr(0, database));
    if (info == nullptr) return false;
    if (widthMm) *widthMm = info->lineWidthsMm[number];
    return true;
}

// Each channel is masked to its low 8 bits, so callers get 0..255 whatever width the stored field
// has. Null output pointers are skipped, not refused.
bool QmCadDocument::GetColorRecord(int number, int* red, int* green, int* blue) const
{
    if (database == nullptr || number < 0 || number >= kColourCount) return false;
    const auto* info = static_cast<const DbInfoBlock*>(ZUriGetDbInfoPtr(0, database));
    if (info == nullptr) return false;
    const ColourRecord& record = info->colours[number];
    if (red) *red = record.red & 0xFF;
    if (green) *green = record.green & 0xFF;
    if (blue) *blue = record.blue & 0xFF;
    return true;
}

// The values are stored as given, without clamping; only GetColorRecord masks them to 8 bits on
// the way out. The info block is changed in place.
bool QmCadDocument::SetColorRecord(int number, int red, int green, int blue)
{
    if (database == nullptr || number < 0 || number >= kColourCount) return false;
    auto* info = static_cast<DbInfoBlock*>(ZUriGetDbInfoPtr(0, database));
    if (info == nullptr) return false;
    ColourRecord& record = info->colours[number];
    record.red = red;
    record.green = green;
    record.blue = blue;
    return true;
}

// Answers 0 both without a database and without an info block, so a caller cannot tell these apart
// from a stored scale of 0.
double QmCadDocument::GetDrawingScale() const
{
    if (database == nullptr) return 0;
    const auto* info = static_cast<const DbInfoBlock*>(ZUriGetDbInfoPtr(0, database));
    return info ? info->record.scale : 0;
}

// Returns the new element, or null when there is no database, the read fails or the element is of
// a composite type. A color of 0 or less keeps the source colour. Only the low 16 bits of color
// are stored, so 65537 is written as 1.
CadElement QmCadDocument::CopyElementWithColor(CadElement element, int color)
{
    if (database == nullptr || element == nullptr) return nullptr;
    // Zero-filled so that any bytes the read leaves untouched are zero when they are copied.
    uint8_t buffer[kElementReadBytes] = {};
    if (ZUriReadElement(element, 0, buffer, database) == nullptr) return nullptr;
    if (IsCompositeType(RecordType(buffer))) return nullptr;
    uint8_t record[kElementRecordBytes];
    std::memcpy(record, buffer, sizeof record);
    if (color > 0) {
        const uint16_t number = static_cast<uint16_t>(color);
        std::memcpy(record + kElementColorOffset, &number, sizeof number);
    }
    return ZUriAppendElement(record, database);
}
