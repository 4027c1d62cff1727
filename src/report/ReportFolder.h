#pragma once

#include "PositionalFile.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Whether a file of a batch may take the place of one that is there already.
enum class ExistingFiles { Keep, Replace };

// A file by its device and inode: the same file under any name.
struct FileId {
    unsigned long long Device = 0;
    unsigned long long Inode = 0;
    bool operator==(const FileId&) const = default;
};

// A file's name within the folder and its bytes.
struct NamedBytes {
    std::string Name;
    std::string Bytes;
};

// The folder that a batch writes its reports into, held open, so that every name is looked up in
// it and none of its links is followed: a link in the folder is a name like any other, taken with
// Keep and itself replaced with Replace, never its target. A file is written whole without a name
// and then takes its name, so that it is seen whole or not at all; nothing is flushed to the disk
// before flush(). Failures throw EInOutError with a message that names the file or the folder.
class ReportFolder {
public:
    explicit ReportFolder(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return m_path; }
    // The names of everything in the folder but folders.
    std::vector<std::string> names() const;
    // The file of that name, when it is a regular file and not a link.
    std::optional<FileId> regularFile(const std::string& name) const;
    // Whether the name is held by anything but a folder: a folder is in the way of a file, and
    // a file that should take its name cannot be written.
    bool holdsFile(const std::string& name) const;
    // The bytes of a regular file (not a link), up to `limit`; nothing when there is none.
    std::optional<std::string> read(const std::string& name, std::size_t limit) const;

    // Puts the files in place together, in their order: false with Keep when a name was taken
    // meanwhile, and then, as after a failure, none of them is left.
    bool place(std::span<const NamedBytes> files, ExistingFiles existing) const;
    // A new file of `bytes`, open for more; nothing with Keep when the name is taken.
    std::optional<PositionalFile> create(const std::string& name, std::string_view bytes,
                                         ExistingFiles existing) const;
    // An existing regular file (not a link) to be written on.
    std::optional<PositionalFile> openRegular(const std::string& name) const;

    // Whether the folder was removed since it was opened.
    bool vanished() const;
    // Writes what the file system holding the folder has in its cache to the disk.
    void flush() const;

private:
    struct Written;
    Written write(const std::string& name, std::string_view bytes) const;
    bool take(Written& file, const std::string& name, ExistingFiles existing) const;
    [[noreturn]] void fail(const std::string& name, int error) const;

    std::filesystem::path m_path;
    PositionalFile m_folder;
};
