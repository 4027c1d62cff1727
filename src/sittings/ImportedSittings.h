#pragma once

#include "PlatformError.h"
#include "Sitting.h"

#include <array>
#include <string>
#include <vector>

// The finished sittings that a desk's file holds, with the indicators' titles it names them by
// (UTF-8), so that whoever takes them in can check that they mean what its own indicators mean.
// An imported sitting has no code, no group and the number 0.
struct ImportedSittings {
    std::array<std::string, IndicatorCount> Titles;
    std::vector<Sitting> Sittings;
};

// A file that cannot be read whole: its message names the file and the line.
class ImportError : public PlatformError {
public:
    using PlatformError::PlatformError;
};
