#pragma once

#include <QStringList>

// The start of a program that draws pictures but never shows a window (the report tool, the
// server): a GUI application on the offscreen platform, the fonts and Qt's Russian texts, then
// `run` with the program's arguments. `name` prefixes what Qt itself has to say.
int runHeadless(int argc, char** argv, const char* name, int (*run)(const QStringList& arguments));
