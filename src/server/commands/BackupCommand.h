#pragma once

#include "ReportFolder.h"

#include <filesystem>

struct BackupOptions {
    std::filesystem::path Db;
    std::filesystem::path To;
    ExistingFiles Existing = ExistingFiles::Keep;
};

// A consistent copy of the SQLite file, taken while a server may be writing to it; the copy
// appears under its name whole or not at all, and never over an existing file unless Existing
// says Replace. Returns the exit status; throws CommandError, PlatformError (a file) or StorageError.
int runBackup(const BackupOptions& options);
