// The window on a screen of twice the density: the same program runs again with
// QT_SCALE_FACTOR=2, which Qt reads only when the application starts, and writes the pictures
// of its pages; this run compares them with its own pictures at the classic density.
#include "MainFormFixture.h"

#include "Fonts.h"
#include "Pixels.h"
#include "QtText.h"
#include "ResultGraph.h"
#include "ResultTable.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

namespace {

// Serves as both switch and message: its value is the folder for the pictures, and its presence
// tells a run that it is the second program. The writing test skips without it and the comparing
// test skips with it, so the second program starts no third one.
constexpr const char* GrabsVariable = "KORDINEL_HIDPI_GRABS";

// The rectangles of the window where text is drawn, widened by the little that glyphs may reach
// beyond their cells, and the pixels the graph's anti-aliased line may touch.
class TextMask {
public:
    // Keeps one flag for each pixel at the classic density, row after row, all clear at first. The
    // picture of double density is looked up through the same flags, one for each block of four
    // pixels.
    explicit TextMask(QSize size)
        : m_size(size)
        , m_masked(std::size_t(size.width() * size.height()), false)
    {
    }

    void add(QRect rect, int margin = 2)
    {
        // Clipping to the window keeps the index within the vector when text lies at an edge. A 10
        // by 10 rectangle at 0, 0 with margin 2 reaches from -2 to 11 and is cut to 0 to 11. A
        // rectangle wholly outside becomes empty and marks nothing.
        const QRect r = rect.adjusted(-margin, -margin, margin, margin) & QRect(QPoint(), m_size);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                m_masked[std::size_t(y * m_size.width() + x)] = true;
    }
    // Does no range check: x and y must lie within the size given to the constructor.
    bool masked(int x, int y) const { return m_masked[std::size_t(y * m_size.width() + x)]; }

private:
    QSize m_size;
    std::vector<bool> m_masked;
};

class HiDpiTest : public MainFormTest {
protected:
    // Walks through the pages that the whole-program test visits, naming each as it shows.
    void visitPages(const std::function<void(const char*)>& page)
    {
        // Both programs take this same walk, so pictures of the same name show the same state. It
        // opens without devmode and answers every question with Y, which gives both runs equal
        // results; random answers would make the table and the graph differ.
        open();
        page("about");
        key(Qt::Key_PageDown);
        key(Qt::Key_Down);
        page("about-scrolled");
        click(form->TestTag);
        page("test-block-message");
        key(Qt::Key_Space, " ");
        page("test-question");
        answerAll();
        page("report-table");
        click(form->GraphTag);
        page("report-graph");
        click(form->SaveTag);
        page("report-save");
    }

