#pragma once

#include <QString>

class QTranslator;

// Installs Qt's own Russian texts (qtbase_ru.qm from the given folder, by default Qt's
// translations folder): its dialogs and boxes, its file errors and its command-line messages.
// Returns the installed translator, owned by the application; nothing, and nothing changes, when
// the file is missing. Call once the application object exists.
QTranslator* installQtTranslation(const QString& folder = {});
