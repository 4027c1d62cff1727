#include "SqliteStorage.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <memory>

namespace {

// Each step brings the schema from the version before it to its own number (its index + 1).
const char* const migrations[] = {
    R"(CREATE TABLE respondents (
         id INTEGER PRIMARY KEY,
         token_hash BLOB NOT NULL UNIQUE,
         name TEXT NOT NULL,
         created_at INTEGER NOT NULL,
         started INTEGER NOT NULL DEFAULT 0,
         answers TEXT NOT NULL,
         cur_question INTEGER NOT NULL,
         max_question INTEGER NOT NULL,
         cur_block INTEGER NOT NULL,
         intro_shown INTEGER NOT NULL,
         finished_at INTEGER NOT NULL DEFAULT 0,
         finished_date TEXT NOT NULL DEFAULT '',
         revision INTEGER NOT NULL DEFAULT 0);
       CREATE INDEX respondents_finished ON respondents (finished_at, id) WHERE finished_at > 0;)",
    R"(CREATE TABLE settings (
         name TEXT PRIMARY KEY,
         value TEXT NOT NULL);
       CREATE TABLE sessions (
         token_hash BLOB PRIMARY KEY,
         form_token TEXT NOT NULL,
         expires_at INTEGER NOT NULL);
       CREATE TABLE failed_logins (
         address TEXT NOT NULL,
         at INTEGER NOT NULL);
       CREATE INDEX failed_logins_address ON failed_logins (address, at);)",
};
constexpr int migrationCount = int(std::size(migrations));
static_assert(migrationCount == SqliteStorage::SchemaVersion);

constexpr const char* columns =
    "id, token_hash, name, created_at, started, answers, cur_question, max_question, cur_block, intro_shown, "
    "finished_at, finished_date, revision";

constexpr int busyTimeoutMs = 10000;
constexpr int cacheKiB = 128;

std::string sqlError(const std::string& what, const QSqlError& error)
{
    return "база данных: " + what + ": " + error.text().toStdString();
}

QString answerDigits(const TAnswers& answers)
{
    QString digits;
    for (int k = 1; k <= QuestionCount; ++k)
        digits += answers[k] == 1 ? '1' : '0';
    return digits;
}

Respondent respondentOf(const QSqlQuery& q)
{
    Respondent r;
    r.Id = q.value(0).toLongLong();
    r.TokenHash = q.value(1).toByteArray().toStdString();
    r.Name = q.value(2).toString().toStdString();
    r.CreatedAt = q.value(3).toLongLong();
    r.Started = q.value(4).toInt() != 0;
    const QString digits = q.value(5).toString();
    if (digits.size() != QuestionCount)
        throw StorageError("база данных: испорчена запись респондента " + std::to_string(r.Id));
    for (int k = 1; k <= QuestionCount; ++k)
        r.Answers[k] = digits[k - 1] == '1' ? 1 : 0;
    r.CurQuestion = q.value(6).toInt();
    r.MaxQuestion = q.value(7).toInt();
    r.CurBlock = q.value(8).toInt();
    r.IntroShown = q.value(9).toInt() != 0;
    r.FinishedAt = q.value(10).toLongLong();
    r.FinishedDate = q.value(11).toString().toStdString();
    r.Revision = q.value(12).toLongLong();
    const bool inRange = r.CurQuestion >= 1 && r.CurQuestion <= QuestionCount && r.MaxQuestion >= 1 &&
                         r.MaxQuestion <= QuestionCount + 1 && r.CurQuestion <= r.MaxQuestion && r.CurBlock >= 1 &&
                         r.CurBlock <= BlockCount;
    if (!inRange)
        throw StorageError("база данных: испорчена запись респондента " + std::to_string(r.Id));
    return r;
}

// A statement made for one call, with its values bound in order.
QSqlQuery statement(QSqlDatabase db, const QString& text, std::initializer_list<QVariant> values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(text))
        throw StorageError(sqlError("запрос", q.lastError()));
    int i = 0;
    for (const QVariant& value : values)
        q.bindValue(i++, value);
    return q;
}

