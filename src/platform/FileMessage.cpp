/*
 * Builds file error messages; only the path is escaped, not the reason.
 */
#include "FileMessage.h"

#include "EscapeControls.h"

Utf8Message fileMessage(const char* what, const std::filesystem::path& path, const std::string& reason)
{
    return Utf8Message{std::string(what) + " «" + escapeControls(path.string()) + "»: " + reason};
}
