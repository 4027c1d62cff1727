/*
 * Runs Qt's modal save dialog and returns the chosen path, or nothing.
 */
#include "SaveDialog.h"

#include <QFileDialog>

std::optional<QString> ExecSaveDialog(QWidget* parent, const SaveDialogSettings& settings)
{
    QFileDialog dialog(parent, settings.Title, settings.InitialDir, settings.Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added to a name typed without an extension.
    dialog.setDefaultSuffix(settings.DefaultSuffix);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    // An accepted dialog without a selection counts as cancelled, which also protects
    // constFirst().
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
