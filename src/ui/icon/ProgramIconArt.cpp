/*
 * Draws the icon from one set of shapes in two ways: programIconArt paints them into an image and
 * programIconSvg writes them as text. Both follow the same order: the bands clipped to the shield,
 * the navy edge under the same clip, then the trident on top without it. A change to the shapes
 * reaches both, but a change to the drawing steps has to be made in each.
 */
#include "ProgramIconArt.h"

#include "ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <vector>

namespace {

// One step of an outline. M and L take one point; C takes three, two control points and then the
// end point. painterPath reads them by index, so the count must match the kind.
struct Segment {
    char Kind; // M move, L line, C cubic curve: the letters of an SVG path
    std::vector<QPointF> Points;
};

struct Band {
    double Left, Right;
    char Colour;
};

// Units of the 32-unit square; edges run between the grid's pixels, outlines through their middles.
// The sides bend into the point as the grid's steps do.
const std::vector<Segment> Shield = {{'M', {{3, 17}}},
                                     {'L', {{3, 1}}},
                                     {'L', {{29, 1}}},
                                     {'L', {{29, 17}}},
                                     {'C', {{29, 20}, {22, 25}, {16, 31}}},
                                     {'C', {{10, 25}, {3, 20}, {3, 17}}}};
// Neighbouring bands share an edge and together span 3 to 29, the shield's full width, so no gap
// shows between them.
constexpr std::array<Band, 5> Bands = {{{3, 7, 'N'}, {7, 10, 'B'}, {10, 22, 'W'}, {22, 25, 'B'}, {25, 29, 'N'}}};
constexpr double EdgeWidth = 3; // half of it lies inside the shield
// Corners in order round the outline, mirrored about x = 16 (10.5 pairs with 21.5). The last
// corner joins the first without being repeated.
const std::vector<QPointF> Trident = {
    {10.5, 7.5},  {11.5, 5.2},  {12.5, 7.5},  {12.5, 15.5}, {14.5, 15.5}, {14.5, 3.5},  {16, 2.2},    {17.5, 3.5},
    {17.5, 15.5}, {19.5, 15.5}, {19.5, 7.5},  {20.5, 5.2},  {21.5, 7.5},  {21.5, 18.5}, {17.5, 18.5}, {17.5, 21},
    {18.5, 22},   {18.5, 23.5}, {13.5, 23.5}, {13.5, 22},   {14.5, 21},   {14.5, 18.5}, {10.5, 18.5}};
constexpr double OutlineWidth = 1;

QColor colour(char key) { return QColor::fromRgba(programIconColour(key)); }

// The #rrggbb form drops the alpha, so a transparent key would come out black; the shapes use only
// opaque ones.
std::string hex(char key) { return colour(key).name(QColor::HexRgb).toStdString(); }

// QString::number ignores the locale, so the decimal mark is a point. A decimal comma would break
// the coordinate pairs in the SVG.
std::string number(double value) { return QString::number(value).toStdString(); }

QPainterPath painterPath(const std::vector<Segment>& segments)
{
    QPainterPath path;
    for (const Segment& s : segments) {
        if (s.Kind == 'M')
            path.moveTo(s.Points[0]);
        else if (s.Kind == 'L')
            path.lineTo(s.Points[0]);
        else
            path.cubicTo(s.Points[0], s.Points[1], s.Points[2]);
    }
    // The last curve already ends at the starting point; closing makes that corner a proper join
    // instead of two loose line ends.
    path.closeSubpath();
    return path;
}

std::string svgPath(const std::vector<Segment>& segments)
{
    std::string d;
    for (const Segment& s : segments) {
        // The shield comes out as "M3,17 L3,1 L29,1 L29,17 C29,20 22,25 16,31 C10,25 3,20 3,17 Z".
        d += d.empty() ? "" : " ";
        d += s.Kind;
        for (std::size_t i = 0; i < s.Points.size(); ++i) {
            d += i ? " " : "";
            d += number(s.Points[i].x()) + "," + number(s.Points[i].y());
        }
    }
    return d + " Z";
}

std::string points(const std::vector<QPointF>& corners)
{
    std::string text;
    for (const QPointF& p : corners) {
        text += text.empty() ? "" : " ";
        text += number(p.x()) + "," + number(p.y());
    }
    return text;
}

} // namespace

QImage programIconArt(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it has to be cleared before anything is drawn.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are in grid units: at size 256 one unit is 8 pixels.
    painter.scale(size / 32.0, size / 32.0);
    const QPainterPath shield = painterPath(Shield);
    painter.setClipPath(shield);
    for (const Band& band : Bands)
        painter.fillRect(QRectF(band.Left, 0, band.Right - band.Left, 32), colour(band.Colour));
    // The pen is centred on the outline and the clip cuts off its outer half, leaving 1.5 units of
    // edge.
    painter.strokePath(shield, QPen(colour('N'), EdgeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setClipping(false);
    painter.setPen(QPen(colour('D'), OutlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(colour('R'));
    painter.drawPolygon(QPolygonF(QList<QPointF>(Trident.begin(), Trident.end())));
    painter.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}

std::string programIconSvg()
{
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 32 32\">\n"
                      "  <clipPath id=\"shield\"><path d=\"" +
                      svgPath(Shield) + "\"/></clipPath>\n  <g clip-path=\"url(#shield)\">\n";
    for (const Band& band : Bands)
        svg += "    <rect x=\"" + number(band.Left) + "\" y=\"0\" width=\"" + number(band.Right - band.Left) +
               "\" height=\"32\" fill=\"" + hex(band.Colour) + "\"/>\n";
    svg += "    <path d=\"" + svgPath(Shield) + "\" fill=\"none\" stroke=\"" + hex('N') + "\" stroke-width=\"" +
           number(EdgeWidth) + "\"/>\n  </g>\n";
    svg += "  <polygon points=\"" + points(Trident) + "\" fill=\"" + hex('R') + "\" stroke=\"" + hex('D') +
           "\" stroke-width=\"" + number(OutlineWidth) + "\"/>\n</svg>\n";
    return svg;
}
