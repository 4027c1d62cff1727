/*
 * Lets a test decide when, and in which order, the site's writes are stored: submissions are added
 * to a list under a lock, and the test waits for them and completes them by index.
 */
#pragma once

#include "SiteExchange.h"
#include "Storage.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// A committer that keeps every write until the test lets it go, storing it then.
struct HeldWrites {
    std::mutex Lock;
    std::vector<std::pair<Respondent, GroupCommit::Done>> Writes;

    SiteExchange::GroupSubmit committer()
    {
        return [this](const Respondent& write, GroupCommit::Done done) {
            const std::lock_guard lock(Lock);
            Writes.emplace_back(write, std::move(done));
        };
    }
    std::size_t count()
    {
        const std::lock_guard lock(Lock);
        return Writes.size();
    }
    void waitFor(std::size_t n)
    {
        while (count() < n)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void release(std::size_t i, Storage& storage)
    {
        std::pair<Respondent, GroupCommit::Done> write;
        {
            const std::lock_guard lock(Lock);
            write = Writes.at(i);
        }
        // Called after the lock is dropped, since the callback may lead to another submission,
        // which takes the same mutex.
        write.second(storage.update(write.first), nullptr);
    }
};
