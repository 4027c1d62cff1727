#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The places of a table open to every key: a key's hash picks its first place, and a key that finds
// it taken tries the next ones. A `Place` made by default is free, tells so by `free()`, and hashes
// its key by `hash()`. The number of places is a power of two; the table is full at three quarters,
// so that some place is always free and a search ends.
template <class Place>
class OpenTable {
public:
    explicit OpenTable(std::size_t places)
        : m_places(places)
        , m_mask(places - 1)
    {
    }

    // The place from the hash on for which `is` holds, or none once a free place is met.
    template <class Is>
    Place* find(std::uint64_t hash, const Is& is)
    {
        for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            Place& place = m_places[i];
            if (place.free())
                return nullptr;
            if (is(place))
                return &place;
        }
    }

    // A free place for a new key, counted as taken. Not when full.
    Place& take(std::uint64_t hash)
    {
        std::size_t i = hash & m_mask;
        while (!m_places[i].free())
            i = (i + 1) & m_mask;
        ++m_taken;
        return m_places[i];
    }

    bool full() const { return m_taken >= m_places.size() / 4 * 3; }
    std::size_t size() const { return m_places.size(); }

    // Twice the places, with the keys moved to theirs.
    void grow()
    {
        OpenTable larger(m_places.size() * 2);
        for (Place& place : m_places)
            if (!place.free())
                larger.take(place.hash()) = std::move(place);
        *this = std::move(larger);
    }

private:
    std::vector<Place> m_places;
    std::size_t m_mask;
    std::size_t m_taken = 0;
};
