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
        return items_[static_cast<std::size_t>(index - 1)];
    }
    const T& operator[](int index) const
    {
        assert(index >= 1 && index <= N);
        return items_[static_cast<std::size_t>(index - 1)];
    }

    static constexpr bool contains(long long index) { return index >= 1 && index <= N; }
    static constexpr int size() { return N; }

    void fill(const T& value) { items_.fill(value); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    bool operator==(const OneBased&) const = default;

private:
    std::array<T, N> items_{};
};
