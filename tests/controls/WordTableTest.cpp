#include "WordTable.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Table = WordTable<int>;

int& valueOf(Table& table, const std::string& word)
{
    const WordKey key(word);
    if (Table::Place* place = table.find(key, word))
        return place->value;
    return table.add(key, word).value;
}

} // namespace

// Words short enough for their key alone and words told apart by their text as well, in the
// thousands: the table grows past its first size and keeps every word with its own value.
TEST(WordTable, KeepsEveryWordWhileItGrows)
{
    Table table;
    const auto word = [](int n) { return n % 3 == 0 ? "long-word-number-" + std::to_string(n) : "w" + std::to_string(n); };
    for (int n = 0; n < 3000; ++n)
        valueOf(table, word(n)) = n;
    for (int n = 0; n < 3000; ++n) {
        const std::string w = word(n);
        const Table::Place* place = table.find(WordKey(w), w);
        ASSERT_NE(place, nullptr) << w;
        EXPECT_EQ(place->value, n) << w;
    }
    EXPECT_EQ(table.find(WordKey("absent"), "absent"), nullptr);
}

// A text of words all different fills the table to its limit, where it starts afresh: the words
// since then are found, a word from before may be gone but is never given another's value.
TEST(WordTable, StartsAfreshAtItsLimit)
{
    Table table;
    const int words = int(Table::MaxPlaces);
    for (int n = 0; n < words; ++n)
        valueOf(table, "w" + std::to_string(n)) = n;
    int found = 0;
    for (int n = 0; n < words; ++n) {
        const std::string w = "w" + std::to_string(n);
        if (const Table::Place* place = table.find(WordKey(w), w)) {
            EXPECT_EQ(place->value, n) << w;
            ++found;
        }
    }
    EXPECT_LT(found, words);
    EXPECT_GE(found, words - int(Table::MaxPlaces) / 4 * 3);
    for (int n = words - 100; n < words; ++n)
        EXPECT_NE(table.find(WordKey("w" + std::to_string(n)), "w" + std::to_string(n)), nullptr) << n;
}

// Keys that differ only in their table, their length or a middle byte are different words.
TEST(WordTable, KeysTellWordsApartByEveryByteAndTable)
{
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        std::uint8_t tableA;
        std::uint8_t tableB;
    };
    const Case cases[] = {
        {"one byte in the middle of three", "abc", "axc", 0, 0},
        {"a byte inside an overlap", "abcdefghij", "abcdeXghij", 0, 0},
        {"the same bytes, another table", "слово", "слово", 1, 2},
        {"lengths", "aa", "aaa", 0, 0},
        {"beyond sixteen bytes", "abcdefgh-1-ijklmnop", "abcdefgh-2-ijklmnop", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        table.add(WordKey(c.a, c.tableA), c.a).value = 1;
        EXPECT_EQ(table.find(WordKey(c.b, c.tableB), c.b), nullptr);
        ASSERT_NE(table.find(WordKey(c.a, c.tableA), c.a), nullptr);
    }
}
