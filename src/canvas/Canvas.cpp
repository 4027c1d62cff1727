#include "Canvas.h"

#include "Fonts.h"
#include "QtText.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A dotted pen paints three pixels and skips three, its pattern running on across the
// edges of one figure; the skipped pixels keep what lies beneath.
constexpr int dotPeriod = 6;
constexpr int dotLength = 3;

} // namespace

Canvas::Canvas(int width, int height)
    : m_image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)
    , m_font(Fonts::defaultFont())
{
    m_image.fill(Qt::white);
}

Canvas::Canvas(const QImage& image)
    : m_image(image.convertToFormat(QImage::Format_RGB32))
    , m_font(Fonts::defaultFont())
{
}

void Canvas::plot(int x, int y, TColor color)
{
    if (x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height())
        reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = toQRgb(color);
}

void Canvas::setPixel(int x, int y, TColor color)
{
    plot(x, y, color);
}

void Canvas::fillRect(int l, int t, int r, int b)
{
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, m_image.width());
    b = std::min(b, m_image.height());
    const QRgb pixel = toQRgb(m_brushColor);
    for (int y = t; y < b; ++y) {
        auto* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        std::fill(row + std::min(l, r), row + r, pixel);
    }
}

void Canvas::frameRect(int l, int t, int r, int b)
{
    if (r <= l || b <= t)
        return;
    for (int x = l; x < r; ++x) {
        plot(x, t, m_brushColor);
        plot(x, b - 1, m_brushColor);
    }
    for (int y = t; y < b; ++y) {
        plot(l, y, m_brushColor);
        plot(r - 1, y, m_brushColor);
    }
}

// Bresenham from (x1, y1) to (x2, y2). A width-2 pen also covers the pixel before each one
// across the main direction, so a horizontal edge at row c covers rows c - 1 and c.
void Canvas::penSegment(int x1, int y1, int x2, int y2, bool includeEnd)
{
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    const bool mostlyHorizontal = dx >= dy;
    const int steps = std::max(dx, dy) + (includeEnd ? 1 : 0);
    int error = (mostlyHorizontal ? dx : dy) / 2;
    int x = x1;
    int y = y1;
    for (int i = 0; i < steps; ++i) {
        const bool on = m_penStyle == PenStyle::Solid || m_dotPhase % dotPeriod < dotLength;
        ++m_dotPhase;
        if (on) {
            plot(x, y, m_penColor);
            if (m_penWidth >= 2)
                mostlyHorizontal ? plot(x, y - 1, m_penColor) : plot(x - 1, y, m_penColor);
        }
        if (mostlyHorizontal) {
            x += sx;
            error -= dy;
            if (error < 0) {
                y += sy;
                error += dx;
            }
        } else {
            y += sy;
            error -= dx;
            if (error < 0) {
                x += sx;
                error += dy;
            }
        }
    }
}

void Canvas::line(int x1, int y1, int x2, int y2)
{
    m_dotPhase = 0;
    penSegment(x1, y1, x2, y2, false);
    m_penPos = {x2, y2};
}

void Canvas::lineTo(int x, int y)
{
    line(m_penPos.x(), m_penPos.y(), x, y);
}

void Canvas::rectangle(int l, int t, int r, int b)
{
    if (m_brushStyle == BrushStyle::Solid)
        fillRect(l, t, r, b);
    if (r <= l || b <= t)
        return;
    m_dotPhase = 0;
    const int right = r - 1;
    const int bottom = b - 1;
    penSegment(l, t, right, t, false);
    penSegment(right, t, right, bottom, false);
    penSegment(right, bottom, l, bottom, false);
    penSegment(l, bottom, l, t, false);
    // Edges drawn against their direction put the second pixel on the wrong side: redraw the
    // right and bottom edges forwards so that every edge at c covers c - 1 and c.
    if (m_penWidth >= 2 && m_penStyle == PenStyle::Solid) {
        penSegment(right, t, right, bottom, true);
        penSegment(l, bottom, right, bottom, true);
    }
}

void Canvas::polygon(const std::vector<QPoint>& points)
{
    if (points.size() < 2)
        return;
    if (m_brushStyle == BrushStyle::Solid) {
        // Even-odd fill of the pixels whose centres lie inside the outline.
        int top = points[0].y();
        int bottom = top;
        for (const QPoint& p : points) {
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        std::vector<double> crossings;
        for (int y = std::max(top, 0); y <= std::min(bottom, m_image.height() - 1); ++y) {
            const double sampleY = y + 0.5;
            crossings.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const QPoint& a = points[i];
                const QPoint& b = points[(i + 1) % points.size()];
                if ((a.y() <= sampleY) != (b.y() <= sampleY))
                    crossings.push_back(a.x() + (sampleY - a.y()) * (b.x() - a.x()) / double(b.y() - a.y()));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
                const int from = int(std::ceil(crossings[k] - 0.5));
                const int to = int(std::ceil(crossings[k + 1] - 0.5));
                for (int x = from; x < to; ++x)
                    plot(x, y, m_brushColor);
            }
        }
    }
    m_dotPhase = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        QPoint a = points[i];
        QPoint b = points[(i + 1) % points.size()];
        // Walk each edge in the direction that keeps a wide pen's second pixel on the low side.
        if (std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y()) ? a.x() > b.x() : a.y() > b.y())
            std::swap(a, b);
        penSegment(a.x(), a.y(), b.x(), b.y(), true);
    }
}

void Canvas::textOut(int x, int y, const std::string& text)
{
    const QString qtext = toQString(text);
    const QFontMetrics metrics(m_font);
    if (m_brushStyle == BrushStyle::Solid)
        fillRect(x, y, x + metrics.horizontalAdvance(qtext), y + metrics.height());
    if (qtext.isEmpty())
        return;
    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(toQColor(m_fontColor));
    painter.drawText(x, y + metrics.ascent(), qtext);
}

int Canvas::textWidth(const std::string& text) const
{
    return QFontMetrics(m_font).horizontalAdvance(toQString(text));
}

int Canvas::textHeight(const std::string&) const
{
    return QFontMetrics(m_font).height();
}

void Canvas::textRect(int l, int t, int r, int b, const std::string& text, TextAlign align, TextWrap wrap)
{
    if (text.empty() || r <= l || b <= t)
        return;
    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(toQColor(m_fontColor));
    const QRect rect(l, t, r - l, b - t);
    painter.setClipRect(rect);
    int flags = Qt::AlignTop | (align == TextAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft);
    if (wrap == TextWrap::WordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(rect, flags, toQString(text));
}

void Canvas::antialiasedLine(int x1, int y1, int x2, int y2, TColor color, double width)
{
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(toQColor(color), width, Qt::SolidLine, Qt::FlatCap));
    // Integer coordinates name pixel centres, as they do for the platform's lines.
    painter.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
}

void Canvas::draw(int x, int y, const QImage& picture)
{
    QPainter painter(&m_image);
    painter.drawImage(x, y, picture);
}
