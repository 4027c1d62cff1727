#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

// The lines of a text as the viewer reads its file: CR LF, a lone CR and a lone LF each end a
// line, and a line end at the very end adds no empty line. The views point into the text.
// TextLines gives them one by one, so a long text need not be held as a list of its lines.
class TextLines {
public:
    class Iterator {
    public:
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        std::string_view operator*() const { return m_line; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return m_atEnd; }

    private:
        friend class TextLines;
        explicit Iterator(std::string_view text);

        std::string_view m_rest;
        std::string_view m_line;
        // Where the next LF stands in the rest, looked for again only once the lines pass it, so
        // that a text of lone CRs is read once.
        std::size_t m_lineFeed = 0;
        bool m_atEnd = false;
    };

    explicit TextLines(std::string_view text)
        : m_text(text)
    {
    }
    Iterator begin() const { return Iterator(m_text); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::string_view m_text;
};

std::vector<std::string_view> splitLines(std::string_view text);
