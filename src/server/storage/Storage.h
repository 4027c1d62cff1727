#pragma once

#include "ListQuery.h"
#include "PlatformError.h"
#include "Respondent.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What failed when the database failed, without anything of what was being written: for the
// server's log line of a 503, which tells a full disk from a read-only file or a database down.
enum class StorageFault { Other, DiskFull, ReadOnly, DiskError, Unreachable, Busy, Conflict };

// A failure of the database; the message is UTF-8 and names no respondent. A command prints it as
// it prints its own errors.
class StorageError : public PlatformError {
public:
    explicit StorageError(const std::string& utf8, StorageFault fault = StorageFault::Other)
        : PlatformError(Utf8Message{utf8})
        , m_fault(fault)
    {
    }

    StorageFault fault() const { return m_fault; }

private:
    StorageFault m_fault;
};

// A signed-in practitioner's browser: the SHA-256 of its cookie's token, the token its forms
// carry, and when it ends.
struct PractitionerSession {
    std::string TokenHash;
    std::string FormToken;
    std::int64_t ExpiresAt = 0; // seconds since 1970-01-01 UTC

    bool operator==(const PractitionerSession&) const = default;
};

// Where respondents are kept. A write is stored whole or not at all, and is durable once the call
// returns; writes made together (addAll, updateAll, a group commit) share one transaction and are
// stored or refused together.
class Storage {
public:
    virtual ~Storage() = default;

    // Adds a respondent who has not started; returns its id.
    virtual std::int64_t add(const std::string& tokenHash, const std::string& name, std::int64_t createdAt) = 0;
    virtual std::optional<Respondent> findByTokenHash(const std::string& tokenHash) = 0;
    // Stores the respondent's new state when its stored Revision is still `respondent.Revision`
    // and returns true, the stored revision then being one more; returns false when another
    // write came first and leaves the stored state alone.
    virtual bool update(const Respondent& respondent) = 0;
    // Every finished respondent in the order they finished, one at a time from each call of the
    // function returned, nothing after the last; the storage must outlive the function.
    virtual int finishedCount() = 0;
    virtual std::function<std::optional<Respondent>()> finished() = 0;

    // The practitioner's side.
    // Every respondent, the latest invitation first.
    virtual std::vector<Respondent> all() = 0;
    // A page of the list as the query asks, the latest invitation first.
    virtual std::vector<Respondent> listed(const ListQuery& query) = 0;
    virtual std::optional<Respondent> findById(std::int64_t id) = 0;
    // Removes the respondent with everything kept of it; false when there was none.
    virtual bool remove(std::int64_t id) = 0;

    // The practitioner's password as crypto_pwhash_str wrote it; empty when none was set.
    virtual std::string passwordHash() = 0;
    // Replaces the password and ends every session, in one transaction.
    virtual void setPasswordHash(const std::string& hash) = 0;

    virtual void addSession(const PractitionerSession& session) = 0;
    // The session of that token hash unless it has ended by `now`.
    virtual std::optional<PractitionerSession> findSession(const std::string& tokenHash, std::int64_t now) = 0;
    // Ends the session of that token hash, and every session that ended by `now`.
    virtual void removeSession(const std::string& tokenHash, std::int64_t now) = 0;

    // Failed logins from one address since a moment; adding one forgets those older than `forgetBefore`.
    virtual int failedLogins(const std::string& address, std::int64_t since) = 0;
    virtual void addFailedLogin(const std::string& address, std::int64_t at, std::int64_t forgetBefore) = 0;
};
