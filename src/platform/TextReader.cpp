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
    reader.fd_ = fd;
    // Small files, the usual case, are read in one go into a buffer of their own size.
    const auto fileSize = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : chunkSize;
    reader.buffer_.resize(std::min(fileSize, chunkSize));
    return reader;
}

TextReader TextReader::fromText(std::string text)
{
    TextReader reader;
    reader.buffer_ = std::move(text);
    reader.end_ = reader.buffer_.size();
    return reader;
}

TextReader::TextReader(TextReader&& other) noexcept
    : fd_(other.fd_)
    , buffer_(std::move(other.buffer_))
    , pos_(other.pos_)
    , end_(other.end_)
{
    other.fd_ = -1;
    other.pos_ = other.end_ = 0;
}

TextReader& TextReader::operator=(TextReader&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        buffer_ = std::move(other.buffer_);
        pos_ = other.pos_;
        end_ = other.end_;
        other.fd_ = -1;
        other.pos_ = other.end_ = 0;
    }
    return *this;
}

TextReader::~TextReader() { close(); }

void TextReader::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// Brings more of the file into the buffer; false at the end of the file.
bool TextReader::fill()
{
    if (pos_ < end_)
        return true;
    if (fd_ < 0)
        return false;
    pos_ = end_ = 0;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got > 0) {
            end_ = static_cast<std::size_t>(got);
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

int TextReader::peek() { return fill() ? static_cast<unsigned char>(buffer_[pos_]) : -1; }

int TextReader::get() { return fill() ? static_cast<unsigned char>(buffer_[pos_++]) : -1; }

bool TextReader::eof() { return !fill(); }

std::string TextReader::readLine()
{
    std::string line;
    while (fill()) {
        std::size_t stop = pos_;
        while (stop < end_ && buffer_[stop] != '\n' && buffer_[stop] != '\r')
            ++stop;
        line.append(buffer_, pos_, stop - pos_);
        pos_ = stop;
        if (stop == end_)
            continue;
        if (buffer_[pos_++] == '\n')
            return line;
        // A CR ends the line only together with the LF after it; alone it is dropped.
        if (peek() == '\n') {
            ++pos_;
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
