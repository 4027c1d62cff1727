#include "ReportFileNamer.h"

#include "ReportFileName.h"

#include <QString>
#include <string_view>

std::string ReportFileNamer::folded(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded().toStdString();
}

std::string ReportFileNamer::safeName(std::string_view name) { return safeReportFileName(name); }

std::string ReportFileNamer::take(std::string_view name, const Claim& claim)
{
    const std::string base = safeName(name);
    const std::string key = folded(base);
    // A name with a number kept has been taken before, as have the numbers below it when it last
    // came, and names are never given back: the search goes on from there. Case folding leaves
    // " (N)" as it is.
    const std::optional<int> kept = m_next.find(key);
    if (!kept && m_taken.insert(key) && (!claim || claim(base)))
        return base;
    for (int next = kept.value_or(2);; ++next) {
        const std::string suffix = " (" + std::to_string(next) + ")";
        if (m_taken.insert(key + suffix)) {
            m_next.keep(key, next + 1);
            if (!claim || claim(base + suffix))
                return base + suffix;
        }
    }
}
