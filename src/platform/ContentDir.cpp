/*
 * Finds the content folder by looking for Data/, first beside the executable and then in the
 * installed place.
 */
#include "ContentDir.h"

#include "ExecutableDir.h"

namespace fs = std::filesystem;

fs::path contentDir() { return contentDir(executableDir()); }

fs::path contentDir(const fs::path& executableDir)
{
    std::error_code error;
    if (fs::is_directory(executableDir / "Data", error))
        return executableDir / "";
    // From /usr/bin this gives /usr/share/kordinel/.
    const fs::path installed = (executableDir / ".." / "share" / "kordinel" / "").lexically_normal();
    if (fs::is_directory(installed / "Data", error))
        return installed;
    // With no Data/ in either place the executable's folder is still the answer, so callers must
    // expect missing content.
    return executableDir / "";
}
