/*
 * Hands each sitting to the CSV, workbook and SPSS writers in that order. An exception from one
 * ends the call before the next is reached.
 */
#include "SittingsExport.h"

SittingsExport::SittingsExport(const std::filesystem::path& folder, const IndicatorTitles& titles,
                               const SavShape& shape)
    : m_csv(folder / CsvName, titles)
    , m_workbook(folder / WorkbookName, titles)
    , m_sav(folder / SavName, titles, shape)
{
}

void SittingsExport::add(const Sitting& sitting)
{
    m_csv.add(sitting);
    m_workbook.add(sitting);
    m_sav.add(sitting);
}

void SittingsExport::finish()
{
    m_csv.finish();
    m_workbook.finish();
    m_sav.finish();
}
