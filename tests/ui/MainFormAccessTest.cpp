/*
 * Checks what a screen reader gets from the main window by opening it, driving it with mouse, keys
 * or accessible actions, and comparing the accessible tree and the recorded events with expected
 * text lines. Tests read structure through root(), page() and of(), which return the accessible
 * interfaces of the window, the page shown and a given control. Events pile up in one shared
 * recorder, so a test takes and drops the earlier ones just before the step it examines. Expected
 * strings hold role, name and states, and must match exactly.
 */
#include "AccessibleEvents.h"
#include "AccessibleFactory.h"
#include "AccessibleTree.h"
#include "MainFormFixture.h"
#include "ReportIndicators.h"
#include "SpokenTexts.h"

#include <QLineEdit>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class MainFormAccessTest : public MainFormTest {
protected:
    // The factory is installed before the base set-up, and the form is created later still, in
    // open(), so no interface of the form is asked for before the factory is in place.
    void SetUp() override
    {
        installAccessibleFactory();
        MainFormTest::SetUp();
    }

    QAccessibleInterface* root() { return QAccessible::queryAccessibleInterface(form.get()); }
    QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
    // The child of the window that is the page shown, after the row of page tags.
    QAccessibleInterface* page() { return root()->child(1); }

    // Goes through the accessible action only, with no pointer or key event. The assertion leaves
    // just this helper when the control offers no actions, and the calling test then runs on with
    // a failure recorded.
    void press(QObject* control)
    {
        QAccessibleInterface* iface = of(control);
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    void shortcut(Qt::Key code, Qt::KeyboardModifiers modifiers)
    {
        QTest::sendKeyEvent(QTest::Click, window(), code, QString(), modifiers);
    }
    // Leaves the window on the first question: the test tag brings up the message of block 1, and
    // the continue button closes it. Needs a form already opened.
    void passMessage()
    {
        click(form->TestTag);
        click(form->ContinueBtn);
    }

    // Made before the window, so that the window is built while a reader listens, as it is when
    // a screen reader is running at start.
    AccessibleEvents events;
};

::testing::AssertionResult Holds(const std::vector<std::string>& events, const std::string& event)
{
    // The whole string must be equal, so an event with one more or one fewer state word does not
    // count. Position and repeats are ignored, which suits steps that send many events; tests that
    // care about order or extra events use ElementsAre instead.
    if (std::find(events.begin(), events.end(), event) != events.end())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "no \"" << event << "\" among:";
    for (const std::string& sent : events)
        failure << "\n  " << sent;
    return failure;
}

// Two leading spaces stand for one level of depth: the three tabs lie inside the tag row, the
// texts inside the page's pane. The order of the lines is the reading order and is compared as
// such.
const std::vector<std::string> AboutPage = {
    R"~(PageTabList)~",
    R"~(  PageTab "О программе" selected)~",
    R"~(  PageTab "Тест")~",
    R"~(  PageTab "Отчет" disabled)~",
    R"~(Pane "О программе")~",
    R"~(  StaticText "Кординель")~",
    "  StaticText Label5",
    R"~(  StaticText "Авторский коллектив:")~",
    R"~(  StaticText "Научный руководитель")~",
    R"~(  StaticText "Проект Кординель")~",
    R"~(  StaticText "Помощник руководителя")~",
    R"~(  StaticText "участники проекта")~",
    R"~(  StaticText "Дизайнер и программист")~",
    R"~(  StaticText "участники проекта")~",
    "  StaticText Label8",
    R"~(  Document "Справка")~",
    R"~(  ScrollBar)~",
};

