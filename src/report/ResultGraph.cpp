#include "ResultGraph.h"

#include "Canvas.h"

#include <string>

namespace {

// The bitmap: the canvas's own primitives.
class CanvasSurface : public GraphSurface {
public:
    explicit CanvasSurface(Canvas& canvas)
        : m_canvas(canvas)
    {
    }

    void fill(int l, int t, int r, int b, TColor color) override
    {
        m_canvas.setBrushColor(color);
        m_canvas.fillRect(l, t, r, b);
    }
    void frame(int l, int t, int r, int b, TColor color) override
    {
        m_canvas.setBrushColor(color);
        m_canvas.frameRect(l, t, r, b);
    }
    void line(int x1, int y1, int x2, int y2, TColor color) override
    {
        m_canvas.setPenColor(color);
        m_canvas.line(x1, y1, x2, y2);
    }
    void smoothLine(int x1, int y1, int x2, int y2, TColor color, double width) override
    {
        m_canvas.antialiasedLine(x1, y1, x2, y2, color, width);
    }
    void text(int x, int y, const std::string& text, TColor box) override
    {
        m_canvas.setBrushColor(box);
        m_canvas.textOut(x, y, text);
    }
    int textWidth(const std::string& text) const override { return m_canvas.textWidth(text); }
    int textHeight(const std::string& text) const override { return m_canvas.textHeight(text); }

private:
    Canvas& m_canvas;
};

} // namespace

int GraphGeometry::IndexToX(int j) const { return 32 + int(std::int64_t(w) * j / 22); }

int GraphGeometry::ValueToY(int v) const { return 16 + h - int(std::int64_t(h) * v / 100); }

void PaintGraph(GraphSurface& surface, const GraphGeometry& g, const ReportIndicators& indicators)
{
    surface.fill(0, 0, g.W, g.H, clSilver);
    surface.fill(32, 16, 32 + g.w, 16 + g.h, clWhite);

    for (int v = 10; v <= 90; v += 10)
        surface.line(32, g.ValueToY(v), 32 + g.w, g.ValueToY(v), clSilver);
    for (int j = 1; j <= 21; ++j)
        surface.line(g.IndexToX(j), 16, g.IndexToX(j), 16 + g.h, clSilver);

    surface.frame(32, 16, 33 + g.w, 17 + g.h, clBlack);

    for (int j = 1; j <= 20; ++j)
        surface.smoothLine(g.IndexToX(j), g.ValueToY(indicators[j].Percent), g.IndexToX(j + 1),
                           g.ValueToY(indicators[j + 1].Percent), GraphLineColor, GraphLineWidth);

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

QImage DrawGraph(QSize size, const ReportIndicators& indicators, int scale)
{
    const GraphGeometry g(size);
    Canvas canvas(g.W, g.H, scale);
    CanvasSurface surface(canvas);
    PaintGraph(surface, g, indicators);
    return canvas.image();
}
