/*
 * Runs the real save dialog and checks that a name typed without a suffix gets the one belonging
 * to the selected filter. The answering code is queued before the dialog opens and works on its
 * widgets by key presses, and the path and filter index it returns are then compared.
 */
#include "SaveDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the real dialog and answers it with keys once it is open.
std::optional<SaveDialogChoice> answerDialog(const SaveDialogSettings& settings,
                                             const std::function<void(QFileDialog&)>& user)
{
    // The timer fires inside the dialog's event loop, since execSaveDialog returns only once the
    // dialog is closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog";
            return;
        }
        user(*dialog);
    });
    return execSaveDialog(nullptr, settings);
}

} // namespace

TEST(SaveDialog, TheDefaultSuffixFollowsTheChosenFilter)
{
    QTemporaryDir dir;
    // The suffix given here is that of the first filter; the second case shows that it does not
    // stick when the filter changes.
    const SaveDialogSettings settings{QStringLiteral("Сохранить отчет"),
                                      {QStringLiteral("Отчеты (*.html)"), QStringLiteral("Отчет PDF (*.pdf)")},
                                      QStringLiteral("html"),
                                      dir.path()};
    struct Case {
        const char* name;
        int downs; // presses of the down key on the filter box
        QString file;
        int filter;
    };
    for (const Case& c : {Case{"the first entry is the default", 0, QStringLiteral("report1.html"), 0},
                          Case{"the PDF entry", 1, QStringLiteral("report1.pdf"), 1}}) {
        SCOPED_TRACE(c.name);
        const auto choice = answerDialog(settings, [&](QFileDialog& dialog) {
            // These are the object names inside Qt's own file dialog; a native platform dialog
            // would have no such child widgets.
            auto* filters = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(filters && name);
            EXPECT_EQ(filters->currentText(), QStringLiteral("Отчеты (*.html)"));
            filters->setFocus();
            // One press moves from entry 0 to entry 1, so "report1" is expected to become
            // "report1.pdf"; with no press it becomes "report1.html".
            for (int k = 0; k < c.downs; ++k)
                QTest::keyClick(filters, Qt::Key_Down);
            name->setFocus();
            QTest::keyClicks(name, QStringLiteral("report1"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        // A cancelled dialog would leave nothing to read the path and filter from.
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->Path.toStdString(), dir.filePath(c.file).toStdString());
        EXPECT_EQ(choice->Filter, c.filter);
    }
}
