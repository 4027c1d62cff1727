#pragma once

#include <string>

// The practitioner's password as the storage keeps it: an Argon2id hash in crypto_pwhash_str's
// text form, which carries its own salt and costs.
class PasswordHash {
public:
    // Throws SecurityError when libsodium cannot start or the memory the hash needs is lacking.
    static std::string of(const std::string& password);
    // Whether the password is the one hashed; an empty hash (no password set) matches nothing.
    static bool matches(const std::string& hash, const std::string& password);
};
