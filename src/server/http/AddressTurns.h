#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Requests taken in turn per client address: at most `limit` of one address are worked on at once
// (handled, or waiting for their write); the others wait in the order they came, without a thread
// and without being refused, so that one address cannot hold all the server's work while a class
// behind one address is served in full. Thread-safe; the waiters are the caller's handles.
class AddressTurns {
public:
    using Clock = std::chrono::steady_clock;

    explicit AddressTurns(std::size_t limit)
        : m_limit(limit)
    {
    }

    // True when the request may go on now; false when it waits: then it is given back by leave()
    // when its turn comes, or by expired() or closing().
    bool enter(const std::string& address, void* waiter, Clock::time_point now = Clock::now());
    // One of the address's requests is done; the waiter whose turn it is now, if any, counts as
    // entered.
    void* leave(const std::string& address);
    // The waiters that have waited longer than `patience`: they no longer wait.
    std::vector<void*> expired(Clock::duration patience, Clock::time_point now = Clock::now());
    // Every waiter, which no longer waits; from now on every request goes on at once.
    std::vector<void*> closing();

    std::size_t working(const std::string& address) const;

private:
    struct Waiter {
        void* Handle;
        Clock::time_point Since;
    };
    struct Address {
        std::size_t Working = 0;
        std::deque<Waiter> Waiting;
    };

    const std::size_t m_limit;
    bool m_closed = false;
    mutable std::mutex m_lock;
    std::map<std::string, Address> m_addresses;
};
