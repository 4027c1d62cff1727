/*
 * Turns pointer, timer and program input into a scroll value and the looks of two arrows and a
 * thumb. Steps and drags end in SetValue, which limits the value, places the thumb, paints and
 * then calls the change handler. The mouse handlers paint only when the step they call returns
 * true. A change of length, view height, pictures or size goes through SizeThumb, which puts the
 * thumb back at the top of the track. Drawing only reads this state.
 */
#include "TKyScrollBar.h"

#include "AssignIfDifferent.h"
#include "Canvas.h"
#include "Palette.h"
#include "TImageList.h"

#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int RepeatInterval = 200; // milliseconds
// Both the least length of the thumb and the least travel left for it in the track.
constexpr int MinThumbLen = 8;
// A page step keeps a tenth of the view in sight: a view of 200 moves by 180.
constexpr long double PageFraction = 0.9L;

} // namespace

TKyScrollBar::TKyScrollBar(QWidget* owner)
    : TCustomControl(owner)
{
    PlaceArrows();
    SizeThumb();
}

TKyScrollBar::~TKyScrollBar() = default;

int TKyScrollBar::lineStep() const
{
    // The step is a percentage of the view height: 10 with a view of 250 gives 25. A result below
    // 1 becomes 1, so that an arrow still moves a very small view.
    const std::int64_t step = std::int64_t(m_Step) * m_ViewH / 100;
    return step < 1 ? 1 : int(step);
}

int TKyScrollBar::pageStep() const
{
    const auto step = std::int32_t(std::nearbyint(m_ViewH * PageFraction));
    return step < 1 ? 1 : step;
}

// Steps near the ends of the integer range stop there instead of wrapping around.
void TKyScrollBar::moveBy(std::int64_t delta)
{
    SetValue(ScrollValue::fromWide(std::int64_t(m_scroll.value()) + delta));
}

void TKyScrollBar::LineUp() { moveBy(-lineStep()); }
void TKyScrollBar::LineDown() { moveBy(lineStep()); }
void TKyScrollBar::PageUp() { moveBy(-pageStep()); }
void TKyScrollBar::PageDown() { moveBy(pageStep()); }

void TKyScrollBar::RepeatStep()
{
    // This goes by the hot part, not the pressed one: when the pointer slides off a held arrow the
    // timer runs on but nothing moves, and scrolling resumes when the pointer returns.
    if (m_hot == Part::Up)
        moveBy(-lineStep());
    else if (m_hot == Part::Down)
        moveBy(lineStep());
}

void TKyScrollBar::SetValue(std::int32_t value)
{
    // At either end of the range further steps stop here, without painting or calling the handler.
    if (!m_scroll.set(value))
        return;
    // The thumb is placed before show, which paints at once. The handler comes last, when value
    // and picture agree.
    PlaceThumb();
    m_scroll.show(*this);
    if (m_OnChange)
        m_OnChange(this);
}

void TKyScrollBar::SetDataLen(std::int32_t value)
{
    if (!m_scroll.setDataLen(value))
        return;
    // The value may drop here without a call of the change handler.
    m_scroll.fit();
    SizeThumb();
    Paint();
}

void TKyScrollBar::SetViewH(std::int32_t value)
{
    if (!assignIfDifferent(m_ViewH, value))
        return;
    SizeThumb();
    Paint();
}

void TKyScrollBar::SetImages(const TImageList* value)
{
    // Only the pointer is kept, so the list must live as long as the bar uses it. Null means no
    // arrow pictures, with 8 rows still set aside at each end.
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
    // Nothing is painted, since the step affects later moves and not the picture.
    m_Step = value;
}

int TKyScrollBar::arrowHeight() const { return m_Images ? m_Images->Height() : 8; }

int TKyScrollBar::TrackTop() const { return arrowHeight(); }

int TKyScrollBar::TrackLen() const { return height() - 2 * arrowHeight(); }

int TKyScrollBar::ThumbLen() const { return thumbLenFor(m_scroll.dataLen()); }

