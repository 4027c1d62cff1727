// The answer key on the test page: the time from a delivered key event until the last repaint it
// causes has been drawn and flushed, against a page of plain Qt labels and buttons that makes the
// same number of repaints for the same key. The window shows the shipped content from Data/
// beside the build's programs.
#include "ExecutableDir.h"
#include "Fonts.h"
#include "FrmMain.h"
#include "UButtons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

// Counts the paint events of every widget.
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

void deliverKey(QWidget& window, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&window, &release);
    // Updates asked for during the key are painted and flushed here.
    QApplication::processEvents();
}

struct ShownForm {
    TMainForm form{executableDir().parent_path().parent_path(), {}};
    ShownForm()
    {
        form.show();
        // As a click on the tag does: the tag stands selected, then its handler shows the page.
        form.TestTag->SetSelected(true);
        form.TestTagClick(form.TestTag);
        form.ContinueBtnClick(&form);
        QApplication::processEvents();
    }
};

// Paints made by one answer on the window; the reference page makes as many.
int paintsPerAnswer()
{
    ShownForm shown;
    PaintCounter counter;
    deliverKey(shown.form, Qt::Key_Y, QStringLiteral("y"));
    return counter.count;
}

void KordinelAnswerKey(benchmark::State& state)
{
    ShownForm shown;
    PaintCounter counter;
    int answers = 0;
    for (auto _ : state) {
        deliverKey(shown.form, Qt::Key_Y, QStringLiteral("y"));
        ++answers;
        state.PauseTiming();
        shown.form.PrevBtnClick(&shown.form);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // An answer that painted nothing was not taken: the page was not the question page.
    if (counter.count == 0)
        state.SkipWithError("the answer key painted nothing");
    state.counters["paints"] = double(counter.count) / std::max(answers, 1);
}
BENCHMARK(KordinelAnswerKey)->Unit(benchmark::kMicrosecond);

// A test page of plain widgets: the question's number and text in labels, the tags and buttons
// as push buttons; the answer key sets the labels and repaints widgets at once, as many times as
// the window paints for an answer.
class PlainPage : public QWidget {
public:
    explicit PlainPage(int repaints)
        : m_repaints(repaints)
    {
        resize(545, 569);
        setFont(Fonts::pixelFont("MS Sans Serif", 11));
        for (int i = 0; i < 4; ++i)
            m_widgets.push_back(new QPushButton(QStringLiteral("Блок %1").arg(i + 1), this));
        m_number = new QLabel(this);
        m_number->setFont(Fonts::pixelFont("Arial", 19, QFont::Bold));
        m_question = new QLabel(this);
        m_question->setFont(m_number->font());
        m_question->setWordWrap(true);
        m_widgets.push_back(m_number);
        m_widgets.push_back(m_question);
        for (const char* caption : {"< Предыдущий", "Следующий >", "Да (Y)", "Нет (N)"})
            m_widgets.push_back(new QPushButton(QString::fromUtf8(caption), this));
        const QRect places[] = {{24, 57, 81, 33},    {112, 57, 81, 33},  {200, 57, 81, 33},  {288, 57, 81, 33},
                                {216, 285, 114, 22}, {64, 336, 417, 89}, {56, 280, 129, 33}, {360, 280, 129, 33},
                                {176, 464, 89, 33},  {288, 464, 89, 33}};
        for (std::size_t i = 0; i < m_widgets.size(); ++i)
            m_widgets[i]->setGeometry(places[i]);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->text() != QStringLiteral("y"))
            return;
        ++m_questionNumber;
        m_number->setText(QStringLiteral("Вопрос %1").arg(m_questionNumber));
        m_question->setText(
            QStringLiteral("Текст вопроса номер %1, достаточно длинный для двух строк.").arg(m_questionNumber));
        for (int i = 0; i < m_repaints; ++i)
            m_widgets[std::size_t(i) % m_widgets.size()]->repaint();
    }

private:
    int m_repaints;
    int m_questionNumber = 1;
    std::vector<QWidget*> m_widgets;
    QLabel* m_number = nullptr;
    QLabel* m_question = nullptr;
};

void PlainQtAnswerKey(benchmark::State& state)
{
    PlainPage page(int(state.range(0)));
    page.show();
    QApplication::processEvents();
    PaintCounter counter;
    int answers = 0;
    for (auto _ : state) {
        deliverKey(page, Qt::Key_Y, QStringLiteral("y"));
        ++answers;
    }
    state.counters["paints"] = double(counter.count) / std::max(answers, 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fonts::install();
    benchmark::RegisterBenchmark("PlainQtAnswerKey", PlainQtAnswerKey)
        ->Arg(paintsPerAnswer())
        ->ArgName("repaints")
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
