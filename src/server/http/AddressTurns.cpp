/*
 * Counts the requests being worked on for each client address and queues the others. enter() takes
 * a place or queues the handle, leave() passes a freed place on, and expired() and closing() take
 * waiters out without giving them a place. One mutex guards the map and the closed flag; handles
 * are only returned, so the caller resumes them outside the lock.
 */
#include "AddressTurns.h"

bool AddressTurns::enter(const std::string& address, void* waiter, Clock::time_point now)
{
    const std::lock_guard lock(m_lock);
    Address& entry = m_addresses[address];
    if (m_closed || (entry.Working < m_limit && entry.Waiting.empty())) {
        ++entry.Working;
        return true;
    }
    entry.Waiting.push_back({waiter, now});
    return false;
}

// Only for a request that holds a place: a waiter given back by expired() or closing() was never
// counted in Working.
void* AddressTurns::leave(const std::string& address)
{
    const std::lock_guard lock(m_lock);
    const auto found = m_addresses.find(address);
    if (found == m_addresses.end())
        return nullptr;
    Address& entry = found->second;
    if (!entry.Waiting.empty()) {
        // The place passes to the first waiter: the count stays.
        void* next = entry.Waiting.front().Handle;
        entry.Waiting.pop_front();
        return next;
    }
    if (--entry.Working == 0)
        m_addresses.erase(found);
    return nullptr;
}

std::vector<void*> AddressTurns::expired(Clock::duration patience, Clock::time_point now)
{
    std::vector<void*> late;
    const std::lock_guard lock(m_lock);
    for (auto at = m_addresses.begin(); at != m_addresses.end();) {
        auto& waiting = at->second.Waiting;
        // The front has waited longest, so the first one still within patience ends the search.
        while (!waiting.empty() && now - waiting.front().Since > patience) {
            late.push_back(waiting.front().Handle);
            waiting.pop_front();
        }
        at = at->second.Working == 0 && waiting.empty() ? m_addresses.erase(at) : std::next(at);
    }
    return late;
}

std::vector<void*> AddressTurns::closing()
{
    std::vector<void*> all;
    const std::lock_guard lock(m_lock);
    m_closed = true;
    for (auto& [address, entry] : m_addresses) {
        for (const Waiter& waiter : entry.Waiting)
            all.push_back(waiter.Handle);
        // The entry stays, as its Working count is still needed by later leave() calls.
        entry.Waiting.clear();
    }
    return all;
}

std::size_t AddressTurns::working(const std::string& address) const
{
    const std::lock_guard lock(m_lock);
    const auto found = m_addresses.find(address);
    return found == m_addresses.end() ? 0 : found->second.Working;
}
