#pragma once

#include "Sitting.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

// What a group's page says of one indicator over its members' sittings.
struct IndicatorStatistics {
    int Count = 0;
    double Mean = 0;
    // The sample standard deviation (divided by n - 1): none for fewer than two sittings.
    std::optional<double> StandardDeviation;
    double Minimum = 0;
    double LowerQuartile = 0;
    double Median = 0;
    double UpperQuartile = 0;
    double Maximum = 0;
};

// The statistics of a group's sittings, indicator by indicator. The quartiles and the median are
// R's default quantiles (type 7: the point at (n - 1) p between the sorted values, interpolated
// linearly), so that R's `quantile` and `summary` give the same numbers. A group without sittings
// has counts of 0 and nothing else.
class GroupStatistics {
public:
    explicit GroupStatistics(std::span<const Sitting> sittings);

    const IndicatorStatistics& operator[](int indicator) const { return m_items.at(std::size_t(indicator - 1)); }
    // The indicator's values, ascending.
    const std::vector<std::int32_t>& sorted(int indicator) const { return m_sorted.at(std::size_t(indicator - 1)); }

    // The percentile rank of a value within the indicator's values: the share of them below it
    // plus half the share equal to it, times 100 (0 to 100; 50 for the group's only member).
    double percentile(int indicator, std::int32_t value) const;

    // The quantile of type 7 of ascending values, p from 0 to 1.
    static double quantile(std::span<const std::int32_t> sorted, double p);

private:
    std::array<IndicatorStatistics, IndicatorCount> m_items{};
    std::array<std::vector<std::int32_t>, IndicatorCount> m_sorted;
};
