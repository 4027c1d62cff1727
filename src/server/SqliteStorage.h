#pragma once

#include "Storage.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>
#include <QString>
#include <filesystem>
#include <vector>

// Respondents in an SQLite file through Qt SQL: WAL journal and synchronous=FULL, so a write
// that returned survives a killed process and a power cut. The schema carries its version in
// user_version and is brought up to date when the file is opened. One object is one connection
// and must be used from the thread that made it.
class SqliteStorage : public Storage {
public:
    enum class Creation { Allowed, Refused };

    // Throws StorageError.
    explicit SqliteStorage(const std::filesystem::path& file, Creation creation = Creation::Allowed);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    static constexpr int SchemaVersion = 2;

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
    std::optional<Respondent> findById(std::int64_t id) override;
    bool remove(std::int64_t id) override;
    std::string passwordHash() override;
    void setPasswordHash(const std::string& hash) override;
    void addSession(const PractitionerSession& session) override;
    std::optional<PractitionerSession> findSession(const std::string& tokenHash, std::int64_t now) override;
    void removeSession(const std::string& tokenHash, std::int64_t now) override;
    int failedLogins(const std::string& address, std::int64_t since) override;
    void addFailedLogin(const std::string& address, std::int64_t at, std::int64_t forgetBefore) override;

private:
    void migrate();
    QSqlQuery& prepared(std::unique_ptr<QSqlQuery>& query, const char* text);

    QString m_connection;
    QSqlDatabase m_db;
    std::unique_ptr<QSqlQuery> m_add;
    std::unique_ptr<QSqlQuery> m_find;
    std::unique_ptr<QSqlQuery> m_update;
};
