#pragma once

#include "TestTypes.h"

#include <array>
#include <cstdint>
#include <string>

// One indicator as the report shows it: its title from the key file (Windows-1251), its
// percentage and whether it shares the highest value.
struct ReportIndicator {
    std::string Title;
    std::int32_t Percent = 0;
    bool Marked = false;
};

// The 21 indicators of a report, numbered from 1.
class ReportIndicators {
public:
    static constexpr int Count = IndicatorCount;

    ReportIndicators() = default;
    // Indicator i is titled by key i and takes result i.
    ReportIndicators(const TKeys& keys, const TResults& results);

    ReportIndicator& operator[](int i) { return m_items.at(std::size_t(i - 1)); }
    const ReportIndicator& operator[](int i) const { return m_items.at(std::size_t(i - 1)); }

private:
    std::array<ReportIndicator, Count> m_items;
};
