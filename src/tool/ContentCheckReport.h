#pragma once

#include <filesystem>

// `kordinel-report --check`: lists every problem of the content folder on standard error, one a
// line as FILE:LINE: message. Returns 1 when a problem changes what the program does, else 0.
int runContentCheck(const std::filesystem::path& dataDir);
