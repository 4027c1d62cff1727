/*
 * Shows errors to the user in a modal box, or passes them to a replacement sink when one is set.
 */
#include "ErrorBox.h"

#include "PlatformError.h"
#include "QtText.h"

#include <QApplication>
#include <QMessageBox>

namespace {

ErrorBox::Sink& sink()
{
    // Created on first use, so it exists however early it is asked for.
    static ErrorBox::Sink instance;
    return instance;
}

} // namespace

QString ErrorBox::Caption() { return QStringLiteral("Кординель"); }

QString ErrorBox::MessageOf(const std::exception& error)
{
    if (dynamic_cast<const PlatformError*>(&error))
        return toQString(error.what());
    return QString::fromUtf8(error.what());
}

void ErrorBox::Show(const QString& message)
{
    if (sink()) {
        sink()(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), Caption(), message);
}

void ErrorBox::ShowCurrentException()
{
    try {
        // Works only inside a catch handler; with no exception in flight, a bare throw ends the
        // program.
        throw;
    } catch (const std::exception& error) {
        Show(MessageOf(error));
    } catch (...) {
        Show(QStringLiteral("Unknown error"));
    }
}

// Returns the previous sink, so that the caller can put it back.
ErrorBox::Sink ErrorBox::SetSink(Sink sink) { return std::exchange(::sink(), std::move(sink)); }
