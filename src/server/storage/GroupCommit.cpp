/*
 * Gathers respondents' writes from many threads and stores them in batches on one writer thread.
 * submit queues a job under the lock and wakes the writer, which takes the whole queue, writes it
 * with one updateAll and then reports to each job. update is submit plus a wait for that report.
 */
#include "GroupCommit.h"

#include <future>

// m_writer is declared last, so the lock, the queue and the stop flag exist before the thread
// starts using them.
GroupCommit::GroupCommit(Opener open)
    : m_writer([this, open = std::move(open)] { run(open); })
{
}

GroupCommit::~GroupCommit()
{
    {
        const std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_one();
    // The join lasts until the writes already queued have been tried and their callers told.
    m_writer.join();
}

bool GroupCommit::update(const Respondent& respondent)
{
    std::promise<bool> result;
    std::future<bool> stored = result.get_future();
    submit(respondent, [&result](bool written, std::exception_ptr error) {
        if (error)
            result.set_exception(error);
        else
            result.set_value(written);
    });
    // Waiting here keeps `result`, which the callback holds by reference, alive until the outcome
    // is set; an error is rethrown to the caller.
    return stored.get();
}

void GroupCommit::submit(const Respondent& respondent, Done done)
{
    {
        const std::lock_guard lock(m_lock);
        if (m_stop)
            throw StorageError("база данных закрывается");
        m_pending.push_back(Job{respondent, std::move(done)});
    }
    m_wake.notify_one();
}

void GroupCommit::run(const Opener& open)
{
    // The connection belongs to this thread, as Qt SQL wants.
    std::unique_ptr<SqlStorage> storage;
    std::exception_ptr openError;
    try {
        storage = open();
    } catch (...) {
        // A failed opening does not end the thread: the error is kept and given to every job, so
        // no caller waits forever.
        openError = std::current_exception();
    }
    std::vector<Job> batch;
    std::vector<const Respondent*> writes;
    for (;;) {
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
            // Stopping alone is not enough to leave; the queue must be empty too.
            if (m_pending.empty())
                return;
            // The swap empties the queue and frees the lock before the slow write. Three writes
            // that arrive during one transaction make up the next batch together.
            batch.swap(m_pending);
        }
        writes.clear();
        for (const Job& job : batch)
            writes.push_back(&job.Write);
        std::vector<bool> stored;
        std::exception_ptr error = openError;
        if (!error) {
            try {
                stored = storage->updateAll(writes);
            } catch (...) {
                error = std::current_exception();
            }
        }
        // After an error `stored` may be empty, so `!error` must be tested before the index is
        // used.
        for (std::size_t i = 0; i < batch.size(); ++i)
            batch[i].Finish(!error && stored[i], error);
        batch.clear();
    }
}
