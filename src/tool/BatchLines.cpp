#include "BatchLines.h"

#include "BatchLine.h"
#include "Cp1251.h"

#include <QString>
#include <algorithm>

BatchLines::BatchLines(const BatchInput& input, Form form, std::uint64_t start, std::size_t blockSize)
    : m_input(input)
    , m_form(form)
    , m_offset(start)
    , m_block(std::max<std::size_t>(blockSize, 1), '\0')
{
}

std::optional<BatchLines::Line> BatchLines::next()
{
    for (;;) {
        const std::size_t end = m_text.find_first_of("\r\n", std::max(m_at, m_searched));
        // A CR at the end of what has been read may be the first half of a CR LF.
        const bool open = end == std::string::npos || (m_text[end] == '\r' && end + 1 == m_text.size());
        if (open) {
            m_searched = std::min(end, m_text.size());
            if (fill())
                continue;
        }
        if (end == std::string::npos && m_at >= m_text.size())
            return std::nullopt;
        const std::size_t stop = std::min(end, m_text.size());
        const Line line{m_number++, std::string_view(m_text).substr(m_at, stop - m_at)};
        m_at = stop + (std::string_view(m_text).substr(stop, 2) == "\r\n" ? 2 : 1);
        if (!BatchLine::isBlank(line.Text))
            return line;
    }
}

bool BatchLines::fill()
{
    if (m_ended)
        return false;
    const std::size_t done = std::min(m_at, m_text.size());
    m_text.erase(0, done);
    m_searched -= std::min(m_searched, done);
    m_at = 0;
    const std::size_t got = m_input.read(m_offset, m_block.data(), m_block.size());
    m_offset += got;
    const bool last = got == 0 || m_offset >= m_input.size();
    const std::string_view bytes(m_block.data(), got);
    if (m_form == Form::Utf16LittleEndian || m_form == Form::Utf16BigEndian) {
        convertUtf16(bytes, last);
    } else if (m_form == Form::AsIs) {
        m_text += bytes;
    } else {
        m_pending += bytes;
        convertBytes(bytes.size(), last);
    }
    m_ended = last;
    return true;
}

std::size_t BatchLines::wholeCharacters(std::string_view bytes, std::size_t added, bool last)
{
    if (last)
        return bytes.size();
    const auto end = bytes.rbegin() + std::ptrdiff_t(added);
    const auto ascii = std::find_if(bytes.rbegin(), end, [](char c) { return (unsigned char)c < 0x80; });
    return ascii == end ? 0 : std::size_t(bytes.rend() - ascii);
}

// The bytes up to the last ASCII byte convert as they would within the whole text.
void BatchLines::convertBytes(std::size_t added, bool last)
{
    const std::size_t cut = wholeCharacters(m_pending, added, last);
    const std::string_view bytes = std::string_view(m_pending).substr(0, cut);
    if (m_form == Form::Windows1251) {
        m_text += Cp1251::toUtf8(bytes);
    } else {
        for (char32_t c : Cp1251::decodeUtf8(bytes))
            Cp1251::appendUtf8(m_text, c);
    }
    m_pending.erase(0, cut);
}

// The units become UTF-8 as Qt turns a whole UTF-16 text: a leading U+FEFF is dropped, a leading
// U+FFFE turns the order of the bytes of all that follow, and a lone surrogate becomes '?'. A pair
// of surrogates split between blocks waits for its second half.
void BatchLines::convertUtf16(std::string_view bytes, bool last)
{
    m_pending += bytes;
    std::size_t i = 0;
    for (; i + 1 < m_pending.size(); i += 2) {
        const auto first = char16_t(static_cast<unsigned char>(m_pending[i]));
        const auto second = char16_t(static_cast<unsigned char>(m_pending[i + 1]));
        auto unit = m_form == Form::Utf16LittleEndian ? char16_t(first | second << 8) : char16_t(first << 8 | second);
        if (m_firstUnit) {
            m_firstUnit = false;
            if (unit == 0xFEFF || unit == 0xFFFE) {
                m_swapped = unit == 0xFFFE;
                continue;
            }
        }
        if (m_swapped)
            unit = char16_t(unit << 8 | unit >> 8);
        m_units += unit;
    }
    m_pending.erase(0, i);
    std::size_t keep = 0;
    if (!last && !m_units.empty() && QChar::isHighSurrogate(m_units.back()))
        keep = 1;
    const QByteArray utf8 = QStringView(m_units.data(), qsizetype(m_units.size() - keep)).toUtf8();
    m_text.append(utf8.constData(), std::size_t(utf8.size()));
    m_units.erase(0, m_units.size() - keep);
}
