/*
 * Draws the outlines, texts and pictures that lie straight on a TPanel. A control whose place,
 * look or visibility changes marks its area of the parent for redrawing and leaves the drawing to
 * Paint. A label's new caption, an image's new description and the end of a control are also told
 * to one watcher, which all controls share and which may be absent.
 */
#include "GraphicControls.h"

#include "AssignIfDifferent.h"
#include "QtText.h"
#include "TPanel.h"

#include <QFontMetrics>

namespace {

GraphicWatcher* watcher = nullptr;

} // namespace

// The derived parts are gone by now, so the watcher may use the reference to recognise the
// control, but not to ask a TLabel or TImage for its content.
TGraphicControl::~TGraphicControl()
{
    if (watcher)
        watcher->destroyed(*this);
}

void TGraphicControl::setWatcher(GraphicWatcher* value) { watcher = value; }

void TGraphicControl::tellWatcher(GraphicWatcher::Change change) const
{
    if (watcher)
        watcher->changed(*this, change);
}

void TGraphicControl::SetLeft(int left) { setBounds(QRect(left, Top(), Width(), Height())); }

void TGraphicControl::SetVisible(bool visible)
{
    if (assignIfDifferent(m_visible, visible))
        invalidate();
}

void TGraphicControl::setBounds(QRect bounds)
{
    if (bounds == m_bounds)
        return;
    // The old area needs redrawing as well as the new one: AnswerShp moved from 152 to 264 would
    // otherwise leave its image behind.
    invalidate();
    m_bounds = bounds;
    invalidate();
}

void TGraphicControl::invalidate() { m_parent.updateArea(m_bounds); }

void TShape::Paint(Canvas& canvas) const
{
    // The outline stays inside the shape whatever the pen's width.
    const int inset = m_pen.Width / 2;
    // With a pen of width 2 both values are 1, so a shape at 8 with a width of 529 has its
    // rectangle drawn from 9 to 537.
    const int extent = m_pen.Width - 1;
    canvas.setBrushStyle(Canvas::BrushStyle::Solid);
    canvas.setBrushColor(m_fill);
    canvas.setPenColor(m_pen.Color);
    canvas.setPenWidth(m_pen.Width);
    canvas.setPenStyle(m_pen.Style);
    canvas.rectangle(Left() + inset, Top() + inset, Left() + Width() - extent + inset,
                     Top() + Height() - extent + inset);
}

TLabel::TLabel(TPanel& parent, QRect bounds, std::string caption, Style style)
    : TGraphicControl(parent, bounds)
    , m_caption(std::move(caption))
    , m_style(std::move(style))
{
    adjustSize();
}

void TLabel::SetCaption(const std::string& caption)
{
    if (!assignIfDifferent(m_caption, caption))
        return;
    // This repaints only when the size changes, so a fixed label, or a new text of the same width,
    // depends on the invalidate that follows.
    adjustSize();
    invalidate();
    tellWatcher(GraphicWatcher::Change::Caption);
}

void TLabel::adjustSize()
{
    if (m_style.Size != Sizing::Auto)
        return;
    const QFontMetrics metrics(m_style.Font);
    setBounds(QRect(Left(), Top(), metrics.horizontalAdvance(toQString(m_caption)), metrics.height()));
}

void TLabel::Paint(Canvas& canvas) const
{
    const int right = Left() + Width();
    const int bottom = Top() + Height();
    if (!m_style.Transparent) {
        canvas.setBrushStyle(Canvas::BrushStyle::Solid);
        canvas.setBrushColor(m_style.Color);
        canvas.fillRect(Left(), Top(), right, bottom);
    }
    canvas.setFont(m_style.Font);
    canvas.setFontColor(m_style.FontColor);
    const auto align = m_style.Align == Alignment::Center ? Canvas::TextAlign::Center : Canvas::TextAlign::Left;
    canvas.textRect(Left(), Top(), right, bottom, m_caption, align, m_style.Wrap);
}

void TImage::setPicture(const QImage& picture)
{
    m_picture = picture;
    m_drawing = nullptr;
    m_scaled = {};
    invalidate();
}

void TImage::setDescription(std::string name, std::vector<std::string> rows)
{
    m_description = std::move(name);
    m_descriptionRows = std::move(rows);
    tellWatcher(GraphicWatcher::Change::Rows);
}

void TImage::setDrawing(Drawing drawing)
{
    // Scale 1 has to be drawn before the drawing is moved into the member.
    m_picture = drawing(1);
    m_drawing = std::move(drawing);
    m_scaled = {};
    invalidate();
}

const QImage& TImage::pictureAt(int scale) const
{
    if (scale == 1 || !m_drawing)
        return m_picture;
    // Only the last scale is kept. It counts as fresh only if the drawing gave its image a device
    // pixel ratio equal to the scale.
    if (m_scaled.devicePixelRatio() != scale || m_scaled.isNull())
        m_scaled = m_drawing(scale);
    return m_scaled;
}

void TImage::Paint(Canvas& canvas) const
{
    const QImage& picture = pictureAt(canvas.scale());
    if (picture.isNull())
        return;
    const QRect whole(QPoint(), picture.deviceIndependentSize().toSize());
    const QRect visible = whole & QRect(0, 0, Width(), Height());
    if (visible == whole) {
        canvas.draw(Left(), Top(), picture);
        return;
    }
    const qreal ratio = picture.devicePixelRatio();
    // The cut is made in image pixels: at a ratio of 2, a visible part of 20 by 10 takes 40 by 20
    // of them.
    QImage part = picture.copy(QRectF(QPointF(visible.topLeft()) * ratio, QSizeF(visible.size()) * ratio).toRect());
    part.setDevicePixelRatio(ratio);
    canvas.draw(Left(), Top(), part);
}
