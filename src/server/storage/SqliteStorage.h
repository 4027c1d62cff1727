#pragma once

#include "SqlStorage.h"

#include <filesystem>

// Respondents in an SQLite file: WAL journal and synchronous=FULL, so that a write that returned
// survives a killed process and a power cut. The schema carries its version in user_version and
// is brought up to date when the file is opened.
class SqliteStorage : public SqlStorage {
public:
    enum class Creation { Allowed, Refused };

    // Throws StorageError.
    explicit SqliteStorage(const std::filesystem::path& file, Creation creation = Creation::Allowed);

private:
    void openFile(const std::filesystem::path& file);
    void migrate();
};
