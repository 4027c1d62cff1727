#pragma once

#include <filesystem>
#include <set>
#include <string>

// Whole files byte for byte, and the names in a folder.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::set<std::string> filesIn(const std::filesystem::path& folder);
