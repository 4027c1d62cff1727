/*
 * Turns lines of marked-up text into HTML paragraphs, CSS rules and PNG pictures. fromFile()
 * converts a file to Windows-1251 and splits it for fromLines(), which feeds a Builder line by
 * line and then takes its result. Words gather until an empty line or a '#' command ends the
 * paragraph, which is written in the style then in force. The HTML is cut before each picture's
 * path, so that body() can put the root there for the page at hand.
 */
#include "HelpHtml.h"

#include "ContentText.h"
#include "ErrorText.h"
#include "FileMessage.h"
#include "HtmlText.h"
#include "PlatformError.h"
#include "PngBytes.h"
#include "ReadableColor.h"
#include "StrToInt.h"
#include "TextLines.h"
#include "WholeFile.h"

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <map>
#include <tuple>

namespace {

// The order matters: cssRule() uses the value as an index into its alignment names.
enum class Align { Left, Center, Justify };

struct Style {
    int Size = 10;
    bool Bold = false;
    std::uint32_t Color = 0;
    Align Alignment = Align::Left;
    int Indent = 0;

    // Each field takes part, since styles with equal keys share one class; a field left out would
    // merge styles that differ only in it.
    auto key() const { return std::tie(Size, Bold, Color, Alignment, Indent); }
    bool operator<(const Style& other) const { return key() < other.key(); }
};

// Sizes are points of a 10-point text; the page scales them from the browser's own text size.
constexpr int MinSize = 4;
constexpr int MaxSize = 72;
constexpr int MaxIndent = 200;

// The help file's colours are the window's (0xBBGGRR); on the page they are made readable on white.
std::string cssColor(std::uint32_t bgr)
{
    // Swaps the red and blue bytes: 0x0000FF, red in the file, becomes 0xFF0000 before it is made
    // readable.
    const std::uint32_t rgb =
        readableOn(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF), WebPageBackground);
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", unsigned(rgb));
    return text;
}

std::string cssRule(const std::string& name, const Style& s)
{
    static const char* const aligns[] = {"left", "center", "justify"};
    char size[16];
    // Size 14 gives "1.4em", that is, 1.4 times the surrounding text.
    std::snprintf(size, sizeof size, "%.1f", s.Size / 10.0);
    return "." + name + "{font-size:" + size + "em;font-weight:" + (s.Bold ? "bold" : "normal") +
           ";color:" + cssColor(s.Color) + ";text-align:" + aligns[int(s.Alignment)] +
           ";margin-left:" + std::to_string(s.Indent) + "px}\n";
}

