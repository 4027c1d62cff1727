#pragma once

#include "TestTypes.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// The 21 indicator percentages of one sitting, indicator i at index i - 1.
using SittingPercents = std::array<std::int32_t, IndicatorCount>;

// One finished sitting of a person: who, when, in which group, and the 21 percentages exactly as
// the report shows them. Texts are UTF-8, as the report's name is.
struct Sitting {
    std::int64_t Id = 0; // the sitting's number where it is kept, which the exports name it by
    std::string Name;
    std::optional<std::string> Code;
    std::chrono::year_month_day Day{};
    std::optional<std::string> Group;
    SittingPercents Percents{};

    std::int32_t percent(int indicator) const { return Percents.at(std::size_t(indicator - 1)); }

    bool operator==(const Sitting&) const = default;
};

// The percentages that the report shows for these answers: the engine's scoring, unchanged.
SittingPercents scoredPercents(const TKeys& keys, const TAnswers& answers);
