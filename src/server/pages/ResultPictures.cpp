/*
 * Draws a respondent's graph or table as PNG bytes, and writes the figures through which a page
 * shows them. A browser fetches the pictures separately from the page, so the two functions have
 * to agree on the sizes, which both take from TableSize and GraphSize.
 */
#include "ResultPictures.h"

#include "IndicatorTable.h"
#include "PngBytes.h"
#include "ResultGraph.h"
#include "ResultTable.h"

#include <QImage>

std::string resultPicturePng(const TestContent& content, const TAnswers& answers, ResultPicture which)
{
    const ReportIndicators indicators = indicatorsOf(content, answers);
    // A picture that cannot be encoded gives an empty string, which the caller has to check for.
    return pngBytes(which == ResultPicture::Graph ? DrawGraph(GraphSize, indicators) : DrawTable(TableSize, indicators));
}

Html resultFigures(const Html& folder, FigureLink link)
{
    struct Figure {
        Html::Literal File;
        Html::Literal Alt;
        QSize Size;
    };
    static constexpr Figure figures[] = {{"table.png", "Таблица показателей", TableSize},
                                         {"graph.png", "График показателей", GraphSize}};
    Html html;
    for (const Figure& figure : figures) {
        const Html source = folder + "/" + figure.File;
        // The stated width and height let the browser know the picture's proportions before it has
        // loaded.
        const Html picture = "<img src=\"" + source + "\" alt=\"" + figure.Alt + "\" width=\"" +
                             Html::number(figure.Size.width()) + "\" height=\"" + Html::number(figure.Size.height()) +
                             "\">";
        html += link == FigureLink::ToPicture
                    ? "<figure><a href=\"" + source + "\">" + picture + "</a></figure>\n"
                    : "<figure>" + picture + "</figure>\n";
    }
    return html;
}
