/*
 * Walks a text line by line, ending lines at "\n", "\r\n" or a lone "\r". The lines are views into
 * the text, which must outlive them.
 */
#include "TextLines.h"

#include <algorithm>

TextLines::Iterator::Iterator(std::string_view text)
    : m_rest(text)
    , m_lineFeed(text.find('\n'))
{
    ++*this;
}

// Line ends are found with memchr (through find), which reads many bytes at a time.
TextLines::Iterator& TextLines::Iterator::operator++()
{
    // A final line end adds no empty line: "a\n" gives just "a".
    if (m_rest.empty()) {
        m_atEnd = true;
        return *this;
    }
    const std::size_t lineFeed = std::min(m_lineFeed, m_rest.size());
    const std::size_t carriageReturn = m_rest.substr(0, lineFeed).find('\r');
    const std::size_t end = carriageReturn == std::string_view::npos ? lineFeed : carriageReturn;
    m_line = m_rest.substr(0, end);
    const std::size_t next = end + (m_rest.substr(end).starts_with("\r\n") ? 2 : 1);
    m_rest.remove_prefix(std::min(next, m_rest.size()));
    // The known line feed is shifted, not searched for again, while lone carriage returns come
    // before it. In "a\rb\nc" it moves from 3 to 1 after the first line.
    if (m_lineFeed != std::string_view::npos)
        m_lineFeed = m_lineFeed >= next ? m_lineFeed - next : m_rest.find('\n');
    return *this;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::string_view line : TextLines(text))
        lines.push_back(line);
    return lines;
}