TEST_F(MainFormAccessTest, AboutPageIsReadTagsFirstThenTopToBottom)
{
    open();
    EXPECT_EQ(root()->role(), QAccessible::Window);
    EXPECT_EQ(root()->text(QAccessible::Name).toStdString(), "Кординель");
    // The version and the notice are read as they are written.
    std::vector<std::string> expected = AboutPage;
    // Only the lines ending in Label5 and Label8 are rewritten, with the captions of the live
    // labels, so the test need not repeat their wording. A rewritten line ends in a quotation
    // mark, so the second check cannot catch what the first one produced.
    for (std::string& line : expected) {
        if (line.ends_with("Label5"))
            line = "  StaticText \"" + Cp1251::toUtf8(form->Label5->Caption()) + "\"";
        if (line.ends_with("Label8"))
            line = "  StaticText \"" + Cp1251::toUtf8(form->Label8->Caption()) + "\"";
    }
    EXPECT_THAT(Tree(root()), ElementsAreArray(expected));
    for (int i = 0; i < root()->childCount(); ++i) {
        SCOPED_TRACE(i);
        // Interfaces are compared as pointers, so asking for the same child twice has to give the
        // same object. The same holds for the parent and hit-test checks below.
        EXPECT_EQ(root()->indexOfChild(root()->child(i)), i);
        EXPECT_EQ(root()->child(i)->parent(), root());
    }
    QAccessibleInterface* label = page()->child(0);
    const QRect bounds = form->Label4->boundsRect();
    // The label's bounds are relative to its panel, while accessible rectangles are in screen
    // coordinates, hence the mapping of the top left corner. The size stays as it is.
    EXPECT_EQ(label->rect(), QRect(form->AboutPan->mapToGlobal(bounds.topLeft()), bounds.size()));
    EXPECT_EQ(page()->childAt(label->rect().center().x(), label->rect().center().y()), label);
}

TEST_F(MainFormAccessTest, TheTagRowFindsEachTabByIndexAndByPoint)
{
    open();
    QAccessibleInterface* row = root()->child(0);
    ASSERT_EQ(row->role(), QAccessible::PageTabList);
    EXPECT_EQ(row->parent(), root());
    EXPECT_EQ(row->window(), form->windowHandle());
    const std::vector<TKyPageTag*> tags = {form->AboutTag, form->TestTag, form->ReportTag};
    ASSERT_EQ(row->childCount(), int(tags.size()));
    for (std::size_t i = 0; i < tags.size(); ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* tab = of(tags[i]);
        EXPECT_EQ(row->child(int(i)), tab);
        EXPECT_EQ(row->indexOfChild(tab), int(i));
        EXPECT_EQ(tab->parent(), row);
        const QPoint centre = tab->rect().center();
        EXPECT_EQ(row->childAt(centre.x(), centre.y()), tab);
    }
    // Three tabs have the indexes 0 to 2, so index 3 is the first one out of range and must give
    // null rather than the page that follows the row.
    EXPECT_EQ(row->child(int(tags.size())), nullptr);
    EXPECT_EQ(row->indexOfChild(page()), -1);
    const QRect united = row->rect();
    // QRect::right() is the last column inside the rectangle, so one more is the nearest point
    // outside the row.
    EXPECT_EQ(row->childAt(united.right() + 1, united.center().y()), nullptr);
}

