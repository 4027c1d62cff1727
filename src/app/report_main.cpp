#include "Fonts.h"
#include "ReportTool.h"
#include "Version.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

// The tool speaks through its own messages and exit status; Qt's notes on the environment
// (no runtime folder, no display) mean nothing to its user.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "kordinel-report: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    // The pictures hold text, which needs a GUI application, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kordinel-report"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    Fonts::install();
    return RunReportTool(QCoreApplication::arguments());
}
