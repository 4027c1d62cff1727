#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// A short text told by two numbers: its first eight bytes and its last eight, which overlap in a
// text of eight to sixteen bytes and so hold all of it (shorter texts the same way with four
// bytes, and with single bytes below four). Two keys of texts of up to sixteen bytes are equal
// exactly when the texts are; longer texts must be compared as well. A key also names the table
// of the text, so that the words of several fonts can share one table.
class WordKey {
public:
    static constexpr std::size_t WholeLength = 16;

    WordKey() = default;
    explicit WordKey(std::string_view text, std::uint8_t table = 0)
        : m_size(std::uint32_t(text.size()))
        , m_table(table)
    {
        const char* p = text.data();
        const std::size_t n = text.size();
        if (n >= 8) {
            m_head = load<std::uint64_t>(p);
            m_tail = load<std::uint64_t>(p + n - 8);
        } else if (n >= 4) {
            m_head = load<std::uint32_t>(p);
            m_tail = load<std::uint32_t>(p + n - 4);
        } else if (n > 0) {
            m_head = byte(p[0]) | byte(p[n / 2]) << 8 | byte(p[n - 1]) << 16;
        }
    }

    bool operator==(const WordKey&) const = default;
    // The key of no text, which marks a free place: no word is empty.
    bool empty() const { return m_size == 0; }
    bool whole() const { return m_size <= WholeLength; }
    std::uint64_t hash() const
    {
        // The two numbers mixed, then every bit spread to the low ones that pick a set.
        std::uint64_t h = (m_head ^ std::uint64_t(m_size) << 48 ^ std::uint64_t(m_table) << 40) * 0x9e3779b97f4a7c15u
            ^ m_tail * 0xc2b2ae3d27d4eb4fu;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdu;
        return h ^ h >> 33;
    }

private:
    template <class T>
    static std::uint64_t load(const char* p)
    {
        T value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }
    static std::uint64_t byte(char c) { return static_cast<unsigned char>(c); }

    std::uint64_t m_head = 0;
    std::uint64_t m_tail = 0;
    std::uint32_t m_size = 0;
    std::uint8_t m_table = 0;
};
