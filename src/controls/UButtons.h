#pragma once

#include "Colors.h"
#include "TCustomControl.h"
#include "TNotifyEvent.h"

#include <QPoint>
#include <string>
#include <vector>

class Canvas;

// The self-drawn push button: a face with cut corners in a normal, hover, pressed or disabled look.
class TKyButton : public TCustomControl {
    Q_OBJECT
public:
    explicit TKyButton(QWidget* owner = nullptr);

    void ResetState();

    TColor BackColor() const { return m_BackColor; }
    void SetBackColor(TColor value) { m_BackColor = value; }
    TColor ColorFrame() const { return m_ColorFrame; }
    TColor ColorNormal() const { return m_ColorNormal; }
    void SetColorNormal(TColor value) { m_ColorNormal = value; }
    TColor ColorPressedSha() const { return m_ColorPressedSha; }
    TColor ColorNormalSha() const { return m_ColorNormalSha; }
    TColor ColorMouseSha() const { return m_ColorMouseSha; }

    // Windows-1251 text, centred on the face.
    const std::string& Caption() const { return m_Caption; }
    void SetCaption(const std::string& value);
    bool Enabled() const { return isEnabled(); }
    // Stores the state, then repaints at once, also when the state does not change.
    void SetEnabled(bool value);
    int Tag() const { return m_Tag; }
    void SetTag(int value) { m_Tag = value; }
    const TNotifyEvent& OnClick() const { return m_OnClick; }
    void SetOnClick(TNotifyEvent handler) { m_OnClick = std::move(handler); }

    bool Hot() const { return m_Hot; }
    bool Pressed() const { return m_Pressed; }

    // Runs the click as a completed left click would, for the keyboard and assistive tools;
    // nothing when the control is disabled.
    virtual void press();

protected:
    QSize minimumControlSize() const override;
    TColor background() const override;
    void draw(Canvas& canvas) const override;
    void mouseEnter() override;
    void mouseLeave() override;
    void mouseDown(Qt::MouseButton Button, int X, int Y) override;
    void mouseMove(int X, int Y) override;
    void mouseUp(Qt::MouseButton Button, int X, int Y) override;
    void click() override;

    // The look's colours, shared by the button and the page tag.
    struct Look {
        enum Kind { Disabled, Pressed, Hover, Normal } kind;
        int penWidth;
        TColor pen, face, caption;
    };
    Look currentLook() const;
    void drawCaption(Canvas& canvas, int x, int y) const;
    void setPressedState(bool value);

    bool m_Hot = false;
    bool m_Pressed = false;

private:
    TColor m_BackColor = clSilver;
    TColor m_ColorFrame = clNavy;
    TColor m_ColorNormal = 14671839;
    TColor m_ColorMouse = 15790320;
    TColor m_ColorPressed = 8750469;
    TColor m_ColorNormalSha = 10526880;
    TColor m_ColorMouseSha = 12961221;
    TColor m_ColorPressedSha = 6316128;
    TColor m_ColorText = clBlack;
    TColor m_ColorTextMouse = clBlue;
    TColor m_ColorTextPressed = clWhite;
    TColor m_ColorDisFrame = clGray;
    TColor m_ColorDisText = clGray;
    TColor m_ColorDis = 13684944;
    std::string m_Caption;
    int m_Tag = 0;
    TNotifyEvent m_OnClick;
};

// A tab standing on a panel (Horiz) or to its left; the selected tag stands taller, carries a
// mark band and opens into the panel. A click selects the tag; deselecting the others is the owner's.
class TKyPageTag : public TKyButton {
    Q_OBJECT
public:
    explicit TKyPageTag(QWidget* owner = nullptr);

    TColor ColorMarked() const { return m_ColorMarked; }
    TColor ColorMrkNormal() const { return m_ColorMrkNormal; }
    TColor ColorMrkMouse() const { return m_ColorMrkMouse; }
    TColor ColorMrkPressed() const { return m_ColorMrkPressed; }

    // Both store the value and repaint at once, also when the value does not change.
    bool Selected() const { return m_Selected; }
    void SetSelected(bool value);
    bool Horiz() const { return m_Horiz; }
    void SetHoriz(bool value);

    // The click handler runs, then the tag selects itself unless the handler reset it.
    void press() override;

protected:
    QSize minimumControlSize() const override;
    void draw(Canvas& canvas) const override;
    void mouseUp(Qt::MouseButton Button, int X, int Y) override;

private:
    // The tag's outline through the points, filled with the look's face.
    void drawFace(Canvas& canvas, const Look& look, const std::vector<QPoint>& outline) const;
    void drawHoriz(Canvas& canvas, const Look& look, TColor band) const;
    void drawVert(Canvas& canvas, const Look& look, TColor band) const;
    void setSelectedState(bool value);

    bool m_Selected = false;
    TColor m_ColorMarked = 14673391;
    TColor m_ColorMrkNormal = 9219058;
    TColor m_ColorMrkMouse = 13031421;
    TColor m_ColorMrkPressed = 4350186;
    bool m_Horiz = true;
};
