/*
 * Keeps a bounded map in order of use: a list holds the pairs and an index finds each one's place
 * in it.
 */
#include "NumberHints.h"

std::optional<int> NumberHints::find(const std::string& name) const
{
    const auto found = m_byName.find(name);
    if (found == m_byName.end())
        return std::nullopt;
    // A lookup leaves the order as it is; only keep() moves a name to the front.
    return found->second->second;
}

void NumberHints::keep(const std::string& name, int next)
{
    if (const auto found = m_byName.find(name); found != m_byName.end()) {
        found->second->second = next;
        m_recent.splice(m_recent.begin(), m_recent, found->second);
        return;
    }
    if (m_recent.size() >= m_capacity && !m_recent.empty()) {
        // The index's key is a view of the list's string, so it goes before the string does.
        m_byName.erase(m_recent.back().first);
        m_recent.pop_back();
    }
    if (m_capacity == 0)
        return;
    m_recent.emplace_front(name, next);
    // Keyed by the list's own copy, which stays in place when its node is spliced.
    m_byName.emplace(m_recent.front().first, m_recent.begin());
}
