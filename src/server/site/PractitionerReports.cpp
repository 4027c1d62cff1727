/*
 * Turns finished respondents into the report tool's rows and files. One row builder serves both
 * ways out, so a single download and the summary date a respondent alike. For the summary, rows
 * are pulled from the storage as the batch asks for lines; for a download, one row is scored, the
 * report's files are made in memory and the wanted one is moved out.
 */
#include "PractitionerReports.h"

#include "ReportDate.h"
#include "ReportFileNamer.h"
#include "ToolReport.h"

ReportBatchRow finishedReportRow(const Respondent& respondent, const std::string& today)
{
    return ReportBatchRow{int(respondent.Id),
                          respondent.Name,
                          respondent.Answers,
                          {},
                          reportDateOf(respondent.FinishedDate).value_or(today)};
}

// `today` is taken once, when the source is made, so rows without a usable finishing day share one
// date even if the batch runs past midnight. The first empty respondent ends the rows.
ReportBatchRows finishedReportRows(Storage& storage)
{
    // Each report is dated the day its respondent finished, as the tool dates a batch by --date.
    return [today = reportDateToday(), next = storage.finished()]() -> std::optional<ReportBatchRow> {
        const std::optional<Respondent> respondent = next();
        if (!respondent)
            return std::nullopt;
        return finishedReportRow(*respondent, today);
    };
}

ReportDownload respondentReportFile(const TestContent& content, const Respondent& respondent, ReportDownload::Kind kind)
{
    const ReportBatchRow row = finishedReportRow(respondent, reportDateToday());
    const std::string page = ReportFileNamer().take(row.Name) + ".html";
    // The PDF is requested only for Kind::Pdf, the one kind that reads index 3 below.
    const PdfPage pdf = kind == ReportDownload::Kind::Pdf ? PdfPage::Yes : PdfPage::No;
    std::vector<FileBytes> files =
        toolReportFiles(scoredReport(content, *row.Answers, row.Name, row.Date), PngPictures::No, pdf, page);
    // The files come as the picture, the page, the summary, then the PDF page.
    struct Made {
        std::size_t Index;
        const char* Type;
    };
    // Indexed by ReportDownload::Kind, so the rows must keep the enum's order: Picture is 1 and
    // finds index 0, the JPEG.
    static constexpr Made made[] = {
        {1, "text/html; charset=windows-1251"}, {0, "image/jpeg"}, {2, "application/xml"}, {3, "application/pdf"}};
    const Made& chosen = made[std::size_t(kind)];
    FileBytes& file = files.at(chosen.Index);
    return {file.Path.filename().string(), chosen.Type, std::move(file.Bytes)};
}

ReportBatchLines finishedSummaryCsv(const TestContent& content, Storage& storage)
{
    return reportBatchSummaryLines(content, finishedReportRows(storage));
}
