#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// File names for the reports of many respondents in one folder, made from their names: no path
// separators, control characters, characters that Windows refuses or "..", nothing hidden, no
// formula or option at the start, not too long, and unique within the batch even where case is ignored ("Иванов",
// "Иванов (2)"). Names are UTF-8; the result has no extension.
class ReportFileNamer {
public:
    std::string take(std::string_view name);

    static std::string safeName(std::string_view name);

private:
    std::unordered_set<std::string> m_taken; // case-folded
    std::unordered_map<std::string, int> m_next; // by case-folded name: the number to try next
};
