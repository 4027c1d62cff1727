#include "Html.h"

#include <ostream>

Html Html::number(std::int64_t value) { return Html(Made::Here, std::to_string(value)); }

Html& Html::operator+=(const Html& more)
{
    m_bytes += more.m_bytes;
    return *this;
}

Html& Html::operator+=(Literal more)
{
    m_bytes += more.markup();
    return *this;
}

std::ostream& operator<<(std::ostream& out, const Html& html) { return out << html.m_bytes; }
