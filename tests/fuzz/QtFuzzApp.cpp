#include "QtFuzzApp.h"

#include "Fonts.h"

#include <QApplication>
#include <cstdlib>

void startQtFuzzApp()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "kordinel-fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: libFuzzer ends the process with exit(), and Qt's own globals go first.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    Fonts::install();
}
