#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Reads a text file of Windows-1251 bytes the way the platform's text files are read: CR LF or a
// lone LF ends a line, a lone CR neither ends a line nor belongs to it, and reading past the end
// gives an empty line or the integer 0. Failing reads raise EInOutError.
class TextReader {
public:
    // Nothing when the file cannot be opened for reading (missing, no access, a folder).
    static std::optional<TextReader> open(const std::filesystem::path& path);
    // Reads the given bytes as if they were the file's contents.
    static TextReader fromText(std::string text);

    TextReader(TextReader&& other) noexcept;
    TextReader& operator=(TextReader&& other) noexcept;
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    ~TextReader();

    bool eof();
    // The characters up to the line end; the reading position moves past the line end.
    std::string readLine();
    void skipLine();
    // Skips characters of code 32 or less, then converts the token of at most 32 characters
    // above 32 that follows and leaves the position just behind it. 0 at the end of the file.
    // Raises EInOutError "Invalid numeric input" when the token does not convert.
    std::int32_t readInteger();
    // As readInteger, but nothing instead of the error.
    std::optional<std::int32_t> tryReadInteger();

private:
    TextReader() = default;
    int peek();
    int get();
    bool fill();
    void close();

    int m_fd = -1;
    std::string m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
};
