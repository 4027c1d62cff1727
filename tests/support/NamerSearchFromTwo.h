#pragma once

#include "ReportFileNamer.h"

#include <QString>
#include <string>
#include <string_view>
#include <unordered_set>

// The report namer as it once was: every name held in memory and, for a name taken, the numbers
// tried from 2. The names it gives are the ones to give; a test holds the namer to it and a
// benchmark compares against it.
class NamerSearchFromTwo {
public:
    std::string take(std::string_view name)
    {
        const std::string base = ReportFileNamer::safeName(name);
        std::string candidate = base;
        for (int n = 2; m_taken.contains(folded(candidate)); ++n)
            candidate = base + " (" + std::to_string(n) + ")";
        m_taken.insert(folded(candidate));
        return candidate;
    }

private:
    static std::string folded(const std::string& name)
    {
        return QString::fromStdString(name).toCaseFolded().toStdString();
    }
    std::unordered_set<std::string> m_taken;
};
