/*
 * Converts between Windows-1251 bytes and QString by way of UTF-32.
 */
#include "QtText.h"

#include "Cp1251.h"

#include <QList>

QString toQString(std::string_view cp1251)
{
    const std::u32string text = Cp1251::decodeText(cp1251);
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

std::string fromQString(const QString& text, char replacement)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (char32_t c : text.toUcs4()) {
        // A character outside Windows-1251 becomes one replacement, even when it takes two UTF-16
        // units.
        const auto byte = Cp1251::encode(c);
        out += byte ? char(*byte) : replacement;
    }
    return out;
}
