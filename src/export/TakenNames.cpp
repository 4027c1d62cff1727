/*
 * Keeps a set of names in two temporary files: a table of hashes and places, probed slot by slot,
 * and the records of the names themselves. An insert walks from the hash's slot to the first free
 * one, comparing whole names where the hashes agree, then gathers the record and fills the slot.
 * New records wait in memory until a block is full, so a lookup reads either the buffer or the
 * file. Names are never removed, which is why a free slot can end a search.
 */
#include "TakenNames.h"

#include "ErrorText.h"
#include "ExportError.h"

#include <bit>
#include <cstring>
#include <functional>
#include <system_error>
#include <vector>

namespace {

constexpr std::size_t slotBytes = 16;
constexpr std::size_t writeBlock = 64 * 1024;

// A std::system_error from the work leaves as an ExportError with the system's text; other
// exceptions pass unchanged.
template <class Work> auto onTemporaryFile(Work work)
{
    try {
        return work();
    } catch (const std::system_error& error) {
        throw ExportError("временный файл для имен отчетов: " + systemErrorText(error.code()));
    }
}

std::uint64_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

} // namespace

// The slot count is a power of two so that a mask can stand for the remainder: 100 names expected
// give 200, rounded up to 256 slots; none give 64.
TakenNames::TakenNames(std::size_t expected, Hash hash)
    : m_hash(hash ? hash : hashOf)
{
    // At most half full, so that a search ends after a slot or two.
    m_slots = std::bit_ceil(std::max<std::uint64_t>(2 * std::uint64_t(expected), 64));
    onTemporaryFile([&] {
        m_table = PositionalFile::unnamed();
        m_table.resize(m_slots * slotBytes);
        m_names = PositionalFile::unnamed();
        return 0;
    });
}

bool TakenNames::insert(std::string_view name)
{
    return onTemporaryFile([&] {
        // Growing comes before the search, so a free slot is always left for the probing to stop
        // at. With 64 slots, an insert that finds 32 names held doubles the table, since 66 is
        // more than 64.
        if (2 * (m_count + 1) > m_slots)
            grow();
        return insertInto(name, m_hash(name));
    });
}

bool TakenNames::insertInto(std::string_view name, std::uint64_t hash)
{
    for (std::uint64_t index = hash & (m_slots - 1);; index = (index + 1) & (m_slots - 1)) {
        const Slot slot = slotAt(index);
        if (slot.Place == 0) {
            // The record is appended before the slot is written, so a slot never names a record
            // that was not gathered. The one added keeps the record at place 0 apart from a free
            // slot.
            putSlot(index, Slot{hash, append(name) + 1});
            ++m_count;
            return true;
        }
        // The hash is compared first, so that a record is read only when the name is likely to
        // match.
        if (slot.Hash == hash && holds(slot, name))
            return false;
    }
}

bool TakenNames::contains(std::string_view name) const
{
    return onTemporaryFile([&] {
        const std::uint64_t hash = m_hash(name);
        for (std::uint64_t index = hash & (m_slots - 1);; index = (index + 1) & (m_slots - 1)) {
            const Slot slot = slotAt(index);
            if (slot.Place == 0)
                return false;
            if (slot.Hash == hash && holds(slot, name))
                return true;
        }
    });
}

bool TakenNames::holds(const Slot& slot, std::string_view name) const
{
    const std::uint64_t place = slot.Place - 1;
    // Reads as many bytes as this name's record would have, whatever the length of the one stored
    // there; the stored length then settles it. Looking for "ab" at the record of "abc" finds the
    // same two letters, but 3 is not 2.
    std::string record(4 + name.size(), '\0');
    // A record goes to the file whole, with all that was gathered before it.
    if (place >= m_written)
        record = m_unwritten.substr(std::size_t(place - m_written), record.size());
    else
        record.resize(m_names.readAt(place, record.data(), record.size()));
    if (record.size() < 4)
        return false;
    std::uint32_t length = 0;
    std::memcpy(&length, record.data(), 4);
    return length == name.size() && std::string_view(record).substr(4) == name;
}

TakenNames::Slot TakenNames::slotAt(std::uint64_t index) const
{
    char bytes[slotBytes];
    Slot slot;
    // A short read leaves the slot at its zeros, which count as free.
    if (m_table.readAt(index * slotBytes, bytes, slotBytes) == slotBytes) {
        std::memcpy(&slot.Hash, bytes, 8);
        std::memcpy(&slot.Place, bytes + 8, 8);
    }
    return slot;
}

void TakenNames::putSlot(std::uint64_t index, const Slot& slot) const
{
    char bytes[slotBytes];
    std::memcpy(bytes, &slot.Hash, 8);
    std::memcpy(bytes + 8, &slot.Place, 8);
    m_table.writeAt(index * slotBytes, std::string_view(bytes, slotBytes));
}

std::uint64_t TakenNames::append(std::string_view name)
{
    // The offset that the record will have in the file once the buffer is written: 70000 bytes
    // written and 10 waiting give 70010. It therefore holds both before and after the write.
    const std::uint64_t place = m_written + m_unwritten.size();
    const auto length = std::uint32_t(name.size());
    m_unwritten.append(reinterpret_cast<const char*>(&length), 4).append(name);
    if (m_unwritten.size() >= writeBlock) {
        m_names.writeAt(m_written, m_unwritten);
        m_written += m_unwritten.size();
        m_unwritten.clear();
    }
    return place;
}

// The slots move to a table twice the size; the names stay where they are.
void TakenNames::grow()
{
    // Starts with a small table of its own, resized below, and takes over the names with both
    // their counters, so that the places in the slots stay valid.
    TakenNames larger(0, m_hash);
    larger.m_names = std::move(m_names);
    larger.m_written = m_written;
    larger.m_unwritten = std::move(m_unwritten);
    larger.m_slots = m_slots * 2;
    larger.m_table.resize(larger.m_slots * slotBytes);
    constexpr std::size_t slotsAtOnce = 4096;
    std::vector<char> bytes(slotsAtOnce * slotBytes);
    for (std::uint64_t first = 0; first < m_slots; first += slotsAtOnce) {
        // Only the slots really read are gone through: a table of 64 gives 64, not 4096.
        const std::size_t got = m_table.readAt(first * slotBytes, bytes.data(), bytes.size()) / slotBytes;
        for (std::size_t i = 0; i < got; ++i) {
            Slot slot;
            std::memcpy(&slot.Hash, bytes.data() + i * slotBytes, 8);
            std::memcpy(&slot.Place, bytes.data() + i * slotBytes + 8, 8);
            if (slot.Place == 0)
                continue;
            // The stored hash is enough to place the slot again, without reading the name or
            // comparing, as the names are known to differ. Hash 70 began at slot 6 of 64 and
            // begins at slot 70 of 128.
            for (std::uint64_t index = slot.Hash & (larger.m_slots - 1);; index = (index + 1) & (larger.m_slots - 1)) {
                if (larger.slotAt(index).Place == 0) {
                    larger.putSlot(index, slot);
                    break;
                }
            }
        }
    }
    larger.m_count = m_count;
    *this = std::move(larger);
}
