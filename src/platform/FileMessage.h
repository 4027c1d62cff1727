#pragma once

#include "PlatformError.h"

#include <filesystem>
#include <string>

// "<what> «<path>»: <reason>", the path's control characters escaped: the message of a file that
// could not be read or written. `what` and `reason` are UTF-8, `reason` mostly SystemErrorText.
Utf8Message fileMessage(const char* what, const std::filesystem::path& path, const std::string& reason);
