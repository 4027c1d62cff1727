#include "Scoring.h"

#include "ContentError.h"
#include "PlatformError.h"

#include <algorithm>
#include <string>

namespace {

// The count times 100 divided as a real number, the fraction dropped; 0 / 0 has no value.
std::int32_t percent(std::int64_t count, std::int64_t divisor)
{
    if (divisor == 0)
        throw EInvalidOp();
    return static_cast<std::int32_t>(count * 100 / divisor);
}

} // namespace

void ComputeResults(const TAnswers& Answers, const TKeys& Keys, TResults& Results)
{
    // Loaded keys hold only question numbers; keys built some other way are checked all the same,
    // since an answer is looked up by every item.
    for (int i = 1; i <= KeyCount; ++i)
        for (const std::int32_t item : Keys[i].Items)
            if (!TAnswers::contains(item))
                throw questionNumberError(i, std::to_string(item));

    // Raw counts can exceed what a percentage needs, so they are summed wide.
    OneBased<std::int64_t, IndicatorCount> counts;
    for (int i = 1; i <= IndicatorCount; ++i) {
        for (const std::int32_t item : Keys[i].Items)
            counts[i] += Answers[item];
        Results[i].Percent = static_cast<std::int32_t>(counts[i]);
    }
    for (const std::int32_t item : Keys[22].Items)
        if (Answers[item] == 0)
            ++counts[21];
    Results[21].Percent = static_cast<std::int32_t>(counts[21]);

    for (int i = 1; i <= 20; ++i)
        Results[i].Percent = percent(counts[i], Keys[i].Count);
    Results[21].Percent = percent(counts[21], std::int64_t(Keys[21].Count) + Keys[22].Count);

    std::int32_t max = 0;
    for (const TResultInfo& result : Results)
        max = std::max(max, result.Percent);
    for (TResultInfo& result : Results)
        result.Marked = result.Percent == max;
}
