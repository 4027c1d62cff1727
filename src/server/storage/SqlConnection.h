#pragma once

#include "Storage.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What one database engine says differently from another in the statements sent to it.
struct SqlDialect {
    // Starts a write transaction that holds the database's write lock from its first statement.
    const char* Begin = "BEGIN";
    // The new row's id comes back from INSERT … RETURNING id rather than from the driver.
    bool ReturningId = false;
    // The engine drops connections (a restarted server): after a failed statement the connection is
    // opened again before the next one; a read, or a transaction that could not begin, is tried once
    // more on the new connection, so that a restart costs nobody but those whose write it cut off.
    bool ReopenAfterError = false;
    // How many columns of the name %2 the table %1 has.
    const char* ColumnCount = "SELECT count(*) FROM pragma_table_info('%1') WHERE name = '%2'";
};

// One connection of Qt SQL under a name of its own, closed and forgotten when the object goes:
// its statements, its errors as StorageError, its transactions, and opening it again after the
// engine dropped it. Must be used from the thread that made it.
class SqlConnection {
public:
    // Throws StorageError naming `missingDriver` when Qt has no driver of that name.
    SqlConnection(const SqlDialect& dialect, const QString& driver, const std::string& missingDriver);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // The connection as it is, not opened again: for its name and options before it is opened,
    // and for a statement that names its own failure.
    QSqlDatabase& database() { return m_db; }
    // Opens the connection; `failure` begins the message when it cannot be opened.
    void open(const std::string& failure);
    const SqlDialect& dialect() const { return m_dialect; }

    // Runs one statement without values; throws StorageError.
    void exec(const QString& text, const std::string& what);
    // The first column of the first row of one statement without values.
    QVariant value(const QString& text, const std::string& what);
    // A statement parsed once for the connection and kept: `text` must live as long as it does.
    QSqlQuery& prepared(const char* text);
    // A statement made for one call, with its values bound in order.
    QSqlQuery statement(const QString& text, std::initializer_list<QVariant> values);
    void run(QSqlQuery& q, const std::string& what);
    [[noreturn]] void fail(const std::string& what, const QSqlError& error);
    // Rolls back the open transaction; errors are ignored, the caller is throwing already.
    void rollback();

    // What `work` gives, written in one transaction that is rolled back when it throws; `what`
    // names the records written ("ответов").
    template <typename Work> auto inTransaction(const std::string& what, Work work);
    // What `read` gives, read again on a new connection when the old one had been dropped.
    template <typename Read> auto reading(Read read);

private:
    // The connection, opened again first when the last statement failed on an engine that drops them.
    QSqlDatabase& db();

    SqlDialect m_dialect;
    QString m_name;
    QSqlDatabase m_db;
    std::string m_failure;
    bool m_broken = false;
    std::vector<std::pair<const char*, std::unique_ptr<QSqlQuery>>> m_prepared;
};

template <typename Work> auto SqlConnection::inTransaction(const std::string& what, Work work)
{
    // Nothing is written before BEGIN: a connection found dropped there is replaced without loss.
    reading([&] {
        exec(QString::fromLatin1(m_dialect.Begin), "начало записи " + what);
        return 0;
    });
    try {
        auto result = work();
        exec(QStringLiteral("COMMIT"), "запись " + what);
        return result;
    } catch (...) {
        rollback();
        throw;
    }
}

template <typename Read> auto SqlConnection::reading(Read read)
{
    try {
        return read();
    } catch (const StorageError&) {
        if (!m_broken)
            throw;
        return read();
    }
}
