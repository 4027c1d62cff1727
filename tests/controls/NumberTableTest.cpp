#include "NumberTable.h"

#include <gtest/gtest.h>
#include <cstdint>

// Keys spread wide and keys that differ only in their high bits, which pick the first place, in
// the thousands: the table grows and every key keeps its own value; keys never added are absent.
TEST(NumberTable, KeepsEveryKeyWhileItGrows)
{
    NumberTable<std::int64_t> table;
    const auto key = [](std::uint64_t n) { return n % 2 ? n * 0x9e3779b97f4a7c15u | 1 : n << 48 | 7; };
    for (std::uint64_t n = 1; n <= 5000; ++n) {
        ASSERT_EQ(table.find(key(n)), nullptr) << n;
        table.insert(key(n), std::int64_t(n) * -3);
    }
    for (std::uint64_t n = 1; n <= 5000; ++n) {
        const std::int64_t* value = table.find(key(n));
        ASSERT_NE(value, nullptr) << n;
        EXPECT_EQ(*value, std::int64_t(n) * -3) << n;
    }
    EXPECT_EQ(table.find(key(5001)), nullptr);
    EXPECT_EQ(table.find(key(5002)), nullptr);
}
