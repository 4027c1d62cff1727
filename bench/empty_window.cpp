// The reference for the start-up benchmark (bench/startup.sh): an empty Qt window of the main
// window's size, shown and painted once, then closed.
#include "FirstPaintExit.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(545, 569);
    window.setWindowTitle(QStringLiteral("empty"));
    new FirstPaintExit(window);
    window.show();
    return app.exec();
}
