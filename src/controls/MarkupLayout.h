#pragma once

#include "Canvas.h"
#include "TKyViewer.h"
#include "TextMeasure.h"

#include <QFont>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The word before the first space, and what follows that space and the spaces after it. Inline,
// since the layout splits every word of a text with it.
inline std::pair<std::string_view, std::string_view> SplitFirstWord(std::string_view text)
{
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return {text, {}};
    const std::size_t rest = text.find_first_not_of(' ', space);
    return {text.substr(0, space), rest == std::string_view::npos ? std::string_view{} : text.substr(rest)};
}

// Where the words of a justified line start, from its left edge, so that the last one ends
// `room` pixels further on: each word after the widths before it plus k gaps, the gap held in
// single precision and each k x gap rounded to the nearest integer, ties to even.
std::vector<std::int64_t> justifiedOffsets(std::int64_t room, const std::vector<int>& widths);

// The font of a line: the viewer's face at a size in points, bold or plain, nothing else.
QFont viewerFont(const QFont& face, int points, bool bold);

// Lays a mark-up text out into lines at fixed places for a viewer of a given width, measuring
// its texts with the given measure. Lines are appended to the list as they are finished, so that
// those finished before a failing command stay when the command raises its error.
class MarkupLayout {
public:
    MarkupLayout(TKyViewer::TLines& lines, const QFont& face, int viewWidth, std::filesystem::path pictureFolder,
                 TextMeasure& measure);

    // Lays the strings of a text out in order: a list of strings, or the lines of a file.
    template <class Strings>
    void run(const Strings& source)
    {
        auto next = source.begin();
        runUntil(next, source.end(), INT64_MAX);
    }
    // Lays strings out from `next` on until the lines reach `height` or the text ends; true when
    // it ended. `next` is left at the first string not laid out, so that a later call goes on.
    template <class Iterator, class End>
    bool runUntil(Iterator& next, End end, std::int64_t height)
    {
        for (; next != end && !m_full; ++next) {
            if (m_CurY >= height)
                return false;
            add(*next);
        }
        m_CurLine.reset();
        return true;
    }
    // Reads what is left of a text without laying it out: raises any error its layout could
    // raise (a picture it cannot read, a number it cannot take), and gives a height that the
    // rest's lines reach at least, counted until it reaches `enough`. `rest` starts a line.
    std::int64_t checkRest(std::string_view rest, std::int64_t enough);
    // The height of all lines added so far.
    std::int64_t CurY() const { return m_CurY; }

private:
    // A font of the text with what the layout needs of it, made once per size and boldness.
    struct LineFont {
        QFont font;
        int textHeight = 0;
        // Measured when the layout first sets text in the font.
        int spaceWidth = -1;
    };

    // A command line: "#", its letter, a sign and "=" argument ("#S=10", "#B+").
    struct Command {
        explicit Command(std::string_view s)
            : letter(s.size() > 1 ? s[1] : '\0')
            , plus(s.size() > 2 && s[2] == '+')
            , argument(s.size() > 3 ? s.substr(3) : std::string_view{})
        {
        }
        char letter;
        bool plus;
        std::string_view argument;
    };

    LineFont& lineFont(int size, bool bold);
    const QImage& picture(std::string_view argument);
    // Raises what the command would raise, changing nothing.
    void check(const Command& c);
    void add(std::string_view s);
    void command(std::string_view s);
    void wrap(std::string_view s);
    void AddLine();
    void FlushLine();
    void addPicture(std::string_view argument);
    void fontChanged();

    TKyViewer::TLines& m_lines;
    const QFont m_face;
    const int m_viewWidth;
    const std::filesystem::path m_pictureFolder;
    TextMeasure& m_measure;
    Canvas m_canvas;
    std::map<std::pair<int, bool>, LineFont> m_fonts;
    int m_textHeight = 0;
    int m_spaceWidth = 0;

    std::unique_ptr<TTextLine> m_CurLine;
    // The text of the current line.
    std::string m_text;
    std::int64_t m_CurY = 0;
    TColor m_CurColor = 0;
    TLineAlign m_AlignMode = TLineAlign::Left;
    std::int32_t m_Indent = 0;
    int m_size = 10;
    bool m_bold = false;
    // Set when the text has grown as tall as line positions can go; the rest is left out.
    bool m_full = false;
    // Each picture file is decoded once per layout.
    std::map<std::string, QImage> m_pictures;
};
