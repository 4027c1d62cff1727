#pragma once

// A long help text of varied prose for the layout benchmarks: the paragraphs of a help text (runs
// of lines up to an empty line, each with its mark-up commands) in a shuffled order, again and
// again, until the text is at least the given size. The same help, size and seed give the same text.

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

inline std::string shuffledHelp(std::string_view help, std::size_t bytes, unsigned seed = 1251)
{
    std::vector<std::string_view> paragraphs;
    for (std::size_t start = 0; start < help.size();) {
        std::size_t end = help.find("\r\n\r\n", start);
        end = end == std::string_view::npos ? help.size() : end + 4;
        paragraphs.push_back(help.substr(start, end - start));
        start = end;
    }
    std::string text;
    if (paragraphs.empty())
        return text;
    std::mt19937 random(seed);
    while (text.size() < bytes) {
        // Fisher and Yates by hand: the standard shuffle and distributions differ between libraries.
        for (std::size_t k = paragraphs.size() - 1; k > 0; --k)
            std::swap(paragraphs[k], paragraphs[random() % (k + 1)]);
        for (std::string_view paragraph : paragraphs) {
            text += paragraph;
            if (!text.ends_with("\r\n\r\n"))
                text += text.ends_with("\r\n") ? "\r\n" : "\r\n\r\n";
        }
    }
    return text;
}
