/*
 * Spreads a counted loop over threads that draw indexes from one shared counter, so that a slow
 * item holds up only the thread that has it. The caller joins every thread before it returns, as
 * the workers hold its locals by reference.
 */
#include "InOrderWindow.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

void runOnJobs(int jobs, std::size_t count, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    std::exception_ptr error;
    std::mutex errorLock;
    const auto worker = [&] {
        for (std::size_t i; (i = next++) < count;) {
            try {
                work(i);
            } catch (...) {
                // The other items still run after a failure; the first exception caught is kept
                // for after the joins.
                const std::lock_guard lock(errorLock);
                if (!error)
                    error = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because this thread works too: 4 jobs and 3 items start 2 threads.
    for (std::size_t j = 1; j < std::min(std::size_t(std::max(jobs, 1)), count); ++j) {
        try {
            threads.emplace_back(worker);
        } catch (const std::system_error&) {
            break; // no more threads to be had: those started, and this one, do the work
        }
    }
    worker();
    for (std::thread& thread : threads)
        thread.join();
    if (error)
        std::rethrow_exception(error);
}
