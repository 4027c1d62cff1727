#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Values by 64-bit keys other than 0, in one open table: a key's hash picks its first place, and a
// key that finds it taken tries the next ones. Doubled once three quarters full. For the width
// cache's many small lookups, where a node-based map's division and pointer chase cost more than
// the work they save.
template <class Value>
class NumberTable {
public:
    const Value* find(std::uint64_t key) const
    {
        for (std::size_t i = firstPlace(key);; i = (i + 1) & m_mask) {
            const Place& place = m_places[i];
            if (place.key == key)
                return &place.value;
            if (place.key == 0)
                return nullptr;
        }
    }

    // For a key that find did not find.
    void insert(std::uint64_t key, Value value)
    {
        if (m_taken >= m_places.size() / 4 * 3)
            grow();
        freePlace(key) = {key, std::move(value)};
        ++m_taken;
    }

private:
    struct Place {
        std::uint64_t key = 0; // 0: free
        Value value{};
    };
    static constexpr int FirstBits = 4;

    // Fibonacci hashing: the top bits of the key times 2^64 / phi spread every bit of the key.
    std::size_t firstPlace(std::uint64_t key) const { return std::size_t((key * 0x9e3779b97f4a7c15u) >> (64 - m_bits)); }

    Place& freePlace(std::uint64_t key)
    {
        std::size_t i = firstPlace(key);
        while (m_places[i].key != 0)
            i = (i + 1) & m_mask;
        return m_places[i];
    }

    void grow()
    {
        std::vector<Place> old(m_places.size() * 2);
        old.swap(m_places);
        ++m_bits;
        m_mask = m_places.size() - 1;
        for (Place& place : old)
            if (place.key != 0)
                freePlace(place.key) = std::move(place);
    }

    std::vector<Place> m_places = std::vector<Place>(std::size_t(1) << FirstBits);
    int m_bits = FirstBits;
    std::size_t m_mask = (std::size_t(1) << FirstBits) - 1;
    std::size_t m_taken = 0;
};
