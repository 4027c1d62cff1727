#include "HeadlessMain.h"

#include "ArgumentBytes.h"
#include "FileSizeSignal.h"
#include "Fonts.h"
#include "QtTranslation.h"
#include "Version.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

const char* programName = "";

// The program speaks through its own messages and exit status; Qt's notes on the environment
// (no runtime folder, no display) mean nothing to its user.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s: %s\n", programName, qPrintable(message));
}

} // namespace

int runHeadless(int argc, char** argv, const char* name, int (*run)(const QStringList& arguments))
{
    programName = name;
    ignoreFileSizeSignal();
    // The pictures hold text, which needs a GUI application, but never a display: the programs run
    // over ssh and from cron whatever platform the environment names. Qt sees only the program's
    // name, so that none of the arguments is taken for one of Qt's own (-platform, -display).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << argumentFromBytes(argv[i]);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf8(name));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    Fonts::install();
    installQtTranslation();
    return run(arguments);
}
