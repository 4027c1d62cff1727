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

// Many more lines than one block holds are all distinct and all usable.
TEST(TextLinePool, LinesFromSeveralBlocksAreDistinct)
{
    std::vector<std::unique_ptr<TTextLine>> lines;
    for (int n = 0; n < 5000; ++n) {
        lines.push_back(std::make_unique<TTextLine>());
        lines.back()->Y = n;
    }
    for (int n = 0; n < 5000; ++n)
        EXPECT_EQ(lines[std::size_t(n)]->Y, n);
}
