#pragma once

#include <cstddef>
#include <optional>
#include <string>

// A respondent's name as the practitioner gives it, in the form or to `invite`: UTF-8 of at most
// MaxNameBytes bytes without control characters (a line end would break the summary's row and
// the terminal's line), its spaces at the ends dropped; nothing when it is no such text.
inline constexpr std::size_t MaxNameBytes = 400;
std::optional<std::string> invitedName(const std::string& text);
