/*
 * Computes every indicator's statistics once, in the constructor, and answers percentile ranks
 * later from the sorted values kept from that pass. Indicators count from 1 and the arrays from 0,
 * hence the i - 1. Both percentile and quantile work by position, so they depend on the ascending
 * order that the constructor sets up.
 */
#include "GroupStatistics.h"

#include <algorithm>
#include <cmath>

GroupStatistics::GroupStatistics(std::span<const Sitting> sittings)
{
    for (int i = 1; i <= IndicatorCount; ++i) {
        std::vector<std::int32_t>& values = m_sorted.at(std::size_t(i - 1));
        values.reserve(sittings.size());
        for (const Sitting& sitting : sittings)
            values.push_back(sitting.percent(i));
        std::sort(values.begin(), values.end());
        IndicatorStatistics& s = m_items.at(std::size_t(i - 1));
        s.Count = int(values.size());
        // An empty group keeps the defaults; front() and back() below need at least one value.
        if (values.empty())
            continue;
        // The mean first, then the squares about it: the two-pass sum, which loses nothing to
        // cancellation for values as small as these.
        double sum = 0;
        for (const std::int32_t v : values)
            sum += v;
        s.Mean = sum / double(values.size());
        // A single value would make the divisor n - 1 zero, so the deviation stays unset.
        if (values.size() > 1) {
            double squares = 0;
            for (const std::int32_t v : values)
                squares += (v - s.Mean) * (v - s.Mean);
            s.StandardDeviation = std::sqrt(squares / double(values.size() - 1));
        }
        s.Minimum = values.front();
        s.LowerQuartile = quantile(values, 0.25);
        s.Median = quantile(values, 0.5);
        s.UpperQuartile = quantile(values, 0.75);
        s.Maximum = values.back();
    }
}

double GroupStatistics::percentile(int indicator, std::int32_t value) const
{
    const std::vector<std::int32_t>& values = sorted(indicator);
    if (values.empty())
        return 0;
    const auto below = std::lower_bound(values.begin(), values.end(), value);
    const auto above = std::upper_bound(values.begin(), values.end(), value);
    // For 10, 20, 20, 30 and the value 20, one is below and two are equal: the share is 1 + 2 / 2
    // = 2 and the rank 50. A value that the group lacks has an empty equal range and counts only
    // those below.
    const double share = double(below - values.begin()) + double(above - below) / 2;
    return 100 * share / double(values.size());
}

double GroupStatistics::quantile(std::span<const std::int32_t> sorted, double p)
{
    if (sorted.empty())
        return 0;
    // Formed as R forms it, so that the last bit agrees too.
    const double h = double(sorted.size() - 1) * p;
    // For 10, 20, 30, 40 and p = 0.25, h is 0.75, so low is 0, high is 1 and the result 0.25 * 10
    // + 0.75 * 20 = 17.5.
    const auto low = std::size_t(std::floor(h));
    const auto high = std::size_t(std::ceil(h));
    // Equal neighbours are returned as they are, without rounding from the weighted sum. At p = 1
    // both indexes are the last one.
    if (high == low || sorted[high] == sorted[low])
        return sorted[low];
    const double fraction = h - double(low);
    return (1 - fraction) * sorted[low] + fraction * sorted[high];
}
