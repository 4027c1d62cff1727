#pragma once

#include <QProxyStyle>

class QLineEdit;

// Keeps the text cursor of a line edit out of sight while the edit has the keyboard only because
// the window gave it (the name box, when its sub-page shows), so that the page looks as it did;
// the first key or click in the edit shows it, and losing the keyboard hides it again.
class QuietCaretStyle : public QProxyStyle {
public:
    // Installs the style on the edit, which keeps it.
    static void install(QLineEdit& edit);

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_shown = false;
};
