#pragma once

#include <QAccessibleInterface>

class AccessibleGraphic;

// One row of a picture of a table or a chart, read as an item of a list. The keys walk a reader's
// focus along the rows (see ReaderFocus).
class AccessibleRow : public QAccessibleInterface {
public:
    AccessibleRow(const AccessibleGraphic& list, int index)
        : m_list(list)
        , m_index(index)
    {
    }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    const AccessibleGraphic& m_list;
    int m_index;
};