// The thumb only gets shorter as the length grows, so the least length of the shortest thumb is
// found by bisection.
std::int32_t TKyScrollBar::settledDataLen() const
{
    const int shortest = thumbLenFor(INT32_MAX);
    std::int32_t low = 0;
    std::int32_t high = INT32_MAX;
    // At each turn, high gives the shortest thumb and every length below low gives a longer one,
    // so they meet at the first length that gives the shortest.
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (thumbLenFor(middle) == shortest)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int TKyScrollBar::thumbLenFor(std::int32_t dataLen) const
{
    // The thumb is to the track as the view is to the whole content: a track of 100, a view of 200
    // and a length of 600 give 100 x 200 / 800 = 25. With view and length both 0 the quotient is
    // not a number and counts as 0.
    const double exact = double(std::int64_t(TrackLen()) * m_ViewH) / (double(m_ViewH) + double(dataLen));
    int length = std::isfinite(exact) ? int(std::clamp(std::nearbyint(exact), -1e9, 1e9)) : 0;
    if (length < MinThumbLen)
        length = MinThumbLen;
    // Travel goes before thumb length: a track of 12 gets a thumb of 4, not 8. The track thus
    // exceeds the thumb by at least 8, and drag can divide by the difference.
    if (TrackLen() - length < MinThumbLen)
        length = TrackLen() - MinThumbLen;
    return length;
}

TKyScrollBar::Rows TKyScrollBar::rowsOf(Part part) const
{
    switch (part) {
    case Part::Up: return {0, arrowHeight() - 1};
    case Part::Down: return {height() - arrowHeight(), height() - 1};
    case Part::Thumb: return {m_thumbTop, m_thumbTop + ThumbLen() - 1};
    case Part::None: break;
    }
    // The last row lies before the first, so the range is empty.
    return {0, -1};
}

TBarItem TKyScrollBar::item(Part part) const
{
    const Rows rows = rowsOf(part);
    return {rows.Top, rows.Bottom, m_hot == part, m_pressed == part};
}

// The arrows answer to the pointer within the bar's columns, the thumb to its rows alone.
TKyScrollBar::Part TKyScrollBar::partAt(int x, int y) const
{
    const bool onColumns = x >= 0 && x < width();
    // The arrows are asked first, so they win where their rows overlap the thumb's.
    for (Part arrow : {Part::Up, Part::Down})
        if (onColumns && rowsOf(arrow).contains(y))
            return arrow;
    return rowsOf(Part::Thumb).contains(y) ? Part::Thumb : Part::None;
}

// While the button is held only a pressed arrow follows the pointer; every other look stays.
TKyScrollBar::Part TKyScrollBar::hotPartAfterMove(int x, int y) const
{
    if (!m_MouseHeld)
        return partAt(x, y);
    // A press on the bare track also ends up here, so no part lights up as the pointer passes over
    // it.
    if (m_pressed != Part::Up && m_pressed != Part::Down)
        return m_hot;
    if (x >= 0 && x < width() && rowsOf(m_pressed).contains(y))
        return m_pressed;
    return m_hot == m_pressed ? Part::None : m_hot;
}

// Placing the arrows clears their looks, so a repeat that an arrow press started would have no
// release left to end it.
void TKyScrollBar::PlaceArrows()
{
    if (m_hot == Part::Up || m_hot == Part::Down)
        m_hot = Part::None;
    if (m_pressed == Part::Up || m_pressed == Part::Down)
        m_pressed = Part::None;
    stopRepeat();
}

void TKyScrollBar::SizeThumb()
{
    // Without anything to scroll the bar is disabled: Qt then sends it no mouse events, and draw
    // uses the disabled looks.
    setEnabled(m_scroll.dataLen() > 0);
    // The value plays no part here; the thumb returns to its proportional place at the next change
    // of value or the next drag.
    m_thumbTop = TrackTop();
    if (m_hot == Part::Thumb)
        m_hot = Part::None;
    if (m_pressed == Part::Thumb)
        m_pressed = Part::None;
}

void TKyScrollBar::PlaceThumb()
{
    // This also keeps the division below from dividing by 0.
    if (m_scroll.dataLen() <= 0)
        return;
    // With a track of 100 and a thumb of 20, value 300 of 600 puts the thumb 79 x 300 / 600 = 39
    // rows down. The full value gives 79, which leaves one row free beneath the thumb.
    m_thumbTop =
        std::int32_t(std::int64_t(TrackLen() - ThumbLen() - 1) * m_scroll.value() / m_scroll.dataLen()) + TrackTop();
}

void TKyScrollBar::startRepeat()
{
    // Only one timer id is kept, so a running timer must be stopped before its id is overwritten.
    stopRepeat();
    m_timerId = startTimer(RepeatInterval);
}

void TKyScrollBar::stopRepeat()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
}

void TKyScrollBar::timerEvent(QTimerEvent*) { RepeatStep(); }

// Each of these steps tells whether the bar must be painted again.
bool TKyScrollBar::press(int y)
{
    // Set even when no part is hit, because hotPartAfterMove needs to know of any held button.
    m_MouseHeld = true;
    for (Part part : {Part::Up, Part::Down, Part::Thumb}) {
        if (!rowsOf(part).contains(y))
            continue;
        m_pressed = part;
        if (part == Part::Thumb) {
            // The row within the thumb where it was grabbed; drag subtracts it, so the thumb does
            // not jump to the pointer.
            m_GrabOffset = y - m_thumbTop;
        } else {
            // The first step comes at once, the next ones from the timer.
            RepeatStep();
            startRepeat();
        }
        return true;
    }
    return false;
}

