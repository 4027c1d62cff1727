#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// What the save dialog for a report is opened with. The first filter is the default one; the
// default suffix follows the filter the user picks.
struct SaveDialogSettings {
    QString Title;
    QStringList Filters;
    QString DefaultSuffix;
    QString InitialDir;
    // The file name the dialog offers, selected so that typing replaces it; empty for none.
    QString InitialName;
};

// The path the user chose and the index of the filter that was selected with it.
struct SaveDialogChoice {
    QString Path;
    int Filter = 0;
};

// Asks for the path of a report; nothing when the user cancels. Tests put their own answer in
// place of the modal dialog.
using SaveDialogRunner =
    std::function<std::optional<SaveDialogChoice>(QWidget* parent, const SaveDialogSettings& settings)>;

// Where the dialog starts: the given Results folder when it exists and the user may write in it,
// otherwise the user's documents folder (or the home folder when there is none), so that the
// first save of a user who does not own the program's folder does not fail.
QString reportFolder(const QString& results);

// Qt's own file dialog (not the desktop's), in save mode, replacing existing files without asking.
std::optional<SaveDialogChoice> execSaveDialog(QWidget* parent, const SaveDialogSettings& settings);
