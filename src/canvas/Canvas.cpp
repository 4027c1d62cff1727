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

// std::lround for the non-negative values of a colour mix, without the library call: the
// difference from the whole part is exact, so halves round up just as there.
int roundHalfUp(double v)
{
    const int whole = int(v);
    return whole + (v - whole >= 0.5);
}

} // namespace

Canvas::Canvas(int width, int height, int scale, TColor background)
    : Canvas(QRect(0, 0, width, height), scale, background)
{
}

Canvas::Canvas(QRect area, int scale, TColor background)
    : m_origin(area.topLeft())
    , m_width(std::max(area.width(), 1))
    , m_height(std::max(area.height(), 1))
    , m_scale(std::max(scale, 1))
    , m_image(m_width * m_scale, m_height * m_scale, QImage::Format_RGB32)
    , m_font(Fonts::defaultFont())
{
    m_image.setDevicePixelRatio(m_scale);
    m_image.fill(toQRgb(background));
}

Canvas::Canvas(const QImage& image)
    : m_scale(std::max(int(std::lround(image.devicePixelRatio())), 1))
    , m_image(image.convertToFormat(QImage::Format_RGB32))
    , m_font(Fonts::defaultFont())
{
    m_image.setDevicePixelRatio(m_scale);
    m_width = m_image.width() / m_scale;
    m_height = m_image.height() / m_scale;
}

void Canvas::plot(int x, int y, TColor color)
{
    x -= m_origin.x();
    y -= m_origin.y();
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const QRgb pixel = toQRgb(color);
    for (int row = y * m_scale; row < (y + 1) * m_scale; ++row) {
        auto* pixels = reinterpret_cast<QRgb*>(m_image.scanLine(row)) + x * m_scale;
        std::fill(pixels, pixels + m_scale, pixel);
    }
}

void Canvas::setPixel(int x, int y, TColor color) { plot(x, y, color); }

void Canvas::fillRect(int l, int t, int r, int b)
{
    l = std::max(l - m_origin.x(), 0) * m_scale;
    t = std::max(t - m_origin.y(), 0) * m_scale;
    r = std::min(r - m_origin.x(), m_width) * m_scale;
    b = std::min(b - m_origin.y(), m_height) * m_scale;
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
}

void Canvas::rectangle(int l, int t, int r, int b)
{
    if (m_brushStyle == BrushStyle::Solid)
        fillRect(l, t, r, b);
    if (r <= l || b <= t)
        return;
    const int right = r - 1;
    const int bottom = b - 1;
    if (m_penWidth >= 2 && m_penStyle == PenStyle::Solid) {
        // Each edge at c covers c - 1 and c, and the corners are filled.
        const TColor brush = m_brushColor;
        m_brushColor = m_penColor;
        fillRect(l - 1, t - 1, r, t + 1);
        fillRect(l - 1, bottom - 1, r, b);
        fillRect(l - 1, t - 1, l + 1, b);
        fillRect(right - 1, t - 1, r, b);
        m_brushColor = brush;
        return;
    }
    m_dotPhase = 0;
    penSegment(l, t, right, t, false);
    penSegment(right, t, right, bottom, false);
    penSegment(right, bottom, l, bottom, false);
    penSegment(l, bottom, l, t, false);
}

void Canvas::polygon(const std::vector<QPoint>& points)
{
    if (points.size() < 2)
        return;
    if (m_brushStyle == BrushStyle::Solid) {
        // Even-odd fill of the pixels inside the outline; vertices name pixel centres, and a
        // pixel on a left or top edge is inside, one on a right or bottom edge is not.
        int top = points[0].y();
        int bottom = top;
        for (const QPoint& p : points) {
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        std::vector<double> crossings;
        for (int y = std::max(top, m_origin.y()); y <= std::min(bottom, m_origin.y() + m_height - 1); ++y) {
            const double sampleY = y;
            crossings.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const QPoint& a = points[i];
                const QPoint& b = points[(i + 1) % points.size()];
                if ((a.y() <= sampleY) != (b.y() <= sampleY))
                    crossings.push_back(a.x() + (sampleY - a.y()) * (b.x() - a.x()) / double(b.y() - a.y()));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
                fillRect(int(std::ceil(crossings[k])), y, int(std::ceil(crossings[k + 1])), y + 1);
            }
        }
    }
    m_dotPhase = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPoint& a = points[i];
        const QPoint& b = points[(i + 1) % points.size()];
        penSegment(a.x(), a.y(), b.x(), b.y(), true);
    }
}