TEST_F(MainFormAccessTest, HelpIsPlainTextAndItsScrollingAValue)
{
    open();
    QAccessibleInterface* help = of(form->HelpViewer);
    ASSERT_NE(help->textInterface(), nullptr);
    QAccessibleTextInterface& text = *help->textInterface();
    const QString all = text.text(0, text.characterCount());
    EXPECT_TRUE(all.startsWith(QStringLiteral("Абзац 1 справки, в котором достаточно"))) << all.left(80).toStdString();
    // The help file begins with a line "#W"; neither that line nor its sign may reach the reader.
    EXPECT_FALSE(all.contains(u'#'));
    EXPECT_TRUE(all.contains(QStringLiteral("текста.\n\nАбзац 2 справки"))) << all.left(200).toStdString();
    // Line breaks stand between the viewer's lines and not after the last one: n lines give n - 1
    // breaks. Lines wrapped by the viewer count as lines of their own.
    EXPECT_EQ(all.count(u'\n') + 1, int(form->HelpViewer->Lines().size()));
    // The first line's first letter is at the viewer's top left.
    EXPECT_EQ(text.characterRect(0).topLeft(), form->HelpViewer->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(text.offsetAtPoint(text.characterRect(0).center()), 0);

    QAccessibleValueInterface& value = *help->valueInterface();
    QAccessibleValueInterface& bar = *of(form->SBar)->valueInterface();
    EXPECT_EQ(value.maximumValue().toInt(), form->HelpViewer->DataLen());
    EXPECT_EQ(bar.maximumValue().toInt(), form->SBar->DataLen());
    EXPECT_EQ(bar.minimumStepSize().toInt(), 33);
    // Drops what opening the window has sent, as the list compared below must hold the two events
    // of the page key alone, the bar's before the document's.
    events.take();
    key(Qt::Key_PageDown);
    EXPECT_EQ(value.currentValue().toInt(), 302);
    EXPECT_EQ(bar.currentValue().toInt(), 302);
    EXPECT_THAT(events.take(), ElementsAre("ValueChanged 302: ScrollBar", R"~(ValueChanged 302: Document "Справка")~"));

    // A reader that moves the text moves the bar with it, and the other way round.
    value.setCurrentValue(40);
    EXPECT_EQ(form->SBar->Value(), 40);
    // Far beyond the maximum on purpose: the value must stop at the end of the data, and the
    // viewer must follow the bar there.
    bar.setCurrentValue(1'000'000);
    EXPECT_EQ(form->HelpViewer->Value(), form->HelpViewer->DataLen());
    // Asking for a far line scrolls it into view.
    text.scrollToSubstring(0, 5);
    EXPECT_EQ(form->HelpViewer->Value(), 0);
    text.scrollToSubstring(all.lastIndexOf(QStringLiteral("Абзац 60")), all.size());
    EXPECT_GT(form->HelpViewer->Value(), 0);
}

TEST_F(MainFormAccessTest, TestPageShowsOnlyTheBlockMessageUntilItIsPassed)
{
    open();
    click(form->TestTag);
    // While the message is up, the question's texts and buttons are missing from the tree
    // altogether. The closing Filler carries the whole message as one sentence to be spoken.
    EXPECT_THAT(Tree(page()),
                ElementsAre(R"~(PageTabList)~", R"~(  PageTab "Блок 1" selected)~", R"~(  PageTab "Блок 2" disabled)~",
                            R"~(  PageTab "Блок 3" disabled)~", R"~(  PageTab "Блок 4" disabled)~", R"~(Pane)~",
                            R"~(  StaticText "Блок 1: Страх")~", R"~(  StaticText "Вступление первого блока.")~",
                            R"~(  Button "Продолжить (Пробел)")~",
                            R"~(  Filler "Блок 1: Страх. Вступление первого блока. Пробел — продолжить.")~"));
    click(form->ContinueBtn);
    // With the message passed, its pane is gone and the question's parts are direct children of
    // the page. Both arrows are disabled: there is no question before the first, and the first has
    // no answer yet.
    EXPECT_THAT(Tree(page()),
                ElementsAre(R"~(PageTabList)~", R"~(  PageTab "Блок 1" selected)~", R"~(  PageTab "Блок 2" disabled)~",
                            R"~(  PageTab "Блок 3" disabled)~", R"~(  PageTab "Блок 4" disabled)~",
                            R"~(StaticText "Вступление первого блока.")~", R"~(Button "< Предыдущий" disabled)~",
                            R"~(StaticText "Вопрос 1")~", R"~(Button "Следующий >" disabled)~",
                            R"~(StaticText "Вопрос 1.")~", R"~(Button "Да (Y)")~", R"~(Button "Нет (N)")~",
                            R"~(Filler "Вопрос 1 из 99. Вопрос 1.")~"));
    EXPECT_EQ(of(form->YesBtn)->text(QAccessible::Accelerator).toStdString(), "Y");
    EXPECT_EQ(of(form->ContinueBtn)->text(QAccessible::Accelerator).toStdString(), "Пробел");
}

TEST_F(MainFormAccessTest, QuestionChangeIsAnnounced)
{
    open();
    passMessage();
    events.take();
    key(Qt::Key_Y, "y");
    const std::vector<std::string> sent = events.take();
    EXPECT_TRUE(Holds(sent, R"~(NameChanged: StaticText "Вопрос 2")~"));
    EXPECT_TRUE(Holds(sent, R"~(NameChanged: StaticText "Вопрос 2.")~"));
    // The word after StateChanged names the state that changed, and the text after the colon
    // describes the control as it now is. No "disabled" at the end therefore means that the button
    // has become enabled.
    EXPECT_TRUE(Holds(sent, R"~(StateChanged disabled: Button "< Предыдущий")~"));
    // Children 3 and 5 are the question's number and its text; 0 is the row of block tags, 1 the
    // introduction, 2 and 4 the arrow buttons.
    EXPECT_EQ(page()->child(3)->text(QAccessible::Name).toStdString(), "Вопрос 2");
    EXPECT_EQ(page()->child(5)->text(QAccessible::Name).toStdString(), "Вопрос 2.");
}

TEST_F(MainFormAccessTest, BlockPanelTagsAndReportPageAreAnnounced)
{
    // All questions answered at random: every block can be reached at once.
    open({"devmode"});
    events.take();
    click(form->TestTag);
    std::vector<std::string> sent = events.take();
    EXPECT_TRUE(Holds(sent, R"~(ObjectShow: Pane "Тест")~"));
    // "pressed" appears because the event is described while the mouse button is still down. The
    // tag that loses the selection gets an event too, without "selected" at its end.
    EXPECT_TRUE(Holds(sent, R"~(StateChanged selected: PageTab "Тест" selected pressed)~"));
    EXPECT_TRUE(Holds(sent, R"~(StateChanged selected: PageTab "О программе")~"));

    key(Qt::Key_Space, " ");
    EXPECT_TRUE(Holds(events.take(), R"~(ObjectHide: Pane invisible)~"));

    click(form->BlockTag2);
    sent = events.take();
    EXPECT_TRUE(Holds(sent, R"~(ObjectShow: Pane)~"));
    // The caption changes while its pane is still hidden, so it is reported as invisible. Block 2
    // covers questions 26 to 50, which is why the question behind the message becomes 26.
    EXPECT_TRUE(Holds(sent, R"~(NameChanged: StaticText "Блок 2: Вина" invisible)~"));
    EXPECT_TRUE(Holds(sent, R"~(TextUpdated: StaticText "Второй блок.")~"));
    EXPECT_TRUE(Holds(sent, R"~(StateChanged selected: PageTab "Блок 2" selected pressed)~"));
    EXPECT_TRUE(Holds(sent, R"~(StateChanged selected: PageTab "Блок 1")~"));
    EXPECT_TRUE(Holds(sent, R"~(NameChanged: StaticText "Вопрос 26")~"));

    // Answering the last question opens the report.
    click(form->BlockTag4);
    key(Qt::Key_Space, " ");
    // Starts from question 76, the first of block 4, and moves on 23 times. This relies on devmode
    // having answered the questions, as Next does not pass an unanswered one.
    while (form->Progress.CurQuestion < 99)
        click(form->NextBtn);
    events.take();
    key(Qt::Key_N, "n");
    sent = events.take();
    EXPECT_TRUE(Holds(sent, R"~(ObjectShow: Pane "Отчет")~"));
    EXPECT_TRUE(Holds(sent, R"~(Focus: PageTab "Отчет" selected)~"));
    EXPECT_TRUE(Holds(sent, R"~(ObjectReorder: List "Таблица результатов" invisible)~"));
}

TEST_F(MainFormAccessTest, ReportTableIsReadRowByRow)
{
    open({"devmode"});
    click(form->ReportTag);
    // Built from the form's own results, because devmode answers at random and the percentages
    // differ from run to run.
    const std::string report =
        "Filler \"" + reportSpeech(ReportIndicators(form->Content.Keys, form->Results)).toStdString() + "\"";
    // The depth of 1 keeps the tabs and the 21 rows out of the list; the rows are checked one by
    // one below.
    EXPECT_THAT(Tree(page(), 1), ElementsAre(R"~(PageTabList)~", R"~(List "Таблица результатов")~", report));
    QAccessibleInterface* table = page()->child(1);
    ASSERT_EQ(table->childCount(), 21);
    for (int i = 1; i <= 21; ++i) {
        SCOPED_TRACE(i);
        // Results count from 1 and children from 0, so result 3 is child 2 and reads "3.
        // Показатель 3: " followed by its percentage. Marked results get a closing word as well.
        // Key 22 of the content has no row.
        std::string expected = std::to_string(i) + ". Показатель " + std::to_string(i) + ": " +
                               std::to_string(form->Results[i].Percent) + " %";
        if (form->Results[i].Marked)
            expected += ", наибольший";
        QAccessibleInterface* row = table->child(i - 1);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name).toStdString(), expected);
        EXPECT_EQ(row->parent(), table);
        EXPECT_EQ(table->indexOfChild(row), i - 1);
        EXPECT_TRUE(table->rect().contains(row->rect()));
    }

    click(form->GraphTag);
    EXPECT_EQ(Describe(page()->child(1)), R"~(List "График результатов")~");
    click(form->SaveTag);
    // The edit field takes the same name as the label above it, and the spoken report stays the
    // same on this page, as the results have not changed.
    EXPECT_THAT(Tree(page()),
                ElementsAre(R"~(PageTabList)~", R"~(  PageTab "Таблица")~", R"~(  PageTab "График")~",
                            R"~(  PageTab "Сохранить" selected)~", R"~(Pane)~", R"~(  StaticText "Ваше ФИО")~",
                            R"~(  EditableText "Ваше ФИО")~", R"~(  Button "Сохранить отчет")~", report));
}

