#include "ReportDate.h"

#include <QDate>
#include <QLocale>

std::string ReportDateToday()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}
