#pragma once

#include "Token.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <cstdint>
#include <filesystem>

// Which of the invitations a benchmark's database holds as finished.
enum class Finished { AFifth, All };

// Fills an SQLite file whose schema the server has made with `count` invitations, in one
// transaction as `invite --count` makes them, made one second apart up to `now`; a tenth of the
// names hold "Ивано". Then a third are started and a fifth finished, spread over the list as people
// answer them; or all are finished.
inline void fillInvitations(const std::filesystem::path& file, std::int64_t count, std::int64_t now, Finished finished)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "states");
        db.setDatabaseName(QString::fromStdString(file.string()));
        db.open();
        QSqlQuery q(db);
        q.exec("BEGIN");
        q.prepare("INSERT INTO respondents (token_hash, name, name_key, created_at, answers, cur_question, "
                  "max_question, cur_block, intro_shown) VALUES (?, ?, ?, ?, ?, 1, 1, 2, 0)");
        for (std::int64_t i = 0; i < count; ++i) {
            const QString name = QString::fromUtf8(i % 10 == 7 ? "Иванова Анна " : "Петров Петр ") + QString::number(i);
            q.bindValue(0, QByteArray::fromStdString(Token::hash(Token::generate())));
            q.bindValue(1, name);
            q.bindValue(2, name.toCaseFolded());
            q.bindValue(3, qlonglong(now - count + i));
            q.bindValue(4, QString(99, '0'));
            q.exec();
        }
        q.exec("COMMIT");
        q.exec("UPDATE respondents SET started = 1, cur_question = 40, max_question = 40 WHERE id % 3 = 0");
        q.exec(QString("UPDATE respondents SET started = 1, cur_question = 99, max_question = 100, cur_block = 4, "
                       "finished_at = created_at + 600, finished_date = '2025-12-15'") +
               (finished == Finished::All ? "" : " WHERE id % 5 = 0"));
    }
    QSqlDatabase::removeDatabase("states");
}
