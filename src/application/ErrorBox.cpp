/*
 * Turns exceptions into a message with optional file details, and shows both in a modal box or
 * hands them to an installed sink. ShowCurrentException feeds MessageOf and DetailsOf into Show,
 * which picks the outlet.
 */
#include "ErrorBox.h"

#include "PlatformError.h"
#include "QtText.h"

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

QString ErrorBox::MessageOf(const std::exception& error)
{
    // A PlatformError's text goes through toQString, while other exceptions' texts are read as
    // UTF-8.
    if (dynamic_cast<const PlatformError*>(&error))
        return toQString(error.what());
    return QString::fromUtf8(error.what());
}

QString ErrorBox::DetailsOf(const std::exception& error)
{
    const auto* platformError = dynamic_cast<const PlatformError*>(&error);
    if (!platformError || platformError->File.empty())
        return {};
    QString details = QStringLiteral("Файл ") + QString::fromStdString(platformError->File.generic_string());
    // A line number of zero or below is left out, so the details name just the file.
    if (platformError->Line > 0)
        details += QStringLiteral(", строка ") + QString::number(platformError->Line);
    return details;
}

void ErrorBox::Show(const QString& message, const QString& details)
{
    if (sink()) {
        sink()(message, details);
        return;
    }
    QMessageBox box(QMessageBox::Critical, Caption(), message, QMessageBox::Ok, QApplication::activeWindow());
    box.setDetailedText(details);
    box.exec();
}

// Call only from inside a catch block: with no exception being handled, the bare throw ends the
// program.
void ErrorBox::ShowCurrentException()
{
    try {
        throw;
    } catch (const std::exception& error) {
        Show(MessageOf(error), DetailsOf(error));
    } catch (...) {
        Show(QStringLiteral("Unknown error"));
    }
}

// Returns the previous sink so that a caller can put it back; an empty sink brings the message box
// back.
ErrorBox::Sink ErrorBox::SetSink(Sink sink) { return std::exchange(::sink(), std::move(sink)); }
