// What one import may spend, shared by the page and every Form it paints: the bytes of streams
// it decodes and reads (content streams, Forms, ToUnicode maps, glyph procedures) and the
// elements it writes. A stream reused by reference is decoded once per import and kept; every
// use of its bytes still counts, so a small file that paints one compressed stream thousands of
// times ends at the budget instead of running for hours.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace PoDoFo {
class PdfObject;
}

// Thrown through the interpreter when the budget is spent: the import ends, with its error
// message, instead of going on with part of the page.
struct PdfImportBudgetSpent
{
};

class PdfImportBudget
{
public:
    // Bytes of streams decoded or read, and elements written, in one import.
    static const size_t kMaxBytes = 256u * 1024u * 1024u;
    static const size_t kMaxElements = 5000000;

    explicit PdfImportBudget(size_t maxBytes = kMaxBytes, size_t maxElements = kMaxElements);

    // The decoded bytes of a stream object, decoded at most once per import; null when the
    // object has no stream or it cannot be decoded (a single stream larger than the library's
    // limit included). Throws PdfImportBudgetSpent when its bytes exceed what is left.
    std::shared_ptr<const std::string> Decoded(const PoDoFo::PdfObject* object);
    // Counts bytes read from a stream; throws PdfImportBudgetSpent past the budget.
    void SpendBytes(size_t bytes);
    // Counts one element; throws PdfImportBudgetSpent past the budget.
    void SpendElement();

    bool Spent() const { return m_spent; }
    size_t BytesLeft() const { return m_maxBytes - m_bytes; }

private:
    [[noreturn]] void Spend();

    size_t m_maxBytes;
    size_t m_maxElements;
    size_t m_bytes = 0;
    size_t m_elements = 0;
    bool m_spent = false;
    // Decoded streams by object; a stream that cannot be decoded is kept as null.
    std::map<const PoDoFo::PdfObject*, std::shared_ptr<const std::string>> m_streams;
};
