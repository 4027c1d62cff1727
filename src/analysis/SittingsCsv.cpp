/*
 * Turns each sitting into one CSV row per indicator and gathers the rows in m_rows, which starts
 * with the byte order mark and the header. add() passes the buffer to the ExportFile when it grows
 * large; finish() writes the rest and commits.
 */
#include "SittingsCsv.h"

#include "CsvText.h"
#include "ExportColumns.h"
#include "SittingDay.h"
#include "WholeFile.h"

namespace {

constexpr std::size_t FlushAt = 64 * 1024;

std::string csvQuoted(std::string_view text)
{
    // The formula guard is applied before quoting, so its apostrophe lands inside the quotes. A
    // text a"b becomes "a""b".
    std::string field = "\"";
    for (const char c : CsvText::formulaGuarded(text)) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

// A missing text gives nothing at all, while a present but empty one gives a pair of quotes.
std::string optionalText(const std::optional<std::string>& text) { return text ? csvQuoted(*text) : std::string(); }

} // namespace

SittingsCsv::SittingsCsv(const std::filesystem::path& path, IndicatorTitles titles)
    : m_file(path)
    , m_titles(std::move(titles))
{
    m_rows = std::string(Utf8ByteOrderMark) + header();
}

std::string SittingsCsv::header()
{
    using namespace ExportColumns;
    std::string line;
    for (const Column& column : {Person, Code, SittingId, Date, Group, Indicator, Title, Percent}) {
        line += line.empty() ? "" : ",";
        line += column.Name;
    }
    return line + "\r\n";
}

void SittingsCsv::add(const Sitting& sitting)
{
    const std::string start = csvQuoted(sitting.Name) + "," + optionalText(sitting.Code) + "," +
                              std::to_string(sitting.Id) + "," + SittingDay::iso(sitting.Day) + "," +
                              optionalText(sitting.Group) + ",";
    for (int i = 1; i <= IndicatorCount; ++i)
        m_rows += start + std::to_string(i) + "," + csvQuoted(m_titles[i]) + "," + std::to_string(sitting.percent(i)) +
                  "\r\n";
    if (m_rows.size() >= FlushAt) {
        m_file.write(m_rows);
        m_rows.clear();
    }
}

void SittingsCsv::finish()
{
    // The remaining rows must go out before commit(), which closes the file.
    m_file.write(m_rows);
    m_rows.clear();
    m_file.commit();
}
