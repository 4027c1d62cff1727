/*
 * Turns the current day or an ISO day string into text in the system locale's short format.
 */
#include "ReportDate.h"

#include <QDate>
#include <QLocale>

namespace {

std::string shortDate(const QDate& day) { return QLocale::system().toString(day, QLocale::ShortFormat).toStdString(); }

} // namespace

std::string reportDateToday() { return shortDate(QDate::currentDate()); }

std::optional<std::string> reportDateOf(const std::string& isoDay)
{
    const QDate day = QDate::fromString(QString::fromStdString(isoDay), Qt::ISODate);
    // A day such as 2023-02-30 parses to an invalid date.
    if (!day.isValid())
        return std::nullopt;
    return shortDate(day);
}
