#pragma once

#include "Canvas.h"
#include "GraphicWatcher.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <functional>
#include <string>
#include <vector>

class TPanel;

// A component without a window of its own: its panel paints it, beneath the panel's child widgets.
class TGraphicControl {
public:
    TGraphicControl(TPanel& parent, QRect bounds)
        : m_parent(parent)
        , m_bounds(bounds)
    {
    }
    virtual ~TGraphicControl();

    int Left() const { return m_bounds.left(); }
    int Top() const { return m_bounds.top(); }
    int Width() const { return m_bounds.width(); }
    int Height() const { return m_bounds.height(); }
    QRect boundsRect() const { return m_bounds; }
    void SetLeft(int left);

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

    // Draws the component onto its panel's canvas, in the panel's coordinates.
    virtual void Paint(Canvas& canvas) const = 0;

    TPanel& parent() const { return m_parent; }
    // The one watcher of every component; none, and nobody is told, until one is set.
    static void setWatcher(GraphicWatcher* watcher);

protected:
    void setBounds(QRect bounds);
    void invalidate();
    void tellWatcher(GraphicWatcher::Change change) const;

private:
    TPanel& m_parent;
    QRect m_bounds;
    bool m_visible = true;
};

// A rectangle with an inside colour and an outline pen; a width-2 outline covers the outer two
// pixels of the shape.
class TShape : public TGraphicControl {
public:
    struct Pen {
        TColor Color = clBlack;
        int Width = 1;
        Canvas::PenStyle Style = Canvas::PenStyle::Solid;
    };
    TShape(TPanel& parent, QRect bounds, TColor fill, Pen pen)
        : TGraphicControl(parent, bounds)
        , m_fill(fill)
        , m_pen(pen)
    {
    }

    void Paint(Canvas& canvas) const override;

private:
    TColor m_fill;
    Pen m_pen;
};

// A caption in a font and colour, on the panel (transparent) or on a box of its own colour.
// An auto-sized label takes the size of its caption; a fixed one keeps its bounds and clips.
class TLabel : public TGraphicControl {
public:
    enum class Sizing { Auto, Fixed };
    enum class Alignment { Left, Center };
    struct Style {
        QFont Font;
        TColor FontColor = clWindowText;
        bool Transparent = true;
        TColor Color = clSilver;
        Sizing Size = Sizing::Auto;
        Alignment Align = Alignment::Left;
        Canvas::TextWrap Wrap = Canvas::TextWrap::None;
    };
    TLabel(TPanel& parent, QRect bounds, std::string caption, Style style);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);

    void Paint(Canvas& canvas) const override;

private:
    void adjustSize();

    std::string m_caption;
    Style m_style;
};

// A picture drawn at its natural size from the component's top-left corner and clipped to its
// bounds; pictures with an alpha channel are blended onto the panel. A fixed picture is enlarged in
// whole blocks on a denser screen; a drawing is made afresh at the screen's scale.
class TImage : public TGraphicControl {
public:
    using Drawing = std::function<QImage(int scale)>;

    TImage(TPanel& parent, QRect bounds)
        : TGraphicControl(parent, bounds)
    {
    }

    // The picture at the classic scale: the fixed picture, or the drawing made at scale 1.
    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    void setDrawing(Drawing drawing);

    // What the picture shows, for those who cannot see it: a name and, for a table or a chart,
    // one line of text per row (Windows-1251). A picture without a name is decoration.
    const std::string& description() const { return m_description; }
    const std::vector<std::string>& descriptionRows() const { return m_descriptionRows; }
    void setDescription(std::string name, std::vector<std::string> rows);

    void Paint(Canvas& canvas) const override;

private:
    const QImage& pictureAt(int scale) const;

    QImage m_picture;
    std::string m_description;
    std::vector<std::string> m_descriptionRows;
    Drawing m_drawing;
    mutable QImage m_scaled; // the drawing at the last scale above 1 that was shown
};
