#pragma once

#include "PercentEncoding.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The fields of an application/x-www-form-urlencoded body. Nothing when the body is no such
// form: a bad percent escape, a field without "=", a name given twice.
std::optional<std::map<std::string, std::string>> parseFormData(std::string_view body);