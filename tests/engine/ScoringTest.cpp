/*
 * Checks how ComputeResults turns answers and keys into a percentage and a mark for each of 21
 * indicators. Indicators 1 to 20 take the share of yes answers in their own key, while 21 joins
 * the yes answers of key 21 with the no answers of key 22. The tests start from uniform keys and
 * change just those they are about. The last ones fix what the results hold after a failure.
 */
#include "Scoring.h"
#include "PlatformError.h"
#include "ThrowMsg.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// The count is taken from the list, so the two cannot disagree; the title plays no part here.
TKeyInfo key(std::initializer_list<std::int32_t> items) { return {"", static_cast<std::int32_t>(items.size()), items}; }

// Every key lists questions 1 to 4, key 22 lists 5 and 6.
TKeys uniformKeys()
{
    TKeys keys;
    keys.fill(key({1, 2, 3, 4}));
    keys[22] = key({5, 6});
    return keys;
}

TAnswers allAnswers(std::int32_t value)
{
    TAnswers answers;
    answers.fill(value);
    return answers;
}

std::vector<std::int32_t> percents(const TResults& results)
{
    std::vector<std::int32_t> values;
    // In the order of the indicators, so the vector's element 0 belongs to indicator 1.
    for (const TResultInfo& result : results)
        values.push_back(result.Percent);
    return values;
}

std::vector<int> marked(const TResults& results)
{
    std::vector<int> indicators;
    // Gives the indicators' own numbers, counted from 1 and ascending.
    for (int i = 1; i <= IndicatorCount; ++i)
        if (results[i].Marked)
            indicators.push_back(i);
    return indicators;
}

} // namespace

TEST(Scoring, AllYesAndAllNo)
{
    TKeys keys = uniformKeys();
    keys[21] = key({1, 2, 3});
    TResults results;

    ComputeResults(allAnswers(1), keys, results);
    std::vector<std::int32_t> expected(20, 100);
    // Three yes on key 21 and no "no" on key 22, out of 3 + 2 questions, give 60. With all answers
    // no it is the two of key 22 that count, which gives 40.
    expected.push_back(3 * 100 / 5);
    EXPECT_EQ(percents(results), expected);
    EXPECT_EQ(marked(results).size(), 20u);

    ComputeResults(allAnswers(0), keys, results);
    expected.assign(20, 0);
    expected.push_back(2 * 100 / 5);
    EXPECT_EQ(percents(results), expected);
    EXPECT_EQ(marked(results), std::vector<int>{21});
}

TEST(Scoring, FractionsAreDropped)
{
    struct Case {
        const char* name;
        TKeyInfo key;
        std::int32_t expected;
    };
    // Questions 1 and 2 are answered yes, the rest no.
    const Case cases[] = {
        {"two of three", key({1, 2, 3}), 66},
        {"one of seven", key({1, 3, 4, 5, 6, 7, 8}), 14},
        {"one of eight", key({1, 3, 4, 5, 6, 7, 8, 9}), 12},
        {"one question yes", key({2}), 100},
        {"one question no", key({3}), 0},
        {"a question listed twice counts twice", key({1, 1, 3, 4}), 50},
    };
    TAnswers answers;
    answers[1] = answers[2] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKeys keys = uniformKeys();
        keys[5] = c.key;
        TResults results;
        ComputeResults(answers, keys, results);
        EXPECT_EQ(results[5].Percent, c.expected);
    }
}

TEST(Scoring, IndicatorTwentyOneCountsYesOnKey21AndNoOnKey22)
{
    TKeys keys = uniformKeys();
    keys[21] = key({10, 11});
    keys[22] = key({12, 13, 14, 15, 16, 17});
    TAnswers answers;
    answers[10] = 1;
    answers[12] = answers[13] = 1;
    TResults results;
    ComputeResults(answers, keys, results);
    // One yes on key 21 and four no on key 22 (14 to 17) make 5 of 8, which is 62 after the
    // fraction is dropped.
    EXPECT_EQ(results[21].Percent, (1 + 4) * 100 / 8);
}

