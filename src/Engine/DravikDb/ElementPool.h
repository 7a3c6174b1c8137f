// The storage of one database's elements: slabs of element slots, filled in order and reused
// once freed, so that making an element costs no heap allocation of its own. The slabs of a
// pool that is cleared are kept for the next pools until ClearDust. Every slab is
// entered in one process-wide index by address, which is how a handle a caller passes is known
// to be a live element before the engine reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace dravikdb {

struct Element;

class ElementPool {
public:
    ElementPool() = default;
    ~ElementPool();
    ElementPool(const ElementPool&) = delete;
    ElementPool& operator=(const ElementPool&) = delete;

    // A new element in a free slot. Throws std::bad_alloc when no slab can be had.
    Element* Make();
    // Destroys an element of this pool; its slot takes a later one.
    void Free(Element* element);
    // Destroys every element.
    void Clear();
    // Destroys every element, then takes the elements of `other`, which is left empty.
    void TakeFrom(ElementPool& other);

    size_t Count() const { return m_count; }

    // Calls f(Element&) for every element, in slot order.
    template <typename F>
    void ForEach(F&& f) const
    {
        for (const auto& slab : m_slabs) {
            for (uint32_t i = 0; i < slab->used; ++i)
                if (slab->live[i]) f(*slab->At(i));
        }
    }

    // The element a handle points at when it is the start of a live element of any pool, or
    // null. Reads no memory outside the pools' own slabs.
    static Element* Find(const void* handle);

    // Gives the system back the slabs that freed pools left for the next ones.
    static void ClearDust();

    struct Slab {
        const ElementPool* owner = nullptr;
        uint8_t* memory = nullptr;
        uint32_t capacity = 0;
        uint32_t used = 0;                   // slots handed out at least once
        std::unique_ptr<bool[]> live;
        Element* At(uint32_t index) const;
        ~Slab();
    };

private:
    std::vector<std::unique_ptr<Slab>> m_slabs;
    std::vector<Element*> m_free;   // freed slots, taken again first
    size_t m_count = 0;             // live elements
    size_t m_slots = 0;             // slots of every slab
};

}  // namespace dravikdb
