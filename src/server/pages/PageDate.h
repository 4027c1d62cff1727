#pragma once

#include <cstdint>
#include <string>

// A day as the server's pages name it, in Russian whatever the system's locale: "18 декабря 2026".
// The exported files keep the reports' own date format instead.
// `isoDay` is yyyy-mm-dd; another text is given back as it is.
std::string pageDate(const std::string& isoDay);
// The server's local day of a moment, in seconds since 1970-01-01 UTC.
std::string pageDateOf(std::int64_t seconds);
