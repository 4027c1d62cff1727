/*
 * Sets up what the windows rely on (fonts, Qt's translation, accessibility) and runs the delivery
 * of every event under a guard.
 */
#include "KordinelApplication.h"

#include "AccessibleFactory.h"
#include "ErrorBox.h"
#include "Fonts.h"

#include <QLibraryInfo>
#include <QTranslator>

KordinelApplication::KordinelApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("kordinel"));
    Fonts::install();
    LoadQtTranslation();
    InstallAccessibleFactory();
}

bool KordinelApplication::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    // When an error cuts the delivery short, result stays false and the event counts as not
    // handled.
    RunGuarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}

QTranslator* KordinelApplication::LoadQtTranslation(const QString& folder)
{
    // Owned by the application from the start; only a failed load or installation deletes it here.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    if (!translator->load(QStringLiteral("qtbase_ru"), from) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
