#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

using FormFields = std::map<std::string, std::string>;

// The fields of an application/x-www-form-urlencoded body. Nothing when the body is no such
// form: a bad percent escape, a field without "=", a name given twice.
std::optional<FormFields> parseFormData(std::string_view body);
// Text as a field of such a form or a query: every byte but letters, digits and "-._~" as %XX.
std::string percentEncoded(std::string_view text);
