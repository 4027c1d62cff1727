#include "ResultGraph.h"

#include "CanvasSurface.h"

#include <mutex>
#include <string>
#include <vector>

int GraphGeometry::IndexToX(int j) const { return 32 + int(std::int64_t(w) * j / 22); }

int GraphGeometry::ValueToY(int v) const { return 16 + h - int(std::int64_t(h) * v / 100); }

namespace {

void paintGround(GraphSurface& surface, const GraphGeometry& g)
{
    surface.fill(0, 0, g.W, g.H, clSilver);
    surface.fill(32, 16, 32 + g.w, 16 + g.h, clWhite);

    for (int v = 10; v <= 90; v += 10)
        surface.line(32, g.ValueToY(v), 32 + g.w, g.ValueToY(v), clSilver);
    for (int j = 1; j <= 21; ++j)
        surface.line(g.IndexToX(j), 16, g.IndexToX(j), 16 + g.h, clSilver);

    surface.frame(32, 16, 33 + g.w, 17 + g.h, clBlack);
}

void paintLine(GraphSurface& surface, const GraphGeometry& g, const ReportIndicators& indicators)
{
    for (int j = 1; j <= 20; ++j)
        surface.smoothLine(g.IndexToX(j), g.ValueToY(indicators[j].Percent), g.IndexToX(j + 1),
                           g.ValueToY(indicators[j + 1].Percent), GraphLineColor, GraphLineWidth);
}

void paintAxes(GraphSurface& surface, const GraphGeometry& g)
{
    for (int k = 0; k <= 10; ++k) {
        const int y = g.ValueToY(10 * k);
        const std::string s = std::to_string(10 * k);
        surface.line(32, y, 28, y, clBlack);
        surface.text(24 - surface.textWidth(s), y - surface.textHeight(s) / 2, s, clSilver);
    }
    for (int j = 1; j <= 21; ++j) {
        const int x = g.IndexToX(j);
        const std::string s = std::to_string(j);
        surface.line(x, 16 + g.h, x, 20 + g.h, clBlack);
        surface.text(x - surface.textWidth(s) / 2, 24 + g.h, s, clSilver);
    }
}

// The marks under the plot, which the data line reaches at 0 % and which lie over it.
void paintBottomMarks(GraphSurface& surface, const GraphGeometry& g)
{
    for (int j = 1; j <= 21; ++j)
        surface.line(g.IndexToX(j), 16 + g.h, g.IndexToX(j), 20 + g.h, clBlack);
}

// Everything but the data line is the same in every graph of one size, so it is drawn once and
// copied: the line reaches none of the numbers, only the marks under the plot.
QImage ground(QSize size, int scale)
{
    struct Ground {
        QSize Size;
        int Scale;
        QImage Picture;
    };
    static std::mutex lock;
    static std::vector<Ground> grounds;
    const std::lock_guard guard(lock);
    for (const Ground& known : grounds)
        if (known.Size == size && known.Scale == scale)
            return known.Picture;
    const GraphGeometry g(size);
    Canvas canvas(g.W, g.H, scale);
    CanvasSurface surface(canvas);
    paintGround(surface, g);
    paintAxes(surface, g);
    grounds.push_back({size, scale, canvas.image()});
    return grounds.back().Picture;
}

} // namespace

void paintGraph(GraphSurface& surface, const GraphGeometry& g, const ReportIndicators& indicators)
{
    paintGround(surface, g);
    paintLine(surface, g, indicators);
    paintAxes(surface, g);
}

QImage DrawGraph(QSize size, const ReportIndicators& indicators, int scale)
{
    Canvas canvas(ground(size, scale));
    CanvasSurface surface(canvas);
    const GraphGeometry g(size);
    paintLine(surface, g, indicators);
    paintBottomMarks(surface, g);
    return canvas.image();
}
