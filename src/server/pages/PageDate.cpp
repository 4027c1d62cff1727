/*
 * Turns an ISO day into a Russian date, and a moment into its local day, which then takes the same
 * path as ISO text.
 */
#include "PageDate.h"

#include <QDate>
#include <QDateTime>
#include <array>

std::string pageDate(const std::string& isoDay)
{
    // The genitive, as a day of a month is said.
    static constexpr std::array<const char*, 12> months = {"января",   "февраля", "марта",  "апреля",
                                                           "мая",      "июня",    "июля",   "августа",
                                                           "сентября", "октября", "ноября", "декабря"};
    const QDate day = QDate::fromString(QString::fromStdString(isoDay), Qt::ISODate);
    // The length is checked too, so a day followed by a time comes back unchanged.
    if (!day.isValid() || isoDay.size() != 10)
        return isoDay;
    // Months count from 1 and the array from 0: "2026-03-05" takes index 2 and gives "5 марта
    // 2026".
    return std::to_string(day.day()) + " " + months.at(std::size_t(day.month() - 1)) + " " + std::to_string(day.year());
}

std::string pageDateOf(std::int64_t seconds)
{
    return pageDate(QDateTime::fromSecsSinceEpoch(seconds).date().toString(Qt::ISODate).toStdString());
}
