#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Reads a content file the way the classic text files are read: CR LF or a lone LF ends a line,
// a lone CR neither ends a line nor belongs to it, and reading past the end gives an empty line or
// the integer 0. The file is read whole and held in Windows-1251 (a UTF-8 file is converted, see
// ContentText); a failing read raises EInOutError at the first read.
class TextReader {
public:
    // Nothing when there is no file to read (missing, or a folder). A file that exists but may not
    // be read raises EFOpenError naming it, so that it is never taken for a missing one.
    static std::optional<TextReader> open(const std::filesystem::path& path);
    // Reads the given Windows-1251 bytes as if they were the file's contents.
    static TextReader fromText(std::string text);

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
    // The number of the line that the reading position is on, counting from 1.
    int lineNumber() const { return m_line; }

private:
    TextReader() = default;
    int peek();
    int get();
    void checkRead() const;

    std::filesystem::path m_path;
    std::string m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    int m_readError = 0;
};
