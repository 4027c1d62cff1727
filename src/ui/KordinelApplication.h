#pragma once

#include <QApplication>

class QTranslator;

// The application object. Besides the window's own guards, an error that escapes from any event
// ends that event only: it is shown in the error box and the message loop goes on.
class KordinelApplication : public QApplication {
public:
    KordinelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Installs Qt's own Russian texts (qtbase_ru.qm from the given folder, by default Qt's
    // translations folder) for its dialogs and boxes. Returns the installed translator, owned by
    // the application; nothing, and nothing changes, when the file is missing.
    static QTranslator* LoadQtTranslation(const QString& folder = {});
};
