// The help and the result table as a screen reader goes through them by the keyboard: Tab sends the
// reader into them and back to the page tags, the help's caret moves by lines and pages with the
// view following it, and the table's rows are walked one by one.
#include "AtDensities.h"
#include "AccessibleEvents.h"
#include "AccessibleFactory.h"
#include "MainFormFixture.h"

#include <QBackingStore>
#include <QProcess>
#include <QStringList>
#include <gmock/gmock.h>
#include <qpa/qplatformbackingstore.h>

using ::testing::ElementsAre;

namespace {

class MainFormReadingTest : public MainFormTest {
protected:
    void SetUp() override
    {
        installAccessibleFactory();
        MainFormTest::SetUp();
    }

    QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
    void chord(Qt::Key code, Qt::KeyboardModifiers modifiers)
    {
        QTest::sendKeyEvent(QTest::Click, window(), code, QString(), modifiers);
    }
    QAccessibleTextInterface& helpText() { return *of(form->HelpViewer)->textInterface(); }
    // The laid-out line that holds the help's caret.
    int caretLine()
    {
        QAccessibleTextInterface& text = helpText();
        return int(text.text(0, text.cursorPosition()).count(u'\n'));
    }
    bool caretLineShows()
    {
        const TTextLine& line = *form->HelpViewer->Lines()[std::size_t(caretLine())];
        const int top = form->HelpViewer->Value();
        return line.Y >= top && line.Y + line.Height <= top + form->HelpViewer->height();
    }

