/*
 * Writes sittings to a workbook through libxlsxwriter, which opens the ExportFile's temporary file
 * by name and does not use its stream. The constructor fills the header row and the whole sheet of
 * titles, add() appends one row at m_row, and finish() closes the workbook and then commits the
 * file. Library errors pass through check() and become exceptions naming the target.
 */
#include "SittingsWorkbook.h"

#include "ExportColumns.h"

#include <string>
#include <xlsxwriter.h>

namespace {

// The five descriptive columns take 0 to 4, so indicator i stands in column 5 + i - 1: the first
// in 5, the 21st in 25.
constexpr lxw_col_t FirstIndicatorColumn = 5;

} // namespace

SittingsWorkbook::SittingsWorkbook(const std::filesystem::path& path, const IndicatorTitles& titles)
    : m_file(path)
{
    lxw_workbook_options options{};
    // In this mode a row is flushed once a later one is begun, so rows must be written from top to
    // bottom and cannot be revisited.
    options.constant_memory = LXW_TRUE;
    m_workbook = workbook_new_opt(m_file.temporaryPath().c_str(), &options);
    if (!m_workbook)
        m_file.fail("не удалось начать книгу");
    m_sittings = workbook_add_worksheet(m_workbook, SittingsSheet);
    lxw_worksheet* titleSheet = workbook_add_worksheet(m_workbook, TitlesSheet);
    m_dateFormat = workbook_add_format(m_workbook);
    format_set_num_format(m_dateFormat, "yyyy-mm-dd");

    using namespace ExportColumns;
    lxw_col_t column = 0;
    for (const Column& c : {Person, Code, SittingId, Date, Group})
        check(worksheet_write_string(m_sittings, 0, column++, std::string(c.Label).c_str(), nullptr));
    for (int i = 1; i <= IndicatorCount; ++i)
        check(worksheet_write_number(m_sittings, 0, lxw_col_t(FirstIndicatorColumn + i - 1), i, nullptr));
    worksheet_set_column(m_sittings, 0, 0, 30, nullptr);
    worksheet_set_column(m_sittings, 3, 3, 11, nullptr);
    worksheet_freeze_panes(m_sittings, 1, 0);

    check(worksheet_write_string(titleSheet, 0, 0, "N", nullptr));
    check(worksheet_write_string(titleSheet, 0, 1, std::string(Title.Label).c_str(), nullptr));
    for (int i = 1; i <= IndicatorCount; ++i) {
        check(worksheet_write_number(titleSheet, lxw_row_t(i), 0, i, nullptr));
        check(worksheet_write_string(titleSheet, lxw_row_t(i), 1, titles[i].c_str(), nullptr));
    }
    worksheet_set_column(titleSheet, 1, 1, 40, nullptr);
}

// This body runs before m_file is destroyed, so the temporary file is removed only after the
// library has finished writing it.
SittingsWorkbook::~SittingsWorkbook()
{
    // A workbook not finished is closed to free it; the temporary file it writes goes with it.
    if (m_workbook)
        workbook_close(m_workbook);
}

void SittingsWorkbook::add(const Sitting& sitting)
{
    // Row 0 holds the header and m_row starts at 1, so the last row allowed is LXW_ROW_MAX - 1.
    if (m_row >= LXW_ROW_MAX)
        m_file.fail("в листе книги не больше " + std::to_string(LXW_ROW_MAX - 1) + " сеансов");
    const lxw_row_t row = m_row++;
    check(worksheet_write_string(m_sittings, row, 0, sitting.Name.c_str(), nullptr));
    // A missing code or group leaves its cell unwritten; the other columns keep their places
    // because they are numbered explicitly.
    if (sitting.Code)
        check(worksheet_write_string(m_sittings, row, 1, sitting.Code->c_str(), nullptr));
    check(worksheet_write_number(m_sittings, row, 2, double(sitting.Id), nullptr));
    lxw_datetime day{
        int(sitting.Day.year()), int(unsigned(sitting.Day.month())), int(unsigned(sitting.Day.day())), 0, 0, 0};
    check(worksheet_write_datetime(m_sittings, row, 3, &day, m_dateFormat));
    if (sitting.Group)
        check(worksheet_write_string(m_sittings, row, 4, sitting.Group->c_str(), nullptr));
    for (int i = 1; i <= IndicatorCount; ++i)
        check(worksheet_write_number(m_sittings, row, lxw_col_t(FirstIndicatorColumn + i - 1), sitting.percent(i),
                                     nullptr));
}

void SittingsWorkbook::finish()
{
    lxw_workbook* workbook = m_workbook;
    // Closing frees the workbook even when it reports an error, so the pointer is cleared first to
    // keep the destructor from closing it again.
    m_workbook = nullptr;
    check(workbook_close(workbook));
    // The file is complete only after the workbook is closed, so the commit must come last.
    m_file.commit();
}

void SittingsWorkbook::check(int error) const
{
    if (error != LXW_NO_ERROR)
        m_file.fail(lxw_strerror(lxw_error(error)));
}
