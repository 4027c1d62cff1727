#pragma once

#include "Colors.h"
#include "HugePages.h"
#include "ScrollValue.h"
#include "TCustomControl.h"
#include "TKyScrollBar.h"
#include "TTextLine.h"

#include <QFont>
#include <QPointer>
#include <QSize>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Canvas;
class CachedTextWidths;
class MarkupLayout;

// Shows a text in the viewer mark-up, laid out once into lines at fixed places and scrolled by
// Value; it can be linked with a scroll bar, and the two then follow each other's Value.
// Lines are Windows-1251 strings; "#" starts a command line (A, B, C, I, L, M, S, W, X).
class TKyViewer : public TCustomControl {
    Q_OBJECT
public:
    using TLines = std::vector<std::unique_ptr<TTextLine>>;

    explicit TKyViewer(QWidget* owner = nullptr);
    ~TKyViewer() override;

    // Lays the text out and resets Value to 0; repaints only when Value changed. A bad integer
    // argument raises EConvertError, a missing or invalid picture EFOpenError or EInvalidGraphic;
    // the lines laid out so far then stay, DataLen, Value and the bar keep their values. A list
    // given to a hidden viewer without a bar waits until it is shown, drawn or asked about, when no
    // assistive technology is active and its layout can raise no error.
    void SetLines(std::vector<std::string> lines);
    // Reads the file's lines (CR LF, CR or LF ends) and lays them out; nothing when there is no file.
    void LoadFromFile(const std::filesystem::path& path);

    std::int32_t DataLen() const
    {
        ensureLaidOut();
        return m_scroll.dataLen();
    }
    std::int32_t Value() const { return m_scroll.value(); }
    void SetValue(std::int32_t value);
    TKyScrollBar* ScrollBar() const { return m_ScrollBar.data(); }
    void SetScrollBar(TKyScrollBar* bar);
    void ScrollBarChange(QObject* Sender);

    TColor Color() const { return m_Color; }
    void SetColor(TColor value);

    const std::vector<std::string>& Source() const;
    const TLines& Lines() const
    {
        ensureLaidOut();
        return m_Lines;
    }
    const std::filesystem::path& FileName() const { return m_FileName; }
    // The words of the laid-out lines without the mark-up, one line of text per line; a
    // picture line is an empty line.
    std::string plainText() const;

    // A file's text is laid out up to its first screen when it is loaded, and its rest in slices
    // from the event loop once the viewer has been painted; a list given while hidden waits
    // whole (see SetLines). This lays out what is left at once.
    // Every answer of the viewer that depends on the rest (DataLen, Lines, plainText, Source,
    // SetValue) and every key, click and wheel turn given to the program while the viewer is
    // shown call it first. It changes nothing a caller sees, only when the work is done.
    void ensureLaidOut() const;
    bool laidOut() const { return !m_pending && !m_waiting; }

    // A justified line of more words than this is drawn left-aligned.
    static constexpr int MaxJustifiedWords = 257;

protected:
    QSize minimumControlSize() const override;
    TColor background() const override;
    void draw(Canvas& canvas) const override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PendingLayout;
    // What a list given to a hidden viewer is laid out for when it is needed.
    struct WaitingLines {
        QSize size;
        QFont font;
    };
    enum class Slice { Rest, Short };

    // Lays out the text that `run` gives the layout.
    void layOut(const std::function<void(MarkupLayout&)>& run);
    // Lays out the file's text loaded last, up to its first screen when the rest can wait.
    void layOutText();
    bool layOutFirstScreen(PendingLayout& pending);
    void layOutRest(Slice slice);
    void dropPending();
    bool linesCanWait() const;
    void layOutWaiting();
    void showValue(std::int32_t value);
    std::string linesText() const;
    void SyncScrollBar();
    void DrawTextLine(Canvas& canvas, const TTextLine& line, int y) const;
    void drawJustified(Canvas& canvas, const TTextLine& line, int y) const;
    void DrawImageLine(Canvas& canvas, const TTextLine& line, int y) const;

    // The source as the list given to SetLines, or as the text of the file loaded last, split
    // into the list when it is asked for.
    mutable std::vector<std::string> m_Source;
    mutable std::optional<LargeText> m_sourceText;
    TLines m_Lines;
    std::filesystem::path m_FileName;
    ScrollValue m_scroll;
    QPointer<TKyScrollBar> m_ScrollBar;
    bool m_Syncing = false;
    TColor m_Color = clWhite;
    // Kept from one text to the next: the pieces of words measured in each font.
    std::unique_ptr<CachedTextWidths> m_widths;
    // The layout of the file's text past its first screen, while it is not finished.
    std::unique_ptr<PendingLayout> m_pending;
    int m_sliceTimer = 0;
    // Set while a list given to the hidden viewer waits to be laid out.
    std::optional<WaitingLines> m_waiting;
};
