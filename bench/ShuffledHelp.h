#pragma once

// Long help texts for the layout benchmarks, made from a help text's paragraphs (runs of lines up
// to an empty line, each with its mark-up commands) in a shuffled order, again and again, until the
// text is at least the given size. The same help, size and seed give the same text.
//
// Unique prose: each text line is new, its words drawn from all the help's words, a long line
// (a paragraph) about 120 words and a short one (a heading, an item) as many as it had but at
// least three, and no text line twice. This is what a practice's own long manual is like for the
// layout: few lines whose widths a cache already holds.
// Repeating: the paragraphs themselves, so that after the first copy every line has been laid
// out before.

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

enum class HelpProse { Unique, Repeating };

namespace shuffled_help {

inline std::vector<std::string_view> paragraphsOf(std::string_view help)
{
    std::vector<std::string_view> paragraphs;
    for (std::size_t start = 0; start < help.size();) {
        std::size_t end = help.find("\r\n\r\n", start);
        end = end == std::string_view::npos ? help.size() : end + 4;
        paragraphs.push_back(help.substr(start, end - start));
        start = end;
    }
    return paragraphs;
}

inline std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        end = end == std::string_view::npos ? text.size() : end;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline bool isProse(std::string_view line) { return !line.empty() && line[0] != '#'; }

inline std::vector<std::string_view> wordsOf(std::string_view line)
{
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start < line.size();) {
        std::size_t end = line.find(' ', start);
        end = end == std::string_view::npos ? line.size() : end;
        if (end > start)
            words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// A new line of prose in place of `line`, never one given before.
class ProseMaker {
public:
    explicit ProseMaker(std::string_view help, unsigned seed)
        : m_random(seed)
    {
        for (std::string_view line : linesOf(help)) {
            if (isProse(line))
                for (std::string_view word : wordsOf(line))
                    m_words.push_back(word);
        }
    }
    bool empty() const { return m_words.empty(); }

    std::string lineFor(std::string_view line)
    {
        const std::size_t had = wordsOf(line).size();
        const std::size_t count = had >= 12 ? 100 + m_random() % 41 : std::max<std::size_t>(had, 3);
        for (;;) {
            std::string made;
            for (std::size_t k = 0; k < count; ++k) {
                if (k > 0)
                    made += ' ';
                made += m_words[m_random() % m_words.size()];
            }
            if (m_made.insert(made).second)
                return made;
        }
    }

private:
    std::mt19937 m_random;
    std::vector<std::string_view> m_words;
    std::unordered_set<std::string> m_made;
};

} // namespace shuffled_help

inline std::string shuffledHelp(std::string_view help, std::size_t bytes, HelpProse prose, unsigned seed = 1251)
{
    using namespace shuffled_help;
    std::vector<std::string_view> paragraphs = paragraphsOf(help);
    std::string text;
    if (paragraphs.empty())
        return text;
    ProseMaker maker(help, seed + 1);
    std::mt19937 random(seed);
    while (text.size() < bytes) {
        // Fisher and Yates by hand: the standard shuffle and distributions differ between libraries.
        for (std::size_t k = paragraphs.size() - 1; k > 0; --k)
            std::swap(paragraphs[k], paragraphs[random() % (k + 1)]);
        for (std::string_view paragraph : paragraphs) {
            if (prose == HelpProse::Repeating || maker.empty()) {
                text += paragraph;
            } else {
                for (std::string_view line : linesOf(paragraph)) {
                    if (isProse(line))
                        text += maker.lineFor(line);
                    else
                        text += line;
                    text += "\r\n";
                }
            }
            if (!text.ends_with("\r\n\r\n"))
                text += text.ends_with("\r\n") ? "\r\n" : "\r\n\r\n";
        }
    }
    return text;
}
