#include "ReportPdf.h"

#include "FileMessage.h"
#include "Fonts.h"
#include "PlatformError.h"
#include "QtText.h"
#include "ReplacingFile.h"
#include "ReportCaptions.h"
#include "ResultGraph.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHashSeed>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace {

// The page is laid out in points from its top-left corner.
const QSizeF pageSize = QPageSize(QPageSize::A4).size(QPageSize::Point);
constexpr double margin = 40;
const double contentWidth = pageSize.width() - 2 * margin;
constexpr double headingHeight = 24, headingGap = 6, infoRowHeight = 15, infoGap = 10, captionHeight = 18;
constexpr double graphTop = margin + headingHeight + headingGap + 2 * infoRowHeight + infoGap + captionHeight;
constexpr double graphMaxHeight = 400, graphGap = 10;
constexpr double headingPoints = 16, infoPoints = 11, captionPoints = 12, tablePoints = 9.5;
constexpr double numberColumn = 30, valueColumn = 48, cellPadding = 5, ruleWidth = 0.5;

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

QFont pageFont(double points, QFont::Weight weight = QFont::Normal)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

// A font no larger than `font` in which the text fits the width, shrunk at most to two thirds.
QFont fitted(const QPainter& painter, QFont font, const QString& s, double width)
{
    const double natural = QFontMetricsF(font, painter.device()).horizontalAdvance(s);
    if (natural > width)
        font.setPointSizeF(std::max(font.pointSizeF() * width / natural, font.pointSizeF() * 2 / 3));
    return font;
}

// The text in a box of the given height, vertically centred on the font's cell, left or right
// aligned; what does not fit even in the smallest font is elided.
void drawText(QPainter& painter, const QFont& base, const QRectF& box, const QString& s,
              Qt::Alignment align = Qt::AlignLeft)
{
    const QFont font = fitted(painter, base, s, box.width());
    const QFontMetricsF metrics(font, painter.device());
    const QString shown = metrics.elidedText(s, Qt::ElideRight, box.width());
    const double width = metrics.horizontalAdvance(shown);
    const double x = align & Qt::AlignRight ? box.right() - width : box.left();
    const double baseline = box.top() + (box.height() + metrics.ascent() - metrics.descent()) / 2;
    painter.setFont(font);
    painter.drawText(QPointF(x, baseline), shown);
}

// The graph's canvas operations as vector paths in the picture's pixel coordinates, with the
// labels placed by the same measurements as in the picture.
class PdfGraphSurface : public GraphSurface {
public:
    explicit PdfGraphSurface(QPainter& painter)
        : m_painter(painter)
        , m_font(Fonts::defaultFont())
        , m_metrics(m_font)
    {
    }

    void fill(int l, int t, int r, int b, TColor color) override
    {
        if (r > l && b > t)
            m_painter.fillRect(QRectF(l, t, r - l, b - t), toQColor(color));
    }
    void frame(int l, int t, int r, int b, TColor color) override
    {
        if (r <= l || b <= t)
            return;
        m_painter.setPen(QPen(toQColor(color), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1));
    }
    void line(int x1, int y1, int x2, int y2, TColor color) override
    {
        // From the centre of the start pixel to the centre of the last pixel drawn, with square
        // ends that reach the pixels' edges.
        const int dx = x2 - x1, dy = y2 - y1;
        if (dx == 0 && dy == 0)
            return;
        QPointF last;
        if (std::abs(dx) >= std::abs(dy)) {
            const int lx = x2 - (dx > 0 ? 1 : -1);
            last = QPointF(lx, y1 + double(dy) * (lx - x1) / dx);
        } else {
            const int ly = y2 - (dy > 0 ? 1 : -1);
            last = QPointF(x1 + double(dx) * (ly - y1) / dy, ly);
        }
        m_painter.setPen(QPen(toQColor(color), 1, Qt::SolidLine, Qt::SquareCap));
        m_painter.drawLine(QPointF(x1 + 0.5, y1 + 0.5), last + QPointF(0.5, 0.5));
    }
    void smoothLine(int x1, int y1, int x2, int y2, TColor color, double width) override
    {
        m_painter.setPen(QPen(toQColor(color), width, Qt::SolidLine, Qt::RoundCap));
        m_painter.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
    }
    void text(int x, int y, const std::string& s, TColor box) override
    {
        fill(x, y, x + textWidth(s), y + textHeight(s), box);
        m_painter.setFont(m_font);
        m_painter.setPen(toQColor(clWindowText));
        m_painter.drawText(QPointF(x, y + m_metrics.ascent()), toQString(s));
    }
    int textWidth(const std::string& s) const override { return m_metrics.horizontalAdvance(toQString(s)); }
    int textHeight(const std::string&) const override { return m_metrics.height(); }

private:
    QPainter& m_painter;
    QFont m_font;
    QFontMetrics m_metrics;
};

