#include "ArgumentBytes.h"
#include "FileSizeSignal.h"
#include "Fonts.h"
#include "QtTranslation.h"
#include "ServerTool.h"
#include "Version.h"

#include <QGuiApplication>
#include <csignal>
#include <cstdio>

namespace {

void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "kordinel-server: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    ignoreFileSizeSignal();
    std::signal(SIGPIPE, SIG_IGN);
    // The result pictures hold text, which needs a GUI application, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << ArgumentFromBytes(argv[i]);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kordinel-server"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    Fonts::install();
    InstallQtTranslation();
    return RunServerTool(arguments);
}
