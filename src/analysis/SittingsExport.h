#pragma once

#include "SittingsCsv.h"
#include "SittingsSav.h"
#include "SittingsWorkbook.h"

#include <filesystem>

// The three exports for analysis written together into a folder, beside the reports, a sitting
// at a time: sittings.csv, sittings.xlsx and sittings.sav. None of them takes its name before
// finish(), so an export that fails leaves the folder's earlier files as they were.
class SittingsExport {
public:
    static constexpr const char* CsvName = "sittings.csv";
    static constexpr const char* WorkbookName = "sittings.xlsx";
    static constexpr const char* SavName = "sittings.sav";

    SittingsExport(const std::filesystem::path& folder, const IndicatorTitles& titles, const SavShape& shape);

    void add(const Sitting& sitting);
    void finish();

private:
    SittingsCsv m_csv;
    SittingsWorkbook m_workbook;
    SittingsSav m_sav;
};