void drawTable(QPainter& painter, const QRectF& area, const ReportIndicators& indicators)
{
    const double rowHeight = area.height() / 22;
    const double valueLeft = area.right() - valueColumn;
    painter.setPen(QPen(toQColor(clBlack), ruleWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    for (int i = 1; i <= 21; ++i)
        painter.drawLine(QPointF(area.left(), area.top() + i * rowHeight),
                         QPointF(area.right(), area.top() + i * rowHeight));
    painter.drawLine(QPointF(area.left() + numberColumn, area.top()),
                     QPointF(area.left() + numberColumn, area.bottom()));
    painter.drawLine(QPointF(valueLeft, area.top()), QPointF(valueLeft, area.bottom()));

    for (int i = 0; i <= ReportIndicators::Count; ++i) {
        const bool marked = i > 0 && indicators[i].Marked;
        const QFont font = pageFont(tablePoints, i == 0 || marked ? QFont::Bold : QFont::Normal);
        painter.setPen(toQColor(marked ? clRed : clBlack));
        const double top = area.top() + i * rowHeight;
        const QRectF number(area.left() + cellPadding, top, numberColumn - 2 * cellPadding, rowHeight);
        const QRectF title(area.left() + numberColumn + cellPadding, top,
                           valueLeft - area.left() - numberColumn - 2 * cellPadding, rowHeight);
        const QRectF value(valueLeft + cellPadding, top, valueColumn - 2 * cellPadding, rowHeight);
        if (i == 0) {
            drawText(painter, font, number, text(ReportCaptions::NumberColumn), Qt::AlignRight);
            drawText(painter, font, title, text(ReportCaptions::TitleColumn));
            drawText(painter, font, value, text(ReportCaptions::ValueColumn), Qt::AlignRight);
        } else {
            drawText(painter, font, number, QString::number(i), Qt::AlignRight);
            drawText(painter, font, title, toQString(indicators[i].Title));
            drawText(painter, font, value, QString::number(indicators[i].Percent), Qt::AlignRight);
        }
    }
}

void drawPage(QPainter& painter, const ReportContent& content)
{
    double y = margin;
    drawText(painter, pageFont(headingPoints, QFont::Bold), QRectF(margin, y, contentWidth, headingHeight),
             text(ReportCaptions::Heading));
    y += headingHeight + headingGap;

    const QFont infoFont = pageFont(infoPoints);
    const QFont labelFont = pageFont(infoPoints, QFont::Bold);
    const QString labels[] = {text(ReportCaptions::Name) + ':', text(ReportCaptions::Date) + ':'};
    const QString values[] = {text(content.Name), text(content.Date)};
    const QFontMetricsF labelMetrics(labelFont, painter.device());
    const double valueLeft =
        margin + std::max(labelMetrics.horizontalAdvance(labels[0]), labelMetrics.horizontalAdvance(labels[1])) + 8;
    for (int k = 0; k < 2; ++k) {
        drawText(painter, labelFont, QRectF(margin, y, valueLeft - margin, infoRowHeight), labels[k]);
        drawText(painter, infoFont, QRectF(valueLeft, y, margin + contentWidth - valueLeft, infoRowHeight), values[k]);
        y += infoRowHeight;
    }
    y += infoGap;

    const QFont captionFont = pageFont(captionPoints, QFont::Bold);
    drawText(painter, captionFont, QRectF(margin, y, contentWidth, captionHeight), text(ReportCaptions::Graph));
    const GraphGeometry geometry(content.Graph.size());
    const QTransform placement = reportPdfGraphPlacement(content.Graph.size());
    painter.save();
    painter.setTransform(placement, true);
    painter.setClipRect(QRect(0, 0, geometry.W, geometry.H));
    PdfGraphSurface surface(painter);
    paintGraph(surface, geometry, content.Indicators);
    painter.restore();
    y = placement.map(QPointF(0, geometry.H)).y() + graphGap;

    drawText(painter, captionFont, QRectF(margin, y, contentWidth, captionHeight), text(ReportCaptions::Table));
    y += captionHeight;
    drawTable(painter, QRectF(margin, y, contentWidth, pageSize.height() - margin - y), content.Indicators);
}

// Qt's PDF writer keeps a document's fonts in a QHash and writes them in its order, which follows
// the process's random hash seed: the same page came out with its fonts in another order from run
// to run. While a page is written the seed is Qt's fixed one, so that the order follows the fonts
// alone. Hashes made elsewhere in that moment only go without a random seed for as long.
class FixedHashOrder {
public:
    FixedHashOrder()
    {
        const std::lock_guard lock(writersLock);
        if (writers++ == 0)
            QHashSeed::setDeterministicGlobalSeed();
    }
    ~FixedHashOrder()
    {
        const std::lock_guard lock(writersLock);
        if (--writers == 0)
            QHashSeed::resetRandomGlobalSeed();
    }
    FixedHashOrder(const FixedHashOrder&) = delete;
    FixedHashOrder& operator=(const FixedHashOrder&) = delete;

private:
    static inline std::mutex writersLock;
    static inline int writers = 0;
};

// The latest second that PDF's four-digit year can write.
constexpr std::int64_t LastPdfSecond = 253402300799;

// SOURCE_DATE_EPOCH as the seconds it names; nothing when it is unset or not such a number.
std::optional<std::int64_t> sourceDateEpoch()
{
    const char* value = std::getenv("SOURCE_DATE_EPOCH");
    if (!value || !*value)
        return std::nullopt;
    std::int64_t seconds = 0;
    const char* end = value + std::strlen(value);
    const auto [rest, error] = std::from_chars(value, end, seconds);
    if (error != std::errc() || rest != end || seconds < 0 || seconds > LastPdfSecond)
        return std::nullopt;
    return seconds;
}

// Qt dates the document by the clock, which would make every run's file differ. The date becomes
// SOURCE_DATE_EPOCH's when it is set and is left out otherwise; what follows the entry moves by the
// difference, and the cross-reference table, which holds every object's byte offset, with it.
std::string withCreationDate(std::string pdf, std::optional<std::int64_t> epoch)
{
    const std::string key = "\n/CreationDate (D:";
    const std::size_t start = pdf.find(key);
    const std::size_t close = start == std::string::npos ? start : pdf.find(')', start);
    const std::size_t table = pdf.rfind("\nxref\n");
    const std::size_t startxref = pdf.rfind("\nstartxref\n");
    if (close == std::string::npos || table == std::string::npos || startxref == std::string::npos || table < close)
        return pdf;
    std::string date;
    if (epoch)
        date = key + QDateTime::fromSecsSinceEpoch(*epoch, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() +
               "Z)";
    const std::size_t end = close + 1;
    const std::ptrdiff_t shift = std::ptrdiff_t(date.size()) - std::ptrdiff_t(end - start);
    pdf.replace(start, end - start, date);

    // "xref", "0 N", then N entries of 20 bytes: a 10-digit offset, a generation and a flag.
    const std::size_t counts = table + shift + 6;
    const std::size_t entries = pdf.find('\n', counts) + 1;
    std::size_t count = 0;
    std::from_chars(pdf.data() + pdf.find(' ', counts) + 1, pdf.data() + entries, count);
    constexpr std::size_t EntrySize = 20, OffsetDigits = 10;
    for (std::size_t k = 0; k < count && entries + (k + 1) * EntrySize <= pdf.size(); ++k) {
        char* offset = pdf.data() + entries + k * EntrySize;
        std::int64_t value = 0;
        std::from_chars(offset, offset + OffsetDigits, value);
        if (offset[EntrySize - 3] == 'n' && value > std::int64_t(start)) {
            char digits[OffsetDigits + 1];
            std::snprintf(digits, sizeof digits, "%010lld", static_cast<long long>(value + shift));
            std::memcpy(offset, digits, OffsetDigits);
        }
    }
    const std::size_t number = startxref + shift + 11;
    const std::size_t numberEnd = pdf.find('\n', number);
    pdf.replace(number, numberEnd - number, std::to_string(std::int64_t(table) + 1 + shift));
    return pdf;
}

} // namespace

QTransform reportPdfGraphPlacement(QSize graph)
{
    if (graph.width() <= 0 || graph.height() <= 0)
        return QTransform::fromTranslate(margin, graphTop);
    const double scale = std::min(contentWidth / graph.width(), graphMaxHeight / graph.height());
    QTransform placement = QTransform::fromTranslate(margin + (contentWidth - scale * graph.width()) / 2, graphTop);
    return placement.scale(scale, scale);
}

std::string reportPdfBytes(const ReportContent& content)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        const FixedHashOrder fixedOrder;
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF());
        writer.setResolution(72); // one unit is one point
        writer.setTitle(text(ReportCaptions::Heading));
        writer.setCreator(QStringLiteral("Кординель"));
        QPainter painter(&writer);
        drawPage(painter, content);
    }
    return withCreationDate(bytes.toStdString(), sourceDateEpoch());
}

void saveReportPdf(const std::filesystem::path& path, const ReportContent& content, Flush flush)
{
    if (!path.has_filename())
        throw EFOpenError(fileMessage("Не удалось создать файл", path, "нет имени файла"));
    writeReplacingFile(path, reportPdfBytes(content), flush);
}
