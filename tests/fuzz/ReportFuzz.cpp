#include "Cp1251.h"
#include "FuzzCheck.h"
#include "ReportFiles.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The input's lines: the name, the date, the picture's file name (UTF-8), then the indicators'
// titles (Windows-1251, as the key file gives them).
ReportContent contentFrom(std::string_view input, std::string& pictureName)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= input.size() && lines.size() < 3 + ReportIndicators::Count;) {
        const std::size_t end = std::min(input.find('\n', at), input.size());
        lines.emplace_back(input.substr(at, end - at));
        at = end + 1;
    }
    lines.resize(3 + ReportIndicators::Count);
    ReportContent content;
    content.Name = lines[0];
    content.Date = lines[1];
    pictureName = lines[2];
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        content.Indicators[i] = {lines[2 + i], i * 4, i % 7 == 0};
    return content;
}

ReportContent plain(const ReportContent& content)
{
    ReportContent same = content;
    same.Name = same.Date = "x";
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        same.Indicators[i].Title = "x";
    return same;
}

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// A text as a reader of the summary gets it back: without the characters that XML cannot hold,
// whether they were dropped or replaced, with its line ends made LF, as every XML reader does.
std::u32string asRead(std::u32string text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r') {
            if (i + 1 == text.size() || text[i + 1] != U'\n')
                out += U'\n';
        } else if (isXmlCharacter(c) && c != 0xFFFD) {
            out += c;
        }
    }
    return out;
}

std::u32string fromQt(const QString& text)
{
    std::u32string out;
    for (char32_t c : text.toUcs4())
        if (c != 0xFFFD)
            out += c;
    return out;
}

std::u32string fromCp1251(std::string_view bytes) { return Cp1251::decodeUtf8(Cp1251::toUtf8(bytes)); }

// The summary is well-formed XML that a Windows-1251 reader takes (the byte 0x98 has no
// character there), and it gives back the name, the date and the titles.
void checkSummary(const std::string& summary, const ReportContent& content)
{
    FUZZ_CHECK(summary.find('\x98') == std::string::npos);
    QXmlStreamReader reader(QByteArray(summary.data(), qsizetype(summary.size())));
    std::vector<QString> names, dates, titles;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto element = reader.name();
        auto& texts = element == u"name" ? names : element == u"date" ? dates : titles;
        if (element == u"name" || element == u"date" || element == u"title")
            texts.push_back(reader.readElementText());
    }
    if (reader.hasError())
        std::fprintf(stderr, "XML error: %s\n", qPrintable(reader.errorString()));
    FUZZ_CHECK(!reader.hasError());
    FUZZ_CHECK(names.size() == 1 && fromQt(names[0]) == asRead(Cp1251::decodeUtf8(content.Name)));
    FUZZ_CHECK(dates.size() == 1 && fromQt(dates[0]) == asRead(Cp1251::decodeUtf8(content.Date)));
    FUZZ_CHECK(titles.size() == std::size_t(ReportIndicators::Count));
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        FUZZ_CHECK(fromQt(titles[std::size_t(i - 1)]) == asRead(fromCp1251(content.Indicators[i].Title)));
}

// No text of the input adds mark-up to the page: it has the tags and quotes of a page made of
// plain words.
void checkPage(const std::string& page, const std::string& plainPage)
{
    for (char c : {'<', '>', '"'})
        FUZZ_CHECK(std::count(page.begin(), page.end(), c) == std::count(plainPage.begin(), plainPage.end(), c));
    // The picture's reference holds raw only what a URL path may: whatever the file name holds is
    // percent-encoded or a letter.
    const std::string open = "<img src=\"";
    const std::size_t start = page.find(open) + open.size();
    const std::string src = page.substr(start, page.find('"', start) - start);
    for (std::size_t k = 0; k < src.size(); ++k) {
        const auto c = static_cast<unsigned char>(src[k]);
        if (c == '&') { // a character reference: "&amp;", or a letter that Windows-1251 lacks
            k = src.find(';', k);
            FUZZ_CHECK(k != std::string::npos);
            continue;
        }
        FUZZ_CHECK(c > 0x20 && c != 0x7F && std::string_view(" \"#<>?\\[]^`{|}:").find(char(c)) == std::string_view::npos);
        if (c == '%')
            FUZZ_CHECK(k + 2 < src.size() && std::isxdigit(static_cast<unsigned char>(src[k + 1])) &&
                       std::isxdigit(static_cast<unsigned char>(src[k + 2])));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string pictureName;
    const ReportContent content = contentFrom({reinterpret_cast<const char*>(data), size}, pictureName);
    checkSummary(reportSummaryText(content), content);
    checkPage(reportPageText(content, pictureName), reportPageText(plain(content), "x.jpg"));
    return 0;
}
