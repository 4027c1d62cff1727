#pragma once

#include "HugePages.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// A whole file's bytes, or the reason (an errno value) why they could not be read: a folder gives
// EISDIR, a file longer than the limit EFBIG.
struct WholeFile {
    std::string Bytes;
    int Error = 0;
};

WholeFile readWholeFile(const std::filesystem::path& path, std::uintmax_t limit = UINTMAX_MAX);
// The same into a text that takes a long file in huge pages; 0 or the errno value.
int readWholeFile(const std::filesystem::path& path, LargeText& bytes);

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// The text without a UTF-8 byte-order mark at its start.
std::string_view withoutByteOrderMark(std::string_view text);
