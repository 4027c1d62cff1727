/*
 * Drives the real modal box in the ways a user can leave it and checks the choice that comes back.
 * Each case supplies an action, which answerBox schedules before the box opens and runs from the
 * box's own event loop. Only the button for starting over may give StartOver.
 */
#include "ResumeDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Opens the real box and lets `user` act on it once it is up.
ResumeChoice answerBox(const std::function<void(QMessageBox&)>& user, QString* text = nullptr)
{
    // Must be queued before execResumeDialog, which blocks until the box closes. The captured
    // references stay valid because this function does not return before then.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Title and text are copied before the action, which closes the box, and joined with a bar
        // so that one comparison covers both.
        if (text)
            *text = box->windowTitle() + "|" + box->text();
        user(*box);
    });
    return execResumeDialog(nullptr, {QStringLiteral("Продолжить незаконченный тест?"), QStringLiteral("Продолжить")});
}

// Finds a button by its exact caption, or returns null when none has it.
QPushButton* buttonCaptioned(QMessageBox& box, const QString& caption)
{
    for (QAbstractButton* button : box.buttons())
        if (button->text() == caption)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

} // namespace

TEST(ResumeDialogTest, OnlyStartingOverDiscardsTheAnswers)
{
    struct Case {
        const char* name;
        std::function<void(QMessageBox&)> user;
        ResumeChoice expected;
    };
    const Case cases[] = {
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, ResumeChoice::Keep},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, ResumeChoice::Keep},
        {"closed", [](QMessageBox& box) { box.close(); }, ResumeChoice::Keep},
        {"Продолжить", [](QMessageBox& box) { buttonCaptioned(box, "Продолжить")->click(); }, ResumeChoice::Keep},
        {"Начать заново", [](QMessageBox& box) { buttonCaptioned(box, "Начать заново")->click(); },
         ResumeChoice::StartOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        EXPECT_EQ(answerBox(c.user, &text), c.expected);
        EXPECT_EQ(text, QStringLiteral("Кординель|Продолжить незаконченный тест?"));
    }
}