    QImage grab()
    {
        // Parks the pointer outside every control, so that no button is caught in the look it has
        // under the mouse, and lets pending events run before the picture is taken. The fixed
        // format makes pixel values comparable.
        QTest::mouseMove(window(), QPoint(540, 565));
        QApplication::processEvents();
        return form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QPoint inWindow(const QWidget* widget, QPoint at = {}) { return widget->mapTo(form.get(), at); }

    // The text of the window as it stands, in window coordinates.
    TextMask textMask()
    {
        // Valid only for the page showing at the moment of the call, since it goes by what is
        // visible and by the present captions and results.
        TextMask mask(form->size());
        for (TKyButton* button : form->findChildren<TKyButton*>()) {
            if (!button->isVisible() || button->Caption().empty())
                continue;
            const QFontMetrics metrics(button->font());
            const int tw = metrics.horizontalAdvance(toQString(button->Caption()));
            const int th = metrics.height();
            const auto* tag = dynamic_cast<TKyPageTag*>(button);
            const int d = tag && !tag->Selected() ? 6 : 0;
            // Follows where the caption is drawn: centred on a plain button, 2 higher on a
            // selected tag, 4 lower on an unselected one. With height 30 and text height 14 that
            // gives 8, 6 and 12.
            const int y = (button->height() - th) / 2 + (tag ? d - 2 : 0);
            mask.add(QRect(inWindow(button, {(button->width() - tw) / 2, y}), QSize(tw, th)));
        }
        // The whole viewer is masked, as text may stand anywhere in it. The margin is 0 so that
        // the pixels around it are still compared.
        for (TKyViewer* viewer : form->findChildren<TKyViewer*>())
            if (viewer->isVisible())
                mask.add(QRect(inWindow(viewer), viewer->size()), 0);
        const TMainForm& f = *form;
        for (const TLabel* label : {f.Label1, f.Label2, f.Label4, f.Label5, f.Label8, f.Label9, f.Label21, f.Label22,
                                    f.Label23, f.Label24, f.QNumLab, f.QuestionLab, f.MsgCaption, f.Label3}) {
            // A label's bounds are relative to the panel it is drawn on, so the right panel has to
            // be picked here. A label not named in these conditions is taken to be on the about
            // page.
            const QWidget* panel = label == f.MsgCaption                          ? f.MsgPan
                                   : label == f.Label3                            ? f.SavePan
                                   : label == f.QNumLab || label == f.QuestionLab ? f.TestPan
                                                                                  : f.AboutPan;
            // The label's own flag says nothing about its panel, so both are asked; otherwise
            // labels of hidden pages would mask pixels of the page showing.
            if (panel->isVisible() && label->Visible())
                mask.add(QRect(inWindow(panel, label->boundsRect().topLeft()), label->boundsRect().size()));
        }
        if (f.GraphImg->Visible() && f.ReportPan->isVisible())
            addGraph(mask, inWindow(f.ReportPan, f.GraphImg->boundsRect().topLeft()));
        if (f.TableImg->Visible() && f.ReportPan->isVisible())
            addTable(mask, inWindow(f.ReportPan, f.TableImg->boundsRect().topLeft()));
        return mask;
    }

    void addGraph(TextMask& mask, QPoint origin)
    {
        const GraphGeometry g(form->GraphImg->boundsRect().size());
        const QFontMetrics metrics(Fonts::defaultFont());
        const int th = metrics.height();
        for (int k = 0; k <= 10; ++k) {
            const int tw = metrics.horizontalAdvance(QString::number(10 * k));
            // Scale numbers 0 to 100 end at x = 24 and are centred on the height of their value: a
            // number 18 wide starts at 6.
            mask.add(QRect(origin + QPoint(24 - tw, g.ValueToY(10 * k) - th / 2), QSize(tw, th)));
        }
        for (int j = 1; j <= 21; ++j) {
            const int tw = metrics.horizontalAdvance(QString::number(j));
            mask.add(QRect(origin + QPoint(g.IndexToX(j) - tw / 2, 24 + g.h), QSize(tw, th)));
        }
        for (int j = 1; j <= 20; ++j) {
            const QPointF a(g.IndexToX(j), g.ValueToY(form->Results[j].Percent));
            const QPointF b(g.IndexToX(j + 1), g.ValueToY(form->Results[j + 1].Percent));
            // One step for each pixel of length, rounded up, leaves no gap between samples. A
            // segment 20 across and 15 down is 25 long and gets 26 samples, each masked as a 7 by
            // 7 square. The max() below avoids dividing by zero if two points coincide.
            const int steps = int(std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y())));
            for (int s = 0; s <= steps; ++s) {
                const QPointF p = a + (b - a) * (double(s) / std::max(steps, 1));
                mask.add(QRect((origin + p).toPoint(), QSize(1, 1)), 3);
            }
        }
    }

    void addTable(TextMask& mask, QPoint origin)
    {
        const TableGeometry g(form->TableImg->boundsRect().size());
        const QFontMetrics metrics(Fonts::defaultFont());
        const int th = metrics.height();
        for (int i = 0; i < TableGeometry::RowCount; ++i) {
            // Centres the text between two row lines: with lines at 40 and 62 and text 14 high it
            // starts at 44. Row 0 holds the headings, and row i from 1 on holds result i.
            const int ty = g.rowTop(i) + (g.rowTop(i + 1) - g.rowTop(i) - th) / 2;
            const QString number = i ? QString::number(i) : QStringLiteral("N");
            const QString title = toQString(i ? form->Content.Keys[i].Title : Cp1251::fromUtf8("Показатель"));
            const QString value = i ? QString::number(form->Results[i].Percent) : QStringLiteral("%");
            const int nw = metrics.horizontalAdvance(number);
            // Numbers are aligned to the right, ending 4 pixels before the column line, so their
            // start depends on their width. Titles and values start at fixed places.
            mask.add(QRect(origin + QPoint(TableGeometry::FirstColumnLine - 4 - nw, ty), QSize(nw, th)));
            mask.add(QRect(origin + QPoint(28, ty), QSize(metrics.horizontalAdvance(title), th)));
            mask.add(QRect(origin + QPoint(g.W - 28, ty), QSize(metrics.horizontalAdvance(value), th)));
        }
    }
};

} // namespace

