#include "TKyScrollBar.h"

#include "Canvas.h"
#include "TImageList.h"

#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int RepeatInterval = 200; // milliseconds
constexpr int MinThumbLen = 8;
constexpr long double PageFraction = 0.9L;

} // namespace

TKyScrollBar::TKyScrollBar(QWidget* owner)
    : TCustomControl(owner)
{
    PlaceArrows();
    SizeThumb();
}

TKyScrollBar::~TKyScrollBar() = default;

int TKyScrollBar::LineStep() const
{
    const std::int64_t step = std::int64_t(m_Step) * m_ViewH / 100;
    return step < 1 ? 1 : int(step);
}

int TKyScrollBar::PageStep() const
{
    const auto step = std::int32_t(std::nearbyint(m_ViewH * PageFraction));
    return step < 1 ? 1 : step;
}

// Steps near the ends of the integer range stop there instead of wrapping around.
void TKyScrollBar::MoveBy(std::int64_t delta)
{
    SetValue(std::int32_t(std::clamp<std::int64_t>(m_Value + delta, INT32_MIN, INT32_MAX)));
}

void TKyScrollBar::LineUp() { MoveBy(-LineStep()); }
void TKyScrollBar::LineDown() { MoveBy(LineStep()); }
void TKyScrollBar::PageUp() { MoveBy(-PageStep()); }
void TKyScrollBar::PageDown() { MoveBy(PageStep()); }

void TKyScrollBar::RepeatStep()
{
    if (m_UpItem.Hot)
        MoveBy(-LineStep());
    else if (m_DownItem.Hot)
        MoveBy(LineStep());
}

void TKyScrollBar::SetValue(std::int32_t value)
{
    if (value < 0)
        value = 0;
    if (value > m_DataLen)
        value = m_DataLen;
    if (value == m_Value)
        return;
    m_Value = value;
    PlaceThumb();
    Paint();
    if (m_OnChange)
        m_OnChange(this);
}

void TKyScrollBar::SetDataLen(std::int32_t value)
{
    if (value == m_DataLen)
        return;
    m_DataLen = value;
    if (value < m_Value)
        m_Value = value;
    SizeThumb();
    Paint();
}

void TKyScrollBar::SetViewH(std::int32_t value)
{
    if (value == m_ViewH)
        return;
    m_ViewH = value;
    SizeThumb();
    Paint();
}

void TKyScrollBar::SetImages(const TImageList* value)
{
    m_Images = value;
    PlaceArrows();
    SizeThumb();
    Paint();
}

void TKyScrollBar::SetStep(std::int32_t value)
{
    if (value > 100)
        value = 100;
    if (value < 1)
        value = 1;
    m_Step = value;
}

// Placing the arrows clears their flags, so a repeat that an arrow press started would have
// no release left to end it.
void TKyScrollBar::PlaceArrows()
{
    const int h = m_Images ? m_Images->Height() : 8;
    m_UpItem = {0, h - 1, false, false};
    m_DownItem = {height() - h, height() - 1, false, false};
    StopRepeat();
    m_TrackTop = h;
    m_TrackLen = height() - 2 * h;
}

void TKyScrollBar::SizeThumb()
{
    setEnabled(m_DataLen > 0);
    const double exact = double(std::int64_t(m_TrackLen) * m_ViewH) / (double(m_ViewH) + double(m_DataLen));
    m_ThumbLen = std::isfinite(exact) ? int(std::clamp(std::nearbyint(exact), -1e9, 1e9)) : 0;
    if (m_ThumbLen < MinThumbLen)
        m_ThumbLen = MinThumbLen;
    if (m_TrackLen - m_ThumbLen < MinThumbLen)
        m_ThumbLen = m_TrackLen - MinThumbLen;
    m_ThumbItem = {m_TrackTop, m_TrackTop + m_ThumbLen - 1, false, false};
}

void TKyScrollBar::PlaceThumb()
{
    if (m_DataLen <= 0)
        return;
    m_ThumbItem.Top = std::int32_t(std::int64_t(m_TrackLen - m_ThumbLen - 1) * m_Value / m_DataLen) + m_TrackTop;
    m_ThumbItem.Bottom = m_ThumbItem.Top + m_ThumbLen - 1;
}

void TKyScrollBar::StartRepeat()
{
    StopRepeat();
    m_timerId = startTimer(RepeatInterval);
}

void TKyScrollBar::StopRepeat()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
}

void TKyScrollBar::timerEvent(QTimerEvent*) { RepeatStep(); }

void TKyScrollBar::PressItem(TBarItem& item, Zone zone, int y)
{
    if (!item.Contains(y))
        return;
    item.Pressed = true;
    if (zone == Zone::Thumb) {
        m_GrabOffset = y - item.Top;
    } else {
        RepeatStep();
        StartRepeat();
    }
    m_NeedsPaint = true;
}

