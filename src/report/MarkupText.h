#pragma once

#include <string>
#include <string_view>

// Text for the report's HTML page and XML summary, in Windows-1251: "&", "<", ">" and '"' become
// character references, and from Unicode text the characters that the code page lacks become
// decimal numeric character references ("Ł" gives "&#321;"), the unassigned byte 0x98 among them.
// Characters that XML 1.0 forbids (C0 controls other than tab, LF and CR; U+FFFE, U+FFFF) are
// replaced by U+FFFD, "&#65533;".
std::string markupFromUtf8(std::string_view utf8);
// Windows-1251 text as the program holds it: a character kept from a UTF-8 file (see
// Cp1251::fromUtf8Keeping) is written as that character.
std::string markupFromCp1251(std::string_view cp1251);
