#include "UButtons.h"

#include "Canvas.h"

#include <QAccessible>
#include <QPointer>

namespace {

// Stores a state flag and tells assistive tools when it changed; `mark` sets the flag's field.
void setAnnounced(QObject* control, bool& flag, bool value, void (*mark)(QAccessible::State&))
{
    if (value == flag)
        return;
    flag = value;
    if (!QAccessible::isActive())
        return;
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

void TKyButton::ResetState()
{
    m_Hot = false;
    SetPressedState(false);
    Paint();
}

void TKyButton::SetPressedState(bool value)
{
    setAnnounced(this, m_Pressed, value, [](QAccessible::State& changed) { changed.pressed = true; });
}

void TKyButton::Press()
{
    if (isEnabled())
        Click();
}

void TKyButton::SetCaption(const std::string& value)
{
    if (value == m_Caption)
        return;
    m_Caption = value;
    update();
}

void TKyButton::SetEnabled(bool value)
{
    setEnabled(value);
    Paint();
}

TKyButton::Look TKyButton::CurrentLook() const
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
void TKyButton::DrawCaption(Canvas& canvas, int x, int y) const { canvas.textOut(x, y, m_Caption); }

QSize TKyButton::MinimumSize() const { return {20, 20}; }

TColor TKyButton::Background() const { return m_BackColor; }

void TKyButton::Draw(Canvas& canvas) const
{
    const int W = width();
    const int H = height();
    const Look look = CurrentLook();
    canvas.setPenWidth(look.penWidth);
    canvas.setPenColor(look.pen);
    canvas.setBrushColor(look.face);
    canvas.polygon({{6, 1}, {W - 6, 1}, {W - 1, 6}, {W - 1, H - 7}, {W - 7, H - 1}, {7, H - 1}, {1, H - 7}, {1, 6}});

    if (!m_Caption.empty()) {
        canvas.setFontColor(look.caption);
        DrawCaption(canvas, (W - canvas.textWidth(m_Caption)) / 2, (H - canvas.textHeight(m_Caption)) / 2);
    }

    if (look.kind != Look::Disabled) {
        canvas.setPenWidth(1);
        if (look.kind == Look::Pressed) {
            canvas.setPenColor(m_ColorPressedSha);
            canvas.line(7, 2, W - 6, 2);
            canvas.line(2, 7, 2, H - 7);
        } else {
            canvas.setPenColor(look.kind == Look::Hover ? m_ColorMouseSha : m_ColorNormalSha);
            canvas.line(7, H - 3, W - 6, H - 3);
            canvas.line(W - 3, 6, W - 3, H - 6);
        }
    }
}

void TKyButton::MouseEnter()
{
    m_Hot = true;
    Paint();
}

void TKyButton::MouseLeave()
{
    m_Hot = false;
    Paint();
}

void TKyButton::MouseMove(int X, int Y)
{
    if (!m_Hot && X >= 0 && X < width() && Y >= 0 && Y < height()) {
        m_Hot = true;
        Paint();
    }
}

void TKyButton::MouseDown(Qt::MouseButton Button, int, int)
{
    if (Button != Qt::LeftButton)
        return;
    SetPressedState(true);
    Paint();
}

void TKyButton::MouseUp(Qt::MouseButton Button, int, int)
{
    if (Button != Qt::LeftButton || !m_Pressed)
        return;
    SetPressedState(false);
    Paint();
}

void TKyButton::Click()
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
    SetSelectedState(value);
    Paint();
}

void TKyPageTag::SetSelectedState(bool value)
{
    setAnnounced(this, m_Selected, value, [](QAccessible::State& changed) { changed.selected = true; });
}

// The pressed flag stands for the press of a click: a handler that fails resets it, and the tag
// then stays as it was.
void TKyPageTag::Press()
{
    if (!isEnabled())
        return;
    m_Pressed = true;
    const QPointer<TKyPageTag> alive(this);
    Click();
    if (!alive)
        return;
    if (m_Pressed)
        SetSelectedState(true);
    m_Pressed = false;
    Paint();
}

void TKyPageTag::SetHoriz(bool value)
{
    m_Horiz = value;
    Paint();
}

void TKyPageTag::MouseUp(Qt::MouseButton Button, int X, int Y)
{
    if (m_Pressed && Button == Qt::LeftButton && m_Hot)
        SetSelectedState(true);
    TKyButton::MouseUp(Button, X, Y);
}

QSize TKyPageTag::MinimumSize() const { return {20, 30}; }

void TKyPageTag::Draw(Canvas& canvas) const
{
    Look look = CurrentLook();
    TColor band = m_ColorMrkNormal;
    if (look.kind == Look::Pressed)
        band = m_ColorMrkPressed;
    else if (look.kind == Look::Hover)
        band = m_ColorMrkMouse;
    else if (look.kind == Look::Normal && m_Selected)
        look.face = m_ColorMarked;

    if (m_Horiz)
        DrawHoriz(canvas, look, band);
    else
        DrawVert(canvas, look, band);
}

void TKyPageTag::drawFace(Canvas& canvas, const Look& look, const std::vector<QPoint>& outline) const
{
    canvas.setPenWidth(look.penWidth);
    canvas.setPenColor(look.pen);
    canvas.setBrushColor(look.face);
    canvas.polygon(outline);
}

void TKyPageTag::DrawHoriz(Canvas& canvas, const Look& look, TColor band) const
{
    const int W = width();
    const int H = height();
    const int d = m_Selected ? 0 : 6;
    const int e = m_Selected ? 0 : 2;
    drawFace(canvas, look, {{6, 1 + d}, {W - 6, 1 + d}, {W - 1, 6 + d}, {W - 1, H - 1}, {1, H - 1}, {1, 6 + d}});

    if (!Caption().empty()) {
        canvas.setFontColor(look.caption);
        DrawCaption(canvas, (W - canvas.textWidth(Caption())) / 2, (H - canvas.textHeight(Caption())) / 2 + d - 2);
    }

    canvas.setPenWidth(1);
    if (look.kind != Look::Disabled) {
        if (m_Selected) {
            canvas.setPenColor(band);
            canvas.line(7, 2, W - 6, 2);
            canvas.line(6, 3, W - 5, 3);
            canvas.line(5, 4, W - 4, 4);
            canvas.setPenColor(look.face);
            canvas.line(2, H - 2, W - 2, H - 2);
            canvas.line(2, H - 1, W - 2, H - 1);
        }
        if (look.kind == Look::Pressed) {
            canvas.setPenColor(ColorPressedSha());
            canvas.line(2, 7 + d, 2, H - e);
        } else {
            canvas.setPenColor(look.kind == Look::Hover ? ColorMouseSha() : ColorNormalSha());
            canvas.line(W - 3, 6 + d, W - 3, H - e);
        }
    } else {
        canvas.setPenColor(ColorFrame());
        canvas.line(0, H - 2, W, H - 2);
        canvas.line(0, H - 1, W, H - 1);
    }
}

void TKyPageTag::DrawVert(Canvas& canvas, const Look& look, TColor band) const
{
    const int W = width();
    const int H = height();
    const int d = m_Selected ? 0 : 6;
    const int e = m_Selected ? 0 : 2;
    drawFace(canvas, look, {{1 + d, H - 6}, {1 + d, 6}, {6 + d, 1}, {W - 1, 1}, {W - 1, H - 1}, {6 + d, H - 1}});

    if (!Caption().empty()) {
        canvas.setFontColor(look.caption);
        DrawCaption(canvas, d + 16, (H - canvas.textHeight(Caption())) / 2);
    }

    canvas.setPenWidth(1);
    if (look.kind != Look::Disabled) {
        if (m_Selected) {
            canvas.setPenColor(band);
            canvas.line(2, 7, 2, H - 6);
            canvas.line(3, 6, 3, H - 5);
            canvas.line(4, 5, 4, H - 4);
            canvas.setPenColor(look.face);
            canvas.line(W - 2, 2, W - 2, H - 2);
            canvas.line(W - 1, 2, W - 1, H - 2);
        }
        if (look.kind == Look::Pressed) {
            canvas.setPenColor(ColorPressedSha());
            canvas.line(7 + d, 2, W - e, 2);
        } else {
            canvas.setPenColor(look.kind == Look::Hover ? ColorMouseSha() : ColorNormalSha());
            canvas.line(6 + d, H - 3, W - e, H - 3);
        }
    } else {
        canvas.setPenColor(ColorFrame());
        canvas.line(W - 1, 0, W - 1, H);
        canvas.line(W - 2, 0, W - 2, H);
    }
}
