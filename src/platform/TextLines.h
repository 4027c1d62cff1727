#pragma once

#include <string_view>
#include <vector>

// The lines of a text as the viewer reads its file: CR LF, a lone CR and a lone LF each end a
// line, and a line end at the very end adds no empty line. The views point into the text.
std::vector<std::string_view> splitLines(std::string_view text);
