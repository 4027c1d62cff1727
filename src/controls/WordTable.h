#pragma once

#include "OpenTable.h"
#include "WordKey.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Values for words in an open table. The table starts small and doubles once three quarters of its
// places are taken, so a short text touches little memory; at its limit it is emptied instead, so
// a text of words all different pays no more than the limit, and the words met again are measured
// again.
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
        bool free() const { return key.empty(); }
        std::uint64_t hash() const { return key.hash(); }
    };

    Place* find(const WordKey& key, std::string_view text)
    {
        return m_places.find(key.hash(), [&](const Place& place) { return place.is(key, text); });
    }

    // A place for a word that find did not find, with a new value. Places found before may move.
    Place& add(const WordKey& key, std::string_view text)
    {
        if (m_places.full()) {
            if (m_places.size() < MaxPlaces)
                m_places.grow();
            else
                m_places = OpenTable<Place>(m_places.size());
        }
        Place& place = m_places.take(key.hash());
        place = {key, key.whole() ? nullptr : std::make_unique<std::string>(text), Value{}};
        return place;
    }

private:
    OpenTable<Place> m_places{FirstPlaces};
};
