#pragma once

#include <filesystem>
#include <string>

// "<what> «<path>»: <reason>" in Windows-1251, the path's control characters escaped: the message
// of a report file that could not be written. `what` and `reason` are UTF-8.
std::string FileMessage(const char* what, const std::filesystem::path& path, const std::string& reason);
