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

// Lines enough to fill the small blocks and reach a huge-page one are all distinct and usable.
TEST(TextLinePool, LinesFromEveryKindOfBlockAreDistinct)
{
    constexpr int Lines = 40'000;
    std::vector<std::unique_ptr<TTextLine>> lines;
    for (int n = 0; n < Lines; ++n) {
        lines.push_back(std::make_unique<TTextLine>());
        lines.back()->Y = n;
        lines.back()->Text = "line";
    }
    for (int n = 0; n < Lines; ++n)
        ASSERT_EQ(lines[std::size_t(n)]->Y, n);
}
