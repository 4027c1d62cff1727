#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// For the names used most recently, the number from which the search for a free " (N)" goes on;
// a bounded number of them, the least recently used forgotten first. A forgotten name's search
// starts from 2 again and finds the same number, only later.
class NumberHints {
public:
    explicit NumberHints(std::size_t capacity)
        : m_capacity(capacity)
    {
    }

    // Nothing when the name is not kept.
    std::optional<int> find(const std::string& name) const;
    void keep(const std::string& name, int next);

private:
    std::size_t m_capacity;
    std::list<std::pair<std::string, int>> m_recent; // the most recent first
    std::unordered_map<std::string_view, std::list<std::pair<std::string, int>>::iterator> m_byName;
};
