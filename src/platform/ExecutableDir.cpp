/*
 * Finds the program's folder through /proc, or falls back to the current folder.
 */
#include "ExecutableDir.h"

std::filesystem::path executableDir()
{
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        executable = std::filesystem::current_path() / "kordinel";
    return executable.parent_path() / "";
}
