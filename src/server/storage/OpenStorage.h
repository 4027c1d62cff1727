#pragma once

#include "SqliteStorage.h"

#include <memory>
#include <string>

// The database that --db names: postgresql://… (or postgres://…) a PostgreSQL database, anything
// else an SQLite file (with Refused, one that must exist already). Throws StorageError.
std::unique_ptr<SqlStorage> openStorage(const std::string& db, DatabaseCreation creation = DatabaseCreation::Allowed);
