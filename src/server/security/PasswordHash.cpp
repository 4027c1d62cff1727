/*
 * Makes and checks password hashes with libsodium, starting the library before either. Each call
 * of `of` draws a new salt, so two hashes of one password differ and only `matches` can compare
 * them.
 */
#include "PasswordHash.h"

#include "SecurityError.h"
#include "Sodium.h"

#include <sodium.h>

std::string PasswordHash::of(const std::string& password)
{
    startSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw SecurityError("не хватило памяти, чтобы вычислить отпечаток пароля");
    return hash;
}

bool PasswordHash::matches(const std::string& hash, const std::string& password)
{
    if (hash.empty())
        return false;
    startSodium();
    // The costs come from the stored text, so hashes made with other limits still verify.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}
