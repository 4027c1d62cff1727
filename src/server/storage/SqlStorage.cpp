/*
 * Reads and writes respondents, practitioner sessions, the password hash and failed logins through
 * one SqlConnection. Reads go through reading(), which may run its lambda twice, so the lambdas
 * build their results afresh. Writes of several statements go through inTransaction(), while
 * single writes run directly and are not repeated. Rows of respondents become objects in
 * respondentOf(), which rejects damaged ones, and changes to answers land only when the revision
 * still matches.
 */
#include "SqlStorage.h"

#include "SqlSchema.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <numeric>

namespace {

// respondentOf() reads these by position, 0 to 12, so a change of order here must be made there
// too. name_key is left out, as it serves only the search.
constexpr const char* columns =
    "id, token_hash, name, created_at, started, answers, cur_question, max_question, cur_block, intro_shown, "
    "finished_at, finished_date, revision";

// Answer k lands at character k - 1, since the answers count from 1. With only answers 1 and 3
// equal to 1 the text begins "101" and goes on with zeros; a value other than 1 is written as '0'.
QString answerDigits(const TAnswers& answers)
{
    QString digits;
    for (int k = 1; k <= QuestionCount; ++k)
        digits += answers[k] == 1 ? '1' : '0';
    return digits;
}

// The query must stand on a row that was selected with `columns`.
Respondent respondentOf(const QSqlQuery& q)
{
    Respondent r;
    r.Id = q.value(0).toLongLong();
    r.TokenHash = q.value(1).toByteArray().toStdString();
    r.Name = q.value(2).toString().toStdString();
    r.CreatedAt = q.value(3).toLongLong();
    r.Started = q.value(4).toInt() != 0;
    const QString digits = q.value(5).toString();
    // Checked before the loop below, which indexes the text up to QuestionCount - 1.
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
    // MaxQuestion may reach QuestionCount + 1, which is how finished() recognises a completed
    // test, but CurQuestion must always name a real question.
    const bool inRange = r.CurQuestion >= 1 && r.CurQuestion <= QuestionCount && r.MaxQuestion >= 1 &&
                         r.MaxQuestion <= QuestionCount + 1 && r.CurQuestion <= r.MaxQuestion && r.CurBlock >= 1 &&
                         r.CurBlock <= BlockCount;
    if (!inRange)
        throw StorageError("база данных: испорчена запись респондента " + std::to_string(r.Id));
    return r;
}

// Every row of a statement that has run.
std::vector<Respondent> respondentsOf(QSqlQuery& q)
{
    std::vector<Respondent> respondents;
    while (q.next())
        respondents.push_back(respondentOf(q));
    return respondents;
}

QVariant blob(const std::string& bytes) { return QByteArray::fromStdString(bytes); }

// What a name is searched by: without case, and "ё" as "е", as a name is often written either way.
QString nameKey(const std::string& utf8)
{
    QString key = QString::fromStdString(utf8).toCaseFolded();
    // Folding comes first and turns the capital letter into the small one, so one replacement
    // covers both. Stored keys and searched text both pass through here; a change in this function
    // would leave the stored keys out of step with new searches.
    key.replace(QChar(0x0451), QChar(0x0435));
    return key;
}

// The condition of each state, written as the partial indexes of migration 3 write it, so that
// the engine finds the index by the query's text.
const char* stateCondition(ListQuery::State state)
{
    switch (state) {
    case ListQuery::State::NotStarted: return "started = 0";
    case ListQuery::State::InProgress: return "started <> 0 AND finished_at = 0";
    case ListQuery::State::Finished: return "finished_at > 0";
    // listed() adds no condition for Any, because an empty one would leave a bare WHERE or AND in
    // the statement.
    case ListQuery::State::Any: break;
    }
    return "";
}

// A LIKE pattern that holds the text anywhere, its own "%", "_" and "!" taken as they are.
QString containing(const QString& text)
{
    // The text 50%_ becomes %50!%!_%, where only the outer signs are wildcards. The '!' must match
    // the ESCAPE clause in listed().
    QString pattern = QStringLiteral("%");
    for (const QChar c : text) {
        if (c == '%' || c == '_' || c == '!')
            pattern += '!';
        pattern += c;
    }
    return pattern + '%';
}

// Finished respondents are read this many at a time, so that an export or a summary of any size
// holds no more of them at once.
constexpr int FinishedChunk = 256;
constexpr int NameKeyChunk = 1000;

QVariant text(const std::string& utf8) { return QString::fromStdString(utf8); }

} // namespace

