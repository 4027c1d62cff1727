#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// What the save dialog for a report is opened with.
struct SaveDialogSettings {
    QString Title;
    QString Filter;
    QString DefaultSuffix;
    QString InitialDir;
};

// Asks for the path of a report's page; nothing when the user cancels. Tests put their own answer
// in place of the modal dialog.
using SaveDialogRunner = std::function<std::optional<QString>(QWidget* parent, const SaveDialogSettings& settings)>;

// Qt's own file dialog (not the desktop's), in save mode, replacing existing files without asking.
std::optional<QString> ExecSaveDialog(QWidget* parent, const SaveDialogSettings& settings);
