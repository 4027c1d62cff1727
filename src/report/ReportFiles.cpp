#include "ReportFiles.h"

#include "Cp1251.h"
#include "FileMessage.h"
#include "JpegEncoder.h"
#include "MarkupText.h"
#include "PlatformError.h"
#include "ReplacingFile.h"

namespace {

// The report's own texts are written here in UTF-8 and go to the files in Windows-1251.
std::string text(std::string_view utf8) { return Cp1251::fromUtf8(utf8); }

class Lines {
public:
    Lines& operator<<(const std::string& line)
    {
        m_bytes += line;
        m_bytes += "\r\n";
        return *this;
    }
    std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

std::string pageRow(int i, const ReportIndicator& indicator)
{
    const std::string number = std::to_string(i);
    const std::string title = markupFromCp1251(indicator.Title);
    const std::string value = std::to_string(indicator.Percent);
    if (!indicator.Marked)
        return "<tr><td>" + number + "</td><td>" + title + "</td><td>" + value + "</td></tr>";
    const std::string red = "<td><font color=#FF0000>";
    return "<tr>" + red + number + "</font></td>" + red + title + "</font></td>" + red + value + "</font></td></tr>";
}

// The page names its picture by a relative URL, in which "#" and "?" would end the path and a
// ":" could be taken for a scheme; such characters of a file name are written percent-encoded.
std::string urlPath(const std::string& fileName)
{
    std::string path;
    for (char c : fileName) {
        switch (c) {
        case '%': path += "%25"; break;
        case '#': path += "%23"; break;
        case '?': path += "%3F"; break;
        case ':': path += "%3A"; break;
        default: path += c;
        }
    }
    return path;
}

} // namespace

ReportPaths::ReportPaths(const std::filesystem::path& page)
    : Page(page)
    , Picture(page)
    , Summary(page)
{
    // The name ".html" is all extension, though the library sees no extension in it.
    // A page named like one of its companions keeps its name whole, so that no file of the
    // report overwrites another.
    if (page.filename() == ".html") {
        Picture.replace_filename(".jpg");
        Summary.replace_filename(".xml");
    } else if (page.extension() == ".jpg" || page.extension() == ".xml") {
        Picture += ".jpg";
        Summary += ".xml";
    } else {
        Picture.replace_extension("jpg");
        Summary.replace_extension("xml");
    }
}

std::string ReportPageText(const ReportContent& content, const std::string& pictureName)
{
    Lines page;
    page << "<html><head>" << text("<title>Кординель: результаты теста</title>") << "<style type=\"text/css\"><!--"
         << ".hdr1 {font-size: 18px; font-weight: bold; font-family: Arial}"
         << ".hdr2 {font-size: 14px; font-weight: bold; font-family: Arial}"
         << "--></style>"
         << "</head><body>" << text("<span class=hdr1>Кординель: результаты теста</span><br><br>")
         << "<table border=1 cellspacing=2 cellpadding=4>"
         << text("<tr><td>Ваше ФИО</td><td>") + markupFromUtf8(content.Name) + "</td></tr>"
         << text("<tr><td>Дата</td><td>") + markupFromUtf8(content.Date) + "</td></tr>"
         << "</table><br>" << text("<span class=hdr2>Итоговый график</span><br><br>")
         << "<img src=\"" + markupFromUtf8(urlPath(pictureName)) + "\"><br><br>"
         << text("<span class=hdr2>Таблица показателей</span><br><br>")
         << "<table border=1 cellspacing=2 cellpadding=4>" << text("<tr><td>N</td><td>Показатель</td><td>%</td></tr>");
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        page << pageRow(i, content.Indicators[i]);
    page << "</table><br>"
         << "</body></html>";
    return page.take();
}

std::string ReportSummaryText(const ReportContent& content)
{
    Lines summary;
    summary << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
            << "<report>" << text("  <program>Кординель</program>")
            << "  <date>" + markupFromUtf8(content.Date) + "</date>"
            << "  <name>" + markupFromUtf8(content.Name) + "</name>"
            << "  <text>";
    for (int i = 1; i <= ReportIndicators::Count; ++i) {
        const ReportIndicator& indicator = content.Indicators[i];
        summary << "    <param>"
                << "      <title>" + markupFromCp1251(indicator.Title) + "</title>"
                << "      <value>" + std::to_string(indicator.Percent) + "</value>";
        if (indicator.Marked)
            summary << "      <color>red</color>";
        summary << "    </param>";
    }
    summary << "  </text>"
            << "</report>";
    return summary.take();
}

std::vector<FileBytes> ReportFileBytes(const ReportPaths& paths, const ReportContent& content)
{
    if (!paths.Page.has_filename())
        throw EFOpenError(FileMessage("Не удалось создать файл", paths.Page, "нет имени файла"));
    std::string picture;
    try {
        picture = EncodeJpeg(content.Graph);
    } catch (const PlatformError& error) {
        throw EInOutError(FileMessage("Не удалось записать файл", paths.Picture, Cp1251::toUtf8(error.what())));
    }
    std::vector<FileBytes> files;
    files.push_back({paths.Picture, std::move(picture)});
    files.push_back({paths.Page, ReportPageText(content, paths.Picture.filename().string())});
    files.push_back({paths.Summary, ReportSummaryText(content)});
    return files;
}

void SaveReport(const ReportPaths& paths, const ReportContent& content, Flush flush)
{
    const std::vector<FileBytes> files = ReportFileBytes(paths, content);
    if (flush == Flush::Now) {
        WriteReplacingFiles(files);
        return;
    }
    for (const FileBytes& file : files)
        WriteReplacingFile(file.Path, file.Bytes, flush);
}
