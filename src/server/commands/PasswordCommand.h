#pragma once

#include <filesystem>
#include <iosfwd>

struct PasswordOptions {
    std::filesystem::path Db;
};

// Reads the practitioner's password, one line, and stores its Argon2id hash, ending every session;
// returns the exit status. Throws CommandError, SecurityError or StorageError.
int runPassword(const PasswordOptions& options, std::istream& input);
