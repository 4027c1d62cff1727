#include "ReportFiles.h"

#include "Cp1251.h"
#include "FileMessage.h"
#include "JpegEncoder.h"
#include "MarkupText.h"
#include "PlatformError.h"
#include "ReplacingFile.h"
#include "ReportCaptions.h"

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

// The page names its picture by a relative URL, which holds raw only what a URL path may: "#" and
// "?" would end the path, ":" could be taken for a scheme, "\\" is read as "/", a space or a quote
// ends the reference for some readers. Such characters are percent-encoded, as are the characters
// that no URL holds raw (controls, U+0080 to U+009F, noncharacters, private use) and bytes that
// are not UTF-8; the other letters stay readable, the page's encoding carries them.
bool rawInUrlPath(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::u32string_view(U"-._~!$&'()*+,;=@").find(c) != std::u32string_view::npos;
    const bool nonCharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
    const bool privateUse = (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000;
    return c >= 0xA0 && !nonCharacter && !privateUse;
}

std::string urlPath(std::string_view fileName)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string path;
    while (!fileName.empty()) {
        std::size_t length = 1;
        bool raw = false;
        if (const std::optional<Cp1251::Utf8Char> c = Cp1251::nextUtf8(fileName)) {
            length = c->Length;
            raw = rawInUrlPath(c->CodePoint);
        }
        if (raw) {
            path.append(fileName.substr(0, length));
        } else {
            for (unsigned char byte : fileName.substr(0, length))
                path += {'%', hex[byte >> 4], hex[byte & 0xF]};
        }
        fileName.remove_prefix(length);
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

std::string reportPageText(const ReportContent& content, const std::string& pictureName)
{
    using namespace ReportCaptions;
    const auto cell = [](std::string_view caption) { return "<td>" + text(caption) + "</td>"; };
    const auto heading = [](std::string_view caption) {
        return "<span class=hdr2>" + text(caption) + "</span><br><br>";
    };
    Lines page;
    page << "<html><head>"
         << "<title>" + text(Heading) + "</title>"
         << "<style type=\"text/css\"><!--"
         << ".hdr1 {font-size: 18px; font-weight: bold; font-family: Arial}"
         << ".hdr2 {font-size: 14px; font-weight: bold; font-family: Arial}"
         << "--></style>"
         << "</head><body>"
         << "<span class=hdr1>" + text(Heading) + "</span><br><br>"
         << "<table border=1 cellspacing=2 cellpadding=4>"
         << "<tr>" + cell(Name) + "<td>" + markupFromUtf8(content.Name) + "</td></tr>"
         << "<tr>" + cell(Date) + "<td>" + markupFromUtf8(content.Date) + "</td></tr>"
         << "</table><br>" << heading(Graph) << "<img src=\"" + markupFromUtf8(urlPath(pictureName)) + "\"><br><br>"
         << heading(Table) << "<table border=1 cellspacing=2 cellpadding=4>"
         << "<tr>" + cell(NumberColumn) + cell(TitleColumn) + cell(ValueColumn) + "</tr>";
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        page << pageRow(i, content.Indicators[i]);
    page << "</table><br>"
         << "</body></html>";
    return page.take();
}

std::string reportSummaryText(const ReportContent& content)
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

std::vector<FileBytes> reportFileBytes(const ReportPaths& paths, const ReportContent& content)
{
    if (!paths.Page.has_filename())
        throw EFOpenError(fileMessage("Не удалось создать файл", paths.Page, "нет имени файла"));
    std::string picture;
    try {
        picture = encodeJpeg(content.Graph);
    } catch (const PlatformError& error) {
        throw EInOutError(fileMessage("Не удалось записать файл", paths.Picture, error.what()));
    }
    std::vector<FileBytes> files;
    files.push_back({paths.Picture, std::move(picture)});
    files.push_back({paths.Page, reportPageText(content, paths.Picture.filename().string())});
    files.push_back({paths.Summary, reportSummaryText(content)});
    return files;
}

void saveReport(const ReportPaths& paths, const ReportContent& content, Flush flush)
{
    const std::vector<FileBytes> files = reportFileBytes(paths, content);
    if (flush == Flush::Now) {
        writeReplacingFiles(files);
        return;
    }
    for (const FileBytes& file : files)
        writeReplacingFile(file.Path, file.Bytes, flush);
}
