#pragma once

#include "SqlStorage.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Commits the writes of many requests together: one thread of its own puts every write that came
// meanwhile into one transaction, so that one flush to the disk acknowledges them all. A flush takes
// milliseconds; one per answer would cap the server at a few hundred answers a second however many
// cores it had.
class GroupCommit {
public:
    using Opener = std::function<std::unique_ptr<SqlStorage>()>;
    // Called on the writer's thread once the transaction that holds the write has committed
    // (`stored` as Storage::update answers) or failed (`error`); it must not throw.
    using Done = std::function<void(bool stored, std::exception_ptr error)>;

    explicit GroupCommit(Opener open);
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // As Storage::update, once the transaction that holds it is committed. Throws StorageError.
    bool update(const Respondent& respondent);
    // The same without waiting: returns at once and tells `done` later. Throws StorageError when
    // the writer is closing.
    void submit(const Respondent& respondent, Done done);

private:
    struct Job {
        Respondent Write;
        Done Finish;
    };

    void run(const Opener& open);

    std::mutex m_lock;
    std::condition_variable m_wake; // the writer: work or the end
    std::vector<Job> m_pending;
    bool m_stop = false;
    std::thread m_writer;
};

// A storage for one thread of the server: its own connection for reading, the shared group
// commit for writing.
class GroupCommitStorage : public Storage {
public:
    GroupCommitStorage(std::unique_ptr<SqlStorage> reader, GroupCommit& writer)
        : m_reader(std::move(reader))
        , m_writer(writer)
    {
    }

    std::int64_t add(const std::string& tokenHash, const std::string& name, std::int64_t createdAt) override
    {
        return m_reader->add(tokenHash, name, createdAt);
    }
    std::optional<Respondent> findByTokenHash(const std::string& tokenHash) override
    {
        return m_reader->findByTokenHash(tokenHash);
    }
    bool update(const Respondent& respondent) override { return m_writer.update(respondent); }
    int finishedCount() override { return m_reader->finishedCount(); }
    std::function<std::optional<Respondent>()> finished() override { return m_reader->finished(); }

    std::vector<Respondent> all() override { return m_reader->all(); }
    std::optional<Respondent> findById(std::int64_t id) override { return m_reader->findById(id); }
    bool remove(std::int64_t id) override { return m_reader->remove(id); }
    std::string passwordHash() override { return m_reader->passwordHash(); }
    void setPasswordHash(const std::string& hash) override { m_reader->setPasswordHash(hash); }
    void addSession(const PractitionerSession& session) override { m_reader->addSession(session); }
    std::optional<PractitionerSession> findSession(const std::string& tokenHash, std::int64_t now) override
    {
        return m_reader->findSession(tokenHash, now);
    }
    void removeSession(const std::string& tokenHash, std::int64_t now) override
    {
        m_reader->removeSession(tokenHash, now);
    }
    int failedLogins(const std::string& address, std::int64_t since) override
    {
        return m_reader->failedLogins(address, since);
    }
    void addFailedLogin(const std::string& address, std::int64_t at, std::int64_t forgetBefore) override
    {
        m_reader->addFailedLogin(address, at, forgetBefore);
    }

private:
    std::unique_ptr<SqlStorage> m_reader;
    GroupCommit& m_writer;
};
