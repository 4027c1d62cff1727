#include "TextReader.h"

#include "PlatformError.h"
#include "StrToInt.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t chunkSize = 64 * 1024;
constexpr std::size_t maxTokenLength = 32;

[[noreturn]] void raiseIoError(int code) { throw EInOutError("I/O error " + std::to_string(code)); }

} // namespace

std::optional<TextReader> TextReader::open(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    TextReader reader;
    reader.m_fd = fd;
    // Small files, the usual case, are read in one go into a buffer of their own size.
    const auto fileSize = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : chunkSize;
    reader.m_buffer.resize(std::min(fileSize, chunkSize));
    return reader;
}

TextReader TextReader::fromText(std::string text)
{
    TextReader reader;
    reader.m_buffer = std::move(text);
    reader.m_end = reader.m_buffer.size();
    return reader;
}

TextReader::TextReader(TextReader&& other) noexcept
    : m_fd(other.m_fd)
    , m_buffer(std::move(other.m_buffer))
    , m_pos(other.m_pos)
    , m_end(other.m_end)
{
    other.m_fd = -1;
    other.m_pos = other.m_end = 0;
}

TextReader& TextReader::operator=(TextReader&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_buffer = std::move(other.m_buffer);
        m_pos = other.m_pos;
        m_end = other.m_end;
        other.m_fd = -1;
        other.m_pos = other.m_end = 0;
    }
    return *this;
}

TextReader::~TextReader() { close(); }

void TextReader::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// Brings more of the file into the buffer; false at the end of the file.
bool TextReader::fill()
{
    if (m_pos < m_end)
        return true;
    if (m_fd < 0)
        return false;
    m_pos = m_end = 0;
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (got > 0) {
            m_end = static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        const int code = errno;
        close();
        if (got < 0)
            raiseIoError(code);
        return false;
    }
}

int TextReader::peek() { return fill() ? static_cast<unsigned char>(m_buffer[m_pos]) : -1; }

int TextReader::get() { return fill() ? static_cast<unsigned char>(m_buffer[m_pos++]) : -1; }

bool TextReader::eof() { return !fill(); }

std::string TextReader::readLine()
{
    std::string line;
    while (fill()) {
        std::size_t stop = m_pos;
        while (stop < m_end && m_buffer[stop] != '\n' && m_buffer[stop] != '\r')
            ++stop;
        line.append(m_buffer, m_pos, stop - m_pos);
        m_pos = stop;
        if (stop == m_end)
            continue;
        if (m_buffer[m_pos++] == '\n')
            return line;
        // A CR ends the line only together with the LF after it; alone it is dropped.
        if (peek() == '\n') {
            ++m_pos;
            return line;
        }
    }
    return line;
}

void TextReader::skipLine() { readLine(); }

std::optional<std::int32_t> TextReader::tryReadInteger()
{
    while (peek() >= 0 && peek() <= ' ')
        get();
    if (eof())
        return 0;
    std::string token;
    while (token.size() < maxTokenLength && peek() > ' ')
        token += static_cast<char>(get());
    return TryStrToInt(token);
}

std::int32_t TextReader::readInteger()
{
    if (const auto value = tryReadInteger())
        return *value;
    throw EInOutError("Invalid numeric input");
}
