/*
 * Scores a respondent's answers against the content's keys and renders the resulting indicators as
 * an HTML table, the first function's result being the second one's input.
 */
#include "IndicatorTable.h"

#include "HtmlText.h"
#include "Scoring.h"

ReportIndicators indicatorsOf(const TestContent& content, const TAnswers& answers)
{
    TResults results;
    ComputeResults(answers, content.Keys, results);
    return ReportIndicators(content.Keys, results);
}

Html indicatorTable(const ReportIndicators& indicators)
{
    Html table = Html("<table id=\"indicators\">\n<caption>Показатели</caption>\n"
                 "<tr><th scope=\"col\">№</th><th scope=\"col\">Показатель</th><th scope=\"col\">%</th></tr>\n");
    // Indicators are numbered from 1 to Count inclusive, so the index is also the number printed
    // in the row.
    for (int i = 1; i <= ReportIndicators::Count; ++i) {
        const ReportIndicator& indicator = indicators[i];
        table += (indicator.Marked ? Html("<tr class=\"marked\">") : Html("<tr>")) + "<td>" + Html::number(i) +
                 "</td><td>" + htmlTextOfCp1251(indicator.Title) + "</td><td>" + Html::number(indicator.Percent) +
                 "</td></tr>\n";
    }
    return std::move(table) + "</table>\n";
}
