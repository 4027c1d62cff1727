#pragma once

#include "AccessibleScrollValue.h"

#include <QAccessibleWidget>

class TKyViewer;
class TTextLine;

// The mark-up viewer for assistive tools: the words of its lines as plain text, one line of text
// per laid-out line, and its scroll offset as a value. A viewer with a scroll bar is a document;
// one without is static text, named by its whole text.
class AccessibleViewer : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public AccessibleScrollValue<TKyViewer> {
public:
    explicit AccessibleViewer(TKyViewer* viewer);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // Text: read-only, without selections or a caret of its own.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    // Scrolls the view so that the line holding the start of the range shows.
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Value: the row of the text at the top of the view, from 0 to DataLen.
    QVariant minimumStepSize() const override { return 1; }

private:
    TKyViewer* viewer() const;
    TKyViewer* scrolled() const override { return viewer(); }
    QString plainText() const;
    // The laid-out line that holds a character of the plain text, and where that line starts.
    struct LineAt {
        const TTextLine* line = nullptr;
        int start = 0;
        int length = 0;
    };
    LineAt lineAt(int offset) const;
};
