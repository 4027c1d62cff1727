#pragma once

#include <QAccessibleInterface>
#include <vector>

class TKyPageTag;
class TPanel;

// The page tags that stand on one panel, as one page tab list for assistive tools: a reader then
// counts the tabs of the row ("2 of 3") and not the page beside them.
class AccessibleTabRow : public QAccessibleInterface {
public:
    // The panel's row, made when first asked for and released with the panel.
    static QAccessibleInterface* of(TPanel& panel);
    // The row a tag belongs to.
    static QAccessibleInterface* rowOf(const TKyPageTag& tag);
    static std::vector<TKyPageTag*> tagsOf(const TPanel& panel);

    explicit AccessibleTabRow(TPanel& panel);

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::PageTabList; }
    QAccessible::State state() const override { return {}; }

private:
    TPanel& m_panel;
};