void Canvas::textOut(int x, int y, std::string_view text)
{
    const QString qtext = toQString(text);
    const QFontMetrics metrics(m_font);
    if (m_brushStyle == BrushStyle::Solid)
        fillRect(x, y, x + metrics.horizontalAdvance(qtext), y + metrics.height());
    if (qtext.isEmpty())
        return;
    QPainter painter(&m_image);
    painter.translate(-m_origin);
    painter.setFont(m_font);
    painter.setPen(toQColor(m_fontColor));
    painter.drawText(x, y + metrics.ascent(), qtext);
}

int Canvas::textWidth(const std::string& text) const { return QFontMetrics(m_font).horizontalAdvance(toQString(text)); }

int Canvas::textHeight(const std::string&) const { return QFontMetrics(m_font).height(); }

void Canvas::textRect(int l, int t, int r, int b, const std::string& text, TextAlign align, TextWrap wrap)
{
    if (text.empty() || r <= l || b <= t)
        return;
    QPainter painter(&m_image);
    painter.translate(-m_origin);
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
    // The end points name the centres of pixels of the classic grid; at a larger scale that
    // centre lies between the image's pixels.
    x1 -= m_origin.x();
    x2 -= m_origin.x();
    y1 -= m_origin.y();
    y2 -= m_origin.y();
    const double centre = (m_scale - 1) / 2.0;
    antialiasedSegment(x1 * m_scale + centre, y1 * m_scale + centre, x2 * m_scale + centre, y2 * m_scale + centre,
                       color, width * m_scale);
}

void Canvas::antialiasedSegment(double x1, double y1, double x2, double y2, TColor color, double width)
{
    // Each pixel takes the colour in proportion to how much of it the pen covers: full within
    // half a pixel of the pen's edge, fading to nothing one pixel further out. The ends reach
    // half a pixel of the classic grid past the end points, so that segments meeting there join
    // without a notch.
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return;
    const double ux = dx / length;
    const double uy = dy / length;
    const double half = width / 2;
    const double capReach = m_scale / 2.0 + 0.5;
    const double reach = std::ceil(std::max(half + 1, capReach));
    const int left = std::max(int(std::floor(std::min(x1, x2) - reach)), 0);
    const int right = std::min(int(std::ceil(std::max(x1, x2) + reach)), m_image.width() - 1);
    const int top = std::max(int(std::floor(std::min(y1, y2) - reach)), 0);
    const int bottom = std::min(int(std::ceil(std::max(y1, y2) + reach)), m_image.height() - 1);
    uchar* const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    for (int y = top; y <= bottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        // Only the pixels of the row within the pen's reach across the line can take colour: one
        // pixel to either side of that stretch is still visited, so rounding never loses one.
        int from = left, to = right;
        if (std::abs(uy) > 1e-9) {
            const double middle = x1 + (y - y1) * ux / uy;
            const double spread = (half + 0.5) / std::abs(uy);
            from = std::max(from, int(std::floor(middle - spread)) - 1);
            to = std::min(to, int(std::ceil(middle + spread)) + 1);
        }
        for (int x = from; x <= to; ++x) {
            const double along = (x - x1) * ux + (y - y1) * uy;
            const double across = std::abs((x - x1) * uy - (y - y1) * ux);
            const double coverage = std::clamp(half + 0.5 - across, 0.0, 1.0) *
                                    std::clamp(std::min(along, length - along) + capReach, 0.0, 1.0);
            if (coverage <= 0)
                continue;
            const TColor old = fromQRgb(row[x]);
            const auto mix = [coverage](int from, int to) { return roundHalfUp(from + (to - from) * coverage); };
            row[x] = toQRgb(rgbColor(mix(redOf(old), redOf(color)), mix(greenOf(old), greenOf(color)),
                                     mix(blueOf(old), blueOf(color))));
        }
    }
}

void Canvas::draw(int x, int y, const QImage& picture, Resample resample)
{
    if (picture.isNull())
        return;
    QImage source = picture;
    if (picture.devicePixelRatio() != m_scale) {
        const QSize size = (picture.deviceIndependentSize() * m_scale).toSize();
        source = picture.scaled(size, Qt::IgnoreAspectRatio,
                                resample == Resample::Smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
        source.setDevicePixelRatio(m_scale);
    }
    QPainter painter(&m_image);
    painter.drawImage(x - m_origin.x(), y - m_origin.y(), source);
}
