#pragma once

#include "PercentEncoding.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

using FormFields = std::map<std::string, std::string>;

// The fields of an application/x-www-form-urlencoded body. Nothing when the body is no such
// form: a bad percent escape, a field without "=", a name given twice.
std::optional<FormFields> parseFormData(std::string_view body);