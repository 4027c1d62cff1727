#pragma once

#include <filesystem>

// The folder of the running executable, with its trailing '/'.
std::filesystem::path executableDir();