SqlStorage::SqlStorage(std::unique_ptr<SqlConnection> sql)
    : m_sql(std::move(sql))
{
}

// `version` counts the steps already applied, so it is also the index of the first one to run:
// from version 1 the loop starts with Steps[1], and setVersion(2) follows it. At the current
// version nothing runs.
void SqlStorage::migrateFrom(int version, const std::function<QString(const char*)>& translate,
                             const std::function<void(int)>& setVersion)
{
    const auto& steps = SqlSchema::Steps;
    // A newer schema is refused before any statement touches it.
    if (version > SqlSchema::Version)
        throw StorageError("база данных сделана более новой версией программы (схема " + std::to_string(version) + ")");
    for (int step = version; step < int(steps.size()); ++step) {
        // The split takes every ';' as the end of a statement, so a step must not hold one inside
        // a literal or a comment.
        for (const QString& statement : translate(steps[std::size_t(step)]).split(';', Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty() && !addsColumnThatIsThere(statement))
                m_sql->exec(statement, "обновление схемы до " + std::to_string(step + 1));
        }
        // The column has to exist before it is filled, and the version is raised only after both
        // are done.
        if (step + 1 == SqlSchema::NameKeysVersion)
            fillNameKeys();
        setVersion(step + 1);
    }
}

bool SqlStorage::addsColumnThatIsThere(const QString& statement)
{
    // A file whose version was set back by hand may hold a column of a later step already; no
    // engine here adds a column "if not exists".
    static const QRegularExpression addColumn(QStringLiteral("^\\s*ALTER TABLE (\\w+) ADD COLUMN (\\w+)"));
    // For the statement of step 3 this captures "respondents" and "name_key". Statements of
    // another shape do not match and are run as they stand.
    const QRegularExpressionMatch match = addColumn.match(statement);
    if (!match.hasMatch())
        return false;
    return m_sql
               ->value(QString::fromLatin1(m_sql->dialect().ColumnCount).arg(match.captured(1), match.captured(2)),
                       "схема")
               .toInt() > 0;
}

// Walks the table by id, each round starting after the last id of the one before. With 2500 named
// rows the rounds hold 1000, 1000 and 500 rows, and a fourth, empty one ends the loop. Empty names
// are passed over, since the column's default is already their key.
void SqlStorage::fillNameKeys()
{
    qlonglong last = 0;
    for (;;) {
        QSqlQuery names = m_sql->statement(
            QStringLiteral("SELECT id, name FROM respondents WHERE id > ? AND name <> '' ORDER BY id LIMIT %1")
                .arg(NameKeyChunk),
            {last});
        m_sql->run(names, "ключи поиска имен");
        // The round is read out in full before its rows are updated, so the updates do not run in
        // the middle of the read.
        std::vector<std::pair<qlonglong, QString>> keys;
        while (names.next())
            keys.emplace_back(names.value(0).toLongLong(), nameKey(names.value(1).toString().toStdString()));
        if (keys.empty())
            return;
        for (const auto& [id, key] : keys) {
            QSqlQuery set =
                m_sql->statement(QStringLiteral("UPDATE respondents SET name_key = ? WHERE id = ?"), {key, id});
            m_sql->run(set, "ключи поиска имен");
        }
        last = keys.back().first;
    }
}

// A new row starts at question 1 of block 2, as a default Respondent does; the columns not named
// here take the table's defaults. The search key is written together with the name, or listed()
// would not find the row by it.
std::int64_t SqlStorage::add(const std::string& tokenHash, const std::string& name, std::int64_t createdAt)
{
    QSqlQuery& q =
        m_sql->prepared(m_sql->dialect().ReturningId
                            ? "INSERT INTO respondents (token_hash, name, created_at, answers, cur_question, "
                              "max_question, cur_block, intro_shown, name_key) VALUES (?, ?, ?, ?, 1, 1, 2, 0, ?) "
                              "RETURNING id"
                            : "INSERT INTO respondents (token_hash, name, created_at, answers, cur_question, "
                              "max_question, cur_block, intro_shown, name_key) VALUES (?, ?, ?, ?, 1, 1, 2, 0, ?)");
    q.bindValue(0, QByteArray::fromStdString(tokenHash));
    q.bindValue(1, QString::fromStdString(name));
    q.bindValue(2, qlonglong(createdAt));
    q.bindValue(3, answerDigits(TAnswers{}));
    q.bindValue(4, nameKey(name));
    m_sql->run(q, "новое приглашение");
    std::int64_t id = 0;
    // Without RETURNING the driver knows the id; with it the id is the first column of the row
    // that the INSERT gives back.
    if (!m_sql->dialect().ReturningId)
        id = q.lastInsertId().toLongLong();
    else if (q.next())
        id = q.value(0).toLongLong();
    else
        m_sql->fail("новое приглашение", q.lastError());
    // The query object is kept for the next call, so its result is released here.
    q.finish();
    return id;
}

