/*
 * Checks what a screen reader is told as the user moves through the test and the report. The
 * window tests record accessibility events, trigger a key or a click and compare the objects that
 * took focus since the last look, whose names carry the spoken sentence. Because reading the
 * record also empties it, a test calls events.take() to discard what its preparation caused. The
 * last test needs no window and compares the functions that build the sentences with fixed texts.
 */
#include "AccessibleButton.h"
#include "AccessibleEvents.h"
#include "AccessibleFactory.h"
#include "MainFormFixture.h"
#include "ReportIndicators.h"
#include "SpokenTexts.h"

#include <gmock/gmock.h>

namespace {

class MainFormSpeechTest : public MainFormTest {
protected:
    // The factory is installed first, so that it is in place before a test opens the window and
    // asks for accessible objects.
    void SetUp() override
    {
        installAccessibleFactory();
        MainFormTest::SetUp();
    }
    // The objects that took a screen reader's focus, by role and name, in order.
    std::vector<std::string> focused()
    {
        std::vector<std::string> taken;
        // Other kinds of event are dropped here, and since take() empties the record they cannot
        // be looked at afterwards. The 7 below is the length of "Focus: ".
        for (const std::string& event : events.take())
            if (event.starts_with("Focus: "))
                taken.push_back(event.substr(7));
        return taken;
    }
    // The result of the query is used without a check, so the object must have an accessible
    // interface.
    QAccessible::State stateOf(QObject* object) { return QAccessible::queryAccessibleInterface(object)->state(); }

