#pragma once

#include <string_view>

// Writes `text` to the standard output and flushes it. False when it did not all arrive (a full
// disk, a closed pipe), with errno telling why, so that a program never reports success for an
// answer nobody received.
bool writeStandardOutput(std::string_view text);
