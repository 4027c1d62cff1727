#pragma once

// A shown main window over a small content folder, with real mouse, key and wheel input sent
// through its window, the error box and the save dialog answered by the test.

#include "Cp1251.h"
#include "ErrorBox.h"
#include "FrmMain.h"
#include "TKyScrollBar.h"
#include "TKyViewer.h"
#include "TempDataFolder.h"
#include "UButtons.h"

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Questions "Вопрос k.", four blocks of 25, 25, 25 and 24 questions, key i (1 to 21) with the
// questions i, i + 21 and i + 42, key 22 with 64 to 66, and a help text far taller than its viewer.
inline void WriteContent(TempDataFolder& data)
{
    std::vector<std::string> questions;
    for (int k = 1; k <= 99; ++k)
        questions.push_back("Вопрос " + std::to_string(k) + ".");
    data.writeLines("questions.txt", questions);
    data.writeLines("blocks.txt", {"1 25", "Вступление первого блока.", "#", "26 50", "Второй блок.", "#", "51 75",
                                   "Третий блок.", "#", "76 99", "Четвертый блок."});
    std::vector<std::string> keys;
    for (int i = 1; i <= 21; ++i) {
        keys.push_back("Показатель " + std::to_string(i));
        keys.push_back(std::to_string(i) + " " + std::to_string(i + 21) + " " + std::to_string(i + 42));
    }
    keys.push_back("Ответы «нет»");
    keys.push_back("64 65 66");
    data.writeLines("keys.txt", keys);
    std::vector<std::string> help = {"#W"};
    for (int i = 1; i <= 60; ++i) {
        help.push_back("Абзац " + std::to_string(i) + " справки, в котором достаточно слов для двух строк текста.");
        help.push_back("");
    }
    data.writeLines("help.txt", help);
}

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteContent(data);
        previousSink = ErrorBox::setSink([this](const QString& message, const QString& details) {
            errors.push_back(message.toStdString());
            errorDetails.push_back(details.toStdString());
        });
    }
    void TearDown() override
    {
        form.reset();
        ErrorBox::setSink(previousSink);
    }

    TMainForm& open(std::vector<std::string> arguments = {})
    {
        form = std::make_unique<TMainForm>(data.appDir(), std::move(arguments));
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // The pointer starts outside every control.
        QTest::mouseMove(window(), QPoint(540, 565));
        return *form;
    }

    QWindow* window() { return form->windowHandle(); }
    QPoint centreOf(const QWidget* widget) { return widget->mapTo(form.get(), widget->rect().center()); }

    void click(const QWidget* widget) { clickAt(centreOf(widget)); }
    void clickAt(QPoint at)
    {
        QTest::mouseMove(window(), at);
        QTest::mousePress(window(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, at);
    }
    void key(Qt::Key code, const QString& text = {})
    {
        QTest::sendKeyEvent(QTest::Click, window(), code, text, Qt::NoModifier);
    }
    // A turn of the wheel over the given point of the window, delivered as the windowing system
    // delivers it: to the window, which passes it to the widget under the pointer and its parents.
    void wheel(int delta, QPoint at = {300, 300}) { wheelTurn(QPoint(0, delta), Qt::NoScrollPhase, at); }
    void wheelTurn(QPoint angleDelta, Qt::ScrollPhase phase, QPoint at = {300, 300})
    {
        QWheelEvent event(QPointF(at), form->mapToGlobal(QPointF(at)), {}, angleDelta, Qt::NoButton, Qt::NoModifier,
                          phase, false);
        // sendEvent would clear the mark that the event comes from the windowing system.
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(window(), &event);
    }

    // Types text through the window into whatever has the keyboard.
    void type(const QString& text)
    {
        for (QChar c : text)
            key(Qt::Key_A, QString(c));
    }

    // Answers every question from the current one on with the Y key, passing the block messages
    // with Space, until the report page shows.
    void answerAll()
    {
        for (int guard = 0; guard < 200 && !form->ReportPan->isVisible(); ++guard) {
            if (form->MsgPan->isVisible())
                key(Qt::Key_Space, " ");
            else
                key(Qt::Key_Y, "y");
        }
    }

    TempDataFolder data;
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> errors;
    std::vector<std::string> errorDetails;
    ErrorBox::Sink previousSink;
};
