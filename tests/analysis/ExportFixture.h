#pragma once

#include "IndicatorTitles.h"
#include "Sitting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A folder of its own for each test, and sittings whose texts try every rule of the formats:
// quotes, commas, semicolons, Cyrillic, a leading "=", no code, no group, a long group name.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static IndicatorTitles titles();
    static std::vector<Sitting> trickySittings();
    // n sittings of few persons and groups, percentages from a fixed seed.
    static std::vector<Sitting> manySittings(int n);

    std::filesystem::path m_folder;
};
