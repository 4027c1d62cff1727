#include "MarkupLayout.h"

#include "ContentText.h"
#include "ErrorText.h"
#include "FileMessage.h"
#include "Fonts.h"
#include "PlainBitmap.h"
#include "PlatformError.h"
#include "StrToInt.h"
#include "TextLines.h"
#include "WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>

namespace {

// Beyond this size a font only exhausts memory; sizes are clamped to it for measuring and drawing.
constexpr int MaxFontPixels = 1024;
// Line positions are 32-bit; the lines that would end below this row are left out.
constexpr std::int64_t MaxTextHeight = INT32_MAX;
// A picture file larger than this is not read.
constexpr std::uintmax_t MaxPictureBytes = 64u << 20;

Utf8Message pictureError(const std::filesystem::path& path, const std::string& reason)
{
    return fileMessage("Не удалось открыть рисунок", path, reason);
}

// Only regular files of a sane size are read, so that a name such as /dev/zero cannot exhaust
// memory; the read is bounded too, in case the file grows meanwhile.
QImage loadBitmap(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status))
        throw EFOpenError(pictureError(path, systemErrorText(EISDIR)));
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw EFOpenError(pictureError(path, "это не обычный файл"));
    const WholeFile file = readWholeFile(path, MaxPictureBytes);
    if (file.Error != 0)
        throw EFOpenError(pictureError(path, systemErrorText(file.Error)));
    const std::string& bytes = file.Bytes;
    if (std::optional<QImage> plain = decodePlainBitmap(bytes))
        return *plain;
    QImage bitmap;
    if (!bitmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), qsizetype(bytes.size()), "BMP"))
        throw EInvalidGraphic(fileMessage("Не удалось открыть рисунок", path, "это не рисунок BMP"));
    return bitmap.convertToFormat(QImage::Format_RGB32);
}

} // namespace

std::vector<std::int64_t> justifiedOffsets(std::int64_t room, const std::vector<int>& widths)
{
    std::vector<std::int64_t> offsets;
    if (widths.empty())
        return offsets;
    std::int64_t sum = 0;
    for (int width : widths)
        sum += width;
    const double gaps = double(widths.size() > 1 ? widths.size() - 1 : 1);
    const float gap = float(double(room - sum) / gaps);
    std::int64_t before = 0;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        offsets.push_back(before + std::int64_t(std::nearbyint(double(k) * double(gap))));
        before += widths[k];
    }
    return offsets;
}

