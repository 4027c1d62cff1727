/*
 * Checks that text widths put together from cached parts equal those of the whole text measured at
 * once. A seeded generator makes awkward words and markup lines, and a plain measure that caches
 * nothing gives the reference. The first test compares the two measures directly, word by word and
 * as a line grows. The second runs the same layout once with each and compares the resulting
 * lines. Widths are compared exactly, since a difference of one pixel can move a line break.
 */
#include "CachedTextWidths.h"
#include "Canvas.h"
#include "Cp1251.h"
#include "Fonts.h"
#include "MarkupLayout.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using Strings = std::vector<std::string>;

const QFont face = Fonts::pixelFont("Arial", 13);

// The reference: every text measured whole by the text renderer, as the line-breaking rule
// states it.
class PlainWidths : public TextMeasure {
public:
    void setFont(const QFont& font) override { m_canvas.setFont(font); }
    int width(std::string_view text) override { return m_canvas.textWidth(std::string(text)); }
    // Ignores how much of the text was measured before and measures it all again, which makes it
    // usable as the reference.
    int grownWidth(std::string_view text, std::size_t) override { return width(text); }

private:
    // One pixel is enough, as the canvas only measures and nothing is drawn on it.
    Canvas m_canvas{1, 1};
};

std::string cp(const char* utf8) { return Cp1251::fromUtf8(utf8); }

// Words of Russian and English text, digits and signs, words of both scripts, kerning pairs on
// both sides of a space, ligature candidates, and now and then a word wider than any line or a
// character that the renderer places by its position (tab, soft hyphen, controls).
class TextGenerator {
public:
    explicit TextGenerator(unsigned seed)
        : m_random(seed)
    {
    }

    std::string word()
    {
        // Some strings are split in two because a hex escape takes in every hex digit after it:
        // without the split, the "b" after \xa0 would become part of the escape. The empty word is
        // wanted too, as it puts two spaces side by side in a line.
        static const std::vector<std::string> fixed = {
            "AV",
            "Ty",
            "Yo.",
            "LT",
            "ffi",
            "fl",
            "(a)",
            "1999",
            "2.",
            "—",
            "...",
            "\"Quoted\"",
            cp("Г."),
            cp("У,"),
            cp("«Ёж»"),
            cp("№7"),
            cp("Qt-библиотека"),
            cp("XMLфайл"),
            cp("т.е."),
            cp("ГОСТ"),
            cp("Тут"),
            "A",
            "Y",
            "",
            cp("€100"),
            cp("±½"),
            "www.example.org",
            "a\xa0"
            "b",
            "x\ty",
            "soft\xadhyphen",
            "c\x01"
            "d",
        };
        const int kind = pick(0, 99);
        if (kind < 10)
            return fixed[std::size_t(pick(0, int(fixed.size()) - 1))];
        if (kind < 11)
            return letters(pick(60, 400), kind % 2 == 0);
        // Kinds 11 to 44 give a Russian word and 45 to 99 an English one.
        return letters(pick(1, 12), kind < 45);
    }

    Strings markup(std::size_t bytes)
    {
        Strings lines;
        std::size_t size = 0;
        const auto add = [&](std::string line) {
            size += line.size();
            lines.push_back(std::move(line));
        };
        static const char* const commands[] = {"#S=8", "#S=10", "#S=12", "#S=14", "#S=20", "#B+", "#B-",
                                               "#W",   "#L",    "#M",    "#X=0",  "#X=24", "#A"};
        // Only the bytes of the lines count towards the size, so empty lines add nothing, and the
        // last line may go past the limit.
        while (size < bytes) {
            const int kind = pick(0, 9);
            if (kind < 3) {
                add(commands[pick(0, int(std::size(commands)) - 1)]);
            } else if (kind == 3) {
                add("");
            } else {
                std::string line = pick(0, 5) == 0 ? "  " : "";
                // A space follows each word, the last one included, and one time in ten there are
                // three, so the layout also meets runs of spaces and spaces at the end of a line.
                for (int n = pick(1, 25); n > 0; --n)
                    line += word() + std::string(std::size_t(pick(0, 9) == 0 ? 3 : 1), ' ');
                add(line);
            }
        }
        return lines;
    }

private:
    // Both ends are included, which is why callers picking an index pass the size less one.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // The bytes 0xC0 to 0xFF are the Russian letters from А to я in Windows-1251. Ё and ё lie
    // outside that range and come only from the fixed words.
    std::string letters(int n, bool russian)
    {
        std::string text;
        for (; n > 0; --n) {
            if (russian)
                text += char(pick(0xC0, 0xFF));
            else
                text += char(pick(0, 1) ? pick('a', 'z') : pick('A', 'Z'));
        }
        return text;
    }

