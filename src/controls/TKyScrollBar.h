#pragma once

#include "Colors.h"
#include "ScrollValue.h"
#include "TBarItem.h"
#include "TCustomControl.h"
#include "TNotifyEvent.h"

#include <cstdint>

class Canvas;
class TImageList;

// The self-drawn vertical scroll bar: arrows with auto-repeat, a track and a draggable thumb.
// Value runs from 0 to DataLen, the content height minus the view height ViewH.
class TKyScrollBar : public TCustomControl {
    Q_OBJECT
public:
    explicit TKyScrollBar(QWidget* owner = nullptr);
    ~TKyScrollBar() override;

    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();
    int lineStep() const;
    int pageStep() const;

    TColor BackColor() const { return m_BackColor; }
    void SetBackColor(TColor value) { m_BackColor = value; }
    // The list must outlive the bar or be replaced before it goes.
    const TImageList* Images() const { return m_Images; }
    void SetImages(const TImageList* value);
    std::int32_t ViewH() const { return m_ViewH; }
    void SetViewH(std::int32_t value);
    std::int32_t DataLen() const { return m_scroll.dataLen(); }
    void SetDataLen(std::int32_t value);
    std::int32_t Value() const { return m_scroll.value(); }
    void SetValue(std::int32_t value);
    std::int32_t Step() const { return m_Step; }
    void SetStep(std::int32_t value);
    const TNotifyEvent& OnChange() const { return m_OnChange; }
    void SetOnChange(TNotifyEvent handler) { m_OnChange = std::move(handler); }

    // The zones as they stand now, for those who look at the bar from outside.
    TBarItem UpItem() const { return item(Part::Up); }
    TBarItem DownItem() const { return item(Part::Down); }
    TBarItem ThumbItem() const { return item(Part::Thumb); }
    int TrackTop() const;
    int TrackLen() const;
    int ThumbLen() const;
    // The least DataLen from which a longer one draws the same bar: a view that has not yet found
    // its whole length can show the bar exactly once it knows this much of it.
    std::int32_t settledDataLen() const;
    bool repeatTimerActive() const { return m_timerId != 0; }

protected:
    QSize minimumControlSize() const override;
    TColor background() const override;
    void draw(Canvas& canvas) const override;
    void mouseDown(Qt::MouseButton Button, int X, int Y) override;
    void mouseMove(int X, int Y) override;
    void mouseUp(Qt::MouseButton Button, int X, int Y) override;
    void mouseLeave() override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Part { None, Up, Down, Thumb };
    struct Rows {
        int Top = 0;
        int Bottom = 0; // inclusive
        bool contains(int y) const { return Top <= y && y <= Bottom; }
    };
    int arrowHeight() const;
    int thumbLenFor(std::int32_t dataLen) const;
    Rows rowsOf(Part part) const;
    TBarItem item(Part part) const;
    Part partAt(int x, int y) const;
    Part hotPartAfterMove(int x, int y) const;
    void PlaceArrows();
    void SizeThumb();
    void PlaceThumb();
    void RepeatStep();
    void moveBy(std::int64_t delta);
    bool press(int y);
    bool release();
    bool track(int x, int y);
    bool drag(int y);
    bool SetHot(Part part);
    void startRepeat();
    void stopRepeat();
    void DrawArrow(Canvas& canvas, Part part, int firstIndex) const;

    TColor m_BackColor = clSilver;
    const TImageList* m_Images = nullptr;
    std::int32_t m_ViewH = 100;
    ScrollValue m_scroll{100};
    std::int32_t m_Step = 10;
    TNotifyEvent m_OnChange;

    // The thumb keeps its row: after a change of the bar's length it waits at the top of the
    // track until Value next changes.
    int m_thumbTop = 0;
    Part m_hot = Part::None;
    Part m_pressed = Part::None;
    bool m_MouseHeld = false;
    int m_GrabOffset = 0;
    int m_timerId = 0;
};
