#pragma once

#include "SqlStorage.h"

#include <filesystem>
#include <memory>

enum class DatabaseCreation { Allowed, Refused };

// Respondents in an SQLite file: WAL journal and synchronous=FULL, so that a write that returned
// survives a killed process and a power cut. The schema carries its version in user_version and
// is brought up to date when the file is opened.
class SqliteStorage : public SqlStorage {
public:
    // Throws StorageError.
    explicit SqliteStorage(const std::filesystem::path& file, DatabaseCreation creation = DatabaseCreation::Allowed);

    // A connection to an SQLite file as every one of ours is opened, a backup's among them: Qt's
    // driver, and a busy timeout within which a statement waits for another connection's write
    // lock instead of failing. Throws StorageError.
    static std::unique_ptr<SqlConnection> connect(const std::filesystem::path& file);

private:
    static std::unique_ptr<SqlConnection> opened(const std::filesystem::path& file, DatabaseCreation creation);
    void migrate();
};
