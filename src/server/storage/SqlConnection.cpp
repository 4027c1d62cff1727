/*
 * Runs statements over one named Qt SQL connection and turns their errors into StorageError.
 * Failed statements end in fail(), which on engines with ReopenAfterError also marks the
 * connection broken; the next call to db() then reopens it. open() must come before the first
 * statement, and its failure text is kept for that reopening.
 */
#include "SqlConnection.h"

#include "StorageFaults.h"

#include <QSqlError>
#include <atomic>

SqlConnection::SqlConnection(const SqlDialect& dialect, const QString& driver, const std::string& missingDriver)
    : m_dialect(dialect)
{
    // Qt's connection names are shared by the whole process, so the counter is atomic and no two
    // objects get one name.
    static std::atomic<int> connections{0};
    m_name = QStringLiteral("kordinel-%1").arg(++connections);
    m_db = QSqlDatabase::addDatabase(driver, m_name);
    if (!m_db.isValid()) {
        // The destructor does not run when a constructor throws, so the name is released here.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw StorageError(missingDriver);
    }
}

SqlConnection::~SqlConnection()
{
    // Qt wants queries and handles gone before removeDatabase(), hence this order.
    m_prepared.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void SqlConnection::open(const std::string& failure)
{
    m_failure = failure;
    if (!m_db.open())
        throw StorageError("база данных: " + failure + ": " + m_db.lastError().text().simplified().toStdString(),
                           storageFaultOf(m_db.driverName(), m_db.lastError()));
}

QSqlDatabase& SqlConnection::db()
{
    if (m_broken) {
        // Kept queries belong to the old connection. The mark is cleared only after open()
        // succeeds, so a failed reopening is tried again next time.
        m_prepared.clear();
        m_db.close();
        open(m_failure);
        m_broken = false;
    }
    return m_db;
}

void SqlConnection::fail(const std::string& what, const QSqlError& error)
{
    if (m_dialect.ReopenAfterError)
        m_broken = true;
    throw StorageError("база данных: " + what + ": " + error.text().simplified().toStdString(),
                       storageFaultOf(m_db.driverName(), error));
}

void SqlConnection::rollback()
{
    // The transaction ends with its dropped connection.
    if (m_broken)
        return;
    QSqlQuery rollback(m_db);
    rollback.exec(QStringLiteral("ROLLBACK"));
}

void SqlConnection::exec(const QString& text, const std::string& what)
{
    QSqlQuery q(db());
    if (!q.exec(text))
        fail(what, q.lastError());
}

QVariant SqlConnection::value(const QString& text, const std::string& what)
{
    QSqlQuery q(db());
    if (!q.exec(text) || !q.next())
        fail(what, q.lastError());
    return q.value(0);
}

void SqlConnection::run(QSqlQuery& q, const std::string& what)
{
    if (!q.exec())
        fail(what, q.lastError());
}

QSqlQuery& SqlConnection::prepared(const char* text)
{
    QSqlDatabase& connection = db();
    for (auto& [kept, query] : m_prepared) {
        // Compares addresses, not characters.
        if (kept == text)
            return *query;
    }
    // Statements are parsed once per connection: parsing costs more than running them.
    auto made = std::make_unique<QSqlQuery>(connection);
    made->setForwardOnly(true);
    if (!made->prepare(QString::fromUtf8(text)))
        fail("запрос", made->lastError());
    return *m_prepared.emplace_back(text, std::move(made)).second;
}

QSqlQuery SqlConnection::statement(const QString& text, std::initializer_list<QVariant> values)
{
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.prepare(text))
        fail("запрос", q.lastError());
    int i = 0;
    for (const QVariant& value : values)
        q.bindValue(i++, value);
    return q;
}