std::vector<std::int64_t> SqlStorage::addAll(const std::vector<std::string>& tokenHashes, const std::string& name,
                                             std::int64_t createdAt)
{
    // The ids come back in the order of the hashes. A hash already stored breaks the UNIQUE rule
    // and undoes the whole batch; an empty list gives an empty result.
    return m_sql->inTransaction("приглашений", [&] {
        std::vector<std::int64_t> ids;
        for (const std::string& tokenHash : tokenHashes)
            ids.push_back(add(tokenHash, name, createdAt));
        return ids;
    });
}

std::optional<Respondent> SqlStorage::findByTokenHash(const std::string& tokenHash)
{
    return m_sql->reading([&]() -> std::optional<Respondent> {
        // Static because prepared() keeps the pointer and recognises the statement by it: a string
        // built on each call would leave a dangling key behind.
        static const std::string text = std::string("SELECT ") + columns + " FROM respondents WHERE token_hash = ?";
        QSqlQuery& q = m_sql->prepared(text.c_str());
        q.bindValue(0, QByteArray::fromStdString(tokenHash));
        m_sql->run(q, "поиск по ссылке");
        std::optional<Respondent> found;
        if (q.next())
            found = respondentOf(q);
        q.finish();
        return found;
    });
}

// Stores the progress only if the row still has the revision that `r` was read at. Two writers
// that both read revision 4 send the same condition: the first raises it to 5, the second matches
// no row and gets false. An id that is gone gives false too. `r` keeps its old revision, so it
// must be read again before another write.
bool SqlStorage::update(const Respondent& r)
{
    QSqlQuery& q = m_sql->prepared("UPDATE respondents SET started = ?, answers = ?, cur_question = ?, "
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
    m_sql->run(q, "запись ответа");
    const bool stored = q.numRowsAffected() == 1;
    q.finish();
    return stored;
}

std::vector<bool> SqlStorage::updateAll(const std::vector<const Respondent*>& respondents)
{
    // Alone, an UPDATE cut off by a dropped connection may or may not have been stored; in a
    // transaction the write is retried only when BEGIN failed, before anything was sent.
    if (respondents.size() == 1 && !m_sql->dialect().ReopenAfterError)
        return {update(*respondents.front())};
    // Rows are written in the order of their ids, so that two servers' transactions over the same
    // respondents wait for each other instead of deadlocking.
    std::vector<std::size_t> order(respondents.size());
    // Sorts positions rather than the respondents: for ids 7 and 3 the order is 1, 0. If an id
    // occurs twice, the stable sort keeps the caller's order.
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return respondents[a]->Id < respondents[b]->Id; });
    return m_sql->inTransaction("ответов", [&] {
        // Results go back to the caller's positions, not the sorted ones. A stale revision only
        // gives false and does not throw, so the other updates are still committed.
        std::vector<bool> stored(respondents.size());
        for (const std::size_t i : order)
            stored[i] = update(*respondents[i]);
        return stored;
    });
}

int SqlStorage::finishedCount()
{
    return m_sql->reading([&]() -> int {
        return m_sql
            ->value(QStringLiteral("SELECT count(*) FROM respondents WHERE finished_at > 0"), "число завершивших")
            .toInt();
    });
}

