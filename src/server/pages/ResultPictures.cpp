#include "ResultPictures.h"

#include "ReportIndicators.h"
#include "ResultGraph.h"
#include "ResultTable.h"
#include "Scoring.h"

#include <QBuffer>
#include <QImage>

std::string resultPicturePng(const TestContent& content, const TAnswers& answers, ResultPicture which)
{
    TResults results;
    ComputeResults(answers, content.Keys, results);
    const ReportIndicators indicators(content.Keys, results);
    const QImage image =
        which == ResultPicture::Graph ? DrawGraph(GraphSize, indicators) : DrawTable(TableSize, indicators);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}