std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < line.size()) {
        if (line[start] == ' ') {
            ++start;
            continue;
        }
        // The last word has no space after it; find() then returns npos, which min() brings down
        // to the line's end.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

// An image that cannot be loaded gives an empty string, which picture() takes as a reason to add
// nothing.
std::string pngOf(const std::filesystem::path& file)
{
    QImage image;
    if (!image.load(QString::fromStdString(file.string())))
        return {};
    return pngBytes(image);
}

// Holds the current style and the words of the open paragraph between calls. Call line() for each
// line in order, then finish() once, as it moves the result out.
class Builder {
public:
    Builder(const std::filesystem::path& folder, std::string name)
        : m_folder(folder)
        , m_name(std::move(name))
    {
    }

    void line(const std::string& text)
    {
        if (text.empty()) {
            endParagraph();
            blank();
            return;
        }
        // Plain lines only add words, so neighbouring lines flow into one paragraph. A line of
        // spaces adds none and does not end the paragraph.
        if (text[0] != '#') {
            for (std::string& word : wordsOf(text))
                m_words.push_back(std::move(word));
            return;
        }
        // Must come before the command changes m_style, because endParagraph() reads the style as
        // it writes. An unknown command therefore ends the paragraph too.
        endParagraph();
        const char letter = text.size() > 1 ? text[1] : 0;
        // The argument starts at the fourth character: "#S 14" gives "14". An argument that is no
        // number leaves the style as it was.
        const std::string argument = text.size() > 3 ? text.substr(3) : std::string();
        const std::optional<std::int32_t> number = tryStrToInt(argument);
        switch (letter) {
        case 'A': blank(); break;
        // The sign stands right after the letter: "#B+" turns bold on, anything else turns it off.
        case 'B': m_style.Bold = text.size() > 2 && text[2] == '+'; break;
        case 'C':
            if (number)
                m_style.Color = std::uint32_t(*number) & 0xFFFFFF;
            break;
        case 'I': picture(argument); break;
        case 'L': m_style.Alignment = Align::Left; break;
        case 'M': m_style.Alignment = Align::Center; break;
        // Out-of-range sizes are pulled to the nearest limit: 100 becomes 72.
        case 'S':
            if (number)
                m_style.Size = std::clamp(*number, MinSize, MaxSize);
            break;
        case 'W': m_style.Alignment = Align::Justify; break;
        case 'X':
            if (number)
                m_style.Indent = std::clamp(*number, 0, MaxIndent);
            break;
        default: break;
        }
    }

    HelpHtml finish()
    {
        // The words still waiting when the text ends are not shown, as in the window.
        for (const auto& [style, name] : m_classes)
            m_help.Css += cssRule(name, style);
        return std::move(m_help);
    }

private:
    std::string classOf(const Style& style)
    {
        const std::string prefix = m_name == "help" ? "h" : m_name + "-";
        // A style seen before keeps its name, as emplace() then discards the new one. The third
        // distinct style of "help" gets "h3"; with the name "intro" it would be "intro-3".
        const auto [at, added] = m_classes.emplace(style, prefix + std::to_string(m_classes.size() + 1));
        return at->second;
    }

    void endParagraph()
    {
        if (m_words.empty())
            return;
        Html text;
        for (const std::string& word : m_words) {
            if (!text.empty())
                text += " ";
            text += htmlTextOfCp1251(word);
        }
        body() += "<p class=\"" + htmlText(classOf(m_style)) + "\">" + text + "</p>\n";
        m_words.clear();
    }

    void blank() { body() += "<p class=\"blank\"></p>\n"; }

    Html& body()
    {
        // The first part is made on the first write, so a text that produces nothing leaves
        // BodyParts empty.
        if (m_help.BodyParts.empty())
            m_help.BodyParts.emplace_back();
        return m_help.BodyParts.back();
    }

    void picture(const std::string& name)
    {
        if (m_folder.empty())
            return;
        std::string png = pngOf(ContentText::picturePath(m_folder, name));
        if (png.empty())
            return;
        // Stored before the name is written, so that the count is already this picture's number
        // from 1.
        m_help.Pictures.push_back(std::move(png));
        body() += "<p class=\"" + htmlText(classOf(m_style)) + "\"><img src=\"";
        // Starts a new part right after the opening quote of src; the text that follows the
        // picture goes on in this part.
        m_help.BodyParts.push_back("static/" + htmlText(m_name) + "-" +
                                   Html::number(std::int64_t(m_help.Pictures.size())) + ".png\" alt=\"\"></p>\n");
    }

    std::filesystem::path m_folder;
    std::string m_name;
    Style m_style;
    std::vector<std::string> m_words;
    std::map<Style, std::string> m_classes;
    HelpHtml m_help;
};

} // namespace

HelpHtml HelpHtml::fromLines(const std::vector<std::string>& lines, const std::filesystem::path& folder,
                             const std::string& name)
{
    Builder builder(folder, name);
    for (const std::string& line : lines)
        builder.line(line);
    return builder.finish();
}

HelpHtml HelpHtml::fromFile(const std::filesystem::path& file, const std::string& name)
{
    // With the error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return {};
    const WholeFile whole = readWholeFile(file);
    if (whole.Error != 0)
        throw EFOpenError(fileMessage("Не удалось прочитать файл", file, systemErrorText(whole.Error)));
    const std::string text = ContentText::toCp1251(whole.Bytes);
    // These are views into `text`, which must live until the lines are copied below.
    const std::vector<std::string_view> lines = splitLines(text);
    return fromLines(std::vector<std::string>(lines.begin(), lines.end()), file.parent_path(), name);
}

std::size_t HelpHtml::pictureOf(const std::string& file, const std::string& name) const
{
    // Names are built and compared whole rather than parsed, so "help-02.png" matches nothing.
    for (std::size_t i = 1; i <= Pictures.size(); ++i) {
        if (file == name + "-" + std::to_string(i) + ".png")
            return i;
    }
    return 0;
}

Html HelpHtml::body(Html::Literal root) const
{
    Html html;
    // The root goes before every part but the first: with "../", the second part begins
    // "../static/help-1.png".
    for (std::size_t i = 0; i < BodyParts.size(); ++i)
        html += (i == 0 ? Html() : Html(root)) + BodyParts[i];
    return html;
}
