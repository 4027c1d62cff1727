#include "QtText.h"

#include "Cp1251.h"

#include <QList>

QString toQString(std::string_view cp1251)
{
    QString text;
    text.reserve(qsizetype(cp1251.size()));
    for (char byte : cp1251)
        text.append(QChar(char16_t(Cp1251::decode(static_cast<unsigned char>(byte)))));
    return text;
}

std::string fromQString(const QString& text, char replacement)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (char32_t c : text.toUcs4()) {
        const auto byte = Cp1251::encode(c);
        out += byte ? char(*byte) : replacement;
    }
    return out;
}
