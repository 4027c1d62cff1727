#pragma once

#include "HugePages.h"

#include <filesystem>
#include <string>
#include <string_view>

// The encoding of a content file. Editors on Linux save UTF-8, Russian Windows editors save
// Windows-1251; a Russian Windows-1251 text is never valid UTF-8, so the two are told apart safely.
enum class ContentEncoding { Windows1251, Utf8 };

class ContentText {
public:
    // UTF-8 when the bytes start with the byte-order mark, or are valid UTF-8 with at least one
    // byte above 127; Windows-1251 otherwise.
    static ContentEncoding detect(std::string_view bytes);
    // The file's text as the program holds it: Windows-1251 bytes, with the characters that the
    // code page lacks kept (see Cp1251::fromUtf8Keeping). A Windows-1251 file stays byte for byte.
    static std::string toCp1251(std::string_view bytes);
    // The same, taking the bytes: a Windows-1251 text is handed back as it came, not copied.
    static LargeText asCp1251(LargeText bytes);
    // The file that a help text in `folder` names as a picture: the name, with '\' read as '/', is
    // appended to the folder as it stands, so that even a name starting with a separator names a
    // file in that folder, as a doubled separator in a path does.
    static std::filesystem::path picturePath(const std::filesystem::path& folder, std::string_view cp1251Name);
};
