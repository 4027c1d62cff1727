#pragma once

#include "StateStore.h"

#include <QLockFile>
#include <QString>
#include <memory>
#include <string>

// The kept test in a file of the user's own. A lock held for the whole run keeps a second copy of
// the program from writing over the first one's test: the second copy gets no store and runs
// without keeping its answers.
class FileStateStore : public StateStore {
public:
    // The store in the given folder, made when missing; nothing when the folder cannot be made or
    // another running program holds its lock, and then `why` says which.
    static std::unique_ptr<StateStore> open(const QString& folder, std::string* why = nullptr);
    // The store in the given folder, or one that keeps nothing and tells why at every write.
    static std::unique_ptr<StateStore> openOrUnkept(const QString& folder);
    // The store in the user's folder for the program's own data, as OpenOrUnkept.
    static std::unique_ptr<StateStore> openForUser();

    static QString FileName(); // "progress.txt"
    static QString lockName(); // "progress.lock"

    std::optional<std::string> read() override;
    bool write(std::string_view text) override;
    std::string writeProblem() const override { return m_problem; }
    void remove() override;

private:
    explicit FileStateStore(const QString& folder);
    // Keeps the problem for WriteProblem and prints it on stderr the first time.
    void tellOnce(const std::string& problem);

    QString m_path;
    QLockFile m_lock;
    bool m_warned = false;
    std::string m_problem;
    // Why a kept test that is there could not be read; it is then neither replaced nor removed.
    std::string m_unreadable;
};
