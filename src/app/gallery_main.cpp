// A window with every self-drawn control in each of its states, and the help text in a viewer
// linked with its scroll bar: for looking at the controls side by side and trying them by hand.
// "--write <file.png>" saves the window's picture and ends. "--compare" shows the controls drawn at
// twice the density beside their classic pictures enlarged in blocks, as a screen of that density
// showed them before the canvas learnt its scale; "--compare <file.png>" saves that and ends.
#include "Fonts.h"
#include "Palette.h"
#include "QtText.h"
#include "SBarImgs.h"
#include "TKyScrollBar.h"
#include "TKyViewer.h"
#include "TestContent.h"
#include "UButtons.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QWheelEvent>

namespace {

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
            button->SetBackColor(PageColor);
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
            tag->SetBackColor(PageColor);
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
            tag->SetBackColor(PageColor);
            tag->SetHoriz(false);
            tag->SetCaption(fromQString(QString::fromUtf8("Блок ")) + std::to_string(i + 1));
            tag->SetSelected(i == 1);
        }
        m_viewer = new TKyViewer(this);
        m_viewer->setGeometry(420, 70, 393, 336);
        m_viewer->SetColor(EditColor);
        m_bar = new TKyScrollBar(this);
        m_bar->setGeometry(815, 68, 15, 340);
        m_bar->SetBackColor(PageColor);
        m_bar->SetImages(&m_images);
        m_viewer->SetScrollBar(m_bar);
        m_viewer->LoadFromFile(std::filesystem::path(QApplication::applicationDirPath().toStdString()) /
                               TestContent::HelpFile);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(PageColor));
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
    TImageList m_images = createSBarImgs();
    std::vector<TKyPageTag*> m_tags;
    TKyViewer* m_viewer = nullptr;
    TKyScrollBar* m_bar = nullptr;
    int m_clicks = 0;
};

// The gallery's controls composed at a scale: each control's own picture at its place, on the
// gallery's background.
QImage composed(const QWidget& gallery, int scale, int pictureScale)
{
    QImage image(gallery.size() * scale, QImage::Format_RGB32);
    image.fill(toQColor(PageColor));
    QPainter painter(&image);
    for (const TCustomControl* control : gallery.findChildren<TCustomControl*>()) {
        QImage picture = control->picture(pictureScale);
        if (picture.isNull())
            continue;
        if (pictureScale != scale)
            picture = picture.scaled(control->size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        picture.setDevicePixelRatio(1);
        painter.drawImage(control->pos() * scale, picture);
    }
    return image;
}

// Left: the classic pictures enlarged twice in blocks. Right: the pictures drawn at scale 2.
QImage comparison(const QWidget& gallery)
{
    const QImage before = composed(gallery, 2, 1);
    const QImage after = composed(gallery, 2, 2);
    QImage both(before.width() * 2 + 16, before.height(), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, before);
    painter.drawImage(before.width() + 16, 0, after);
    return both;
}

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
    const qsizetype compare = arguments.indexOf(QStringLiteral("--compare"));
    if (compare >= 0 && compare + 1 < arguments.size())
        return comparison(gallery).save(arguments[compare + 1], "PNG") ? 0 : 1;
    if (compare >= 0) {
        auto* view = new QScrollArea;
        auto* picture = new QLabel;
        QPixmap pixmap = QPixmap::fromImage(comparison(gallery));
        // One pixel of the picture is one pixel of the screen, whatever the screen's density.
        pixmap.setDevicePixelRatio(view->devicePixelRatioF());
        picture->setPixmap(pixmap);
        view->setWidget(picture);
        view->setWindowTitle(QStringLiteral("Кординель: элементы в 1× и 2×"));
        view->resize(1200, 800);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->show();
        return QApplication::exec();
    }
    gallery.show();
    return QApplication::exec();
}
