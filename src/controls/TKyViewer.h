#pragma once

#include "Colors.h"
#include "HugePages.h"
#include "ScrollValue.h"
#include "TCustomControl.h"
#include "TKyScrollBar.h"
#include "TTextLine.h"

#include <QPointer>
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
    // the lines laid out so far then stay, DataLen, Value and the bar keep their values.
    void SetLines(std::vector<std::string> lines);
    // Reads the file's lines (CR LF, CR or LF ends) and lays them out; nothing when there is no file.
    void LoadFromFile(const std::filesystem::path& path);

    std::int32_t DataLen() const { return m_scroll.dataLen(); }
    std::int32_t Value() const { return m_scroll.value(); }
    void SetValue(std::int32_t value);
    TKyScrollBar* ScrollBar() const { return m_ScrollBar.data(); }
    void SetScrollBar(TKyScrollBar* bar);
    void ScrollBarChange(QObject* Sender);

    TColor Color() const { return m_Color; }
    void SetColor(TColor value);

    const std::vector<std::string>& Source() const;
    const TLines& Lines() const { return m_Lines; }
    // Every line of the text, laid out whole: what a reader is given of it, whatever part of it has
    // been painted so far.
    const TLines& allLines() const { return m_Lines; }
    const std::filesystem::path& FileName() const { return m_FileName; }
    // The words of the laid-out lines without the mark-up, one line of text per line; a
    // picture line is an empty line.
    std::string plainText() const;

    // A justified line of more words than this is drawn left-aligned.
    static constexpr int MaxJustifiedWords = 257;

protected:
    QSize minimumControlSize() const override;
    TColor background() const override;
    void draw(Canvas& canvas) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lays out the text that `run` gives the layout.
    void layOut(const std::function<void(MarkupLayout&)>& run);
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
};
