#pragma once

#include "WordKey.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Values for words, kept in sets of a few places: a word's hash picks its set, and a word new to
// a full set takes the place of the one that came into it first, so a word met often stays even
// when others share its set. The table starts small and doubles, up to its limit, once three
// quarters of its places are taken, or a quarter and a word meets a full set; so a short text
// touches little memory, few words are measured again, and a text of words all different pays no
// more than the limit.
template <class Value>
class WordTable {
public:
    static constexpr std::size_t Ways = 4;
    static constexpr std::size_t FirstSets = 64;
    static constexpr std::size_t MaxSets = 4096;

    struct Place {
        WordKey key;
        std::unique_ptr<std::string> longText; // the text, when the key does not hold all of it
        Value value{};
        bool is(const WordKey& other, std::string_view text) const
        {
            return key == other && (key.whole() || *longText == text);
        }
    };

    WordTable()
        : m_places(FirstSets * Ways)
    {
    }

    Place* find(const WordKey& key, std::string_view text)
    {
        Place* const set = setOf(key);
        for (Place* way = set; way != set + Ways; ++way)
            if (way->is(key, text))
                return way;
        return nullptr;
    }

    // A place for a word that find did not find, with a new value. Places found before may move.
    Place& add(const WordKey& key, std::string_view text)
    {
        const bool setFull = !setOf(key)[Ways - 1].key.empty();
        if (m_places.size() < MaxSets * Ways && (m_taken >= m_places.size() / 4 * 3 || (setFull && m_taken >= m_places.size() / 4)))
            grow();
        Place* const set = setOf(key);
        m_taken += set[Ways - 1].key.empty() ? 1 : 0;
        std::move_backward(set, set + Ways - 1, set + Ways);
        *set = {key, key.whole() ? nullptr : std::make_unique<std::string>(text), Value{}};
        return *set;
    }

private:
    // The number of sets is a power of two.
    Place* setOf(const WordKey& key) { return &m_places[(key.hash() & m_setMask) * Ways]; }

    void grow()
    {
        std::vector<Place> old(m_places.size() * 2);
        old.swap(m_places);
        m_setMask = m_setMask * 2 + 1;
        for (Place& place : old) {
            if (place.key.empty())
                continue;
            Place* const set = setOf(place.key);
            Place* way = std::find_if(set, set + Ways, [](const Place& p) { return p.key.empty(); });
            // Doubling splits each set in two, so its words always find room.
            *way = std::move(place);
        }
    }

    std::vector<Place> m_places;
    std::size_t m_setMask = FirstSets - 1;
    std::size_t m_taken = 0;
};
