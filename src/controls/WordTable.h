#pragma once

#include "WordKey.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Values for words in one open table: a word's hash picks its first place, and a word that finds
// that place taken tries the next ones. The table starts small and doubles once three quarters of
// its places are taken, so a short text touches little memory; at its limit it is emptied
// instead, so a text of words all different pays no more than the limit, and the words met again
// are measured again.
template <class Value>
class WordTable {
public:
    static constexpr std::size_t FirstPlaces = 256;
    static constexpr std::size_t MaxPlaces = 16384;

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
        : m_places(FirstPlaces)
    {
    }

    Place* find(const WordKey& key, std::string_view text)
    {
        for (std::size_t i = key.hash() & m_mask;; i = (i + 1) & m_mask) {
            Place& place = m_places[i];
            if (place.key.empty())
                return nullptr;
            if (place.is(key, text))
                return &place;
        }
    }

    // A place for a word that find did not find, with a new value. Places found before may move.
    Place& add(const WordKey& key, std::string_view text)
    {
        if (m_taken >= m_places.size() / 4 * 3) {
            if (m_places.size() < MaxPlaces)
                grow();
            else
                *this = WordTable(m_places.size());
        }
        Place& place = freePlace(key);
        place = {key, key.whole() ? nullptr : std::make_unique<std::string>(text), Value{}};
        ++m_taken;
        return place;
    }

private:
    explicit WordTable(std::size_t places)
        : m_places(places)
        , m_mask(places - 1)
    {
    }

    // The number of places is a power of two, and some are always free.
    Place& freePlace(const WordKey& key)
    {
        std::size_t i = key.hash() & m_mask;
        while (!m_places[i].key.empty())
            i = (i + 1) & m_mask;
        return m_places[i];
    }

    void grow()
    {
        std::vector<Place> old(m_places.size() * 2);
        old.swap(m_places);
        m_mask = m_places.size() - 1;
        for (Place& place : old)
            if (!place.key.empty())
                freePlace(place.key) = std::move(place);
    }

    std::vector<Place> m_places;
    std::size_t m_mask = FirstPlaces - 1;
    std::size_t m_taken = 0;
};
