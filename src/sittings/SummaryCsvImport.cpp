/*
 * Parses a summary table into titles and sittings. Lines are gathered into a record until its
 * quotes close; the first record settles the separator and gives the titles, and each later one
 * becomes a sitting once its name, day and percentages pass. A refusal is thrown, so a table read
 * halfway is not returned, and its message gives the line where the record began.
 */
#include "SummaryCsvImport.h"

#include "Cp1251.h"
#include "CsvText.h"
#include "EscapeControls.h"
#include "SittingImport.h"
#include "TextLines.h"
#include "WholeFile.h"

#include <optional>

namespace {

constexpr std::string_view NameColumn = "ФИО";

// The name as it was before the summary kept a spreadsheet from taking it for a formula.
std::string unguarded(std::string name)
{
    // The apostrophe goes only when guarding the rest would put it back, so a name that has one of
    // its own keeps it.
    if (name.size() > 1 && name[0] == '\'' && CsvText::formulaGuarded(name.substr(1)) == name)
        name.erase(0, 1);
    return name;
}

std::optional<char> separatorOf(std::string_view header)
{
    // A header of the column's name alone has no character after it to read as the separator.
    if (!header.starts_with(NameColumn) || header.size() == NameColumn.size())
        return std::nullopt;
    const char separator = header[NameColumn.size()];
    if (separator != ';' && separator != ',' && separator != '\t')
        return std::nullopt;
    return separator;
}

} // namespace

ImportedSittings SummaryCsvImport::read(std::string_view bytes, const std::string& name)
{
    const std::string_view body = withoutByteOrderMark(bytes);
    // Windows-1251 is assumed only when the bytes are not valid UTF-8. From here on the text is
    // UTF-8, as the column names compared below are.
    const std::string text = Cp1251::isValidUtf8(body) ? std::string(body) : Cp1251::toUtf8(body);

    ImportedSittings imported;
    std::optional<char> separator;
    std::string record;
    int number = 0, start = 0;
    bool headerRead = false;
    for (const std::string_view line : TextLines(text)) {
        ++number;
        // Empty lines between records are skipped but still counted; inside an open quoted field
        // they belong to its text.
        if (record.empty() && line.empty())
            continue;
        if (record.empty())
            start = number;
        else
            record += "\n";
        record += line;
        // Looked for once, in the first line that is not empty, and before endsInQuotes and split,
        // which both need it.
        if (!separator && !(separator = separatorOf(record)))
            SittingImport::fail(name, start,
                                "это не сводка summary.csv: первая строка должна начинаться с «ФИО;Дата;Отчет»");
        // A quote is still open, so the record goes on with the next line.
        if (CsvText::endsInQuotes(record, *separator))
            continue;
        const std::optional<std::vector<std::string>> fields = CsvText::split(record, *separator);
        // Cleared before the next line, because an empty record is how the loop knows that a new
        // one starts and how the check after it knows that no quote was left open.
        record.clear();
        if (!fields || fields->size() != FieldCount)
            SittingImport::fail(name, start,
                                "нужно " + std::to_string(FieldCount) + " полей, а их " +
                                    std::to_string(fields ? fields->size() : 0));
        if (!headerRead) {
            headerRead = true;
            if ((*fields)[0] != NameColumn || (*fields)[1] != "Дата" || (*fields)[2] != "Отчет" ||
                (*fields)[FieldCount - 2] != "Отмеченные" || (*fields)[FieldCount - 1] != "Ответы")
                SittingImport::fail(name, start, "это не сводка summary.csv: не те названия столбцов");
            // Name, day and report take fields 0 to 2, so indicator 1 is in field 3 and indicator
            // 21 in field 23. Rows below follow the same order.
            for (int i = 1; i <= IndicatorCount; ++i)
                imported.Titles.at(std::size_t(i - 1)) = (*fields)[std::size_t(2 + i)];
            continue;
        }
        Sitting sitting;
        sitting.Name = unguarded((*fields)[0]);
        if (sitting.Name.empty())
            SittingImport::fail(name, start, "нет ФИО");
        sitting.Day = SittingImport::day((*fields)[1], name, start);
        for (int i = 1; i <= IndicatorCount; ++i)
            sitting.Percents.at(std::size_t(i - 1)) =
                SittingImport::percent((*fields)[std::size_t(2 + i)], name, start);
        imported.Sittings.push_back(std::move(sitting));
    }
    // Text left here is a record whose quotes never closed; start points to the line where it
    // opened.
    if (!record.empty())
        SittingImport::fail(name, start, "кавычки поля не закрыты до конца файла");
    // Reached without a separator only when no line had text. A header without rows passes and
    // gives titles and no sittings.
    if (!separator)
        SittingImport::fail(name, 0, "файл пуст");
    return imported;
}
