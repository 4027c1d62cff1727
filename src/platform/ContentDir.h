#pragma once

#include <filesystem>

// The folder whose Data/ holds the shipped content, with its trailing '/': the executable's own
// folder when Data/ lies beside it (a build folder, an unpacked archive), otherwise the installed
// share/kordinel/ found from the executable's folder, so that any installation prefix works.
std::filesystem::path contentDir();

// The same choice for a given executable folder.
std::filesystem::path contentDir(const std::filesystem::path& executableDir);
