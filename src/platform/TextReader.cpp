/*
 * Holds a file's converted text and walks through it with one position and one line count. Reading
 * by line and reading by integer share both, so the calls can be mixed: an integer read stops
 * right behind its token, and a readLine after it gives the rest of that same line. Each read
 * first throws the error that open may have stored.
 */
#include "TextReader.h"

#include "ContentText.h"
#include "ErrorText.h"
#include "FileMessage.h"
#include "PlatformError.h"
#include "StrToInt.h"
#include "WholeFile.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr std::size_t maxTokenLength = 32;

} // namespace

std::optional<TextReader> TextReader::open(const std::filesystem::path& path)
{
    WholeFile file = readWholeFile(path);
    switch (file.Error) {
    case 0: return fromText(ContentText::toCp1251(file.Bytes));
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ELOOP:
    case ENAMETOOLONG: return std::nullopt;
    case EACCES:
    case EPERM: throw EFOpenError(fileMessage("Не удалось открыть файл", path, systemErrorText(file.Error)));
    default: {
        TextReader reader;
        reader.m_path = path;
        reader.m_readError = file.Error;
        return reader;
    }
    }
}

TextReader TextReader::fromText(std::string text)
{
    TextReader reader;
    reader.m_text = std::move(text);
    return reader;
}

void TextReader::checkRead() const
{
    if (m_readError != 0)
        throw EInOutError(fileMessage("Не удалось прочитать файл", m_path, systemErrorText(m_readError)));
}

int TextReader::peek()
{
    checkRead();
    // The cast keeps bytes from 0x80 up positive; as a signed char, 0xFF would equal the -1 that
    // marks the end.
    return m_pos < m_text.size() ? static_cast<unsigned char>(m_text[m_pos]) : -1;
}

int TextReader::get()
{
    const int c = peek();
    if (c >= 0)
        ++m_pos;
    return c;
}

bool TextReader::eof() { return peek() < 0; }

std::string TextReader::readLine()
{
    checkRead();
    std::string line;
    while (m_pos < m_text.size()) {
        const std::size_t end = std::min(m_text.find_first_of("\r\n", m_pos), m_text.size());
        line.append(m_text, m_pos, end - m_pos);
        m_pos = end;
        if (end == m_text.size())
            break;
        // A CR ends the line only together with the LF after it; alone it is dropped.
        if (m_text[m_pos++] == '\r' && (m_pos == m_text.size() || m_text[m_pos] != '\n'))
            continue;
        // In "a\rb\r\nc" the first CR is dropped, the second takes its LF along, and the line is
        // "ab".
        if (m_text[end] == '\r')
            ++m_pos;
        ++m_line;
        return line;
    }
    // The text ran out before a line end, so the line count stays.
    return line;
}

void TextReader::skipLine() { readLine(); }

std::optional<std::int32_t> TextReader::tryReadInteger()
{
    for (int c = peek(); c >= 0 && c <= ' '; c = peek()) {
        if (c == '\n')
            ++m_line;
        get();
    }
    if (eof())
        return 0;
    std::string token;
    // A run of 40 characters gives its first 32 here and leaves 8 for the next read. The token is
    // consumed even when it does not convert.
    while (token.size() < maxTokenLength && peek() > ' ')
        token += static_cast<char>(get());
    return tryStrToInt(token);
}

std::int32_t TextReader::readInteger()
{
    if (const auto value = tryReadInteger())
        return *value;
    throw EInOutError(Utf8Message{"Invalid numeric input"});
}
