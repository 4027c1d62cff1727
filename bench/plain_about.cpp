// A second reference for the start-up benchmark (bench/startup.sh): the program's first page as
// plain Qt widgets would show it — the same captions in the same fonts, the licence notice
// wrapped, the help's text wrapped in a scrolling text view, four page tags — shown and painted
// once, then closed. What it costs beyond the empty window is what any program pays for
// showing this text; the help is read from Data/ beside the build's programs.
#include "Cp1251.h"
#include "ExecutableDir.h"
#include "FirstPaintExit.h"
#include "Fonts.h"
#include "WholeFile.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QWidget>
#include <cstdio>
#include <sstream>

namespace {

// The help's text without its mark-up lines (those that start with '#').
QString helpText()
{
    const WholeFile file = readWholeFile(executableDir().parent_path().parent_path() / "Data" / "help.txt", 1 << 20);
    std::istringstream lines(Cp1251::toUtf8(file.Bytes));
    std::string text;
    for (std::string line; std::getline(lines, line);)
        if (line.empty() || line.front() != '#')
            text += line + "\n";
    return QString::fromStdString(text);
}

void label(QWidget& page, QRect bounds, const char* caption, const QFont& font, bool wrap = false)
{
    auto* shown = new QLabel(QString::fromUtf8(caption), &page);
    shown->setFont(font);
    shown->setWordWrap(wrap);
    shown->setGeometry(bounds);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(545, 569);
    window.setWindowTitle(QStringLiteral("plain"));
    int x = 8;
    for (const char* tag : {"О программе", "Тест", "Отчет", "Выход"}) {
        auto* button = new QPushButton(QString::fromUtf8(tag), &window);
        button->setGeometry(x, 8, 105, 33);
        x += 112;
    }
    QWidget& page = *new QWidget(&window);
    page.setGeometry(8, 48, 529, 513);
    const QFont text = Fonts::defaultFont();
    label(page, {64, 8, 265, 22}, "Кординель", Fonts::pixelFont("Arial", 19, QFont::Bold));
    label(page, {64, 32, 55, 13}, "Версия 1.0", text);
    label(page, {64, 54, 113, 13}, "Авторский коллектив:", text);
    label(page, {184, 54, 159, 13}, "Научный руководитель ............ ", text);
    label(page, {184, 70, 158, 13}, "Помощник руководителя ........ ", text);
    label(page, {184, 86, 158, 13}, "Дизайнер и программист ........", text);
    label(page, {344, 54, 76, 13}, "Проект Кординель", text);
    label(page, {344, 70, 76, 13}, "участники проекта", text);
    label(page, {344, 86, 76, 13}, "участники проекта", text);
    label(page, {63, 110, 409, 33},
          "Лицензия MIT: программу можно бесплатно использовать, копировать, изменять и "
          "распространять с указанием авторских прав; без гарантий.",
          text, true);
    auto* help = new QTextBrowser(&page);
    help->setGeometry(48, 160, 445, 340);
    help->setFont(text);
    const QString shown = helpText();
    if (shown.isEmpty()) {
        std::fputs("bench_plain_about: no help text in Data/ beside the build\n", stderr);
        return 1;
    }
    help->setPlainText(shown);
    new FirstPaintExit(window);
    window.show();
    return app.exec();
}