    AccessibleEvents events;
};

TEST_F(MainFormReadingTest, TabTakesTheReaderIntoTheHelpAndBackToTheTags)
{
    open();
    QAccessibleInterface* help = of(form->HelpViewer);
    EXPECT_TRUE(help->state().focusable);
    EXPECT_FALSE(help->state().focused);
    events.take();
    key(Qt::Key_Tab);
    EXPECT_THAT(events.take(), ElementsAre(R"~(Focus: Document "Справка")~"));
    EXPECT_TRUE(help->state().focused);
    EXPECT_EQ(helpText().cursorPosition(), 0);
    // The scroll offset is no value while the caret says where the reader is.
    EXPECT_EQ(help->valueInterface(), nullptr);

    chord(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_THAT(events.take(), ElementsAre(R"~(Focus: PageTab "О программе" selected)~"));
    EXPECT_FALSE(help->state().focused);
    ASSERT_NE(help->valueInterface(), nullptr);
    // Back on the tags, the keys scroll the help as they always do.
    key(Qt::Key_PageDown);
    EXPECT_EQ(form->HelpViewer->Value(), 302);
    EXPECT_EQ(helpText().cursorPosition(), 0);

    key(Qt::Key_Tab);
    ASSERT_TRUE(help->state().focused);
    click(form->TestTag);
    EXPECT_FALSE(help->state().focused) << "the help is hidden";
}

TEST_F(MainFormReadingTest, TheHelpsCaretMovesByLinesAndPagesAndTheViewFollowsIt)
{
    open();
    const QStringList lines = helpText().text(0, helpText().characterCount()).split(u'\n');
    const auto startOf = [&](int line) {
        int start = 0;
        for (int i = 0; i < line; ++i)
            start += int(lines[i].size()) + 1;
        return start;
    };
    const int last = int(lines.size()) - 1;
    key(Qt::Key_Tab);
    events.take();

    key(Qt::Key_Down);
    EXPECT_EQ(caretLine(), 1);
    EXPECT_EQ(form->HelpViewer->Value(), 0);
    EXPECT_THAT(events.take(),
                ElementsAre("TextCaretMoved " + std::to_string(startOf(1)) + R"~(: Document "Справка")~"));
    int start = -1;
    int end = -1;
    EXPECT_EQ(helpText().textAtOffset(helpText().cursorPosition(), QAccessible::LineBoundary, &start, &end),
              lines[1] + u'\n');

    // Down past the view's bottom turns a page: the line read comes to the top.
    int below = 1;
    while (form->HelpViewer->Lines()[std::size_t(below)]->Y + form->HelpViewer->Lines()[std::size_t(below)]->Height <=
           form->HelpViewer->height())
        ++below;
    for (int line = 2; line <= below; ++line)
        key(Qt::Key_Down);
    EXPECT_EQ(caretLine(), below);
    EXPECT_EQ(form->HelpViewer->Value(), form->HelpViewer->Lines()[std::size_t(below)]->Y);
    EXPECT_EQ(form->SBar->Value(), form->HelpViewer->Value());

    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int line; // -1: anywhere at least a page from the line before
    };
    const Case cases[] = {
        {"Up", Qt::Key_Up, Qt::NoModifier, below - 1},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, -1},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, -1},
        {"End", Qt::Key_End, Qt::NoModifier, last},
        {"Down at the end", Qt::Key_Down, Qt::NoModifier, last},
        {"Up from the end", Qt::Key_Up, Qt::NoModifier, last - 1},
        {"Home", Qt::Key_Home, Qt::NoModifier, 0},
        {"Up at the start", Qt::Key_Up, Qt::NoModifier, 0},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, last},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = caretLine();
        chord(c.key, c.modifiers);
        if (c.line >= 0) {
            EXPECT_EQ(caretLine(), c.line);
        } else {
            const int from = form->HelpViewer->Lines()[std::size_t(before)]->Y;
            const int to = form->HelpViewer->Lines()[std::size_t(caretLine())]->Y;
            EXPECT_GE(std::abs(to - from), form->SBar->pageStep() - 40) << before << " to " << caretLine();
        }
        EXPECT_TRUE(caretLineShows()) << "view at " << form->HelpViewer->Value();
        EXPECT_EQ(form->SBar->Value(), form->HelpViewer->Value());
    }
    EXPECT_EQ(form->HelpViewer->Value(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainFormReadingTest, AReaderReadingTheHelpAloudTurnsItsPages)
{
    open();
    QAccessibleTextInterface& text = helpText();
    const QString all = text.text(0, text.characterCount());
    const int lastParagraph = int(all.lastIndexOf(QStringLiteral("Абзац 60")));
    int start = -1;
    int end = -1;
    // Asking for a word, as for anything but a sentence or a line, leaves the view alone.
    text.textAtOffset(lastParagraph, QAccessible::WordBoundary, &start, &end);
    EXPECT_EQ(form->HelpViewer->Value(), 0);
    const QString sentence = text.textAtOffset(lastParagraph, QAccessible::SentenceBoundary, &start, &end);
    EXPECT_TRUE(sentence.startsWith(QStringLiteral("Абзац 60"))) << sentence.toStdString();
    EXPECT_EQ(form->HelpViewer->Value(), form->HelpViewer->DataLen());
    text.textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(form->HelpViewer->Value(), 0);
    // The text is one run without attributes, the whole of it.
    text.attributes(7, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, text.characterCount());
    // A reader that puts the caret, as at the end of reading aloud, brings its line into view.
    text.setCursorPosition(lastParagraph);
    EXPECT_EQ(text.cursorPosition(), lastParagraph);
    EXPECT_EQ(form->HelpViewer->Value(), form->HelpViewer->DataLen());
}

TEST_F(MainFormReadingTest, TheKeysWalkTheRowsOfTheResultTable)
{
    open({"devmode"});
    click(form->ReportTag);
    QAccessibleInterface* table = of(form->ReportPan)->child(1);
    ASSERT_EQ(table->childCount(), 21);
    const auto row = [&](int n) { return "Focus: " + Describe(table->child(n - 1)); };
    events.take();
    struct Case {
        const char* name;
        Qt::Key key;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"Tab into the table", Qt::Key_Tab, {row(1)}},
        {"Down", Qt::Key_Down, {row(2)}},
        {"Down again", Qt::Key_Down, {row(3)}},
        {"Up", Qt::Key_Up, {row(2)}},
        {"End", Qt::Key_End, {row(21)}},
        {"Down at the last row", Qt::Key_Down, {}},
        {"Home", Qt::Key_Home, {row(1)}},
        {"Up at the first row", Qt::Key_Up, {}},
        {"Down", Qt::Key_Down, {row(2)}},
        {"Tab back to the tags", Qt::Key_Tab, {R"~(Focus: PageTab "Таблица" selected)~"}},
        {"Down back to the row left", Qt::Key_Down, {row(2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key(c.key);
        EXPECT_EQ(events.take(), c.told);
    }
    EXPECT_TRUE(table->child(1)->state().focused);
    EXPECT_TRUE(table->child(1)->state().focusable);
    EXPECT_FALSE(table->child(0)->state().focused);
    EXPECT_EQ(table->child(1)->window(), form->windowHandle());

    // The graph's list is walked the same way; the name box keeps its keys.
    click(form->GraphTag);
    events.take();
    key(Qt::Key_Down);
    QAccessibleInterface* graph = of(form->ReportPan)->child(1);
    EXPECT_THAT(events.take(), ElementsAre("Focus: " + Describe(graph->child(1))));
    EXPECT_EQ(Describe(graph), R"~(List "График результатов")~");
    click(form->SaveTag);
    events.take();
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    EXPECT_TRUE(form->NameEd->hasFocus());
    EXPECT_FALSE(graph->child(1)->state().focused);
}

constexpr const char* ScaleVariable = "KORDINEL_READING_SCALE";

// Runs only as the second program, started by the test below at each density. Where the reader is
// told the caret's line and a row lie is where they show, and the view turned by the caret shows
// what a fresh paint of it shows.
TEST_F(MainFormReadingTest, AtThisDensityTheReaderIsToldWhereThingsShow)
{
    if (qEnvironmentVariableIsEmpty(ScaleVariable))
        GTEST_SKIP() << "started by ReadingWorksAtFractionalDensities";
    const auto expectClean = [&] {
        QApplication::processEvents();
        const QImage screen = form->backingStore()->handle()->toImage().convertToFormat(QImage::Format_RGB32);
        const QImage paint = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(screen == paint) << "the screen differs from a fresh paint";
    };
    const auto caretShows = [&] {
        QAccessibleTextInterface& text = helpText();
        const QRect caret = text.characterRect(text.cursorPosition());
        const QRect view(form->HelpViewer->mapToGlobal(QPoint(0, 0)), form->HelpViewer->size());
        EXPECT_TRUE(view.contains(caret)) << "caret at " << caret.y() << ", view from " << view.y();
        EXPECT_EQ(text.text(0, text.offsetAtPoint(caret.center())).count(u'\n'), caretLine());
        EXPECT_TRUE(caretLineShows());
    };
    open({"devmode"});
    key(Qt::Key_Tab);
    for (int i = 0; i < 30; ++i)
        key(Qt::Key_Down);
    ASSERT_GT(form->HelpViewer->Value(), 0);
    caretShows();
    expectClean();
    key(Qt::Key_End);
    caretShows();
    expectClean();
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    caretShows();
    expectClean();

    chord(Qt::Key_Tab, Qt::ControlModifier);
    chord(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(form->ReportPan->isVisible());
    key(Qt::Key_Tab);
    key(Qt::Key_End);
    QAccessibleInterface* table = of(form->ReportPan)->child(1);
    QAccessibleInterface* row = table->child(20);
    ASSERT_TRUE(row->state().focused);
    EXPECT_TRUE(table->rect().contains(row->rect()));
    EXPECT_EQ(table->childAt(row->rect().center().x(), row->rect().center().y()), row);
    expectClean();
}

TEST_F(MainFormReadingTest, ReadingWorksAtFractionalDensities)
{
    if (!qEnvironmentVariableIsEmpty(ScaleVariable))
        GTEST_SKIP();
    expectPassesAtDensities(ScaleVariable, QStringLiteral("MainFormReadingTest.AtThisDensityTheReaderIsToldWhereThingsShow"));
}

// Without a screen reader the keys do what they always did: Tab goes nowhere and Down scrolls.
TEST_F(MainFormTest, WithoutAReaderTabLeavesTheHelpScrolling)
{
    open();
    key(Qt::Key_Tab);
    key(Qt::Key_Down);
    EXPECT_EQ(form->HelpViewer->Value(), 33);
}

} // namespace
