#pragma once

#include <string>
#include <string_view>

// A random secret of 32 bytes from libsodium in URL-safe Base64 without padding: a respondent's
// link key, a practitioner's session cookie, the token of a practitioner's forms. Of a link key
// and a session only the SHA-256 is kept, so that a copy of the database holds no working link or
// session.
class SecretToken {
public:
    static constexpr std::size_t Bytes = 32;
    static constexpr std::size_t Length = 43;

    // Throws SecurityError when libsodium cannot start.
    static std::string generate();
    // Exactly Length characters of A-Z, a-z, 0-9, '-' and '_', the last one one of those that
    // 256 bits can end with; anything else is no token and never reaches the database.
    static bool isWellFormed(std::string_view token);
    // The SHA-256 of the token's characters, 32 raw bytes.
    static std::string hash(std::string_view token);
};
