/*
 * Builds the whole message in UTF-8, then converts it to Windows-1251 at once.
 */
#include "FileMessage.h"

#include "Cp1251.h"
#include "EscapeControls.h"

std::string FileMessage(const char* what, const std::filesystem::path& path, const std::string& reason)
{
    return Cp1251::fromUtf8(std::string(what) + " «" + EscapeControls(path.string()) + "»: " + reason);
}
