#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a '+' reads: a space in a form or an address's query, itself anywhere else in an address.
enum class PlusSign { Space, Plus };

// Text with its %XX escapes decoded. Nothing when an escape is cut short or not hexadecimal.
std::optional<std::string> percentDecoded(std::string_view text, PlusSign plus);
// Text as a field of a form, a query or a part of a path: every byte but letters, digits and
// "-._~" as %XX.
std::string percentEncoded(std::string_view text);
