#pragma once

#include "ImportedSittings.h"

#include <string>
#include <string_view>

// A summary.csv as `kordinel-report --batch` and the server's export write it: a header
// "ФИО;Дата;Отчет;" with the 21 titles and "Отмеченные;Ответы", then a row per report. It may
// have been saved again by a spreadsheet: in Windows-1251 instead of UTF-8, with ',' or tabs
// between the fields, with or without the byte-order mark.
class SummaryCsvImport {
public:
    static constexpr std::size_t FieldCount = 3 + IndicatorCount + 2;

    static ImportedSittings read(std::string_view bytes, const std::string& name);
};