// The returned function uses this storage and must not outlive it. Copies of it share one Walk,
// and so one position.
std::function<std::optional<Respondent>()> SqlStorage::finished()
{
    // A chunk at a time from where the last one ended: no statement stays open between calls, and
    // no engine holds more than a chunk of rows for it.
    struct Walk {
        std::vector<Respondent> Chunk;
        std::size_t Next = 0;
        qlonglong FinishedAt = 0;
        qlonglong Id = 0;
        bool Ended = false;
    };
    return [this, walk = std::make_shared<Walk>()]() -> std::optional<Respondent> {
        if (walk->Next == walk->Chunk.size() && !walk->Ended) {
            // The position in Walk moves only after the chunk has been read, so a repeated read
            // starts from the same place. Comparing the pair with the id as tie-breaker neither
            // skips nor repeats respondents finished in the same second.
            walk->Chunk = m_sql->reading([&] {
                QSqlQuery q =
                    m_sql->statement(QStringLiteral("SELECT %1 FROM respondents WHERE finished_at > 0 AND "
                                                    "(finished_at, id) > (?, ?) ORDER BY finished_at, id LIMIT %2")
                                         .arg(QLatin1String(columns))
                                         .arg(FinishedChunk),
                                     {walk->FinishedAt, walk->Id});
                m_sql->run(q, "список завершивших");
                return respondentsOf(q);
            });
            walk->Next = 0;
            // A short chunk is the last: 300 rows come as 256 and 44. With exactly 256 one more
            // read is needed, which returns nothing and ends the walk.
            walk->Ended = walk->Chunk.size() < std::size_t(FinishedChunk);
            if (!walk->Chunk.empty()) {
                walk->FinishedAt = walk->Chunk.back().FinishedAt;
                walk->Id = walk->Chunk.back().Id;
            }
        }
        if (walk->Next == walk->Chunk.size())
            return std::nullopt;
        // Each respondent is handed out once and can be moved; the key for the next chunk was
        // copied from the last one beforehand.
        return std::move(walk->Chunk[walk->Next++]);
    };
}

std::vector<Respondent> SqlStorage::all()
{
    return m_sql->reading([&]() -> std::vector<Respondent> {
        QSqlQuery q = m_sql->statement(
            QStringLiteral("SELECT %1 FROM respondents ORDER BY id DESC").arg(QLatin1String(columns)), {});
        m_sql->run(q, "список приглашений");
        return respondentsOf(q);
    });
}

// Builds the WHERE clause from the filters that are set. Conditions and values are appended
// together, so that the n-th '?' meets the n-th value; the state's condition carries no value.
std::vector<Respondent> SqlStorage::listed(const ListQuery& query)
{
    QStringList conditions;
    QVariantList values;
    if (query.Shown != ListQuery::State::Any)
        conditions << QLatin1String(stateCondition(query.Shown));
    // The search text gets the same key as the stored names, so both sides are compared in one
    // form.
    if (!query.NameHas.empty()) {
        conditions << QStringLiteral("name_key LIKE ? ESCAPE '!'");
        values << containing(nameKey(query.NameHas));
    }
    if (query.Before > 0) {
        conditions << QStringLiteral("id < ?");
        values << qlonglong(query.Before);
    }
    if (query.After > 0) {
        conditions << QStringLiteral("id > ?");
        values << qlonglong(query.After);
    }
    // A page back is the nearest ids above, taken upwards and then turned round.
    const bool upwards = query.After > 0;
    // A negative limit is raised to 0 and gives an empty page, because SQLite would take it as no
    // limit at all.
    const QString text =
        QStringLiteral("SELECT %1 FROM respondents%2%3 ORDER BY id %4 LIMIT %5")
            .arg(QLatin1String(columns), conditions.isEmpty() ? QString() : QStringLiteral(" WHERE "),
                 conditions.join(QStringLiteral(" AND ")), upwards ? QStringLiteral("ASC") : QStringLiteral("DESC"))
            .arg(std::max(query.Limit, 0));
    return m_sql->reading([&]() -> std::vector<Respondent> {
        QSqlQuery q = m_sql->statement(text, {});
        // Bound in a loop because their number depends on the filters, while statement() takes a
        // fixed list.
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        m_sql->run(q, "список приглашений");
        std::vector<Respondent> respondents = respondentsOf(q);
        // With ids 11, 12 and 13, After = 10 and Limit = 2, the query gives 11, 12 and the page
        // shows 12, 11, newest first like the others.
        if (upwards)
            std::reverse(respondents.begin(), respondents.end());
        return respondents;
    });
}

std::optional<Respondent> SqlStorage::findById(std::int64_t id)
{
    return m_sql->reading([&]() -> std::optional<Respondent> {
        QSqlQuery q = m_sql->statement(
            QStringLiteral("SELECT %1 FROM respondents WHERE id = ?").arg(QLatin1String(columns)), {qlonglong(id)});
        m_sql->run(q, "поиск респондента");
        if (!q.next())
            return std::nullopt;
        return respondentOf(q);
    });
}

