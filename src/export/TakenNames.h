#pragma once

#include "PositionalFile.h"

#include <cstdint>
#include <string>
#include <string_view>

// A set of names that may be too many to hold: the names lie in one unnamed temporary file and an
// open-addressing table of their 64-bit hashes and places in another, both read and written in
// place, so that the system's page cache keeps them and not this process. A name is found by its
// hash and then compared whole, so that two names of one hash are still told apart. The table is
// sized for the names expected and doubles when more come. Failures throw ExportError.
class TakenNames {
public:
    using Hash = std::uint64_t (*)(std::string_view);
    explicit TakenNames(std::size_t expected = 0, Hash hash = nullptr); // std::hash unless told

    // Adds the name; false when it was there already.
    bool insert(std::string_view name);
    bool contains(std::string_view name) const;

private:
    struct Slot {
        std::uint64_t Hash = 0;
        std::uint64_t Place = 0; // where the name's record starts in m_names, plus one; 0 when free
    };

    bool insertInto(std::string_view name, std::uint64_t hash);
    bool holds(const Slot& slot, std::string_view name) const;
    Slot slotAt(std::uint64_t index) const;
    void putSlot(std::uint64_t index, const Slot& slot) const;
    std::uint64_t append(std::string_view name);
    void grow();

    Hash m_hash;
    PositionalFile m_table;
    std::uint64_t m_slots = 0; // a power of two
    std::uint64_t m_count = 0;
    PositionalFile m_names; // records of a 32-bit length and the bytes
    std::uint64_t m_written = 0; // bytes of m_names on the file; the rest are in m_unwritten
    std::string m_unwritten;
};
