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
    void SetUp() override
    {
        installAccessibleFactory();
        MainFormTest::SetUp();
    }
    // The objects that took a screen reader's focus, by role and name, in order.
    std::vector<std::string> focused()
    {
        std::vector<std::string> taken;
        for (const std::string& event : events.take())
            if (event.starts_with("Focus: "))
                taken.push_back(event.substr(7));
        return taken;
    }
    QAccessible::State stateOf(QObject* object) { return QAccessible::queryAccessibleInterface(object)->state(); }

    AccessibleEvents events;
};

TEST_F(MainFormSpeechTest, EachNewQuestionAndIntroductionTakesTheReadersFocus)
{
    open();
    events.take();
    click(form->TestTag);
    EXPECT_THAT(focused(), ::testing::ElementsAre(
                               R"~(Filler "Блок 1: Страх. Вступление первого блока. Пробел — продолжить.")~"));
    key(Qt::Key_Space, " ");
    EXPECT_THAT(focused(), ::testing::ElementsAre(R"~(Filler "Вопрос 1 из 99. Вопрос 1.")~"));
    key(Qt::Key_Y, "y");
    EXPECT_THAT(focused(), ::testing::ElementsAre(R"~(Filler "Вопрос 2 из 99. Вопрос 2.")~"));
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
    EXPECT_FALSE(stateOf(form->YesBtn).checked);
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
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        indicators[i].Title = Cp1251::fromUtf8("Показатель " + std::to_string(i));
    indicators[3].Marked = true;
    indicators[3].Percent = 80;
    ReportIndicators two = indicators;
    two[12].Marked = true;
    two[12].Percent = 80;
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
