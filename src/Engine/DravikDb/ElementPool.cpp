// The pool's header comes through the database's, which brings the platform's headers first.
#include "EngineDatabase.h"

#include <algorithm>
#include <map>
#include <new>

namespace dravikdb {

namespace {

// Slabs grow with the pool: a small database keeps a small slab, a large drawing takes few.
constexpr uint32_t kFirstSlabSlots = 64;
constexpr uint32_t kLargestSlabSlots = 4096;

// The slabs of deleted databases are kept for the next ones ("dust") until the program lets the
// engine clear its freed memory (ZUriClearDustMemory after a window closes, ZUriAllFreeEBuffer
// at the end): a drawing loaded, or a scratch database filled, after another went takes memory
// already in use, where fresh memory must first be cleared page by page by the system.
constexpr size_t kMostDustBytes = 256u * 1024 * 1024;

struct DustSlab {
    uint8_t* memory;
    uint32_t capacity;
};

struct Dust {
    std::vector<DustSlab> slabs;
    size_t bytes = 0;
    ~Dust()
    {
        for (const DustSlab& slab : slabs) ::operator delete(slab.memory);
    }
};

Dust& KeptDust()
{
    static Dust dust;
    return dust;
}

uint8_t* MemoryForSlab(uint32_t capacity)
{
    Dust& dust = KeptDust();
    for (size_t i = 0; i < dust.slabs.size(); ++i) {
        if (dust.slabs[i].capacity != capacity) continue;
        uint8_t* memory = dust.slabs[i].memory;
        dust.slabs[i] = dust.slabs.back();
        dust.slabs.pop_back();
        dust.bytes -= static_cast<size_t>(capacity) * sizeof(Element);
        return memory;
    }
    return static_cast<uint8_t*>(::operator new(static_cast<size_t>(capacity) * sizeof(Element)));
}

void ReleaseSlabMemory(uint8_t* memory, uint32_t capacity)
{
    Dust& dust = KeptDust();
    const size_t bytes = static_cast<size_t>(capacity) * sizeof(Element);
    if (dust.bytes + bytes <= kMostDustBytes && dust.slabs.size() < dust.slabs.capacity()) {
        dust.slabs.push_back({memory, capacity});
        dust.bytes += bytes;
    } else {
        ::operator delete(memory);
    }
}

// Every slab of every pool by the address of its first slot.
std::map<uintptr_t, ElementPool::Slab*>& Slabs()
{
    static std::map<uintptr_t, ElementPool::Slab*> slabs;
    return slabs;
}

// The slab and slot index of a handle that is the start of a slot, whether live or not.
ElementPool::Slab* SlabOf(const void* handle, uint32_t* index)
{
    const auto address = reinterpret_cast<uintptr_t>(handle);
    auto& slabs = Slabs();
    auto it = slabs.upper_bound(address);
    if (it == slabs.begin()) return nullptr;
    --it;
    ElementPool::Slab* slab = it->second;
    const uintptr_t offset = address - it->first;
    if (offset % sizeof(Element) != 0 || offset / sizeof(Element) >= slab->used) return nullptr;
    *index = static_cast<uint32_t>(offset / sizeof(Element));
    return slab;
}

}  // namespace

Element* ElementPool::Slab::At(uint32_t index) const
{
    return reinterpret_cast<Element*>(memory + static_cast<size_t>(index) * sizeof(Element));
}

ElementPool::Slab::~Slab()
{
    if (memory == nullptr) return;
    Slabs().erase(reinterpret_cast<uintptr_t>(memory));
    ReleaseSlabMemory(memory, capacity);
}

void ElementPool::ClearDust()
{
    Dust& dust = KeptDust();
    for (const DustSlab& slab : dust.slabs) ::operator delete(slab.memory);
    dust.slabs.clear();
    dust.bytes = 0;
}

ElementPool::~ElementPool()
{
    Clear();
}

Element* ElementPool::Make()
{
    Slab* slab = nullptr;
    uint32_t index = 0;
    if (!m_free.empty()) {
        Element* slot = m_free.back();
        slab = SlabOf(slot, &index);
        m_free.pop_back();
    } else {
        if (m_slabs.empty() || m_slabs.back()->used == m_slabs.back()->capacity) {
            const uint32_t capacity =
                m_slabs.empty() ? kFirstSlabSlots : std::min(m_slabs.back()->capacity * 2, kLargestSlabSlots);
            auto fresh = std::make_unique<Slab>();
            fresh->live.reset(new bool[capacity]);
            // Room in the dust for every slab there is, this one included: a freed slab is kept
            // without an allocation that could fail.
            KeptDust().slabs.reserve(KeptDust().slabs.size() + Slabs().size() + 1);
            fresh->memory = MemoryForSlab(capacity);
            fresh->capacity = capacity;
            fresh->owner = this;
            m_slabs.reserve(m_slabs.size() + 1);
            // Room for every slot on the free list: freeing never allocates.
            m_free.reserve(m_slots + capacity);
            Slabs()[reinterpret_cast<uintptr_t>(fresh->memory)] = fresh.get();
            m_slabs.push_back(std::move(fresh));
            m_slots += capacity;
        }
        slab = m_slabs.back().get();
        index = slab->used++;
    }
    Element* element = new (slab->At(index)) Element();
    slab->live[index] = true;
    ++m_count;
    return element;
}

void ElementPool::Free(Element* element)
{
    uint32_t index = 0;
    Slab* slab = element != nullptr ? SlabOf(element, &index) : nullptr;
    if (slab == nullptr || slab->owner != this || !slab->live[index]) return;
    element->~Element();
    slab->live[index] = false;
    --m_count;
    m_free.push_back(element);
}

void ElementPool::Clear()
{
    ForEach([](Element& element) { element.~Element(); });
    m_slabs.clear();
    m_free.clear();
    m_count = 0;
    m_slots = 0;
}

void ElementPool::TakeFrom(ElementPool& other)
{
    if (&other == this) return;
    Clear();
    m_slabs = std::move(other.m_slabs);
    for (const auto& slab : m_slabs) slab->owner = this;
    m_free = std::move(other.m_free);
    m_count = other.m_count;
    m_slots = other.m_slots;
    other.m_slabs.clear();
    other.m_free.clear();
    other.m_count = 0;
    other.m_slots = 0;
}

Element* ElementPool::Find(const void* handle)
{
    uint32_t index = 0;
    Slab* slab = handle != nullptr ? SlabOf(handle, &index) : nullptr;
    return slab != nullptr && slab->live[index] ? slab->At(index) : nullptr;
}

}  // namespace dravikdb
