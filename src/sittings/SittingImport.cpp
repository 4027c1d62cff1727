/*
 * Turns a results file into sittings: readFile loads the bytes and reports a failed load, and read
 * picks the XML or the CSV reader by how the text begins. The day and percent checks serve the
 * readers field by field and refuse through fail, so that a message names the file and, where
 * there is one, the line.
 */
#include "SittingImport.h"

#include "ErrorText.h"
#include "EscapeControls.h"
#include "FileMessage.h"
#include "SittingDay.h"
#include "SummaryCsvImport.h"
#include "SummaryXmlImport.h"
#include "WholeFile.h"

#include <cerrno>

ImportedSittings SittingImport::readFile(const std::filesystem::path& path)
{
    const WholeFile file = readWholeFile(path, MaxFileBytes);
    // Tested before the general branch, which would give the system's wording instead of the
    // limit.
    if (file.Error == EFBIG)
        throw ImportError(fileMessage("Файл не прочитан", path, "он больше 256 МБ"));
    if (file.Error != 0)
        throw ImportError(fileMessage("Файл не прочитан", path, systemErrorText(file.Error)));
    return read(file.Bytes, path.string());
}

ImportedSittings SittingImport::read(std::string_view bytes, const std::string& name)
{
    const std::string_view text = withoutByteOrderMark(bytes);
    if (text.starts_with("<?xml"))
        return SummaryXmlImport::read(text, name);
    // Passed with the byte-order mark still on, since the CSV reader strips it itself.
    return SummaryCsvImport::read(bytes, name);
}

std::chrono::year_month_day SittingImport::day(std::string_view text, const std::string& name, int line)
{
    if (const std::optional<std::chrono::year_month_day> day = SittingDay::parse(text))
        return *day;
    // fail is noreturn, so no value is needed after it.
    fail(name, line,
         "дата «" + escapeControls(std::string(text)) +
             "» не распознана: нужна ДД.ММ.ГГГГ, ДД.ММ.ГГ, ГГГГ-ММ-ДД или «9 Mar 2026»");
}

std::int32_t SittingImport::percent(std::string_view text, const std::string& name, int line)
{
    std::int32_t value = 0;
    // Three characters at most keep the value from overflowing. "007" is read as 7, while "101",
    // "+5" and an empty field are refused.
    bool digits = !text.empty() && text.size() <= 3;
    for (std::size_t i = 0; digits && i < text.size(); ++i) {
        digits = text[i] >= '0' && text[i] <= '9';
        value = value * 10 + (text[i] - '0');
    }
    if (!digits || value > 100)
        fail(name, line, "«" + escapeControls(std::string(text)) + "» — не процент от 0 до 100");
    return value;
}

void SittingImport::fail(const std::string& name, int line, const std::string& reason)
{
    std::string where = line > 0 ? "строка " + std::to_string(line) + ": " : std::string();
    throw ImportError(fileMessage("Файл не прочитан", name, where + reason));
}
