#pragma once

#include "Storage.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>
#include <vector>

// What one database engine says differently from another in the statements SqlStorage sends.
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

// Respondents in a database through Qt SQL, the statements shared by every engine; a subclass
// opens the connection and brings the schema up to date. One object is one connection and must be
// used from the thread that made it.
class SqlStorage : public Storage {
public:
    ~SqlStorage() override;
    SqlStorage(const SqlStorage&) = delete;
    SqlStorage& operator=(const SqlStorage&) = delete;

    static constexpr int SchemaVersion = 3;

    std::int64_t add(const std::string& tokenHash, const std::string& name, std::int64_t createdAt) override;
    // Several new respondents of one name in one transaction (one flush for all); returns their ids.
    // All are added, or none when the transaction fails (StorageError).
    std::vector<std::int64_t> addAll(const std::vector<std::string>& tokenHashes, const std::string& name,
                                     std::int64_t createdAt);
    std::optional<Respondent> findByTokenHash(const std::string& tokenHash) override;
    bool update(const Respondent& respondent) override;
    // Several updates in one transaction, each as update() would take it alone; all are stored,
    // or none when the transaction fails (StorageError).
    std::vector<bool> updateAll(const std::vector<const Respondent*>& respondents);
    int finishedCount() override;
    std::function<std::optional<Respondent>()> finished() override;

    std::vector<Respondent> all() override;
    std::vector<Respondent> listed(const ListQuery& query) override;
    std::optional<Respondent> findById(std::int64_t id) override;
    bool remove(std::int64_t id) override;
    std::string passwordHash() override;
    void setPasswordHash(const std::string& hash) override;
    void addSession(const PractitionerSession& session) override;
    std::optional<PractitionerSession> findSession(const std::string& tokenHash, std::int64_t now) override;
    void removeSession(const std::string& tokenHash, std::int64_t now) override;
    int failedLogins(const std::string& address, std::int64_t since) override;
    void addFailedLogin(const std::string& address, std::int64_t at, std::int64_t forgetBefore) override;

    // Each step brings the schema from the version before it to its own number (its index + 1),
    // written for SQLite; other engines translate the column types.
    static const std::vector<const char*>& migrations();

protected:
    // Throws StorageError naming `missingDriver` when Qt has no driver of that name.
    SqlStorage(const SqlDialect& dialect, const QString& driver, const std::string& missingDriver);

    // The connection, opened again first when the last statement failed on an engine that drops them.
    QSqlDatabase& db();
    // Opens the connection; `failure` begins the message when it cannot be opened.
    void open(const std::string& failure);
    // Runs the steps from `version` on, in the transaction the caller began.
    void migrateFrom(int version, const std::function<QString(const char*)>& translate,
                     const std::function<void(int)>& setVersion);
    // Runs one statement without values; throws StorageError.
    void exec(const QString& text, const std::string& what);
    // The first column of the first row of one statement without values.
    QVariant value(const QString& text, const std::string& what);
    [[noreturn]] void fail(const std::string& what, const QSqlError& error);
    // Rolls back the open transaction; errors are ignored, the caller is throwing already.
    void rollback();

    template <typename Work> auto inTransaction(const std::string& what, Work work);
    // What `read` gives, read again on a new connection when the old one had been dropped.
    template <typename Read> auto reading(Read read);

    QSqlDatabase m_db;

private:
    QSqlQuery& prepared(std::unique_ptr<QSqlQuery>& query, const char* text);
    QSqlQuery statement(const QString& text, std::initializer_list<QVariant> values);
    void run(QSqlQuery& q, const std::string& what);
    void forgetStatements();
    // Gives every stored name its search key; a step of the migration to version 3.
    void fillNameKeys();
    bool addsColumnThatIsThere(const QString& statement);

    SqlDialect m_dialect;
    QString m_connection;
    std::string m_failure;
    bool m_broken = false;
    std::unique_ptr<QSqlQuery> m_add;
    std::unique_ptr<QSqlQuery> m_find;
    std::unique_ptr<QSqlQuery> m_update;
};

// What `work` gives, written in one transaction that is rolled back when it throws; `what` names
// the records written ("ответов").
template <typename Work> auto SqlStorage::inTransaction(const std::string& what, Work work)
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

template <typename Read> auto SqlStorage::reading(Read read)
{
    try {
        return read();
    } catch (const StorageError&) {
        if (!m_broken)
            throw;
        return read();
    }
}
