#include "TTextLine.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A line let go gives its memory to the next line made, which starts with the creation values
// rather than what the old line held.
TEST(TextLinePool, ALineLetGoIsMadeAgainAfresh)
{
    auto line = std::make_unique<TTextLine>();
    line->Text = "старая строка";
    line->Width = 77;
    const void* place = line.get();
    line.reset();
    auto again = std::make_unique<TTextLine>();
    EXPECT_EQ(again.get(), place);
    EXPECT_EQ(again->Text, "");
    EXPECT_EQ(again->Width, 0);
    EXPECT_EQ(again->FontSize, 10);
}

// Lines enough to fill the first block and reach huge-page ones, with texts of every length, from
// those held within the text to those beyond the pool's largest piece, are all distinct and keep
// their texts while every other line is let go and made again.
TEST(TextLinePool, LinesAndTextsFromEveryKindOfBlockAreDistinct)
{
    constexpr int Lines = 40'000;
    const auto textOf = [](int n, char first) { return LineText(std::size_t(n % 700), char(first + n % 26)); };
    std::vector<std::unique_ptr<TTextLine>> lines;
    for (int n = 0; n < Lines; ++n) {
        lines.push_back(std::make_unique<TTextLine>());
        lines.back()->Y = n;
        lines.back()->Text = textOf(n, 'a');
    }
    for (int n = 0; n < Lines; n += 2) {
        lines[std::size_t(n)] = std::make_unique<TTextLine>();
        lines[std::size_t(n)]->Y = n;
        lines[std::size_t(n)]->Text = textOf(n + 1, 'A');
    }
    for (int n = 0; n < Lines; ++n) {
        ASSERT_EQ(lines[std::size_t(n)]->Y, n);
        ASSERT_EQ(lines[std::size_t(n)]->Text, n % 2 ? textOf(n, 'a') : textOf(n + 1, 'A')) << n;
    }
}
