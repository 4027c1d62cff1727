#include "Cp1251.h"
#include "ExecutableDir.h"
#include "FirstPaintExit.h"
#include "FrmMain.h"
#include "KordinelApplication.h"
#include "ProgramIcon.h"
#include "QtText.h"
#include "WindowGrabber.h"

#include <QScreen>
#include <QStyle>
#include <string_view>

int main(int argc, char** argv)
{
    // Used by the installation, before any display is needed.
    if (argc == 3 && std::string_view(argv[1]) == "--write-icon")
        return ProgramIcon().save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;

    KordinelApplication app(argc, argv);
    QStringList options = QCoreApplication::arguments();
    options.removeFirst();
    QString grabFolder;
    if (const qsizetype grab = options.indexOf(QStringLiteral("--grab")); grab >= 0 && grab + 1 < options.size()) {
        grabFolder = options.at(grab + 1);
        options.remove(grab, 2);
    }
    // For the start-up benchmark: the program ends once its window has been painted.
    const bool exitAfterPaint = options.removeAll(QStringLiteral("--exit-after-paint")) > 0;
    std::vector<std::string> arguments;
    for (const QString& option : options)
        arguments.push_back(fromQString(option));

    TMainForm form(ExecutableDir(), std::move(arguments));
    if (exitAfterPaint)
        new FirstPaintExit(form);
    if (!grabFolder.isEmpty()) {
        // A blinking text cursor would make the screen and the window's own picture differ.
        QApplication::setCursorFlashTime(0);
        app.installEventFilter(new WindowGrabber(form, grabFolder));
    }
    form.setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(), form.screen()->availableGeometry()));
    form.show();
    return app.exec();
}
