/*
 * Sets up fonts, translation and accessibility once QApplication exists, and guards event
 * delivery.
 */
#include "KordinelApplication.h"

#include "AccessibleFactory.h"
#include "ErrorBox.h"
#include "Fonts.h"
#include "QtTranslation.h"

KordinelApplication::KordinelApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("kordinel"));
    Fonts::install();
    installQtTranslation();
    installAccessibleFactory();
}

bool KordinelApplication::notify(QObject* receiver, QEvent* event)
{
    // Stays false when a handler throws: the error is shown and the event loop goes on.
    bool result = false;
    runGuarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}
