#include "ReportFileNamer.h"

#include "ReportFileName.h"

#include <QString>
#include <string_view>

namespace {

// Names that differ only in case are one file on the file systems of removable drives.
std::string folded(const std::string& name) { return QString::fromStdString(name).toCaseFolded().toStdString(); }

} // namespace

std::string ReportFileNamer::safeName(std::string_view name) { return SafeReportFileName(name); }

std::string ReportFileNamer::take(std::string_view name)
{
    const std::string base = safeName(name);
    const std::string key = folded(base);
    // A name with a number kept has been taken before, as have the numbers below it when it last
    // came, and names are never given back: the search goes on from there. Case folding leaves
    // " (N)" as it is.
    const std::optional<int> kept = m_next.find(key);
    if (!kept && m_taken.insert(key))
        return base;
    for (int next = kept.value_or(2);; ++next) {
        const std::string suffix = " (" + std::to_string(next) + ")";
        if (m_taken.insert(key + suffix)) {
            m_next.keep(key, next + 1);
            return base + suffix;
        }
    }
}
