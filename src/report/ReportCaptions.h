#pragma once

#include <string_view>

// The captions that the report's HTML page, its PDF and the table picture share, in UTF-8.
namespace ReportCaptions {

inline constexpr std::string_view Heading = "Кординель: результаты теста";
inline constexpr std::string_view Name = "Ваше ФИО";
inline constexpr std::string_view Date = "Дата";
inline constexpr std::string_view Graph = "Итоговый график";
inline constexpr std::string_view Table = "Таблица показателей";
inline constexpr std::string_view NumberColumn = "N";
inline constexpr std::string_view TitleColumn = "Показатель";
inline constexpr std::string_view ValueColumn = "%";

} // namespace ReportCaptions
