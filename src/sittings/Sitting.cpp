/*
 * Scores one set of answers and keeps only the percentages, moving indicator i to index i - 1.
 */
#include "Sitting.h"

#include "Scoring.h"

SittingPercents scoredPercents(const TKeys& keys, const TAnswers& answers)
{
    TResults results;
    ComputeResults(answers, keys, results);
    SittingPercents percents{};
    for (int i = 1; i <= IndicatorCount; ++i)
        percents.at(std::size_t(i - 1)) = results[i].Percent;
    return percents;
}
