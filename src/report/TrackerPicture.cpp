#include "TrackerPicture.h"

#include "CanvasSurface.h"
#include "Cp1251.h"
#include "ResultGraph.h"
#include "SittingDay.h"

#include <QDate>
#include <QLocale>
#include <algorithm>

namespace {

constexpr int LeftMargin = 32; // room for the value labels, as in the graph
constexpr int ColumnGap = 16;
constexpr int TopMargin = 4;
constexpr int NumberStrip = 14; // the indicator's number above its plot
constexpr int RowGap = 4;
constexpr int BottomMargin = 22; // ticks and day labels under the lowest plots
constexpr int Inset = 6; // keeps the first and last sitting off the frame
constexpr int Dot = 3; // the square that marks each sitting

std::string dayText(std::chrono::year_month_day day)
{
    const QDate date(int(day.year()), int(unsigned(day.month())), int(unsigned(day.day())));
    return Cp1251::fromUtf8(QLocale::system().toString(date, QLocale::ShortFormat).toStdString());
}

// The lowest plot of each column carries the time axis: a tick at every sitting's day, the first
// day under its left end and the last under its right.
void paintTimeAxis(GraphSurface& surface, const TrackerGeometry& g, int i)
{
    const std::vector<const Sitting*>& sittings = g.ordered();
    const QRect area = g.plot(i);
    const int l = area.left(), r = area.right(), b = area.bottom();
    for (const Sitting* sitting : sittings) {
        const int x = g.dayToX(i, sitting->Day);
        surface.line(x, b, x, b + 4, clBlack);
    }
    const std::string first = dayText(sittings.front()->Day);
    const std::string last = dayText(sittings.back()->Day);
    if (sittings.front()->Day == sittings.back()->Day) {
        surface.text(g.dayToX(i, sittings.front()->Day) - surface.textWidth(first) / 2, b + 8, first, clSilver);
        return;
    }
    surface.text(l, b + 8, first, clSilver);
    surface.text(r + 1 - surface.textWidth(last), b + 8, last, clSilver);
}

} // namespace

TrackerGeometry::TrackerGeometry(QSize size, std::span<const Sitting> sittings)
    : PictureGeometry(size)
    , m_plotWidth((W - LeftMargin - 8 - (Columns - 1) * ColumnGap) / Columns)
    , m_plotHeight(0)
    , m_rowHeight((H - TopMargin - BottomMargin) / Rows)
{
    m_plotHeight = m_rowHeight - NumberStrip - RowGap;
    for (const Sitting& sitting : sittings)
        m_ordered.push_back(&sitting);
    std::stable_sort(m_ordered.begin(), m_ordered.end(),
                     [](const Sitting* a, const Sitting* b) { return a->Day < b->Day; });
    if (!m_ordered.empty()) {
        m_first = SittingDay::serial(m_ordered.front()->Day);
        m_span = SittingDay::serial(m_ordered.back()->Day) - m_first;
    }
}

QRect TrackerGeometry::plot(int indicator) const
{
    const int column = (indicator - 1) % Columns;
    const int row = (indicator - 1) / Columns;
    const int left = LeftMargin + column * (m_plotWidth + ColumnGap);
    const int top = TopMargin + row * m_rowHeight + NumberStrip;
    return {left, top, m_plotWidth + 1, m_plotHeight + 1};
}

int TrackerGeometry::dayToX(int indicator, std::chrono::year_month_day day) const
{
    const QRect area = plot(indicator);
    if (m_span == 0)
        return area.left() + m_plotWidth / 2;
    const long long offset = SittingDay::serial(day) - m_first;
    return area.left() + Inset + int(offset * (m_plotWidth - 2 * Inset) / m_span);
}

int TrackerGeometry::valueToY(int indicator, int value) const
{
    return plot(indicator).top() + m_plotHeight - int(std::int64_t(m_plotHeight) * value / 100);
}

void paintTracker(GraphSurface& surface, const TrackerGeometry& g)
{
    surface.fill(0, 0, g.W, g.H, clSilver);
    const std::vector<const Sitting*>& sittings = g.ordered();
    for (int i = 1; i <= IndicatorCount; ++i) {
        const QRect area = g.plot(i);
        const int l = area.left(), t = area.top(), r = area.right(), b = area.bottom();
        surface.fill(l, t, r, b, clWhite);
        surface.line(l, g.valueToY(i, 50), r, g.valueToY(i, 50), clSilver);
        surface.frame(l, t, r + 1, b + 1, clBlack);
        surface.text(l, t - NumberStrip, std::to_string(i), clSilver);
        if (area.left() == g.plot(1).left())
            for (const int v : {0, 50, 100}) {
                const std::string s = std::to_string(v);
                surface.line(l, g.valueToY(i, v), l - 4, g.valueToY(i, v), clBlack);
                surface.text(l - 8 - surface.textWidth(s), g.valueToY(i, v) - surface.textHeight(s) / 2, s, clSilver);
            }

        if (i + TrackerGeometry::Columns > IndicatorCount && !sittings.empty())
            paintTimeAxis(surface, g, i);
        // The sittings last, so that no tick or frame hides one.
        for (std::size_t k = 1; k < sittings.size(); ++k)
            surface.smoothLine(g.dayToX(i, sittings[k - 1]->Day), g.valueToY(i, sittings[k - 1]->percent(i)),
                               g.dayToX(i, sittings[k]->Day), g.valueToY(i, sittings[k]->percent(i)), GraphLineColor,
                               GraphLineWidth);
        for (const Sitting* sitting : sittings) {
            const int x = g.dayToX(i, sitting->Day), y = g.valueToY(i, sitting->percent(i));
            surface.fill(x - Dot / 2, y - Dot / 2, x - Dot / 2 + Dot, y - Dot / 2 + Dot, GraphLineColor);
        }
    }
}

QImage drawTracker(QSize size, std::span<const Sitting> sittings, int scale)
{
    Canvas canvas(size.width(), size.height(), scale);
    CanvasSurface surface(canvas);
    paintTracker(surface, TrackerGeometry(size, sittings));
    return canvas.image();
}
