#include "ResultGraph.h"

#include "Canvas.h"

#include <string>

namespace {

constexpr TColor dataLineColor = rgbColor(200, 0, 0);
constexpr double dataLineWidth = 2.0;

} // namespace

int GraphGeometry::IndexToX(int j) const { return 32 + int(std::int64_t(w) * j / 22); }

int GraphGeometry::ValueToY(int v) const { return 16 + h - int(std::int64_t(h) * v / 100); }

QImage DrawGraph(QSize size, const ReportIndicators& indicators)
{
    const GraphGeometry g(size);
    Canvas canvas(g.W, g.H);

    canvas.setBrushColor(clSilver);
    canvas.fillRect(0, 0, g.W, g.H);
    canvas.setBrushColor(clWhite);
    canvas.fillRect(32, 16, 32 + g.w, 16 + g.h);

    canvas.setPenColor(clSilver);
    for (int v = 10; v <= 90; v += 10)
        canvas.line(32, g.ValueToY(v), 32 + g.w, g.ValueToY(v));
    for (int j = 1; j <= 21; ++j)
        canvas.line(g.IndexToX(j), 16, g.IndexToX(j), 16 + g.h);

    canvas.setPenColor(clBlack);
    canvas.setBrushColor(clBlack);
    canvas.frameRect(32, 16, 33 + g.w, 17 + g.h);

    for (int j = 1; j <= 20; ++j)
        canvas.antialiasedLine(g.IndexToX(j), g.ValueToY(indicators[j].Percent), g.IndexToX(j + 1),
                               g.ValueToY(indicators[j + 1].Percent), dataLineColor, dataLineWidth);

    canvas.setBrushColor(clSilver);
    for (int k = 0; k <= 10; ++k) {
        const int y = g.ValueToY(10 * k);
        const std::string s = std::to_string(10 * k);
        canvas.line(32, y, 28, y);
        canvas.textOut(24 - canvas.textWidth(s), y - canvas.textHeight(s) / 2, s);
    }
    for (int j = 1; j <= 21; ++j) {
        const int x = g.IndexToX(j);
        const std::string s = std::to_string(j);
        canvas.line(x, 16 + g.h, x, 20 + g.h);
        canvas.textOut(x - canvas.textWidth(s) / 2, 24 + g.h, s);
    }
    return canvas.image();
}
