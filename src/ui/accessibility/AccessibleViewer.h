#pragma once

#include "AccessibleScrollValue.h"

#include <QAccessibleWidget>

class TKyViewer;
class TTextLine;

// The mark-up viewer for assistive tools: the words of its lines as plain text, one line of text
// per laid-out line, and its scroll offset as a value. A viewer with a scroll bar is a document
// with a caret of its own, which a reader's focus can hold (see ReaderFocus) and the keys move by
// lines and pages; the view follows it. One without is static text, named by its whole text.
class AccessibleViewer : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public AccessibleScrollValue<TKyViewer> {
public:
    explicit AccessibleViewer(TKyViewer* viewer);

    enum class CaretMove { NextLine, PreviousLine, NextPage, PreviousPage, Start, End };
    // Moves the caret to the start of another line and scrolls the view to show that line; a
    // reader on the text then says it. At either end the caret stays.
    void moveCaret(CaretMove move);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    // A text whose words a spoken area says is a label of that area.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // Text: read-only, without selections.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    // Puts the caret at a character and scrolls the view to show its line.
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    // Scrolls the view to show the line holding the start of the range.
    void scrollToSubstring(int startIndex, int endIndex) override;
    // As Qt gives it, and the view of a document scrolls to show the sentence or line asked for.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Value: the row of the text at the top of the view, from 0 to DataLen.
    QVariant minimumStepSize() const override { return 1; }

private:
    TKyViewer* viewer() const;
    TKyViewer* scrolled() const override { return viewer(); }
    QString plainText() const;
    // A laid-out line, its place in the list, and where it starts in the plain text.
    struct LineAt {
        const TTextLine* line = nullptr;
        int index = 0;
        int start = 0;
        int length = 0;
    };
    // The line that holds a character of the plain text (the last line past the end).
    LineAt lineAt(int offset) const;
    LineAt lineNumber(int index) const;
    void showLine(const TTextLine& line) const;

    int m_caret = 0;
};
