/*
 * Generates tokens, checks their form and hashes them for storage. The form check needs neither
 * libsodium nor the database, so it can turn away malformed input before any costlier step.
 */
#include "SecretToken.h"

#include "Sodium.h"

#include <sodium.h>

namespace {

bool isBase64UrlCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

} // namespace

std::string SecretToken::generate()
{
    startSodium();
    unsigned char bytes[Bytes];
    randombytes_buf(bytes, sizeof bytes);
    // The length includes the terminating zero: 43 characters and one more, which lets the array
    // be returned as a string.
    char text[sodium_base64_ENCODED_LEN(Bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    sodium_memzero(bytes, sizeof bytes);
    return text;
}

bool SecretToken::isWellFormed(std::string_view token)
{
    if (token.size() != Length)
        return false;
    for (char c : token) {
        if (!isBase64UrlCharacter(c))
            return false;
    }
    // 256 bits leave the last character's two low bits zero: A, E, I, … (every fourth value).
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    // The loop above has admitted only characters of this alphabet, so the search always finds
    // one: E at 4 passes, B at 1 does not.
    return alphabet.find(token.back()) % 4 == 0;
}

std::string SecretToken::hash(std::string_view token)
{
    startSodium();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    // The digest may contain zero bytes, so its length is given explicitly.
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}
