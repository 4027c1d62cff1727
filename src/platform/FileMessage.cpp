#include "FileMessage.h"

#include "EscapeControls.h"

Utf8Message FileMessage(const char* what, const std::filesystem::path& path, const std::string& reason)
{
    return Utf8Message{std::string(what) + " «" + EscapeControls(path.string()) + "»: " + reason};
}
