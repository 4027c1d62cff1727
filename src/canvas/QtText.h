#pragma once

#include <QString>
#include <string>
#include <string_view>

// The boundary between the program's Windows-1251 texts and Qt's Unicode strings.
QString toQString(std::string_view cp1251);
std::string fromQString(const QString& text, char replacement = '?');
