#pragma once

#include "SqlConnection.h"
#include "Storage.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Respondents in a database through Qt SQL, the statements shared by every engine; a subclass
// opens the connection and brings the schema (SqlSchema) up to date. One object is one connection
// and must be used from the thread that made it.
class SqlStorage : public Storage {
public:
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

protected:
    // Takes the connection opened.
    explicit SqlStorage(std::unique_ptr<SqlConnection> sql);

    SqlConnection& sql() { return *m_sql; }
    // Runs the schema's steps from `version` on, in the transaction the caller began.
    void migrateFrom(int version, const std::function<QString(const char*)>& translate,
                     const std::function<void(int)>& setVersion);

private:
    // Gives every stored name its search key; a step of the migration to SqlSchema::NameKeysVersion.
    void fillNameKeys();
    bool addsColumnThatIsThere(const QString& statement);

    std::unique_ptr<SqlConnection> m_sql;
};
