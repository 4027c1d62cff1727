/*
 * Wraps one storage in another with the same interface, so that a subclass can change a few
 * operations and inherit the rest. GroupCommitStorage, for one, replaces only update and leaves
 * reading to the wrapped connection. Each call goes straight through with its arguments and result
 * unchanged, and exceptions pass through as well.
 */
#pragma once

#include "Storage.h"

// A storage that hands every call to another; a subclass takes over the calls it changes.
class ForwardingStorage : public Storage {
public:
    // Only a reference is kept: the wrapped storage must outlive the calls made here, and whoever
    // creates the wrapper sees to its ownership.
    explicit ForwardingStorage(Storage& inner)
        : m_inner(inner)
    {
    }

    std::int64_t add(const std::string& tokenHash, const std::string& name, std::int64_t createdAt) override
    {
        return m_inner.add(tokenHash, name, createdAt);
    }
    std::optional<Respondent> findByTokenHash(const std::string& tokenHash) override
    {
        return m_inner.findByTokenHash(tokenHash);
    }
    // The result must be passed on, since false tells the caller that the write lost to another
    // one.
    bool update(const Respondent& respondent) override { return m_inner.update(respondent); }
    int finishedCount() override { return m_inner.finishedCount(); }
    // The function returned is the inner storage's own, so what it yields later does not pass
    // through a subclass's overrides.
    std::function<std::optional<Respondent>()> finished() override { return m_inner.finished(); }

    std::vector<Respondent> all() override { return m_inner.all(); }
    std::vector<Respondent> listed(const ListQuery& query) override { return m_inner.listed(query); }
    std::optional<Respondent> findById(std::int64_t id) override { return m_inner.findById(id); }
    bool remove(std::int64_t id) override { return m_inner.remove(id); }
    std::string passwordHash() override { return m_inner.passwordHash(); }
    void setPasswordHash(const std::string& hash) override { m_inner.setPasswordHash(hash); }
    void addSession(const PractitionerSession& session) override { m_inner.addSession(session); }
    std::optional<PractitionerSession> findSession(const std::string& tokenHash, std::int64_t now) override
    {
        return m_inner.findSession(tokenHash, now);
    }
    void removeSession(const std::string& tokenHash, std::int64_t now) override
    {
        m_inner.removeSession(tokenHash, now);
    }
    int failedLogins(const std::string& address, std::int64_t since) override
    {
        return m_inner.failedLogins(address, since);
    }
    void addFailedLogin(const std::string& address, std::int64_t at, std::int64_t forgetBefore) override
    {
        m_inner.addFailedLogin(address, at, forgetBefore);
    }

protected:
    // Lets a subclass reach the wrapped storage from its overrides without going through its own
    // methods again.
    Storage& inner() { return m_inner; }

private:
    Storage& m_inner;
};
