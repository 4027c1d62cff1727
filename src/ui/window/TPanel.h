#pragma once

#include "Canvas.h"

#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

class TGraphicControl;

// A plain panel: its colour as background and, beneath its child widgets, the shapes, labels and
// images placed on it, painted in the order they were added.
class TPanel : public QWidget {
public:
    TPanel(QWidget* parent, TColor color);
    ~TPanel() override;

    TColor Color() const { return m_color; }

    // Takes the component and keeps it for the panel's lifetime; returns it for the caller's field.
    template <typename T> T* add(std::unique_ptr<T> control)
    {
        T* raw = control.get();
        m_controls.push_back(std::move(control));
        update();
        return raw;
    }

    const std::vector<std::unique_ptr<TGraphicControl>>& controls() const { return m_controls; }

    // The panel's own picture: background and visible components, without child widgets, at a
    // whole-number scale (see Canvas).
    QImage renderImage(int scale = 1) const;
    // The part of that picture in the given rectangle of the panel.
    QImage renderImage(QRect area, int scale) const;
    // The same part with only the components that reach into `near` drawn: right within `near`,
    // the background alone elsewhere.
    QImage renderImage(QRect area, QRect near, int scale) const;

    // Asks for a repaint of a rectangle of the panel and of every device pixel that a drawing
    // inside it may touch.
    void updateArea(QRect area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // In pixels of the classic grid: more than the one device pixel by which a smoothly scaled
    // picture reaches beyond its rectangle, and than the source pixels that smoothing blends.
    static constexpr int FractionalMargin = 2;

    TColor m_color;
    std::vector<std::unique_ptr<TGraphicControl>> m_controls;
};
