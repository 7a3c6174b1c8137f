/*
 * Wraps PoDoFo values for the import: raw string bytes, numbers, error text, reference resolution,
 * dictionary lookup, and stream decoding held to a byte limit. PdfDictionaryValue builds on
 * PdfResolve. PdfDecodeStream writes through a private output stream that throws the library's own
 * error once the limit would be passed, so the catch can tell an oversized stream from an
 * unreadable one.
 */
#include "PdfLibrary.h"

#include <podofo/base/PdfOutputStream.h>

using namespace PoDoFo;

std::string PdfStringBytes(const PdfString& s)
{
    if (!s.IsValid()) return std::string();
    std::string bytes;
    if (s.IsUnicode()) bytes.assign("\xFE\xFF", 2);
    // The length is passed explicitly, so bytes after an embedded zero are kept.
    bytes.append(s.GetString(), static_cast<size_t>(s.GetLength()));
    return bytes;
}

bool PdfNumberOf(const PdfVariant& value, double& number)
{
    if (value.IsNumber()) {
        number = static_cast<double>(value.GetNumber());
        return true;
    }
    if (value.IsReal()) {
        number = value.GetReal();
        return true;
    }
    return false;
}

std::string PdfErrorText(const PdfError& error)
{
    const char* message = PdfError::ErrorMessage(error.GetError());
    const char* name = PdfError::ErrorName(error.GetError());
    std::string text = message ? message : "";
    text += " ";
    text += name ? name : "";
    return text;
}

const PdfObject* PdfResolve(const PdfObject* value, const PdfVecObjects* objects)
{
    // A chain longer than eight references, such as two objects that point at each other, yields
    // null rather than looping; without an objects list no reference can be followed at all.
    for (int hops = 0; value != nullptr && value->IsReference(); ++hops) {
        if (objects == nullptr || hops >= 8) return nullptr;
        value = objects->GetObject(value->GetReference());
    }
    // An explicit null value and a dangling reference both come out as null, so callers test one
    // case.
    if (value != nullptr && value->IsNull()) return nullptr;
    return value;
}

const PdfObject* PdfDictionaryValue(const PdfObject* dictionary, const char* key, const PdfVecObjects* objects)
{
    dictionary = PdfResolve(dictionary, objects);
    if (dictionary == nullptr || !dictionary->IsDictionary()) return nullptr;
    return PdfResolve(dictionary->GetDictionary().GetKey(PdfName(key)), objects);
}

namespace {

// Collects decoded bytes and refuses to grow past its bound.
class BoundedOutputStream : public PdfOutputStream
{
public:
    BoundedOutputStream(std::string& bytes, size_t maxBytes) : m_bytes(bytes), m_max(maxBytes) {}
    pdf_long Write(const char* buffer, pdf_long length) override
    {
        // With a limit of 10 and 8 bytes held, a 4-byte write sets overflowed and throws before
        // anything is appended; throwing is what stops GetFilteredCopy midway.
        if (length < 0 || m_bytes.size() + static_cast<size_t>(length) > m_max) {
            overflowed = true;
            PODOFO_RAISE_ERROR(ePdfError_OutOfMemory);
        }
        m_bytes.append(buffer, static_cast<size_t>(length));
        return length;
    }
    void Close() override {}

    bool overflowed = false;

private:
    std::string& m_bytes;
    size_t m_max;
};

}  // namespace

PdfDecodeResult PdfDecodeStream(const PdfObject* object, std::string& bytes, size_t maxBytes)
{
    // Cleared first, so every result other than Decoded leaves bytes empty.
    bytes.clear();
    if (object == nullptr || !object->HasStream()) return PdfDecodeResult::NoStream;
    BoundedOutputStream out(bytes, maxBytes);
    try {
        object->GetStream()->GetFilteredCopy(&out);
        return PdfDecodeResult::Decoded;
    } catch (const PdfError&) {
        // Any partial output from before the failure is dropped.
        bytes.clear();
        return out.overflowed ? PdfDecodeResult::TooLarge : PdfDecodeResult::Failed;
    }
}

bool PdfDecodedStream(const PdfObject* object, std::string& bytes, size_t maxBytes)
{
    return PdfDecodeStream(object, bytes, maxBytes) == PdfDecodeResult::Decoded;
}
