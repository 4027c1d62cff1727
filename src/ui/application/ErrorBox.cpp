/*
 * Takes an error to the sink if one is set, otherwise to a modal message box. Each way in ends in
 * the show() that takes two strings.
 */
#include "ErrorBox.h"

#include "ErrorText.h"

#include <QApplication>
#include <QMessageBox>

namespace {

ErrorBox::Sink& sink()
{
    static ErrorBox::Sink instance;
    return instance;
}

} // namespace

QString ErrorBox::Caption() { return QStringLiteral("Кординель"); }

void ErrorBox::show(const PlatformError& error)
{
    QString details;
    if (!error.File.empty()) {
        details = QStringLiteral("Файл ") + QString::fromStdString(error.File.generic_string());
        // A line of 0 or less leaves just the file name in the details.
        if (error.Line > 0)
            details += QStringLiteral(", строка ") + QString::number(error.Line);
    }
    show(QString::fromUtf8(error.what()), details);
}

void ErrorBox::show(const QString& message, const QString& details)
{
    if (sink()) {
        sink()(message, details);
        return;
    }
    QMessageBox box(QMessageBox::Critical, Caption(), message, QMessageBox::Ok, QApplication::activeWindow());
    box.setDetailedText(details);
    box.exec();
}

void ErrorBox::showCurrentException()
{
    show(currentError());
}

// The parameter hides the function of the same name, hence the :: to reach the stored sink.
ErrorBox::Sink ErrorBox::setSink(Sink sink) { return std::exchange(::sink(), std::move(sink)); }
