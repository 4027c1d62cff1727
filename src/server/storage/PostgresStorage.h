#pragma once

#include "SqlStorage.h"

#include <memory>
#include <optional>
#include <string>

// Respondents in a PostgreSQL database through Qt's QPSQL driver (libpq), the same tables as the
// SQLite file. Several servers may share one database: every answer is written only over the
// revision it was read at, so that of two racing writes one lands. The schema's version is kept
// in the table schema_version; migrations run in one transaction under an advisory lock, so that
// two servers starting together migrate once. A connection dropped by a restarted server is opened
// again for the next call.
class PostgresStorage : public SqlStorage {
public:
    // Where the database is: postgresql://[USER@][HOST][:PORT]/DB[?host=SOCKET_DIR&port=N&sslmode=MODE].
    // No password: libpq finds it in PGPASSWORD or ~/.pgpass, or the server trusts the system user.
    struct Address {
        std::string User; // empty: the system user's name
        std::string Host; // empty: the default Unix socket; starting with '/': a socket's folder
        int Port = -1; // -1: the default
        std::string Database;
        std::string SslMode;

        bool operator==(const Address&) const = default;
    };

    // Whether `db` names a PostgreSQL database rather than a file.
    static bool isAddress(const std::string& db);
    // Throws StorageError (in Russian) naming what is wrong with the address.
    static Address parse(const std::string& url);

    // Throws StorageError.
    explicit PostgresStorage(const Address& address);

private:
    static std::unique_ptr<SqlConnection> connect(const Address& address);
    void migrate();
};