TEST(Scoring, EveryIndicatorAtTheHighestValueIsMarked)
{
    TKeys keys = uniformKeys();
    keys[3] = key({7});
    keys[9] = key({7, 8});
    keys[12] = key({8});
    TAnswers answers;
    // Questions 5 and 6 are key 22. Answering them yes keeps indicator 21 at 0, since it counts
    // the no answers there.
    answers[7] = answers[8] = answers[5] = answers[6] = 1;
    TResults results;
    ComputeResults(answers, keys, results);
    EXPECT_EQ(marked(results), (std::vector<int>{3, 9, 12}));

    answers.fill(0);
    // Without these two yes answers indicator 21 would have 2 of 6, or 33, and be the only one
    // marked.
    answers[5] = answers[6] = 1;
    ComputeResults(answers, keys, results);
    EXPECT_EQ(marked(results).size(), 21u) << "all indicators at 0";
}

TEST(Scoring, RecomputesFromTheAnswersAsTheyStand)
{
    const TKeys keys = uniformKeys();
    TAnswers answers;
    answers[1] = 1;
    TResults first;
    ComputeResults(answers, keys, first);
    // Starts from results already filled in, so a computation that added to the old values would
    // show.
    TResults second = first;
    ComputeResults(answers, keys, second);
    EXPECT_EQ(second, first);
    answers[2] = 1;
    ComputeResults(answers, keys, second);
    EXPECT_EQ(second[1].Percent, 50);
    EXPECT_EQ(first[1].Percent, 25);
}

TEST(Scoring, KeysNotReadFailAtTheFirstIndicator)
{
    TResults results;
    results[1].Marked = true;
    EXPECT_THROW_MSG(ComputeResults(allAnswers(1), TKeys{}, results), EInvalidOp, "Invalid floating point operation");
    // With every key empty the first division is 0 by 0, and the raw counts left in all 21 entries
    // are 0.
    EXPECT_EQ(percents(results), std::vector<std::int32_t>(21, 0));
    EXPECT_TRUE(results[1].Marked) << "marks are not touched";
}

TEST(Scoring, AnEmptyKeyLeavesTheLaterEntriesAsRawCounts)
{
    TKeys keys = uniformKeys();
    // Counts are stored for all indicators first and then divided one after another. The empty key
    // 3 stops the second step, so 1 and 2 are already percentages, while 4 and later still hold
    // their counts.
    keys[3] = TKeyInfo{};
    TAnswers answers;
    answers[1] = answers[2] = 1;
    TResults results;
    EXPECT_THROW(ComputeResults(answers, keys, results), EInvalidOp);
    EXPECT_EQ(results[1].Percent, 50);
    EXPECT_EQ(results[2].Percent, 50);
    EXPECT_EQ(results[3].Percent, 0);
    EXPECT_EQ(results[4].Percent, 2);
    EXPECT_EQ(results[20].Percent, 2);
    EXPECT_EQ(results[21].Percent, 2 + 2) << "yes on key 21 and no on key 22";

    keys = uniformKeys();
    // Both keys must be empty for indicator 21 to fail, as it divides by their sizes together. The
    // twenty before it are finished by then.
    keys[21] = keys[22] = TKeyInfo{};
    EXPECT_THROW(ComputeResults(answers, keys, results), EInvalidOp);
    EXPECT_EQ(results[20].Percent, 50);
    EXPECT_EQ(results[21].Percent, 0);
}

TEST(Scoring, ItemsOutsideTheQuestionnaireAreRefusedBeforeAnyLookUp)
{
    TKeys keys = uniformKeys();
    // 100 is one past the last question. Even indicators 1 to 6, whose keys are good, must stay
    // untouched, so the keys are checked before any count is stored.
    keys[7] = key({1, 100});
    TResults results;
    EXPECT_THROW(ComputeResults(allAnswers(1), keys, results), EConvertError);
    EXPECT_EQ(results, TResults{});
}
