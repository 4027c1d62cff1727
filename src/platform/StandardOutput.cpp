/*
 * Flushes even after a short write, and succeeds only if both do.
 */
#include "StandardOutput.h"

#include <cstdio>

bool writeStandardOutput(std::string_view text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written;
}
