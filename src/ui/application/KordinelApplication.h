#pragma once

#include <QApplication>

// The application object. Besides the window's own guards, an error that escapes from any event
// ends that event only: it is shown in the error box and the message loop goes on.
class KordinelApplication : public QApplication {
public:
    KordinelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
