/*
 * Checks the statistics of a group of sittings in two ways: against small tables worked out by
 * hand, and against R for pseudo-random groups of 2 to 200 members. The helpers turn plain numbers
 * into sittings, from which a GroupStatistics is built and then asked for its figures by
 * indicator, counted from 1. The last test is apart from these: it checks how keys and answers
 * become a sitting's percentages.
 */
#include "GroupStatistics.h"

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sittings whose indicator i has the value values[k] + i - 1, so that every indicator is checked.
std::vector<Sitting> sittingsOf(const std::vector<int>& values)
{
    std::vector<Sitting> sittings;
    for (const int v : values) {
        // The cap keeps each value a percentage: from 95, indicator 6 reaches 100 and the later
        // ones stay there. The R script caps its values in the same way.
        Sitting s;
        for (int i = 1; i <= IndicatorCount; ++i)
            s.Percents.at(std::size_t(i - 1)) = std::min(100, v + i - 1);
        sittings.push_back(s);
    }
    return sittings;
}

// Gives all indicators of a sitting the same value, so one expected table holds whichever
// indicator is asked.
std::vector<Sitting> sittingsOfFirst(const std::vector<int>& values)
{
    std::vector<Sitting> sittings;
    for (const int v : values) {
        Sitting s;
        s.Percents.fill(v);
        sittings.push_back(s);
    }
    return sittings;
}

} // namespace

