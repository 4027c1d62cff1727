/*
 * Passes the drawing calls of a graph on to a Canvas. Fills, frames and label boxes take their
 * colour from the brush and plain lines from the pen, so these calls set it first and leave it set
 * in the canvas; a smooth line hands its colour and width over directly.
 */
#pragma once

#include "Canvas.h"
#include "GraphSurface.h"

#include <string>

// A graph drawn into a bitmap with the canvas's own primitives.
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
    // Held by reference, so the canvas must outlive the surface.
    Canvas& m_canvas;
};
