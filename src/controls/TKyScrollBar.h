#pragma once

#include "Colors.h"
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
    int LineStep() const;
    int PageStep() const;

    TColor BackColor() const { return m_BackColor; }
    void SetBackColor(TColor value) { m_BackColor = value; }
    // The list must outlive the bar or be replaced before it goes.
    const TImageList* Images() const { return m_Images; }
    void SetImages(const TImageList* value);
    std::int32_t ViewH() const { return m_ViewH; }
    void SetViewH(std::int32_t value);
    std::int32_t DataLen() const { return m_DataLen; }
    void SetDataLen(std::int32_t value);
    std::int32_t Value() const { return m_Value; }
    void SetValue(std::int32_t value);
    std::int32_t Step() const { return m_Step; }
    void SetStep(std::int32_t value);
    const TNotifyEvent& OnChange() const { return m_OnChange; }
    void SetOnChange(TNotifyEvent handler) { m_OnChange = std::move(handler); }

    const TBarItem& UpItem() const { return m_UpItem; }
    const TBarItem& DownItem() const { return m_DownItem; }
    const TBarItem& ThumbItem() const { return m_ThumbItem; }
    int TrackTop() const { return m_TrackTop; }
    int TrackLen() const { return m_TrackLen; }
    int ThumbLen() const { return m_ThumbLen; }
    bool RepeatTimerActive() const { return m_timerId != 0; }

protected:
    QSize MinimumSize() const override;
    TColor Background() const override;
    void Draw(Canvas& canvas) const override;
    void MouseDown(Qt::MouseButton Button, int X, int Y) override;
    void MouseMove(int X, int Y) override;
    void MouseUp(Qt::MouseButton Button, int X, int Y) override;
    void MouseLeave() override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Zone { Arrow, Thumb };
    void PlaceArrows();
    void SizeThumb();
    void PlaceThumb();
    void RepeatStep();
    void MoveBy(std::int64_t delta);
    void PressItem(TBarItem& item, Zone zone, int y);
    void ReleaseItem(TBarItem& item, Zone zone);
    void TrackItem(TBarItem& item, Zone zone, int x, int y);
    void ClearHot(TBarItem& item);
    void StartRepeat();
    void StopRepeat();
    void DrawArrow(Canvas& canvas, const TBarItem& item, int firstIndex) const;

    TColor m_BackColor = clSilver;
    const TImageList* m_Images = nullptr;
    std::int32_t m_ViewH = 100;
    std::int32_t m_DataLen = 100;
    std::int32_t m_Value = 0;
    std::int32_t m_Step = 10;
    TNotifyEvent m_OnChange;

    TBarItem m_UpItem;
    TBarItem m_DownItem;
    TBarItem m_ThumbItem;
    int m_TrackTop = 0;
    int m_TrackLen = 0;
    int m_ThumbLen = 0;
    bool m_MouseHeld = false;
    int m_GrabOffset = 0;
    bool m_NeedsPaint = false;
    int m_timerId = 0;
};
