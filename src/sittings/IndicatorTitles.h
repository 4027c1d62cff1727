#pragma once

#include "TestTypes.h"

#include <array>
#include <string>

// The 21 indicators' titles in UTF-8, as the exports and the pictures name them.
class IndicatorTitles {
public:
    explicit IndicatorTitles(const TKeys& keys);
    explicit IndicatorTitles(std::array<std::string, IndicatorCount> titles)
        : m_titles(std::move(titles))
    {
    }

    const std::string& operator[](int indicator) const { return m_titles.at(std::size_t(indicator - 1)); }

private:
    std::array<std::string, IndicatorCount> m_titles;
};
