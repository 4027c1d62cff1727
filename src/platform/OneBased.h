#pragma once

#include <array>
#include <cassert>
#include <cstddef>

// A fixed array numbered from 1 to N, as the data of the test is numbered. Debug builds check
// every index, so a stray question or key number stops the program where it happens.
template <typename T, int N> class OneBased {
public:
    static constexpr int First = 1;
    static constexpr int Last = N;

    T& operator[](int index)
    {
        assert(index >= 1 && index <= N);
        return m_items[static_cast<std::size_t>(index - 1)];
    }
    const T& operator[](int index) const
    {
        assert(index >= 1 && index <= N);
        return m_items[static_cast<std::size_t>(index - 1)];
    }

    static constexpr bool contains(long long index) { return index >= 1 && index <= N; }
    static constexpr int size() { return N; }

    void fill(const T& value) { m_items.fill(value); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    bool operator==(const OneBased&) const = default;

private:
    std::array<T, N> m_items{};
};