QVariant blob(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes);
}

QVariant text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

void run(QSqlQuery& q, const std::string& what)
{
    if (!q.exec())
        throw StorageError(sqlError(what, q.lastError()));
}

void runText(QSqlDatabase db, const QString& text, const std::string& what)
{
    QSqlQuery q(db);
    if (!q.exec(text))
        throw StorageError(sqlError(what, q.lastError()));
}

// What `work` gives, written in one transaction that is rolled back when it throws; `what` names
// the records written ("ответов").
template <typename Work> auto inTransaction(QSqlDatabase db, const std::string& what, Work work)
{
    runText(db, QStringLiteral("BEGIN IMMEDIATE"), "начало записи " + what);
    try {
        auto result = work();
        runText(db, QStringLiteral("COMMIT"), "запись " + what);
        return result;
    } catch (...) {
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace

SqliteStorage::SqliteStorage(const std::filesystem::path& file, Creation creation)
{
    static std::atomic<int> connections{0};
    m_connection = QStringLiteral("kordinel-%1").arg(++connections);
    std::error_code error;
    if (creation == Creation::Refused && !std::filesystem::is_regular_file(file, error))
        throw StorageError("нет файла базы данных «" + file.string() + "»");
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    try {
        QSqlDatabase& db = m_db;
        if (!db.isValid())
            throw StorageError("нет драйвера SQLite для Qt (пакет libqt6sql6-sqlite)");
        db.setDatabaseName(QString::fromStdString(file.string()));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        if (!db.open())
            throw StorageError(sqlError("не удалось открыть «" + file.string() + "»", db.lastError()));
        runText(db, QStringLiteral("PRAGMA journal_mode=WAL"), "журнал WAL");
        runText(db, QStringLiteral("PRAGMA synchronous=FULL"), "synchronous=FULL");
        // Every thread of the server has a connection: a small page cache for each keeps their sum
        // small however many respondents the file holds.
        runText(db, QStringLiteral("PRAGMA cache_size=-%1").arg(cacheKiB), "размер кэша");
        migrate();
    } catch (...) {
        m_add.reset();
        m_find.reset();
        m_update.reset();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        throw;
    }
}

SqliteStorage::~SqliteStorage()
{
    m_add.reset();
    m_find.reset();
    m_update.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

void SqliteStorage::migrate()
{
    QSqlDatabase& db = m_db;
    // BEGIN IMMEDIATE: two processes opening a new file together migrate it once.
    runText(db, QStringLiteral("BEGIN IMMEDIATE"), "начало обновления схемы");
    try {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
            throw StorageError(sqlError("версия схемы", q.lastError()));
        const int version = q.value(0).toInt();
        q.finish();
        if (version > SchemaVersion)
            throw StorageError("база данных сделана более новой версией программы (схема " + std::to_string(version) +
                               ")");
        for (int step = version; step < migrationCount; ++step) {
            for (const QString& statement : QString::fromUtf8(migrations[step]).split(';', Qt::SkipEmptyParts)) {
                if (!statement.trimmed().isEmpty())
                    runText(db, statement, "обновление схемы до " + std::to_string(step + 1));
            }
            runText(db, QStringLiteral("PRAGMA user_version=%1").arg(step + 1), "версия схемы");
        }
        runText(db, QStringLiteral("COMMIT"), "обновление схемы");
    } catch (...) {
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

std::int64_t SqliteStorage::add(const std::string& tokenHash, const std::string& name, std::int64_t createdAt)
{
    QSqlQuery& q = prepared(m_add, "INSERT INTO respondents (token_hash, name, created_at, answers, cur_question, "
                                   "max_question, cur_block, intro_shown) VALUES (?, ?, ?, ?, 1, 1, 2, 0)");
    q.bindValue(0, QByteArray::fromStdString(tokenHash));
    q.bindValue(1, QString::fromStdString(name));
    q.bindValue(2, qlonglong(createdAt));
    q.bindValue(3, answerDigits(TAnswers{}));
    run(q, "новое приглашение");
    const std::int64_t id = q.lastInsertId().toLongLong();
    q.finish();
    return id;
}

QSqlQuery& SqliteStorage::prepared(std::unique_ptr<QSqlQuery>& query, const char* text)
{
    // Statements are parsed once per connection: parsing costs more than running them.
    if (!query) {
        auto made = std::make_unique<QSqlQuery>(m_db);
        made->setForwardOnly(true);
        if (!made->prepare(QString::fromUtf8(text)))
            throw StorageError(sqlError("запрос", made->lastError()));
        query = std::move(made);
    }
    return *query;
}

std::vector<std::int64_t> SqliteStorage::addAll(const std::vector<std::string>& tokenHashes, const std::string& name,
                                               std::int64_t createdAt)
{
    return inTransaction(m_db, "приглашений", [&] {
        std::vector<std::int64_t> ids;
        for (const std::string& tokenHash : tokenHashes)
            ids.push_back(add(tokenHash, name, createdAt));
        return ids;
    });
}

std::optional<Respondent> SqliteStorage::findByTokenHash(const std::string& tokenHash)
{
    static const std::string text = std::string("SELECT ") + columns + " FROM respondents WHERE token_hash = ?";
    QSqlQuery& q = prepared(m_find, text.c_str());
    q.bindValue(0, QByteArray::fromStdString(tokenHash));
    run(q, "поиск по ссылке");
    std::optional<Respondent> found;
    if (q.next())
        found = respondentOf(q);
    q.finish();
    return found;
}

bool SqliteStorage::update(const Respondent& r)
{
    QSqlQuery& q = prepared(m_update, "UPDATE respondents SET started = ?, answers = ?, cur_question = ?, "
                                      "max_question = ?, cur_block = ?, intro_shown = ?, finished_at = ?, "
                                      "finished_date = ?, revision = revision + 1 WHERE id = ? AND revision = ?");
    q.bindValue(0, r.Started ? 1 : 0);
    q.bindValue(1, answerDigits(r.Answers));
    q.bindValue(2, r.CurQuestion);
    q.bindValue(3, r.MaxQuestion);
    q.bindValue(4, r.CurBlock);
    q.bindValue(5, r.IntroShown ? 1 : 0);
    q.bindValue(6, qlonglong(r.FinishedAt));
    q.bindValue(7, QString::fromStdString(r.FinishedDate));
    q.bindValue(8, qlonglong(r.Id));
    q.bindValue(9, qlonglong(r.Revision));
    run(q, "запись ответа");
    const bool stored = q.numRowsAffected() == 1;
    q.finish();
    return stored;
}

std::vector<bool> SqliteStorage::updateAll(const std::vector<const Respondent*>& respondents)
{
    if (respondents.size() == 1)
        return {update(*respondents.front())};
    return inTransaction(m_db, "ответов", [&] {
        std::vector<bool> stored;
        for (const Respondent* respondent : respondents)
            stored.push_back(update(*respondent));
        return stored;
    });
}

int SqliteStorage::finishedCount()
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM respondents WHERE finished_at > 0")) || !q.next())
        throw StorageError(sqlError("число завершивших", q.lastError()));
    return q.value(0).toInt();
}

std::function<std::optional<Respondent>()> SqliteStorage::finished()
{
    auto q = std::make_shared<QSqlQuery>(m_db);
    q->setForwardOnly(true);
    if (!q->exec(QStringLiteral("SELECT %1 FROM respondents WHERE finished_at > 0 ORDER BY finished_at, id")
                     .arg(QLatin1String(columns))))
        throw StorageError(sqlError("список завершивших", q->lastError()));
    return [q]() -> std::optional<Respondent> {
        if (!q->next()) {
            if (q->lastError().isValid())
                throw StorageError(sqlError("список завершивших", q->lastError()));
            return std::nullopt;
        }
        return respondentOf(*q);
    };
}

std::vector<Respondent> SqliteStorage::all()
{
    QSqlQuery q = statement(m_db, QStringLiteral("SELECT %1 FROM respondents ORDER BY id DESC").arg(QLatin1String(columns)), {});
    run(q, "список приглашений");
    std::vector<Respondent> respondents;
    while (q.next())
        respondents.push_back(respondentOf(q));
    return respondents;
}

std::optional<Respondent> SqliteStorage::findById(std::int64_t id)
{
    QSqlQuery q = statement(m_db, QStringLiteral("SELECT %1 FROM respondents WHERE id = ?").arg(QLatin1String(columns)),
                            {qlonglong(id)});
    run(q, "поиск респондента");
    if (!q.next())
        return std::nullopt;
    return respondentOf(q);
}

bool SqliteStorage::remove(std::int64_t id)
{
    QSqlQuery q = statement(m_db, QStringLiteral("DELETE FROM respondents WHERE id = ?"), {qlonglong(id)});
    run(q, "удаление респондента");
    return q.numRowsAffected() == 1;
}

std::string SqliteStorage::passwordHash()
{
    QSqlQuery q = statement(m_db, QStringLiteral("SELECT value FROM settings WHERE name = 'password'"), {});
    run(q, "пароль");
    return q.next() ? q.value(0).toString().toStdString() : std::string();
}

void SqliteStorage::setPasswordHash(const std::string& hash)
{
    inTransaction(m_db, "пароля", [&] {
        QSqlQuery set = statement(m_db, QStringLiteral("INSERT OR REPLACE INTO settings (name, value) VALUES ('password', ?)"),
                                  {text(hash)});
        run(set, "пароль");
        QSqlQuery ends = statement(m_db, QStringLiteral("DELETE FROM sessions"), {});
        run(ends, "завершение сеансов");
        return 0;
    });
}

void SqliteStorage::addSession(const PractitionerSession& session)
{
    QSqlQuery q = statement(m_db, QStringLiteral("INSERT INTO sessions (token_hash, form_token, expires_at) VALUES (?, ?, ?)"),
                            {blob(session.TokenHash), text(session.FormToken), qlonglong(session.ExpiresAt)});
    run(q, "новый сеанс");
}

std::optional<PractitionerSession> SqliteStorage::findSession(const std::string& tokenHash, std::int64_t now)
{
    QSqlQuery q = statement(m_db, QStringLiteral("SELECT form_token, expires_at FROM sessions WHERE token_hash = ? AND expires_at > ?"),
                            {blob(tokenHash), qlonglong(now)});
    run(q, "поиск сеанса");
    if (!q.next())
        return std::nullopt;
    return PractitionerSession{tokenHash, q.value(0).toString().toStdString(), q.value(1).toLongLong()};
}

void SqliteStorage::removeSession(const std::string& tokenHash, std::int64_t now)
{
    QSqlQuery q = statement(m_db, QStringLiteral("DELETE FROM sessions WHERE token_hash = ? OR expires_at <= ?"),
                            {blob(tokenHash), qlonglong(now)});
    run(q, "завершение сеанса");
}

int SqliteStorage::failedLogins(const std::string& address, std::int64_t since)
{
    QSqlQuery q = statement(m_db, QStringLiteral("SELECT count(*) FROM failed_logins WHERE address = ? AND at >= ?"),
                            {text(address), qlonglong(since)});
    run(q, "неудачные входы");
    return q.next() ? q.value(0).toInt() : 0;
}

void SqliteStorage::addFailedLogin(const std::string& address, std::int64_t at, std::int64_t forgetBefore)
{
    inTransaction(m_db, "неудачного входа", [&] {
        QSqlQuery forget = statement(m_db, QStringLiteral("DELETE FROM failed_logins WHERE at < ?"), {qlonglong(forgetBefore)});
        run(forget, "неудачные входы");
        QSqlQuery add = statement(m_db, QStringLiteral("INSERT INTO failed_logins (address, at) VALUES (?, ?)"),
                                  {text(address), qlonglong(at)});
        run(add, "неудачный вход");
        return 0;
    });
}
