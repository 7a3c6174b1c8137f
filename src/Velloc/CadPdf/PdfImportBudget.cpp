/*
 * Counts the bytes and elements one import uses against fixed limits, and caches each stream's
 * decoded bytes by object. Once a limit is reached the budget is marked spent, and every later
 * call throws again.
 */
#include "PdfImportBudget.h"

#include "PdfLibrary.h"

#include <algorithm>

PdfImportBudget::PdfImportBudget(size_t maxBytes, size_t maxElements)
    : m_maxBytes(maxBytes), m_maxElements(maxElements)
{
}

void PdfImportBudget::Spend()
{
    m_spent = true;
    throw PdfImportBudgetSpent();
}

void PdfImportBudget::SpendBytes(size_t bytes)
{
    // Compares against what is left so the sum cannot overflow: with 100 bytes allowed and 90
    // used, a request for 20 spends the budget.
    if (m_spent || bytes > m_maxBytes - m_bytes) Spend();
    m_bytes += bytes;
}

void PdfImportBudget::SpendElement()
{
    if (m_spent || m_elements >= m_maxElements) Spend();
    ++m_elements;
}

std::shared_ptr<const std::string> PdfImportBudget::Decoded(const PoDoFo::PdfObject* object)
{
    if (m_spent) Spend();
    if (object == nullptr) return nullptr;
    auto found = m_streams.find(object);
    if (found == m_streams.end()) {
        // Decoding stops where the budget would: one stream larger than what is left spends it.
        const size_t limit = std::min(kMaxDecodedStreamBytes, BytesLeft());
        auto bytes = std::make_shared<std::string>();
        const PdfDecodeResult result = PdfDecodeStream(object, *bytes, limit);
        // A stream over the library's own limit is kept as null without spending; only a stream
        // cut short by the remaining bytes spends the budget.
        if (result == PdfDecodeResult::TooLarge && limit < kMaxDecodedStreamBytes) Spend();
        found = m_streams.emplace(object, result == PdfDecodeResult::Decoded ? std::move(bytes) : nullptr).first;
    }
    // Each use of a cached stream counts its bytes again, not only the first decode.
    if (found->second) SpendBytes(found->second->size());
    return found->second;
}