// Runs only as the second program, started by the test below.
TEST_F(HiDpiTest, WritesItsPagesAtTwiceTheDensity)
{
    const QString folder = qEnvironmentVariable(GrabsVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "started by TwiceTheDensityIsTheClassicPictureInBlocksWithRealText";
    // A failed assertion leaves only the lambda, so the walk goes on to the remaining pages, but
    // the test still fails and the exit code tells the first program.
    visitPages([&](const char* name) { ASSERT_TRUE(grab().save(QDir(folder).filePath(QString(name) + ".png"))); });

    // Qt's own rendering of the program's name, in a label of its own at the same place.
    QWidget host;
    host.resize(form->size());
    QLabel name(toQString(form->Label4->Caption()), &host);
    name.setGeometry(
        QRect(inWindow(form->AboutPan, form->Label4->boundsRect().topLeft()), form->Label4->boundsRect().size()));
    // Font, alignment and both colours have to agree with the window's label, because the two
    // pictures are later compared for exact equality.
    name.setFont(Fonts::pixelFont("Arial", 19, QFont::Bold));
    name.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette;
    palette.setColor(QPalette::Window, toQColor(clSilver));
    palette.setColor(QPalette::WindowText, toQColor(10444800));
    name.setPalette(palette);
    name.setAutoFillBackground(true);
    ASSERT_TRUE(name.grab().toImage().convertToFormat(QImage::Format_RGB32).save(QDir(folder).filePath("qt-name.png")));
}

TEST_F(HiDpiTest, TwiceTheDensityIsTheClassicPictureInBlocksWithRealText)
{
    if (!qEnvironmentVariableIsEmpty(GrabsVariable))
        GTEST_SKIP();
    // Has to outlive the walk below, which reads the pictures from it; the folder is removed when
    // the test ends.
    QTemporaryDir grabs;
    QProcess second;
    // Starts from a copy of this run's environment, so that the second program keeps its other
    // settings and differs only in the two variables added.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", "2");
    environment.insert(GrabsVariable, grabs.path());
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=HiDpiTest.WritesItsPagesAtTwiceTheDensity"});
    ASSERT_TRUE(second.waitForFinished(300000));
    // The second program has to have finished before its pictures are read. Its output, errors
    // included through the merged channels, goes into the failure message.
    ASSERT_EQ(second.exitCode(), 0) << second.readAll().toStdString();

    visitPages([&](const char* name) {
        SCOPED_TRACE(name);
        const QImage classic = grab();
        const QImage dense(QDir(grabs.path()).filePath(QString(name) + ".png"));
        // The exact sizes come first, since the loops below read the dense picture at up to twice
        // the classic coordinates.
        ASSERT_EQ(classic.size(), QSize(545, 569));
        ASSERT_EQ(dense.size(), QSize(1090, 1138));
        const TextMask mask = textMask();
        int mismatches = 0;
        for (int y = 0; y < classic.height(); ++y)
            for (int x = 0; x < classic.width(); ++x) {
                if (mask.masked(x, y))
                    continue;
                bool same = true;
                // b runs over the four pixels of a block: b % 2 is the column and b / 2 the row.
                // Classic pixel 10, 20 is compared with the dense pixels 20, 40 and 21, 40 and 20,
                // 41 and 21, 41.
                for (int b = 0; b < 4; ++b)
                    same = same && dense.pixel(2 * x + b % 2, 2 * y + b / 2) == classic.pixel(x, y);
                // Every mismatch is counted, but only the first five are described, so a wholly
                // different page does not flood the output.
                if (!same && mismatches++ < 5)
                    ADD_FAILURE() << "the block of " << x << ", " << y << " is not the classic pixel";
            }
        EXPECT_EQ(mismatches, 0);

        if (std::string(name) == "about") {
            // The program's name: real glyphs at twice the size, as Qt draws them itself.
            const QRect cell(inWindow(form->AboutPan, form->Label4->boundsRect().topLeft()),
                             form->Label4->boundsRect().size());
            EXPECT_GT(unevenBlocks(dense, 2, cell), 40);
            const QImage qt(QDir(grabs.path()).filePath("qt-name.png"));
            ASSERT_EQ(qt.size(), cell.size() * 2);
            // The label's cell is in classic pixels, so both its corner and its size are doubled
            // to cut the same area out of the dense picture.
            EXPECT_EQ(dense.copy(QRect(cell.topLeft() * 2, cell.size() * 2)), qt);
        }
    });
}
