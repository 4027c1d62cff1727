#pragma once

#include "GraphicControls.h"

#include <QString>
#include <vector>

class QAccessibleInterface;

// A part of a page that paints nothing and stands, for a screen reader, for what the page shows
// there: its name is what the reader is to say. The window sends the reader's focus to it when
// that changes, since a screen reader speaks what takes its focus and what the focused object is
// renamed to. The reader's focus is held by one object at a time (see ReaderFocus); a widget with
// the keyboard focus (the name box) takes it back.
class TSpokenArea : public TGraphicControl {
public:
    TSpokenArea(TPanel& parent, QRect bounds)
        : TGraphicControl(parent, bounds)
    {
    }

    const QString& Text() const { return m_text; }
    // Renames the area; a reader that is on it hears the new text.
    void SetText(const QString& text);
    // Sends the reader's focus here, or, when it is here already, says the text once more.
    void takeReaderFocus();
    bool hasReaderFocus() const;

    void Paint(Canvas&) const override {}

private:
    QString m_text;
};

// Where a reader is sent to hear a text: two areas over the same part of a page, one shown at a
// time. A screen reader says nothing when its focus moves to the object it is on already, nor, with
// this Qt, when that object is renamed, so each new text goes to the other area, which then takes
// the reader's focus.
class SpokenPlace {
public:
    SpokenPlace(TPanel& panel, QRect bounds);
    ~SpokenPlace();
    SpokenPlace(const SpokenPlace&) = delete;
    SpokenPlace& operator=(const SpokenPlace&) = delete;

    // The labels and texts the place stands for: those whose words it says, and the block's
    // introduction above a question. Each reads as a label of the place: a screen reader that
    // enters the page then does not read them out among the page's loose labels before it says the
    // place, which would be the same words twice.
    void speaksFor(std::vector<QAccessibleInterface*> shown);
    // The area that says an object's words, when a place speaks for it.
    static QAccessibleInterface* speakerOf(const QAccessibleInterface* shown);

    void speak(const QString& text);
    const TSpokenArea& current() const { return *m_areas[m_current]; }
    // Hides the place (both areas) or shows the area last spoken.
    void SetVisible(bool visible);

private:
    TSpokenArea* m_areas[2];
    int m_current = 0;
};
