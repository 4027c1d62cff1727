/*
 * Converts each key's title from Windows-1251 to UTF-8 at construction.
 */
#include "IndicatorTitles.h"

#include "Cp1251.h"

IndicatorTitles::IndicatorTitles(const TKeys& keys)
{
    for (int i = 1; i <= IndicatorCount; ++i)
        m_titles.at(std::size_t(i - 1)) = Cp1251::toUtf8(keys[i].Title);
}
