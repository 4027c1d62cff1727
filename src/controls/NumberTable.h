#pragma once

#include "OpenTable.h"

#include <cstdint>
#include <utility>

// Values by 64-bit keys other than 0, in an open table doubled once three quarters full. For the
// width cache's many small lookups, where a node-based map's division and pointer chase cost more
// than the work they save.
template <class Value>
class NumberTable {
public:
    const Value* find(std::uint64_t key)
    {
        const Place* place = m_places.find(hashOf(key), [key](const Place& p) { return p.key == key; });
        return place ? &place->value : nullptr;
    }

    // For a key that find did not find.
    void insert(std::uint64_t key, Value value)
    {
        if (m_places.full())
            m_places.grow();
        m_places.take(hashOf(key)) = {key, std::move(value)};
    }

private:
    // Every bit of the key spread to the low ones that pick a place.
    static std::uint64_t hashOf(std::uint64_t key)
    {
        key *= 0x9e3779b97f4a7c15u;
        key ^= key >> 32;
        key *= 0xff51afd7ed558ccdu;
        return key ^ key >> 32;
    }

    struct Place {
        std::uint64_t key = 0; // 0: free
        Value value{};
        bool free() const { return key == 0; }
        std::uint64_t hash() const { return hashOf(key); }
    };

    OpenTable<Place> m_places{16};
};