void TKyScrollBar::ReleaseItem(TBarItem& item, Zone zone)
{
    if (!item.Pressed)
        return;
    item.Pressed = false;
    if (zone == Zone::Arrow)
        StopRepeat();
    m_NeedsPaint = true;
}

void TKyScrollBar::TrackItem(TBarItem& item, Zone zone, int x, int y)
{
    const bool insideRow = item.Contains(y);
    if (zone == Zone::Thumb) {
        if (item.Pressed) {
            // SetValue paints when the value changes; otherwise the thumb may still have to
            // move, from where the last change of the bar's length left it.
            const int shownTop = item.Top;
            const std::int32_t shownValue = m_Value;
            item.Top = y - m_GrabOffset;
            const std::int64_t value = std::int64_t(item.Top - m_TrackTop) * m_DataLen / (m_TrackLen - m_ThumbLen);
            SetValue(std::int32_t(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)));
            PlaceThumb();
            if (item.Top != shownTop && m_Value == shownValue)
                m_NeedsPaint = true;
        } else if (insideRow != item.Hot && !m_MouseHeld) {
            item.Hot = insideRow;
            m_NeedsPaint = true;
        }
        return;
    }
    const bool inside = insideRow && x >= 0 && x < width();
    if (inside != item.Hot && (!m_MouseHeld || item.Pressed)) {
        item.Hot = inside;
        m_NeedsPaint = true;
    }
}

void TKyScrollBar::ClearHot(TBarItem& item)
{
    if (!item.Hot)
        return;
    item.Hot = false;
    m_NeedsPaint = true;
}

void TKyScrollBar::MouseDown(Qt::MouseButton Button, int, int Y)
{
    if (Button != Qt::LeftButton)
        return;
    m_NeedsPaint = false;
    m_MouseHeld = true;
    PressItem(m_UpItem, Zone::Arrow, Y);
    PressItem(m_DownItem, Zone::Arrow, Y);
    PressItem(m_ThumbItem, Zone::Thumb, Y);
    if (m_NeedsPaint)
        Paint();
}

void TKyScrollBar::MouseUp(Qt::MouseButton Button, int, int)
{
    if (Button != Qt::LeftButton)
        return;
    m_NeedsPaint = false;
    m_MouseHeld = false;
    ReleaseItem(m_UpItem, Zone::Arrow);
    ReleaseItem(m_DownItem, Zone::Arrow);
    ReleaseItem(m_ThumbItem, Zone::Thumb);
    if (m_NeedsPaint)
        Paint();
}

void TKyScrollBar::MouseMove(int X, int Y)
{
    m_NeedsPaint = false;
    TrackItem(m_UpItem, Zone::Arrow, X, Y);
    TrackItem(m_DownItem, Zone::Arrow, X, Y);
    TrackItem(m_ThumbItem, Zone::Thumb, X, Y);
    if (m_NeedsPaint)
        Paint();
}

void TKyScrollBar::MouseLeave()
{
    m_NeedsPaint = false;
    ClearHot(m_UpItem);
    ClearHot(m_DownItem);
    ClearHot(m_ThumbItem);
    if (m_NeedsPaint)
        Paint();
}

void TKyScrollBar::resizeEvent(QResizeEvent* event)
{
    PlaceArrows();
    SizeThumb();
    TCustomControl::resizeEvent(event);
}

void TKyScrollBar::DrawArrow(Canvas& canvas, const TBarItem& item, int firstIndex) const
{
    int index = 0;
    if (item.Pressed && item.Hot)
        index = 2;
    else if (item.Hot)
        index = 1;
    else if (!isEnabled())
        index = 3;
    m_Images->Draw(canvas, 0, item.Top, firstIndex + index);
}

QSize TKyScrollBar::MinimumSize() const { return {5, 10}; }

TColor TKyScrollBar::Background() const { return m_BackColor; }

void TKyScrollBar::Draw(Canvas& canvas) const
{
    if (m_Images) {
        DrawArrow(canvas, m_UpItem, 0);
        DrawArrow(canvas, m_DownItem, 4);
    }
    const int t = m_UpItem.Bottom + 1;
    const int b = m_DownItem.Top;
    if (isEnabled()) {
        canvas.setBrushColor(11579568);
        canvas.fillRect(5, t, 10, b);
        canvas.setBrushColor(clNavy);
        canvas.fillRect(3, t, 5, b);
        canvas.fillRect(10, t, 12, b);
        canvas.setBrushColor(m_ThumbItem.Pressed ? clNavy : m_ThumbItem.Hot ? clBlue : TColor(11534336));
        canvas.fillRect(6, m_ThumbItem.Top, 9, m_ThumbItem.Bottom + 1);
    } else {
        canvas.setBrushColor(13684944);
        canvas.fillRect(4, t, 11, b);
        canvas.setPenColor(clGray);
        canvas.line(3, t, 3, b + 1);
        canvas.line(11, t, 11, b + 1);
    }
}
