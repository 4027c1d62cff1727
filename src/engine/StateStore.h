#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the kept test lies between runs. The program keeps it in a file of the user's; tests keep
// it in memory and look at every write.
class StateStore {
public:
    virtual ~StateStore() = default;

    // The kept text; nothing when there is none or it cannot be read.
    virtual std::optional<std::string> read() = 0;
    // Replaces the kept text as a whole: after a crash at any moment the old or the new text is
    // kept, never a mixture. False when it could not be written.
    virtual bool write(std::string_view text) = 0;
    // Why the last write failed, as the user is told it (UTF-8).
    virtual std::string writeProblem() const { return {}; }
    virtual void remove() = 0;
};
