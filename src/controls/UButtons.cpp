/*
 * Draws a push button and a page tag from a few state flags and turns mouse, keyboard and
 * assistive input into changes of those flags. The mouse methods set m_Hot and m_Pressed and
 * repaint; drawing reads both back through currentLook, which picks one set of colours. The tag
 * builds on that look and adds a selected flag, a mark band and one outline for each of its two
 * directions.
 */
#include "UButtons.h"

#include "AssignIfDifferent.h"
#include "Canvas.h"

#include <QAccessible>
#include <QPointer>

namespace {

// Stores a state flag and tells assistive tools when it changed; `mark` sets the flag's field.
void setAnnounced(QObject* control, bool& flag, bool value, void (*mark)(QAccessible::State&))
{
    if (value == flag)
        return;
    // The flag is stored before the event goes out, so a listener that reads it during the event
    // finds the new value.
    flag = value;
    if (!QAccessible::isActive())
        return;
    // This object tells which states changed, not their new values, so its bit is set for a
    // release as well as for a press.
    QAccessible::State changed;
    mark(changed);
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

TKyButton::TKyButton(QWidget* owner)
    : TCustomControl(owner)
{
    resize(60, 25);
}

// A tag's selection stays as it is. Called from a click handler during the tag's press, this
// clears m_Pressed and so keeps the tag from being selected.
void TKyButton::ResetState()
{
    m_Hot = false;
    setPressedState(false);
    Paint();
}

void TKyButton::setPressedState(bool value)
{
    setAnnounced(this, m_Pressed, value, [](QAccessible::State& changed) { changed.pressed = true; });
}

void TKyButton::press()
{
    if (isEnabled())
        click();
}

void TKyButton::SetCaption(const std::string& value)
{
    if (assignIfDifferent(m_Caption, value))
        update();
}

void TKyButton::SetEnabled(bool value)
{
    setEnabled(value);
    Paint();
}

// Pressed needs m_Hot too: a button held down while the pointer is away shows the normal look, and
// the pressed one again once the pointer is back.
TKyButton::Look TKyButton::currentLook() const
{
    if (!isEnabled())
        return {Look::Disabled, 1, m_ColorDisFrame, m_ColorDis, m_ColorDisText};
    if (m_Hot && m_Pressed)
        return {Look::Pressed, 2, m_ColorFrame, m_ColorPressed, m_ColorTextPressed};
    if (m_Hot)
        return {Look::Hover, 2, m_ColorFrame, m_ColorMouse, m_ColorTextMouse};
    return {Look::Normal, 2, m_ColorFrame, m_ColorNormal, m_ColorText};
}

// The caption's cell is painted in the brush colour, which is the face colour at this point.
void TKyButton::drawCaption(Canvas& canvas, int x, int y) const { canvas.textOut(x, y, m_Caption); }

QSize TKyButton::minimumControlSize() const { return {20, 20}; }

TColor TKyButton::background() const { return m_BackColor; }

void TKyButton::draw(Canvas& canvas) const
{
    const int w = width();
    const int h = height();
    const Look look = currentLook();
    canvas.setPenWidth(look.penWidth);
    canvas.setPenColor(look.pen);
    canvas.setBrushColor(look.face);
    canvas.polygon({{6, 1}, {w - 6, 1}, {w - 1, 6}, {w - 1, h - 7}, {w - 7, h - 1}, {7, h - 1}, {1, h - 7}, {1, 6}});

    if (!m_Caption.empty()) {
        canvas.setFontColor(look.caption);
        // Halving the space left centres the text: 40 pixels of text on a face 60 wide start at x
        // = 10.
        drawCaption(canvas, (w - canvas.textWidth(m_Caption)) / 2, (h - canvas.textHeight(m_Caption)) / 2);
    }

    if (look.kind != Look::Disabled) {
        canvas.setPenWidth(1);
        // Shade along the top and left makes the face look sunken, along the bottom and right
        // raised.
        if (look.kind == Look::Pressed) {
            canvas.setPenColor(m_ColorPressedSha);
            canvas.line(7, 2, w - 6, 2);
            canvas.line(2, 7, 2, h - 7);
        } else {
            canvas.setPenColor(look.kind == Look::Hover ? m_ColorMouseSha : m_ColorNormalSha);
            canvas.line(7, h - 3, w - 6, h - 3);
            canvas.line(w - 3, 6, w - 3, h - 6);
        }
    }
}

void TKyButton::mouseEnter()
{
    m_Hot = true;
    Paint();
}

void TKyButton::mouseLeave()
{
    m_Hot = false;
    Paint();
}

void TKyButton::mouseMove(int X, int Y)
{
    // Brings the hover look back after ResetState cleared m_Hot with the pointer still over the
    // control, where no new enter event comes. Testing m_Hot limits the repaint to the first such
    // move.
    if (!m_Hot && X >= 0 && X < width() && Y >= 0 && Y < height()) {
        m_Hot = true;
        Paint();
    }
}

void TKyButton::mouseDown(Qt::MouseButton Button, int, int)
{
    if (Button != Qt::LeftButton)
        return;
    setPressedState(true);
    Paint();
}

void TKyButton::mouseUp(Qt::MouseButton Button, int, int)
{
    if (Button != Qt::LeftButton || !m_Pressed)
        return;
    setPressedState(false);
    Paint();
}

void TKyButton::click()
{
    if (m_OnClick)
        m_OnClick(this);
}

TKyPageTag::TKyPageTag(QWidget* owner)
    : TKyButton(owner)
{
    resize(60, 35);
}

void TKyPageTag::SetSelected(bool value)
{
    setSelectedState(value);
    Paint();
}

void TKyPageTag::setSelectedState(bool value)
{
    setAnnounced(this, m_Selected, value, [](QAccessible::State& changed) { changed.selected = true; });
}

// The pressed flag stands for the press of a click: a handler that fails resets it, and the tag
// then stays as it was.
void TKyPageTag::press()
{
    if (!isEnabled())
        return;
    // Set directly, not through setPressedState, so that this brief press is not announced.
    m_Pressed = true;
    // The handler may delete the tag; the pointer then turns null and no member is touched any
    // more.
    const QPointer<TKyPageTag> alive(this);
    click();
    if (!alive)
        return;
    if (m_Pressed)
        setSelectedState(true);
    m_Pressed = false;
    Paint();
}

void TKyPageTag::SetHoriz(bool value)
{
    m_Horiz = value;
    Paint();
}

// The selection comes before the base call because that call clears m_Pressed. Without m_Hot, as
// when the pointer was dragged off before the release, nothing is selected.
void TKyPageTag::mouseUp(Qt::MouseButton Button, int X, int Y)
{
    if (m_Pressed && Button == Qt::LeftButton && m_Hot)
        setSelectedState(true);
    TKyButton::mouseUp(Button, X, Y);
}

QSize TKyPageTag::minimumControlSize() const { return {20, 30}; }

void TKyPageTag::draw(Canvas& canvas) const
{
    Look look = currentLook();
    // The marked face replaces only the normal one; a selected tag keeps the hover and pressed
    // faces. The band chosen here is drawn only on a selected, enabled tag.
    TColor band = m_ColorMrkNormal;
    if (look.kind == Look::Pressed)
        band = m_ColorMrkPressed;
    else if (look.kind == Look::Hover)
        band = m_ColorMrkMouse;
    else if (look.kind == Look::Normal && m_Selected)
        look.face = m_ColorMarked;

    if (m_Horiz)
        drawHoriz(canvas, look, band);
    else
        drawVert(canvas, look, band);
}

void TKyPageTag::drawFace(Canvas& canvas, const Look& look, const std::vector<QPoint>& outline) const
{
    canvas.setPenWidth(look.penWidth);
    canvas.setPenColor(look.pen);
    canvas.setBrushColor(look.face);
    canvas.polygon(outline);
}

void TKyPageTag::drawHoriz(Canvas& canvas, const Look& look, TColor band) const
{
    const int w = width();
    const int h = height();
    // An unselected tag has its top edge 6 pixels lower, at y = 7 instead of 1, and its side shade
    // stops 2 pixels higher at the foot.
    const int d = m_Selected ? 0 : 6;
    const int e = m_Selected ? 0 : 2;
    drawFace(canvas, look, {{6, 1 + d}, {w - 6, 1 + d}, {w - 1, 6 + d}, {w - 1, h - 1}, {1, h - 1}, {1, 6 + d}});

    if (!Caption().empty()) {
        canvas.setFontColor(look.caption);
        drawCaption(canvas, (w - canvas.textWidth(Caption())) / 2, (h - canvas.textHeight(Caption())) / 2 + d - 2);
    }

    canvas.setPenWidth(1);
    if (look.kind != Look::Disabled) {
        if (m_Selected) {
            canvas.setPenColor(band);
            // Each row of the band reaches one pixel further at both ends than the row above,
            // following the cut corners.
            canvas.line(7, 2, w - 6, 2);
            canvas.line(6, 3, w - 5, 3);
            canvas.line(5, 4, w - 4, 4);
            // The two bottom rows in the face colour cover the frame there, which opens the tag
            // into the panel.
            canvas.setPenColor(look.face);
            canvas.line(2, h - 2, w - 2, h - 2);
            canvas.line(2, h - 1, w - 2, h - 1);
        }
        if (look.kind == Look::Pressed) {
            canvas.setPenColor(ColorPressedSha());
            canvas.line(2, 7 + d, 2, h - e);
        } else {
            canvas.setPenColor(look.kind == Look::Hover ? ColorMouseSha() : ColorNormalSha());
            canvas.line(w - 3, 6 + d, w - 3, h - e);
        }
    } else {
        canvas.setPenColor(ColorFrame());
        canvas.line(0, h - 2, w, h - 2);
        canvas.line(0, h - 1, w, h - 1);
    }
}

// The horizontal drawing turned on its side: the left edge has the cut corners, the band and the
// shift by d, and the right edge opens into the panel.
void TKyPageTag::drawVert(Canvas& canvas, const Look& look, TColor band) const
{
    const int w = width();
    const int h = height();
    const int d = m_Selected ? 0 : 6;
    const int e = m_Selected ? 0 : 2;
    drawFace(canvas, look, {{1 + d, h - 6}, {1 + d, 6}, {6 + d, 1}, {w - 1, 1}, {w - 1, h - 1}, {6 + d, h - 1}});

    if (!Caption().empty()) {
        canvas.setFontColor(look.caption);
        // Centred in height only; the text starts at x = 16 when selected and at 22 when not.
        drawCaption(canvas, d + 16, (h - canvas.textHeight(Caption())) / 2);
    }

    canvas.setPenWidth(1);
    if (look.kind != Look::Disabled) {
        if (m_Selected) {
            canvas.setPenColor(band);
            canvas.line(2, 7, 2, h - 6);
            canvas.line(3, 6, 3, h - 5);
            canvas.line(4, 5, 4, h - 4);
            canvas.setPenColor(look.face);
            canvas.line(w - 2, 2, w - 2, h - 2);
            canvas.line(w - 1, 2, w - 1, h - 2);
        }
        if (look.kind == Look::Pressed) {
            canvas.setPenColor(ColorPressedSha());
            canvas.line(7 + d, 2, w - e, 2);
        } else {
            canvas.setPenColor(look.kind == Look::Hover ? ColorMouseSha() : ColorNormalSha());
            canvas.line(6 + d, h - 3, w - e, h - 3);
        }
    } else {
        canvas.setPenColor(ColorFrame());
        canvas.line(w - 1, 0, w - 1, h);
        canvas.line(w - 2, 0, w - 2, h);
    }
}
