/*
 * Makes the edit's cursor zero pixels wide until a key press, mouse press or input-method event
 * arrives, and again once focus leaves. One object serves as both the edit's style and its event
 * filter; the filter sets the flag that the width query reads.
 */
#include "QuietCaretStyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

void QuietCaretStyle::install(QLineEdit& edit)
{
    auto* style = new QuietCaretStyle;
    // QWidget::setStyle takes no ownership, so the parent deletes the style.
    style->setParent(&edit);
    edit.setStyle(style);
    edit.installEventFilter(style);
}

int QuietCaretStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_TextCursorWidth && !m_shown)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

bool QuietCaretStyle::eventFilter(QObject* watched, QEvent* event)
{
    bool shown = m_shown;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod: shown = true; break;
    case QEvent::FocusOut: shown = false; break;
    default: break;
    }
    if (shown != m_shown) {
        m_shown = shown;
        // The edit takes the cursor's width from its style when told that the style changed.
        QEvent changed(QEvent::StyleChange);
        // This event passes through the filter too, but leaves the flag unchanged, so nothing
        // recurses.
        QCoreApplication::sendEvent(watched, &changed);
    }
    return QProxyStyle::eventFilter(watched, event);
}
