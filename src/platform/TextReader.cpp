#include "TextReader.h"

#include "PlatformError.h"
#include "StrToInt.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t chunkSize = 64 * 1024;
constexpr std::size_t maxTokenLength = 32;

[[noreturn]] void raiseIoError(int code)
{
    throw EInOutError("I/O error " + std::to_string(code));
}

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
    reader.fd_ = fd;
    return reader;
}

TextReader TextReader::fromText(std::string text)
{
    TextReader reader;
    reader.buffer_ = std::move(text);
    return reader;
}

TextReader::TextReader(TextReader&& other) noexcept
    : fd_(other.fd_), buffer_(std::move(other.buffer_)), pos_(other.pos_)
{
    other.fd_ = -1;
    other.pos_ = 0;
}

TextReader& TextReader::operator=(TextReader&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        buffer_ = std::move(other.buffer_);
        pos_ = other.pos_;
        other.fd_ = -1;
        other.pos_ = 0;
    }
    return *this;
}

TextReader::~TextReader()
{
    close();
}

void TextReader::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// Brings more of the file into the buffer; false at the end of the file.
bool TextReader::fill()
{
    if (pos_ < buffer_.size())
        return true;
    if (fd_ < 0)
        return false;
    buffer_.resize(chunkSize);
    pos_ = 0;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data(), chunkSize);
        if (got > 0) {
            buffer_.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        const int code = errno;
        buffer_.clear();
        close();
        if (got < 0)
            raiseIoError(code);
        return false;
    }
}

int TextReader::peek()
{
    return fill() ? static_cast<unsigned char>(buffer_[pos_]) : -1;
}

int TextReader::get()
{
    return fill() ? static_cast<unsigned char>(buffer_[pos_++]) : -1;
}

bool TextReader::eof()
{
    return peek() < 0;
}

std::string TextReader::readLine()
{
    std::string line;
    for (;;) {
        const int c = get();
        if (c < 0 || c == '\n')
            return line;
        if (c == '\r') {
            if (peek() == '\n') {
                get();
                return line;
            }
            continue;
        }
        line += static_cast<char>(c);
    }
}

void TextReader::skipLine()
{
    readLine();
}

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
