/*
 * Checks that installQtTranslation turns the texts of Qt's own dialogs Russian, and that a folder
 * without the file gives a null translator and leaves them English. Installed translators act on
 * the whole application, so the first test takes its own out again.
 */
#include "QtTranslation.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

TEST(QtTranslationTest, QtsOwnButtonsSpeakRussian)
{
    QTranslator* translator = installQtTranslation();
    ASSERT_TRUE(translator) << "qtbase_ru.qm is missing from Qt's translations folder";
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text().remove('&'), QStringLiteral("Сохранить"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Отмена"));
    // The ampersand is part of the lookup key here; it marks a shortcut letter and is stripped
    // only from the answer.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:").remove('&'), QStringLiteral("Имя файла:"));
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

TEST(QtTranslationTest, WithoutTheFileTheProgramStaysInQtsEnglish)
{
    EXPECT_FALSE(installQtTranslation(QStringLiteral("/nonexistent")));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Cancel"));
}
