#pragma once

#include <QAccessibleWidget>

class TKyButton;

// A button that stands for one of several choices (an answer) carries this property: true when it
// is the choice made. It is then read as checkable, and checked when chosen.
inline constexpr char ChosenProperty[] = "kordinelChosen";

// The self-drawn push button for assistive tools: named by its caption, disabled and pressed
// as it looks, pressed through the "Press" action as by a click.
class AccessibleButton : public QAccessibleWidget {
public:
    explicit AccessibleButton(TKyButton* button, QAccessible::Role role = QAccessible::Button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

protected:
    TKyButton* button() const;
};
