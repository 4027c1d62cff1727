#pragma once

#include "TextMeasure.h"
#include "WordTable.h"

#include <QFontMetricsF>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Exact text widths from cached pieces. The text renderer shapes a text in runs of one script
// and adds the advances of its glyphs, each changed by kerning with its neighbour, in 1/64
// pixel, then rounds the sum. So a text grown by one character grows by what that character
// adds after the last letter before it: the width of that letter, the characters that followed
// it and the new one, less their width without it. Those pieces are measured once per font.
// What the bytes of a word after its first letter add depends on that word alone, so their sum
// is kept per word, and a word met again costs one lookup.
// Texts with characters that the renderer treats by their place (tabs, line ends, controls,
// soft hyphens) or long enough to be split into several runs are measured whole.
class CachedTextWidths : public TextMeasure {
public:
    CachedTextWidths();
    ~CachedTextWidths() override;

    void setFont(const QFont& font) override;
    int width(std::string_view text) override;
    int wordWidth(std::string_view text) override;
    int grownWidth(std::string_view text, std::size_t kept) override;

private:
    struct ByteKinds;
    struct FontWidths;
    // A text without spaces: its width alone; what its bytes after its first letter add wherever
    // it stands, since their pieces start at that letter or later; and where its letters stand.
    // Words are shorter than a run, so those places fit in 16 bits.
    struct Word {
        std::int32_t alone = 0;
        std::int32_t added = 0;
        std::uint16_t firstLetter = 0; // its size when it has none
        std::uint16_t lastLetter = 0;
        bool exact = true;
    };
    using WordPlace = WordTable<Word>::Place;
    // A text measured so far: its width in 1/64 pixel and where its last letter stands.
    struct Run {
        std::int64_t fixed = 0;
        std::size_t length = 0;
        std::size_t lastLetter = 0;
        bool hasLetter = false;
        bool exact = true;
    };
    static const ByteKinds& kinds();
    void extend(Run& run, std::string_view text);
    void addByte(Run& run, std::string_view text, std::size_t i) const;
    const WordPlace& word(std::string_view text);
    Word measureWord(std::string_view text) const;
    bool appendWord(std::string_view text);
    // The renderer rounds the sum half up; a run that cannot be summed is measured whole.
    int finish(const Run& run, std::string_view text) const
    {
        return run.exact ? int((run.fixed + 32) >> 6) : measureWhole(text);
    }
    int measureWhole(std::string_view text) const;

    const ByteKinds& m_kinds;
    std::vector<std::unique_ptr<FontWidths>> m_fonts;
    FontWidths* m_font = nullptr;
    // The words of every font, each told by its font's number.
    WordTable<Word> m_words;
    Run m_line;
    // The word measured alone last, in the current font.
    const WordPlace* m_lastWord = nullptr;
};
