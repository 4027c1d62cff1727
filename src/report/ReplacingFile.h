#pragma once

#include <filesystem>
#include <string_view>

// Puts `bytes` at `path` by writing a temporary file in the same folder and renaming it over the
// old file, so the path holds either its old content or the complete new one. Throws EFOpenError
// when the temporary file cannot be created and EInOutError when writing or renaming fails; the
// message names `path`, and no temporary file is left behind.
void WriteReplacingFile(const std::filesystem::path& path, std::string_view bytes);
