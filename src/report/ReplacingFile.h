#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// When the bytes of a file reach the disk. `Now`: before the file takes its name. `Later`: a file
// made under a new name is left to the page cache, and the caller flushes the whole file system
// once (FlushFileSystem) after writing many; a file that replaces another is still flushed first.
enum class Flush { Now, Later };

// Puts `bytes` at `path` so that the path holds either its old content or the complete new one:
// the bytes go to an unnamed file in the same folder, which is flushed to disk and then takes the
// old file's place. A symbolic link stays a link and its target is replaced; an existing file keeps
// its permissions. Throws EFOpenError when the file cannot be created and EInOutError when writing
// fails or an existing path cannot be replaced; the message names `path`, and nothing partial is
// left behind.
void writeReplacingFile(const std::filesystem::path& path, std::string_view bytes, Flush flush = Flush::Now);

// Writes everything the file system holding `folder` has in its cache to the disk; throws
// EInOutError, naming the folder, when that fails.
void flushFileSystem(const std::filesystem::path& folder);

// A file's path and its bytes.
struct FileBytes {
    std::filesystem::path Path;
    std::string Bytes;
};

// Writes every file beside its place, flushed, and only when all are written lets them take their
// places, one after another: a failure before that leaves every earlier file of these names
// whole, as a report's files are saved together. Throws as WriteReplacingFile does.
void writeReplacingFiles(std::span<const FileBytes> files);
