/*
 * Presents a TKyButton to assistive technology: its caption as the name, the key written in the
 * caption as the shortcut, its pressed and chosen states, and a press action that works the real
 * button.
 */
#include "AccessibleButton.h"

#include "QtText.h"
#include "UButtons.h"

#include <QRegularExpression>

AccessibleButton::AccessibleButton(TKyButton* button, QAccessible::Role role)
    : QAccessibleWidget(button, role)
{
}

// The cast holds because the constructor accepts nothing but a TKyButton.
TKyButton* AccessibleButton::button() const { return static_cast<TKyButton*>(widget()); }

QString AccessibleButton::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: return toQString(button()->Caption());
    // Only brackets at the very end of the caption count; without them the shortcut is empty.
    case QAccessible::Accelerator: {
        // "Да (Y)", "Продолжить (Пробел)": the key in brackets answers as well as the button.
        const QRegularExpressionMatch key =
            QRegularExpression(QStringLiteral("\\(([^()]+)\\)$")).match(toQString(button()->Caption()));
        return key.hasMatch() ? key.captured(1) : QString();
    }
    default: return QAccessibleWidget::text(t);
    }
}

QAccessible::State AccessibleButton::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = button()->Pressed();
    // A button without this property is not checkable at all, while one holding false is checkable
    // and unchecked.
    if (const QVariant chosen = button()->property(ChosenProperty); chosen.isValid()) {
        state.checkable = true;
        state.checked = chosen.toBool();
    }
    return state;
}

QStringList AccessibleButton::actionNames() const { return {pressAction()}; }

void AccessibleButton::doAction(const QString& actionName)
{
    // Other action names are ignored.
    if (actionName == pressAction())
        button()->press();
}

QStringList AccessibleButton::keyBindingsForAction(const QString& actionName) const
{
    // Reuses the shortcut found in the caption, so both answers agree.
    const QString key = text(QAccessible::Accelerator);
    if (actionName != pressAction() || key.isEmpty())
        return {};
    return {key};
}