bool TKyScrollBar::release()
{
    m_MouseHeld = false;
    if (m_pressed == Part::None)
        return false;
    if (m_pressed != Part::Thumb)
        stopRepeat();
    m_pressed = Part::None;
    return true;
}

bool TKyScrollBar::track(int x, int y) { return m_pressed == Part::Thumb ? drag(y) : SetHot(hotPartAfterMove(x, y)); }

// The pointer only decides Value; the thumb is then shown where that value puts it. SetValue
// paints when the value changes; otherwise the thumb may still have to move, from where the last
// change of the bar's length left it.
bool TKyScrollBar::drag(int y)
{
    const int shownTop = m_thumbTop;
    const std::int32_t shownValue = m_scroll.value();
    m_thumbTop = y - m_GrabOffset;
    // With the same track and thumb, 40 rows down gives 40 x 600 / 80 = 300, which PlaceThumb then
    // shows at row 39. A pointer above the track gives a negative value, which SetValue raises to
    // 0.
    const std::int64_t value = std::int64_t(m_thumbTop - TrackTop()) * m_scroll.dataLen() / (TrackLen() - ThumbLen());
    SetValue(ScrollValue::fromWide(value));
    // Needed when SetValue returned early, as m_thumbTop then still holds the pointer's position.
    PlaceThumb();
    return m_thumbTop != shownTop && m_scroll.value() == shownValue;
}

bool TKyScrollBar::SetHot(Part part)
{
    return assignIfDifferent(m_hot, part);
}

void TKyScrollBar::mouseDown(Qt::MouseButton Button, int, int Y)
{
    if (Button == Qt::LeftButton && press(Y))
        Paint();
}

void TKyScrollBar::mouseUp(Qt::MouseButton Button, int, int)
{
    if (Button == Qt::LeftButton && release())
        Paint();
}

void TKyScrollBar::mouseMove(int X, int Y)
{
    if (track(X, Y))
        Paint();
}

void TKyScrollBar::mouseLeave()
{
    // A pressed part stays pressed; only its hot look goes.
    if (SetHot(Part::None))
        Paint();
}

void TKyScrollBar::resizeEvent(QResizeEvent* event)
{
    // Both depend on the height. A resize also ends the repeat of a held arrow.
    PlaceArrows();
    SizeThumb();
    TCustomControl::resizeEvent(event);
}

void TKyScrollBar::DrawArrow(Canvas& canvas, Part part, int firstIndex) const
{
    int index = 0;
    // A held arrow looks pressed only while the pointer is on it. The numbers follow the order in
    // createSBarImgs, so the hot down arrow is 4 + 1 = 5.
    if (m_pressed == part && m_hot == part)
        index = 2;
    else if (m_hot == part)
        index = 1;
    else if (!isEnabled())
        index = 3;
    m_Images->draw(canvas, 0, rowsOf(part).Top, firstIndex + index);
}

QSize TKyScrollBar::minimumControlSize() const { return {5, 10}; }

TColor TKyScrollBar::background() const { return m_BackColor; }

void TKyScrollBar::draw(Canvas& canvas) const
{
    if (m_Images) {
        DrawArrow(canvas, Part::Up, 0);
        DrawArrow(canvas, Part::Down, 4);
    }
    // With arrows 11 high in a bar of 100, t is 11 and b is 89, the first row of the down arrow.
    const int t = rowsOf(Part::Up).Bottom + 1;
    const int b = rowsOf(Part::Down).Top;
    if (isEnabled()) {
        canvas.setBrushColor(PageColor);
        canvas.fillRect(5, t, 10, b);
        canvas.setBrushColor(clNavy);
        canvas.fillRect(3, t, 5, b);
        canvas.fillRect(10, t, 12, b);
        const Rows thumb = rowsOf(Part::Thumb);
        // Pressed goes before hot, as a grabbed thumb is usually both.
        canvas.setBrushColor(m_pressed == Part::Thumb ? clNavy : m_hot == Part::Thumb ? clBlue : ThumbColor);
        canvas.fillRect(6, thumb.Top, 9, thumb.Bottom + 1);
    } else {
        canvas.setBrushColor(DisabledTrackColor);
        canvas.fillRect(4, t, 11, b);
        canvas.setPenColor(clGray);
        canvas.line(3, t, 3, b + 1);
        canvas.line(11, t, 11, b + 1);
    }
}
