#pragma once

#include <QString>
#include <string>
#include <string_view>

// Command-line arguments are bytes, and a path among them need not be UTF-8: a folder unpacked
// from an archive made on Windows keeps its names in the archive's code page. A byte that is not
// part of valid UTF-8 travels through the QString as the lone surrogate U+DC00 + byte, so that a
// path comes back as the very bytes it was given and never names another file.
QString argumentFromBytes(std::string_view bytes);

// The argument's bytes as they were given: for paths.
std::string argumentBytes(const QString& argument);

// The argument as UTF-8 text, each stray byte a U+FFFD: for names, dates, answers and messages.
std::string argumentText(const QString& argument);
