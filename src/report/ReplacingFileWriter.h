#pragma once

#include <QSaveFile>
#include <filesystem>
#include <string_view>

// A file written in pieces that takes the place of `path` whole when it is committed: until then
// the path keeps its old content, and a writer dropped uncommitted leaves nothing behind. The
// bytes reach the disk before the file takes its name. A symbolic link stays a link and its target
// is replaced; an existing file keeps its permissions. Throws EFOpenError when the file cannot be
// created and EInOutError when writing fails or the path cannot be replaced; the message names
// `path`.
class ReplacingFileWriter {
public:
    explicit ReplacingFileWriter(const std::filesystem::path& path);

    void write(std::string_view bytes);
    void commit();

private:
    // `systemError` is errno as the failing call of the file left it.
    [[noreturn]] void fail(int systemError);

    std::filesystem::path m_path;
    QSaveFile m_file;
};
