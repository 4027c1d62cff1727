#pragma once

#include "Respondent.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

// A failure of the database; the message is UTF-8 and names no respondent.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where respondents are kept. Every write is one transaction, durable when the call returns.
class Storage {
public:
    virtual ~Storage() = default;

    // Adds a respondent who has not started; returns its id.
    virtual std::int64_t add(const std::string& tokenHash, const std::string& name, std::int64_t createdAt) = 0;
    virtual std::optional<Respondent> findByTokenHash(const std::string& tokenHash) = 0;
    // Stores the respondent's new state when its stored Revision is still `respondent.Revision`
    // and returns true, the stored revision then being one more; returns false when another
    // write came first and leaves the stored state alone.
    virtual bool update(const Respondent& respondent) = 0;
    // Every finished respondent in the order they finished, one at a time from each call of the
    // function returned, nothing after the last; the storage must outlive the function.
    virtual int finishedCount() = 0;
    virtual std::function<std::optional<Respondent>()> finished() = 0;
};
