#include "ReadingOrder.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadingOrderTest, RowsTopToBottomAndLeftToRightWithinARow)
{
    struct Case {
        const char* name;
        std::vector<QRect> boxes;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"a column, given bottom first", {{0, 50, 10, 10}, {0, 0, 10, 10}}, {1, 0}},
        {"a row, given right first", {{50, 0, 10, 10}, {0, 0, 10, 10}}, {1, 0}},
        // The number plate sits a few pixels below the buttons beside it and is read between them.
        {"a label set lower between two buttons",
         {{40, 232, 129, 33}, {200, 237, 114, 22}, {344, 232, 129, 33}, {48, 288, 417, 89}},
         {0, 1, 2, 3}},
        {"a box whose top is below the row's middle starts a new row", {{100, 0, 10, 20}, {0, 11, 10, 20}}, {0, 1}},
        {"a box whose top is at the row's middle joins it", {{100, 0, 10, 20}, {0, 10, 10, 20}}, {1, 0}},
        // A tall box beside the text does not swallow the rows below its own middle.
        {"a tall bar beside a viewer", {{478, 160, 15, 340}, {64, 162, 393, 336}}, {1, 0}},
        {"equal boxes keep their given order", {{0, 0, 10, 10}, {0, 0, 10, 10}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readingOrder(c.boxes), c.expected);
    }
}

} // namespace
