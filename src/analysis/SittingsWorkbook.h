#pragma once

#include "ExportFile.h"
#include "IndicatorTitles.h"
#include "Sitting.h"

#include <filesystem>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// The sittings as an .xlsx workbook: the sheet "Сеансы" in wide form (a row per sitting: name,
// code, sitting, day as a date cell, group, then the 21 percentages under their numbers) and the
// sheet "Показатели" with each number's title. Written with libxlsxwriter's constant memory, a
// row at a time, so that memory does not grow with the sittings. A sheet holds at most 1,048,575
// sittings; the next one throws EInOutError.
class SittingsWorkbook {
public:
    SittingsWorkbook(const std::filesystem::path& path, const IndicatorTitles& titles);
    SittingsWorkbook(const SittingsWorkbook&) = delete;
    SittingsWorkbook& operator=(const SittingsWorkbook&) = delete;
    ~SittingsWorkbook();

    static constexpr const char* SittingsSheet = "Сеансы";
    static constexpr const char* TitlesSheet = "Показатели";

    void add(const Sitting& sitting);
    void finish();

private:
    void check(int error) const;

    ExportFile m_file;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sittings = nullptr;
    lxw_format* m_dateFormat = nullptr;
    unsigned m_row = 1;
};
