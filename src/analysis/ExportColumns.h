#pragma once

#include <string>
#include <string_view>

// The columns of the exports for analysis. Their names are plain ASCII, valid as names in R, SPSS
// and spreadsheets alike; their Russian labels go where a format has room for them (the
// workbook's header, SPSS's variable labels).
namespace ExportColumns {

struct Column {
    std::string_view Name;
    std::string_view Label;
};

inline constexpr Column Person{"person", "ФИО"};
inline constexpr Column Code{"code", "Код"};
inline constexpr Column SittingId{"sitting", "Сеанс"};
inline constexpr Column Date{"date", "Дата"};
inline constexpr Column Group{"group", "Группа"};
inline constexpr Column Indicator{"indicator", "Номер показателя"};
inline constexpr Column Title{"title", "Показатель"};
inline constexpr Column Percent{"percent", "Процент"};

// Indicator i in the wide form: ind01 … ind21.
std::string indicatorName(int indicator);

} // namespace ExportColumns
