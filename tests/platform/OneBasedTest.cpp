/*
 * Checks that OneBased takes indexes 1 to N, starts zeroed and iterates from the element numbered
 * 1, and that debug builds abort on an index just outside that range.
 */
#include "OneBased.h"

#include <gtest/gtest.h>

TEST(OneBased, IsNumberedFromOne)
{
    OneBased<int, 3> values;
    EXPECT_EQ(values[1] + values[2] + values[3], 0);
    values[1] = 10;
    values[3] = 30;
    EXPECT_EQ(*values.begin(), 10);
    EXPECT_EQ(*(values.end() - 1), 30);
    values.fill(7);
    EXPECT_EQ(values[2], 7);
    using Three = OneBased<int, 3>;
    EXPECT_TRUE(Three::contains(1));
    EXPECT_TRUE(Three::contains(3));
    EXPECT_FALSE(Three::contains(0));
    EXPECT_FALSE(Three::contains(4));
}

#ifndef NDEBUG
TEST(OneBasedDeathTest, IndexOutsideTheRangeStopsDebugBuilds)
{
    OneBased<int, 99> answers;
    // The quoted text is a pattern looked for in what the dying child prints, so it depends on the
    // wording of the assertion.
    EXPECT_DEATH(answers[0] = 1, "index >= 1");
    EXPECT_DEATH(answers[100] = 1, "index <= N");
}
#endif
