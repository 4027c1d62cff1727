#pragma once

#include <QFont>
#include <cstddef>
#include <string_view>

// How the mark-up layout learns the widths of its texts in the current font: a word or a
// space on its own, and the whole text of a line as it grows word by word.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;

    virtual void setFont(const QFont& font) = 0;
    // The text's width in whole pixels, as the text renderer reports it.
    virtual int width(std::string_view text) = 0;
    // The same for a text without spaces.
    virtual int wordWidth(std::string_view word) { return width(word); }
    // The same for a text whose first `kept` bytes were the whole text of the previous call;
    // 0 starts afresh.
    virtual int grownWidth(std::string_view text, std::size_t kept) = 0;
};
