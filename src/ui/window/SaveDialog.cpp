#include "SaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <unistd.h>

QString reportFolder(const QString& results)
{
    // access() asks the system itself, which knows about the user's groups and read-only mounts.
    if (QFileInfo(results).isDir() && ::access(QFile::encodeName(results).constData(), W_OK | X_OK) == 0)
        return results;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

namespace {

// "Отчет PDF (*.pdf)" gives "pdf"; a filter without one pattern of that form gives nothing.
QString suffixOf(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^ ()*]+)\\)$"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

std::optional<SaveDialogChoice> execSaveDialog(QWidget* parent, const SaveDialogSettings& settings)
{
    QFileDialog dialog(parent, settings.Title, settings.InitialDir, settings.Filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(settings.DefaultSuffix);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const QString suffix = suffixOf(filter);
        dialog.setDefaultSuffix(suffix.isEmpty() ? settings.DefaultSuffix : suffix);
    });
    if (!settings.InitialName.isEmpty()) {
        dialog.selectFile(settings.InitialName);
        // The whole name is selected once the dialog shows, so that a path typed replaces it.
        QTimer::singleShot(0, &dialog, [&dialog] {
            if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->selectAll();
        });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return SaveDialogChoice{dialog.selectedFiles().constFirst(),
                            std::max(0, int(settings.Filters.indexOf(dialog.selectedNameFilter())))};
}
