#include "GroupCommit.h"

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
    m_writer.join();
}

bool GroupCommit::update(const Respondent& respondent)
{
    Job job;
    job.Write = &respondent;
    std::unique_lock lock(m_lock);
    if (m_stop)
        throw StorageError("база данных закрывается");
    m_pending.push_back(&job);
    m_wake.notify_one();
    m_done.wait(lock, [&job] { return job.Done; });
    if (job.Error)
        std::rethrow_exception(job.Error);
    return job.Stored;
}

void GroupCommit::run(const Opener& open)
{
    // The connection belongs to this thread, as Qt SQL wants.
    std::unique_ptr<SqlStorage> storage;
    std::exception_ptr openError;
    try {
        storage = open();
    } catch (...) {
        openError = std::current_exception();
    }
    std::vector<Job*> batch;
    std::vector<const Respondent*> writes;
    for (;;) {
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
            if (m_pending.empty())
                return;
            batch.swap(m_pending);
        }
        writes.clear();
        for (const Job* job : batch)
            writes.push_back(job->Write);
        std::vector<bool> stored;
        std::exception_ptr error = openError;
        if (!error) {
            try {
                stored = storage->updateAll(writes);
            } catch (...) {
                error = std::current_exception();
            }
        }
        {
            const std::lock_guard lock(m_lock);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                batch[i]->Error = error;
                batch[i]->Stored = !error && stored[i];
                batch[i]->Done = true;
            }
        }
        m_done.notify_all();
        batch.clear();
    }
}
