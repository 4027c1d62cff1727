/*
 * Chooses the database by the form of `db`: a PostgreSQL address goes to PostgresStorage, anything
 * else to SqliteStorage, the only one given `creation`.
 */
#include "OpenStorage.h"

#include "PostgresStorage.h"
#include "SqliteStorage.h"

std::unique_ptr<SqlStorage> openStorage(const std::string& db, DatabaseCreation creation)
{
    if (PostgresStorage::isAddress(db))
        return std::make_unique<PostgresStorage>(PostgresStorage::parse(db));
    return std::make_unique<SqliteStorage>(db, creation);
}
