// Data attached to elements: tags, the tag string, 256-byte user data, FF tags, extra data.
#include "EngineCalls.h"

#include <algorithm>
#include <cstring>
#include "MemoryProbe.h"

using namespace dravikdb;

DRAVIKDB_API int WINAPI ZUriGetTag(void* element, int tag)
{
    // 0 is returned both for an unknown element and a missing tag; setting a tag to 0 erases it,
    // so a tag set here is never stored as 0.
    Element* e = FindElement(element);
    if (e == nullptr) return 0;
    const auto& tags = e->Params().tags;
    auto it = tags.find(tag);
    return it == tags.end() ? 0 : it->second;
}

DRAVIKDB_API int WINAPI ZUriSetTag(void* element, int tag, int value)
{
    Element* e = FindElement(element);
    if (e == nullptr) return 0;
    return Guarded(0, [&] {
        if (value == 0) {
            // Clearing never creates the element's params.
            if (e->params) e->params->tags.erase(tag);
        } else {
            e->EditParams().tags[tag] = value;
        }
        return 1;
    });
}

DRAVIKDB_API int WINAPI ZUriGetTagString(void* element, char* buffer)
{
    Element* e = FindElement(element);
    if (e == nullptr || !e->Params().hasTagString) return 0;
    const std::string& text = e->Params().tagString;
    // The buffer must hold the text and its terminator; a call with a null buffer gives that count
    // first, e.g. text "AB" returns 3.
    if (buffer != nullptr) std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size()) + 1;
}

DRAVIKDB_API int WINAPI ZUriSetTagString(void* element, const char* text)
{
    Element* e = FindElement(element);
    if (e == nullptr) return 0;
    if (text == nullptr) {
        if (e->params) {
            e->params->hasTagString = false;
            e->params->tagString.clear();
        }
        return 1;
    }
    // Readers hold the text in buffers of 604 bytes: a longer text is refused whole.
    size_t n = SafeTextLength(text, kMaxTagStringLength + 1);
    // SafeTextLength reads at most one byte past the limit, so an over-long text shows up as n
    // above it.
    if (n > kMaxTagStringLength) return 0;
    return Guarded(0, [&] {
        ElementParams& params = e->EditParams();
        params.tagString.assign(text, n);
        params.hasTagString = true;
        return 1;
    });
}

DRAVIKDB_API int WINAPI ZUriGet256UserData(void* element, void* buffer)
{
    Element* e = FindElement(element);
    if (e == nullptr || buffer == nullptr) return 0;
    const auto& userData = e->Params().userData;
    if (!userData) {
        // Without user data the buffer is still cleared to zeros, and 0 is returned.
        std::memset(buffer, 0, kUserDataSize);
        return 0;
    }
    std::memcpy(buffer, userData->data(), kUserDataSize);
    return 1;
}

DRAVIKDB_API int WINAPI ZUriSet256UserData(void* element, const void* buffer)
{
    Element* e = FindElement(element);
    if (e == nullptr) return 0;
    if (buffer == nullptr) {
        if (e->params) e->params->userData.reset();
        return 1;
    }
    if (IsBadReadMemory(buffer, kUserDataSize)) return 0;
    return Guarded(0, [&] {
        auto& userData = e->EditParams().userData;
        // The 256 bytes are allocated on the first set and reused after that.
        if (!userData) userData = std::make_unique<std::array<uint8_t, kUserDataSize>>();
        std::memcpy(userData->data(), buffer, kUserDataSize);
        return 1;
    });
}

DRAVIKDB_API int WINAPI ZUriFFTagElement(void* element, void* data, void* db)
{
    Database* d = Resolve(db);
    Element* e = FindElement(element, d);
    if (d == nullptr || e == nullptr) return 0;
    return Guarded(0, [&] {
        // The pointer is kept as a number only; nothing is read through it here.
        e->EditParams().ffTag = reinterpret_cast<uintptr_t>(data);
        return 1;
    });
}

DRAVIKDB_API int WINAPI ZUriFFTagFasHeader(void* header, void* data, void* db)
{
    Database* d = Resolve(db);
    Element* e = FindElement(header, d);
    if (d == nullptr || e == nullptr) return 0;
    return Guarded(0, [&] {
        // Same as ZUriFFTagElement, with the element found from the header handle.
        e->EditParams().ffTag = reinterpret_cast<uintptr_t>(data);
        return 1;
    });
}

DRAVIKDB_API int WINAPI ZUriSetExtrData(void* element, int slot, int offset, int size, const void* data)
{
    Element* e = FindElement(element);
    if (e == nullptr || slot < 0 || slot > kMaxExtraDataSlot) return 0;
    if (data == nullptr) {
        if (e->params) e->params->extraData.erase(slot);
        return 1;
    }
    // The sum is taken in size_t so large ints cannot wrap; offset 10 and size 4 need
    // kMaxExtraDataSize of at least 14, and a shorter slot grows to 14 bytes with zeros.
    if (offset < 0 || size < 0 || static_cast<size_t>(offset) + static_cast<size_t>(size) > kMaxExtraDataSize) {
        return 0;
    }
    if (size > 0 && IsBadReadMemory(data, size)) return 0;
    return Guarded(0, [&] {
        std::vector<uint8_t>& bytes = e->EditParams().extraData[slot];
        size_t end = static_cast<size_t>(offset) + static_cast<size_t>(size);
        if (bytes.size() < end) bytes.resize(end, 0);
        if (size > 0) std::memcpy(bytes.data() + offset, data, size);
        return 1;
    });
}

DRAVIKDB_API int WINAPI ZUriGetExtrData(void* element, int slot, int offset, int size, void* out)
{
    Element* e = FindElement(element);
    if (e == nullptr || slot < 0 || slot > kMaxExtraDataSlot || offset < 0 || size < 0) return 0;
    auto* target = static_cast<uint8_t*>(out);
    // The output is cleared first, so bytes past the stored data read as zeros.
    if (target != nullptr && size > 0) std::memset(target, 0, size);
    const auto& extraData = e->Params().extraData;
    auto it = extraData.find(slot);
    if (it == extraData.end()) return 0;
    const std::vector<uint8_t>& bytes = it->second;
    if (target != nullptr && static_cast<size_t>(offset) < bytes.size()) {
        // Example: a 14-byte slot read at offset 10 with size 8 copies 4 bytes and returns 14, the
        // slot's whole length.
        size_t n = std::min(bytes.size() - offset, static_cast<size_t>(size));
        std::memcpy(target, bytes.data() + offset, n);
    }
    return static_cast<int>(bytes.size());
}