    AccessibleEvents events;
};

TEST_F(MainFormSpeechTest, EachNewQuestionAndIntroductionTakesTheReadersFocus)
{
    open();
    events.take();
    click(form->TestTag);
    // ElementsAre compares the whole list, so a second focus event for the same step would fail as
    // well as a wrong text.
    EXPECT_THAT(focused(), ::testing::ElementsAre(
                               R"~(Filler "Блок 1: Страх. Вступление первого блока. Пробел — продолжить.")~"));
    key(Qt::Key_Space, " ");
    EXPECT_THAT(focused(), ::testing::ElementsAre(R"~(Filler "Вопрос 1 из 99. Вопрос 1.")~"));
    key(Qt::Key_Y, "y");
    // The answer just given is put before the new question in one sentence, so the reader does not
    // get two announcements of which one could cut off the other.
    EXPECT_THAT(focused(), ::testing::ElementsAre(R"~(Filler "Да. Вопрос 2 из 99. Вопрос 2.")~"));
    // A key that changes nothing says nothing again.
    key(Qt::Key_Space, " ");
    EXPECT_THAT(focused(), ::testing::ElementsAre());
    key(Qt::Key_Left);
    EXPECT_THAT(focused(), ::testing::ElementsAre(R"~(Filler "Вопрос 1 из 99. Вопрос 1. Ответ: да.")~"));
    // The answer given is the checked one of the two answer buttons.
    EXPECT_TRUE(stateOf(form->YesBtn).checkable);
    EXPECT_TRUE(stateOf(form->YesBtn).checked);
    EXPECT_FALSE(stateOf(form->NoBtn).checked);
    key(Qt::Key_Right);
    // Question 2 has no answer yet, so the mark must go when the window moves on to it.
    EXPECT_FALSE(stateOf(form->YesBtn).checked);
}

TEST_F(MainFormSpeechTest, TheAnswerGivenIsSaidOnceBeforeWhatFollows)
{
    open();
    click(form->TestTag);
    key(Qt::Key_Space, " ");
    // Stops at 24 so that the cases below can go on to 25, the last question of block 1, and cross
    // into block 2.
    while (form->Progress.CurQuestion < 24)
        key(Qt::Key_Y, "y");
    events.take();
    struct Case {
        const char* name;
        Qt::Key key;
        const char* text;
        std::vector<std::string> told;
    };
    // The cases build on each other: yes leads from 24 to 25, Left back to 24, no to 25 again, the
    // button to the introduction of block 2 and Space to question 26. Reordering them changes the
    // expected texts.
    const Case cases[] = {
        {"yes", Qt::Key_Y, "y", {R"~(Filler "Да. Вопрос 25 из 99. Вопрос 25.")~"}},
        {"back to an answer", Qt::Key_Left, "", {R"~(Filler "Вопрос 24 из 99. Вопрос 24. Ответ: да.")~"}},
        {"a key that changes nothing", Qt::Key_Space, " ", {}},
        {"answered again", Qt::Key_N, "n", {R"~(Filler "Нет. Вопрос 25 из 99. Вопрос 25.")~"}},
        {"a key that changes nothing after an answer", Qt::Key_Space, " ", {}},
        {"the button, before an introduction",
         Qt::Key_unknown,
         "",
         {R"~(Filler "Да. Блок 2: Вина. Второй блок. Пробел — продолжить.")~"}},
        {"Space", Qt::Key_Space, " ", {R"~(Filler "Вопрос 26 из 99. Вопрос 26.")~"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Qt::Key_unknown marks the case that answers with the mouse.
        if (c.key == Qt::Key_unknown)
            click(form->YesBtn);
        else
            key(c.key, c.text);
        EXPECT_EQ(focused(), c.told);
    }

    // The last answer opens the report, which is said after it.
    form.reset();
    // In this mode block 4 can be entered without answering what comes before it, and NextBtn
    // passes over unanswered questions, so question 99 is reached without answering the others.
    open({"devmode"});
    click(form->TestTag);
    key(Qt::Key_Space, " ");
    click(form->BlockTag4);
    key(Qt::Key_Space, " ");
    while (form->Progress.CurQuestion < 99)
        click(form->NextBtn);
    events.take();
    key(Qt::Key_N, "n");
    const std::vector<std::string> taken = focused();
    ASSERT_FALSE(taken.empty());
    // Only the last announcement is compared. It holds the answer and the report in one text, with
    // the report built from the results the window has just computed.
    EXPECT_EQ(taken.back(), "Filler \"Нет. " +
                                reportSpeech(ReportIndicators(form->Content.Keys, form->Results)).toStdString() + "\"");
}

TEST_F(MainFormSpeechTest, YOrNOnAnIntroductionSaysHowToGoOnAtEveryPress)
{
    open();
    click(form->TestTag);
    events.take();
    // The third press is the N key with Cyrillic text. The hint has to come at each of the three,
    // though nothing on the page changes between them.
    for (const auto& [code, text] : {std::pair(Qt::Key_Y, "y"), std::pair(Qt::Key_N, "n"), std::pair(Qt::Key_N, "т")}) {
        SCOPED_TRACE(text);
        key(code, text);
        EXPECT_THAT(focused(), ::testing::ElementsAre(R"~(Filler "Пробел — продолжить.")~"));
    }
    EXPECT_EQ(form->Progress.CurQuestion, 1);
    EXPECT_EQ(form->Progress.MaxQuestion, 1);
    EXPECT_TRUE(form->MsgPan->isVisible());
    key(Qt::Key_Space, " ");
    EXPECT_THAT(focused(), ::testing::ElementsAre(R"~(Filler "Вопрос 1 из 99. Вопрос 1.")~"));
}

// A reader entering the test page reads the labels and texts of the page that no focusable object
// stands for; those that a spoken area says are labels of that area, and so are not read twice.
TEST_F(MainFormSpeechTest, WhatASpokenAreaSaysIsALabelOfIt)
{
    open();
    click(form->TestTag);
    // Lists the relations of one object as text. Relations other than Labelled are kept with the
    // prefix "other", so an unexpected one fails the comparison and is not overlooked.
    const auto labelled = [](QAccessibleInterface* shown) {
        std::vector<std::string> areas;
        for (const auto& [other, relation] : shown->relations(QAccessible::AllRelations))
            areas.push_back((relation == QAccessible::Labelled ? "labels " : "other ") + Describe(other));
        return areas;
    };
    const std::string introduction =
        R"~(labels Filler "Блок 1: Страх. Вступление первого блока. Пробел — продолжить.")~";
    QAccessibleInterface* message = QAccessible::queryAccessibleInterface(form->MsgPan);
    EXPECT_THAT(labelled(message->child(0)), ::testing::ElementsAre(introduction));
    EXPECT_THAT(labelled(QAccessible::queryAccessibleInterface(form->MsgViewer)), ::testing::ElementsAre(introduction));
    EXPECT_THAT(labelled(message->child(2)), ::testing::ElementsAre()) << "the button is no label";
    key(Qt::Key_Space, " ");
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(form->TestPan);
    const std::string question = R"~(labels Filler "Вопрос 1 из 99. Вопрос 1.")~";
    // The numbers are positions among the children of TestPan, so adding or reordering controls on
    // the panel means adjusting them.
    for (const int i : {3, 5}) {
        SCOPED_TRACE(Describe(page->child(i)));
        EXPECT_THAT(labelled(page->child(i)), ::testing::ElementsAre(question));
    }
    EXPECT_EQ(Describe(page->child(5)), R"~(StaticText "Вопрос 1.")~");
    EXPECT_THAT(labelled(QAccessible::queryAccessibleInterface(form->BlockViewer)), ::testing::ElementsAre(question));
}

TEST_F(MainFormSpeechTest, ReportSaysTheMarkedIndicatorsFirst)
{
    open({"devmode"});
    events.take();
    click(form->ReportTag);
    const std::vector<std::string> taken = focused();
    ASSERT_EQ(taken.size(), 1u);
    const std::string expected = reportSpeech(ReportIndicators(form->Content.Keys, form->Results)).toStdString();
    EXPECT_EQ(taken[0], "Filler \"" + expected + "\"");
    // The expected text comes from reportSpeech itself, so its beginning is also checked against a
    // fixed word.
    EXPECT_TRUE(expected.starts_with("Наибольш")) << expected;
}

TEST(SpokenTexts, SayWhatTheWindowShows)
{
    struct Case {
        const char* name;
        QString spoken;
        const char* expected;
    };
    ReportIndicators indicators;
    // Indicators are numbered from 1 to Count, with Count included.
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        indicators[i].Title = Cp1251::fromUtf8("Показатель " + std::to_string(i));
    indicators[3].Marked = true;
    indicators[3].Percent = 80;
    // Copied after indicator 3 was marked, so this set has two marked with an equal 80 and leads
    // to the plural wording.
    ReportIndicators two = indicators;
    two[12].Marked = true;
    two[12].Percent = 80;
    // Runs of spaces and tabs become one space. A full stop is added to "Текст", but "Вопрос?" and
    // "Q." keep their own ending. Without an answer, given as std::nullopt, the "Ответ" part is
    // left out.
    const Case cases[] = {
        {"a new question", questionSpeech(9, Cp1251::fromUtf8("Я  часто\tтревожусь"), std::nullopt),
         "Вопрос 9 из 99. Я часто тревожусь."},
        {"an answered question", questionSpeech(1, Cp1251::fromUtf8("Вопрос?"), true), "Вопрос 1 из 99. Вопрос? Ответ: да."},
        {"answered no", questionSpeech(2, "Q.", false), "Вопрос 2 из 99. Q. Ответ: нет."},
        {"a block", blockSpeech(Cp1251::fromUtf8("Блок 2: Вина"), Cp1251::fromUtf8("Текст")),
         "Блок 2: Вина. Текст. Пробел — продолжить."},
        {"one marked", reportSpeech(indicators),
         "Наибольший показатель: 3. Показатель 3: 80 %. Все 21 показатель — в таблице результатов на вкладке "
         "«Таблица», по строкам."},
        {"two marked", reportSpeech(two),
         "Наибольшие показатели: 3. Показатель 3: 80 %; 12. Показатель 12: 80 %. Все 21 показатель — в таблице "
         "результатов на вкладке «Таблица», по строкам."},
        {"saved", savedSpeech("/home/я/отчет.html"), "Отчет сохранен: /home/я/отчет.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.spoken.toStdString(), c.expected);
    }
}

} // namespace
