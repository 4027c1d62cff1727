// A window with every self-drawn control in each of its states, and the help text in a viewer
// linked with its scroll bar: for looking at the controls side by side and trying them by hand.
// "--write <file.png>" saves the window's picture and ends.
#include "Fonts.h"
#include "QtText.h"
#include "SBarImgs.h"
#include "TKyScrollBar.h"
#include "TKyViewer.h"
#include "UButtons.h"

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr TColor PanelColor = 11579568;

class Gallery : public QWidget {
public:
    Gallery()
    {
        setFont(Fonts::pixelFont("Arial", 13));
        setFixedSize(840, 420);
        setWindowTitle(QStringLiteral("Кординель: элементы"));
        int x = 10;
        const char* captions[] = {"Обычная", "Нажмите", "Недоступна"};
        for (int i = 0; i < 3; ++i) {
            auto* button = new TKyButton(this);
            button->setGeometry(x, 10, 129, 33);
            button->SetBackColor(PanelColor);
            button->SetCaption(fromQString(QString::fromUtf8(captions[i])));
            button->SetEnabled(i != 2);
            button->SetOnClick([this](QObject*) {
                ++m_clicks;
                update();
            });
            x += 139;
        }
        x = 10;
        const char* tags[] = {"О программе", "Тест", "Отчет", "Закрыт"};
        for (int i = 0; i < 4; ++i) {
            auto* tag = new TKyPageTag(this);
            tag->setGeometry(x, 60, 97, 33);
            tag->SetBackColor(PanelColor);
            tag->SetCaption(fromQString(QString::fromUtf8(tags[i])));
            tag->SetSelected(i == 0);
            tag->SetEnabled(i != 3);
            tag->SetOnClick([this, tag](QObject*) {
                for (TKyPageTag* other : m_tags)
                    if (other != tag)
                        other->SetSelected(false);
            });
            m_tags.push_back(tag);
            x += 97;
        }
        for (int i = 0; i < 3; ++i) {
            auto* tag = new TKyPageTag(this);
            tag->setGeometry(10, 110 + 40 * i, 97, 35);
            tag->SetBackColor(PanelColor);
            tag->SetHoriz(false);
            tag->SetCaption(fromQString(QString::fromUtf8("Блок ")) + std::to_string(i + 1));
            tag->SetSelected(i == 1);
        }
        m_viewer = new TKyViewer(this);
        m_viewer->setGeometry(420, 70, 393, 336);
        m_viewer->SetColor(15724527);
        m_bar = new TKyScrollBar(this);
        m_bar->setGeometry(815, 68, 15, 340);
        m_bar->SetBackColor(PanelColor);
        m_bar->SetImages(&m_images);
        m_viewer->SetScrollBar(m_bar);
        m_viewer->LoadFromFile(QApplication::applicationDirPath().toStdString() + "/Data/help.txt");
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(PanelColor));
        painter.drawText(10, 400, QStringLiteral("Нажатий: %1").arg(m_clicks));
    }
    void wheelEvent(QWheelEvent* event) override
    {
        if (event->angleDelta().y() > 0)
            m_bar->LineUp();
        else
            m_bar->LineDown();
    }

private:
    TImageList m_images = CreateSBarImgs();
    std::vector<TKyPageTag*> m_tags;
    TKyViewer* m_viewer = nullptr;
    TKyScrollBar* m_bar = nullptr;
    int m_clicks = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::install();
    Gallery gallery;
    const QStringList arguments = QApplication::arguments();
    const qsizetype write = arguments.indexOf(QStringLiteral("--write"));
    if (write >= 0 && write + 1 < arguments.size())
        return gallery.grab().save(arguments[write + 1], "PNG") ? 0 : 1;
    gallery.show();
    return QApplication::exec();
}
