#include "ArgumentBytes.h"
#include "FileSizeSignal.h"
#include "Fonts.h"
#include "QtTranslation.h"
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
    ignoreFileSizeSignal();
    // The pictures hold text, which needs a GUI application, but never a display: the tool runs
    // over ssh and from cron whatever platform the environment names. Qt sees only the program's
    // name, so that none of the tool's arguments is taken for one of Qt's own (-platform, -display).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << ArgumentFromBytes(argv[i]);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kordinel-report"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    Fonts::install();
    InstallQtTranslation();
    return RunReportTool(arguments);
}