// Gives false when no respondent has this id.
bool SqlStorage::remove(std::int64_t id)
{
    QSqlQuery q = m_sql->statement(QStringLiteral("DELETE FROM respondents WHERE id = ?"), {qlonglong(id)});
    m_sql->run(q, "удаление респондента");
    return q.numRowsAffected() == 1;
}

std::string SqlStorage::passwordHash()
{
    return m_sql->reading([&]() -> std::string {
        QSqlQuery q = m_sql->statement(QStringLiteral("SELECT value FROM settings WHERE name = 'password'"), {});
        m_sql->run(q, "пароль");
        // Without a stored password the result is an empty string, which callers must tell apart
        // from a hash.
        return q.next() ? q.value(0).toString().toStdString() : std::string();
    });
}

void SqlStorage::setPasswordHash(const std::string& hash)
{
    // The new hash and the end of all sessions land together, so no session opened under the old
    // password outlives the change. The upsert relies on `name` being the primary key of settings.
    m_sql->inTransaction("пароля", [&] {
        QSqlQuery set = m_sql->statement(QStringLiteral("INSERT INTO settings (name, value) VALUES ('password', ?) "
                                                        "ON CONFLICT (name) DO UPDATE SET value = excluded.value"),
                                         {text(hash)});
        m_sql->run(set, "пароль");
        QSqlQuery ends = m_sql->statement(QStringLiteral("DELETE FROM sessions"), {});
        m_sql->run(ends, "завершение сеансов");
        // inTransaction() keeps the lambda's result in a variable, so it must return something
        // even when nobody needs it.
        return 0;
    });
}

void SqlStorage::addSession(const PractitionerSession& session)
{
    QSqlQuery q =
        m_sql->statement(QStringLiteral("INSERT INTO sessions (token_hash, form_token, expires_at) VALUES (?, ?, ?)"),
                         {blob(session.TokenHash), text(session.FormToken), qlonglong(session.ExpiresAt)});
    m_sql->run(q, "новый сеанс");
}

// A session ends at the very second of expires_at: at now = 100 one that expires at 100 is not
// found, and one that expires at 101 is.
std::optional<PractitionerSession> SqlStorage::findSession(const std::string& tokenHash, std::int64_t now)
{
    return m_sql->reading([&]() -> std::optional<PractitionerSession> {
        QSqlQuery q = m_sql->statement(
            QStringLiteral("SELECT form_token, expires_at FROM sessions WHERE token_hash = ? AND expires_at > ?"),
            {blob(tokenHash), qlonglong(now)});
        m_sql->run(q, "поиск сеанса");
        if (!q.next())
            return std::nullopt;
        return PractitionerSession{tokenHash, q.value(0).toString().toStdString(), q.value(1).toLongLong()};
    });
}

// Also clears out every session that has expired by `now`, with the same boundary as
// findSession().
void SqlStorage::removeSession(const std::string& tokenHash, std::int64_t now)
{
    QSqlQuery q = m_sql->statement(QStringLiteral("DELETE FROM sessions WHERE token_hash = ? OR expires_at <= ?"),
                                   {blob(tokenHash), qlonglong(now)});
    m_sql->run(q, "завершение сеанса");
}

// An attempt made exactly at `since` is counted.
int SqlStorage::failedLogins(const std::string& address, std::int64_t since)
{
    return m_sql->reading([&]() -> int {
        QSqlQuery q =
            m_sql->statement(QStringLiteral("SELECT count(*) FROM failed_logins WHERE address = ? AND at >= ?"),
                             {text(address), qlonglong(since)});
        m_sql->run(q, "неудачные входы");
        return q.next() ? q.value(0).toInt() : 0;
    });
}

// Forgets old attempts from all addresses, not just this one, before adding the new one.
// failedLogins() can therefore count fully only back to `forgetBefore`; an attempt made exactly
// then is kept.
void SqlStorage::addFailedLogin(const std::string& address, std::int64_t at, std::int64_t forgetBefore)
{
    m_sql->inTransaction("неудачного входа", [&] {
        QSqlQuery forget =
            m_sql->statement(QStringLiteral("DELETE FROM failed_logins WHERE at < ?"), {qlonglong(forgetBefore)});
        m_sql->run(forget, "неудачные входы");
        QSqlQuery add = m_sql->statement(QStringLiteral("INSERT INTO failed_logins (address, at) VALUES (?, ?)"),
                                         {text(address), qlonglong(at)});
        m_sql->run(add, "неудачный вход");
        return 0;
    });
}
