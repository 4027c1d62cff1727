#pragma once

#include <string>
#include <string_view>

// Text for the report's HTML page and XML summary, in Windows-1251: "&", "<", ">" and '"' become
// character references, and from Unicode text the characters that the code page lacks become
// decimal numeric character references ("Ł" gives "&#321;").
std::string markupFromUtf8(std::string_view utf8);
std::string markupFromCp1251(std::string_view cp1251);