    std::mt19937 m_random;
};

struct Layout {
    TKyViewer::TLines lines;
    std::int64_t height = 0;
    Layout(const Strings& text, int width, TextMeasure& measure)
    {
        // The layout writes into the lines member, and the height is read only after the run, when
        // the position stands below the text.
        MarkupLayout layout(lines, face, width, {}, measure);
        layout.run(text);
        height = layout.CurY();
    }
};

} // namespace

TEST(CachedTextWidths, WordsAndGrowingLinesMeasureAsTheWholeText)
{
    TextGenerator generate(7);
    CachedTextWidths cached;
    PlainWidths plain;
    int differences = 0;
    for (const auto& [points, bold] : {std::pair{10, false}, {10, true}, {8, false}, {12, true}, {20, false}}) {
        const QFont font = viewerFont(face, points, bold);
        // One cached object goes through all the fonts, so a width remembered for one font and
        // given out under the next would show up here.
        cached.setFont(font);
        plain.setFont(font);
        for (int line = 0; line < 150; ++line) {
            std::string text;
            for (int n = 0; n < 12; ++n) {
                const std::string word = generate.word();
                // The count goes up only on a mismatch, and just the first nine are printed; the
                // final check still sees the full number.
                if (cached.width(word) != plain.width(word) && ++differences < 10)
                    ADD_FAILURE() << "word \"" << Cp1251::toUtf8(word) << "\" at " << points;
                // The length before the new word and its space: when "AV" grows to "AV Ty", kept
                // is 2. Each call extends the text of the call before it.
                const std::size_t kept = text.size();
                text += (n == 0 ? "" : " ") + word;
                if (cached.grownWidth(text, kept) != plain.width(text) && ++differences < 10)
                    ADD_FAILURE() << "line \"" << Cp1251::toUtf8(text) << "\" at " << points;
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

// The layout with cached widths breaks every line where the whole-text measurement breaks it
// and gives it the same width, over a large text of both scripts, several fonts and long words.
TEST(CachedTextWidths, LayoutEqualsTheWholeTextMeasurement)
{
    const Strings text = TextGenerator(1251).markup(200'000);
    for (int width : {393, 120}) {
        SCOPED_TRACE(width);
        CachedTextWidths cached;
        PlainWidths plain;
        const Layout fast(text, width, cached);
        const Layout reference(text, width, plain);
        // Must stop the test on failure, because the loop below uses one index for both lists.
        ASSERT_EQ(fast.lines.size(), reference.lines.size());
        int differences = 0;
        for (std::size_t i = 0; i < fast.lines.size(); ++i) {
            const TTextLine& a = *fast.lines[i];
            const TTextLine& b = *reference.lines[i];
            if ((a.Text != b.Text || a.Width != b.Width || a.Y != b.Y) && ++differences < 10)
                ADD_FAILURE() << "line " << i << " \"" << Cp1251::toUtf8(a.Text) << "\" " << a.Width << " against \""
                              << Cp1251::toUtf8(b.Text) << "\" " << b.Width;
        }
        EXPECT_EQ(differences, 0);
        EXPECT_EQ(fast.height, reference.height);
        // Guards against an empty success: two layouts with hardly any lines would agree as well.
        EXPECT_GT(fast.lines.size(), 3000u);
    }
}
