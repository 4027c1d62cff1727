#pragma once

#include <QAccessibleInterface>

class QWidget;

// A part of a widget that assistive tools meet as an object of its own, though it is no widget: a
// label painted on a panel, the row of a panel's page tags. It has no QObject and no text to set;
// its window and its parent are those of the widget it lies on.
class AccessiblePart : public QAccessibleInterface {
public:
    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // The widget it lies on.
    virtual QWidget& host() const = 0;
};
