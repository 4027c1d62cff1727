#pragma once

#include "ForwardingStorage.h"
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
// 10 to 20 ms on the machines measured; one per answer would cap the server at 50 to 100 answers a
// second however many cores it had.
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

// A storage of its own connection for reading and the shared group commit for writing, each write
// waiting for its transaction: for threads that write and wait. The server does not wait; it hands
// its writes to GroupCommit::submit.
class GroupCommitStorage : public ForwardingStorage {
public:
    GroupCommitStorage(std::unique_ptr<SqlStorage> reader, GroupCommit& writer)
        : ForwardingStorage(*reader)
        , m_reader(std::move(reader))
        , m_writer(writer)
    {
    }

    bool update(const Respondent& respondent) override { return m_writer.update(respondent); }

private:
    std::unique_ptr<SqlStorage> m_reader;
    GroupCommit& m_writer;
};