// Small tables worked out by hand.
TEST(GroupStatistics, MatchesHandWorkedTables)
{
    struct Case {
        const char* name;
        std::vector<int> values;
        double mean;
        std::optional<double> sd;
        double q1, median, q3;
    };
    // The deviation divides by n - 1, so a single member has none; for 10 and 20 it is the root of
    // (25 + 25) / 1. Quartiles interpolate at position (n - 1) * p of the sorted values, counted
    // from 0: for 1, 2, 3, 4 the lower one lies at 0.75, which gives 1.75.
    const std::vector<Case> cases = {
        {"one member", {7}, 7, std::nullopt, 7, 7, 7},
        {"two members", {10, 20}, 15, std::sqrt(50.0), 12.5, 15, 17.5},
        {"four members", {4, 1, 3, 2}, 2.5, std::sqrt(5.0 / 3), 1.75, 2.5, 3.25},
        {"ties at the bottom", {0, 0, 100}, 100.0 / 3, std::sqrt(10000.0 / 3), 0, 0, 50},
        {"five members", {50, 10, 40, 20, 30}, 30, std::sqrt(250.0), 20, 30, 40},
        {"all equal", {60, 60, 60}, 60, 0, 60, 60, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Sitting> sittings = sittingsOfFirst(c.values);
        const GroupStatistics group(sittings);
        // The first and the last indicator, to catch an index that is off by one.
        for (int i : {1, 21}) {
            const IndicatorStatistics& s = group[i];
            EXPECT_EQ(s.Count, int(c.values.size()));
            EXPECT_DOUBLE_EQ(s.Mean, c.mean);
            // Must stop the test on a mismatch, because the value is dereferenced next.
            ASSERT_EQ(s.StandardDeviation.has_value(), c.sd.has_value());
            if (c.sd)
                EXPECT_NEAR(*s.StandardDeviation, *c.sd, 1e-12);
            EXPECT_DOUBLE_EQ(s.LowerQuartile, c.q1);
            EXPECT_DOUBLE_EQ(s.Median, c.median);
            EXPECT_DOUBLE_EQ(s.UpperQuartile, c.q3);
            EXPECT_EQ(s.Minimum, *std::min_element(c.values.begin(), c.values.end()));
            EXPECT_EQ(s.Maximum, *std::max_element(c.values.begin(), c.values.end()));
        }
    }
}

// The rank is 100 * (below + equal / 2) / n. For 100 in this group three are below and one is
// equal, so 3.5 / 4 gives 87.5; a group's only member stands at 50.
TEST(GroupStatistics, PercentileCountsHalfOfTheEqualOnes)
{
    const std::vector<Sitting> sittings = sittingsOfFirst({0, 0, 100, 40});
    const GroupStatistics group(sittings);
    EXPECT_DOUBLE_EQ(group.percentile(3, 0), 25); // none below, two of four equal
    EXPECT_DOUBLE_EQ(group.percentile(3, 40), 62.5); // two below, one equal
    EXPECT_DOUBLE_EQ(group.percentile(3, 100), 87.5);
    EXPECT_DOUBLE_EQ(group.percentile(3, 50), 75); // not a member: three below

    const std::vector<Sitting> one = sittingsOfFirst({33});
    EXPECT_DOUBLE_EQ(GroupStatistics(one).percentile(1, 33), 50);
}

// With nobody in the group the percentile is 0, not the outcome of a division by zero.
TEST(GroupStatistics, EmptyGroupHasCountsOfZero)
{
    const GroupStatistics group(std::span<const Sitting>{});
    EXPECT_EQ(group[1].Count, 0);
    EXPECT_FALSE(group[21].StandardDeviation);
    EXPECT_DOUBLE_EQ(group.percentile(1, 50), 0);
}

// R computes the same numbers: mean, sd, quantile (its default type) and the percentile rank
// as (rank with ties averaged - 1/2) / n, for groups of every indicator.
TEST(GroupStatistics, AgreesWithR)
{
    // Groups of several sizes, all given to one run of R.
    unsigned seed = 2024;
    // Kept in the order written to the script, since R's output is matched to the groups by
    // position alone.
    std::vector<std::vector<int>> groups;
    std::ostringstream script;
    // No group of one: it has no standard deviation to dereference below. The fixed seed gives the
    // same values, 0 to 100, on every run.
    for (const int n : {2, 3, 7, 10, 31, 200}) {
        std::vector<int> values;
        for (int k = 0; k < n; ++k)
            values.push_back(int((seed = seed * 1103515245 + 12345) >> 16) % 101);
        script << "x <- c(";
        for (std::size_t k = 0; k < values.size(); ++k)
            script << (k ? "," : "") << values[k];
        // Prints one line per indicator: seven summary figures, then a rank for each member.
        // Seventeen significant digits carry a double through text unchanged, which the exact
        // comparisons below need.
        script << ")\n"
               << "for (i in 1:21) { y <- pmin(100L, as.integer(x + i - 1L));"
               << " q <- quantile(y, c(.25, .5, .75)); p <- 100 * (rank(y) - 0.5) / length(y);"
               << " cat(sprintf('%.17g', c(mean(y), sd(y), min(y), q, max(y), p)), '\\n') }\n";
        groups.push_back(values);
    }
    const ProgramRun r = runR(script.str());
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::istringstream lines(r.Out);
    for (const std::vector<int>& values : groups) {
        const std::size_t n = values.size();
        SCOPED_TRACE(n);
        const std::vector<Sitting> sittings = sittingsOf(values);
        const GroupStatistics group(sittings);
        for (int i = 1; i <= IndicatorCount; ++i) {
            // All 7 + n numbers must be read even if a check fails, or the next indicator would
            // start in the middle of a line.
            std::vector<double> expected(7 + n);
            for (double& e : expected)
                ASSERT_TRUE(lines >> e) << "indicator " << i;
            const IndicatorStatistics& s = group[i];
            EXPECT_NEAR(s.Mean, expected[0], 1e-12) << i;
            EXPECT_NEAR(*s.StandardDeviation, expected[1], 1e-12) << i;
            EXPECT_EQ(s.Minimum, expected[2]) << i;
            EXPECT_EQ(s.LowerQuartile, expected[3]) << i;
            EXPECT_EQ(s.Median, expected[4]) << i;
            EXPECT_EQ(s.UpperQuartile, expected[5]) << i;
            EXPECT_EQ(s.Maximum, expected[6]) << i;
            for (std::size_t k = 0; k < n; ++k)
                EXPECT_NEAR(group.percentile(i, sittings[k].percent(i)), expected[7 + k], 1e-12)
                    << i << " member " << k;
        }
    }
}

// A sitting's percentages are the report's: the engine's scoring of the answers.
TEST(Sitting, ScoresAsTheReportDoes)
{
    TKeys keys;
    for (int i = 1; i <= 21; ++i)
        keys[i] = {"", 1, {i}};
    // Indicator 21 draws on two keys: a yes to question 21 or 30 scores, and so does a no to
    // question 22 from key 22.
    keys[21] = {"", 2, {21, 30}};
    keys[22] = {"", 1, {22}};
    TAnswers answers;
    for (int q = 1; q <= 10; ++q)
        answers[q] = 1;
    answers[30] = 1; // indicator 21: question 30 yes, question 21 no, question 22 no: 2 of 3
    const SittingPercents percents = scoredPercents(keys, answers);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(percents.at(std::size_t(i - 1)), i <= 10 ? 100 : 0) << i;
    EXPECT_EQ(percents[20], 66); // 2 * 100 / 3, the fraction dropped
}
