#include "ResultTable.h"

#include "Canvas.h"
#include "Cp1251.h"
#include "ReportCaptions.h"

#include <string>

int TableGeometry::rowTop(int i) const { return int(std::int64_t(H) * i / RowCount); }

QImage DrawTable(QSize size, const ReportIndicators& indicators, int scale)
{
    const TableGeometry g(size);
    Canvas canvas(g.W, g.H, scale);

    canvas.setBrushColor(clSilver);
    canvas.fillRect(0, 0, g.W, g.H);
    canvas.setPenColor(clBlack);

    for (int i = 0; i < TableGeometry::RowCount; ++i) {
        const int top = g.rowTop(i);
        const int bottom = g.rowTop(i + 1);
        std::string number(ReportCaptions::NumberColumn);
        std::string title = Cp1251::fromUtf8(ReportCaptions::TitleColumn);
        std::string value(ReportCaptions::ValueColumn);
        TColor color = clBlack;
        if (i >= 1) {
            number = std::to_string(i);
            title = indicators[i].Title;
            value = std::to_string(indicators[i].Percent);
            color = indicators[i].Marked ? clRed : clBlack;
            canvas.line(0, top, g.W, top);
        }
        canvas.setFontColor(color);
        const int ty = top + (bottom - top - canvas.textHeight(number)) / 2;
        canvas.textOut(TableGeometry::FirstColumnLine - 4 - canvas.textWidth(number), ty, number);
        canvas.textOut(28, ty, title);
        canvas.textOut(g.W - 28, ty, value);
    }

    canvas.line(TableGeometry::FirstColumnLine, 0, TableGeometry::FirstColumnLine, g.H);
    canvas.line(g.secondColumnLine(), 0, g.secondColumnLine(), g.H);
    return canvas.image();
}
