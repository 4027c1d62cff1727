/*
 * Answers --help and --version from the raw arguments first, then builds the application object,
 * takes its own options out of Qt's argument list and passes the remaining ones to the main form.
 * The form is placed and shown before the event loop starts, and that loop's result is the exit
 * code.
 */
#include "ContentDir.h"
#include "Cp1251.h"
#include "ErrorText.h"
#include "FileSizeSignal.h"
#include "FileStateStore.h"
#include "FirstPaintExit.h"
#include "FrmMain.h"
#include "KordinelApplication.h"
#include "QtText.h"
#include "StandardOutput.h"
#include "Version.h"
#include "WindowGrabber.h"

#include <QScreen>
#include <QStyle>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

const char* const usage = R"(Использование: kordinel [devmode]
Опросник «Кординель»: 99 утверждений с ответами «да» и «нет» и отчет
по 21 показателю.

  devmode    начать со случайными ответами и открытым отчетом
  --help     показать эту справку и выйти
  --version  показать версию и выйти

Прочие аргументы не учитываются.

Клавиши окна перечислены на его странице «О программе» и в man kordinel.
Ход теста хранится в ~/.local/share/kordinel/progress.txt
($XDG_DATA_HOME/kordinel/progress.txt, если переменная задана).
)";

} // namespace

int main(int argc, char** argv)
{
    ignoreFileSizeSignal();
    // Both answers are printed before any display is needed, so they work on a bare terminal.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument != "--help" && argument != "--version")
            continue;
        // The first of the two options on the command line decides the answer, and a failed write
        // gives exit code 1 with the reason on stderr.
        if (writeStandardOutput(argument == "--help" ? usage : "kordinel " + std::string(ProgramVersion) + "\n"))
            return 0;
        std::fprintf(stderr, "kordinel: не удалось вывести %s: %s\n", argument == "--help" ? "справку" : "версию",
                     systemErrorText(errno).c_str());
        return 1;
    }

    KordinelApplication app(argc, argv);
    // Qt's list exists only once the application object does, and it starts with the program name,
    // which is dropped next.
    QStringList options = QCoreApplication::arguments();
    options.removeFirst();
    QString grabFolder;
    // The folder is the argument after --grab, and both leave the list: "--grab out devmode"
    // leaves "devmode". A --grab in last place has no folder, so it stays in the list and reaches
    // the form.
    if (const qsizetype grab = options.indexOf(QStringLiteral("--grab")); grab >= 0 && grab + 1 < options.size()) {
        grabFolder = options.at(grab + 1);
        options.remove(grab, 2);
    }
    // For the start-up benchmark: the program ends once its window has been painted.
    const bool exitAfterPaint = options.removeAll(QStringLiteral("--exit-after-paint")) > 0;
    std::vector<std::string> arguments;
    for (const QString& option : options)
        arguments.push_back(fromQString(option));

    TMainForm form(contentDir(), std::move(arguments), FileStateStore::openForUser);
    if (exitAfterPaint)
        new FirstPaintExit(form);
    if (!grabFolder.isEmpty()) {
        // A blinking text cursor would make the screen and the window's own picture differ.
        QApplication::setCursorFlashTime(0);
        app.installEventFilter(new WindowGrabber(form, grabFolder));
    }
    // Centres the form within the screen area left free by panels, before it is first shown.
    form.setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(), form.screen()->availableGeometry()));
    form.show();
    return app.exec();
}