TEST_F(MainFormAccessTest, PressActionClicksButtonsAndTags)
{
    open();
    press(form->TestTag);
    EXPECT_TRUE(form->TestTag->Selected());
    EXPECT_FALSE(form->AboutTag->Selected());
    EXPECT_TRUE(form->TestPan->isVisible());
    // Disabled controls are not pressed.
    press(form->ReportTag);
    EXPECT_FALSE(form->ReportPan->isVisible());
    EXPECT_FALSE(form->ReportTag->Selected());

    // Answering question 1 moves on to question 2. That one has no answer, so Next is disabled and
    // pressing it changes nothing, while Prev goes back to 1.
    press(form->ContinueBtn);
    press(form->YesBtn);
    EXPECT_EQ(form->Progress.CurQuestion, 2);
    EXPECT_EQ(form->Progress.Answers[1], 1);
    press(form->NextBtn);
    EXPECT_EQ(form->Progress.CurQuestion, 2);
    press(form->PrevBtn);
    EXPECT_EQ(form->Progress.CurQuestion, 1);
    EXPECT_EQ(Describe(of(form->YesBtn)), R"~(Button "Да (Y)")~");
}

TEST_F(MainFormAccessTest, PressedLookIsAState)
{
    open();
    passMessage();
    events.take();
    const QPoint at = centreOf(form->YesBtn);
    QTest::mouseMove(window(), at);
    // Press and release are sent apart so that the button can be looked at while held down. The
    // exact list of one event also shows that pressing alone does not yet answer the question.
    QTest::mousePress(window(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Describe(of(form->YesBtn)), R"~(Button "Да (Y)" pressed)~");
    EXPECT_THAT(events.take(), ElementsAre(R"~(StateChanged pressed: Button "Да (Y)" pressed)~"));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Describe(of(form->YesBtn)), R"~(Button "Да (Y)")~");
}

} // namespace
