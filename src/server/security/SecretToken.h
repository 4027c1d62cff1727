#pragma once

#include <string>
#include <string_view>

// A respondent's link key: 32 random bytes from libsodium in URL-safe Base64 without padding.
// Only its SHA-256 is kept, so a copy of the database holds no working link.
class Token {
public:
    static constexpr std::size_t Bytes = 32;
    static constexpr std::size_t Length = 43;

    static std::string generate();
    // Exactly Length characters of A-Z, a-z, 0-9, '-' and '_', the last one one of those that
    // 256 bits can end with; anything else is no token and never reaches the database.
    static bool isWellFormed(std::string_view token);
    // The SHA-256 of the token's characters, 32 raw bytes.
    static std::string hash(std::string_view token);
    // Compares two hashes in time that does not depend on where they differ.
    static bool sameHash(std::string_view a, std::string_view b);
};