QFont viewerFont(const QFont& face, int points, bool bold)
{
    QFont font = face;
    const int pixels = Fonts::pointsToPixels(std::clamp(points, -MaxFontPixels, MaxFontPixels));
    font.setPixelSize(std::clamp(pixels, 1, MaxFontPixels));
    font.setBold(bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

MarkupLayout::MarkupLayout(TKyViewer::TLines& lines, const QFont& face, int viewWidth,
                           std::filesystem::path pictureFolder, TextMeasure& measure)
    : m_lines(lines)
    , m_face(face)
    , m_viewWidth(viewWidth)
    , m_pictureFolder(std::move(pictureFolder))
    , m_measure(measure)
    , m_canvas(1, 1)
    , m_CurLine(std::make_unique<TTextLine>())
{
    fontChanged();
}

// A text switches between a few fonts again and again, and making a font and asking its height
// costs more than laying out a line.
MarkupLayout::LineFont& MarkupLayout::lineFont(int size, bool bold)
{
    auto [place, added] = m_fonts.try_emplace({size, bold});
    LineFont& line = place->second;
    if (added) {
        line.font = viewerFont(m_face, size, bold);
        m_canvas.setFont(line.font);
        line.textHeight = m_canvas.textHeight("A");
    }
    return line;
}

void MarkupLayout::fontChanged()
{
    LineFont& line = lineFont(m_size, m_bold);
    m_measure.setFont(line.font);
    if (line.spaceWidth < 0)
        line.spaceWidth = m_measure.width(" ");
    m_textHeight = line.textHeight;
    m_spaceWidth = line.spaceWidth;
}

void MarkupLayout::add(std::string_view s)
{
    if (s.empty()) {
        FlushLine();
        AddLine();
    } else if (s[0] == '#') {
        FlushLine();
        command(s);
    } else {
        wrap(s);
    }
}

void MarkupLayout::command(std::string_view s)
{
    const Command c(s);
    switch (c.letter) {
    case 'A': AddLine(); break;
    case 'B':
        m_bold = c.plus;
        fontChanged();
        break;
    case 'C': m_CurColor = TColor(strToInt(c.argument)); break;
    case 'I': addPicture(c.argument); break;
    case 'L': m_AlignMode = TLineAlign::Left; break;
    case 'M': m_AlignMode = TLineAlign::Center; break;
    case 'S':
        m_size = strToInt(c.argument);
        fontChanged();
        break;
    case 'W': m_AlignMode = TLineAlign::Justify; break;
    case 'X': m_Indent = strToInt(c.argument); break;
    default: break;
    }
}

std::int64_t MarkupLayout::checkRest(std::string_view rest, std::int64_t enough)
{
    // While the height may still fall short, the lines are read as the layout reads them: at
    // least one line for each paragraph ended, each empty line, each #A and each picture, in the
    // font of its time.
    bool paragraph = !m_text.empty();
    int size = m_size;
    bool bold = m_bold;
    std::int64_t height = 0;
    const auto endParagraph = [&] {
        if (paragraph)
            height += lineFont(size, bold).textHeight;
        paragraph = false;
    };
    const TextLines lines(rest);
    auto next = lines.begin();
    for (; next != lines.end() && height < enough; ++next) {
        const std::string_view s = *next;
        if (s.empty()) {
            endParagraph();
            height += lineFont(size, bold).textHeight;
        } else if (s[0] == '#') {
            endParagraph();
            const Command c(s);
            switch (c.letter) {
            case 'A': height += lineFont(size, bold).textHeight; break;
            case 'B': bold = c.plus; break;
            case 'I': height += picture(c.argument).height(); break;
            case 'S': size = strToInt(c.argument); break;
            default: check(c); break;
            }
        } else {
            paragraph = paragraph || s.find_first_not_of(' ') != std::string_view::npos;
        }
    }
    // After that only the commands matter, each found by its '#' at the start of a line (a
    // command line is short: its end is looked for letter by letter).
    if (next == lines.end())
        return height;
    const std::string_view after = rest.substr(std::size_t((*next).data() - rest.data()));
    for (std::size_t at = after.find('#'); at != std::string_view::npos; at = after.find('#', at + 1)) {
        if (at != 0 && after[at - 1] != '\r' && after[at - 1] != '\n')
            continue;
        std::size_t end = at + 1;
        while (end < after.size() && after[end] != '\r' && after[end] != '\n')
            ++end;
        check(Command(after.substr(at, end - at)));
    }
    return height;
}

void MarkupLayout::check(const Command& c)
{
    switch (c.letter) {
    case 'C':
    case 'S':
    case 'X': strToInt(c.argument); break;
    case 'I': picture(c.argument); break;
    default: break;
    }
}

// A word that is wider than the whole room of a line is set alone on its own line and clipped
// when drawn: it would not fit on any line, and trying it on ever new lines would never end.
void MarkupLayout::wrap(std::string_view s)
{
    const std::int64_t avail = std::int64_t(m_viewWidth) - m_Indent;
    while (!s.empty() && !m_full) {
        const auto [word, rest] = SplitFirstWord(s);
        TTextLine& line = *m_CurLine;
        std::int64_t need = m_measure.wordWidth(word);
        if (!m_text.empty())
            need += m_spaceWidth;
        need += line.Width;
        if (avail < need && !m_text.empty()) {
            AddLine();
            continue;
        }
        const std::size_t kept = m_text.size();
        if (!m_text.empty())
            m_text += ' ';
        m_text += word;
        line.Width = m_measure.grownWidth(m_text, kept);
        s = rest;
    }
}

void MarkupLayout::AddLine()
{
    TTextLine& line = *m_CurLine;
    // The line grew in a buffer of the layout's, and takes only the room its text needs.
    line.Text = m_text;
    m_text.clear();
    line.X = m_Indent;
    line.Y = int(m_CurY);
    line.FontColor = m_CurColor;
    line.FontSize = m_size;
    line.Bold = m_bold;
    line.Align = m_AlignMode;
    if (line.Bitmap) {
        line.Width = line.Bitmap->width();
        line.Height = line.Bitmap->height();
    } else {
        // The width was measured as the text grew, in this font.
        line.Height = m_textHeight;
    }
    if (m_CurY + line.Height > MaxTextHeight) {
        m_full = true;
        m_CurLine = std::make_unique<TTextLine>();
        return;
    }
    m_CurY += line.Height;
    m_lines.push_back(std::move(m_CurLine));
    m_CurLine = std::make_unique<TTextLine>();
}

// The last line of a justified paragraph is set left-aligned.
void MarkupLayout::FlushLine()
{
    if (m_text.empty())
        return;
    const TLineAlign mode = m_AlignMode;
    if (mode == TLineAlign::Justify)
        m_AlignMode = TLineAlign::Left;
    AddLine();
    m_AlignMode = mode;
}

const QImage& MarkupLayout::picture(std::string_view argument)
{
    const std::filesystem::path path = ContentText::picturePath(m_pictureFolder, argument);
    auto [place, added] = m_pictures.try_emplace(path.string());
    if (added) {
        try {
            place->second = loadBitmap(path);
        } catch (...) {
            m_pictures.erase(place);
            throw;
        }
    }
    return place->second;
}

void MarkupLayout::addPicture(std::string_view argument)
{
    // Copies share the decoded pixels.
    m_CurLine->Bitmap = std::make_unique<QImage>(picture(argument));
    AddLine();
}
