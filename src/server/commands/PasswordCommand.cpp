/*
 * Takes one line of the input as the password, stores only its hash, and clears the string that
 * held the password once the hash is made.
 */
#include "PasswordCommand.h"

#include "CommandError.h"
#include "OpenStorage.h"
#include "PasswordHash.h"

#include <cstdio>
#include <istream>
#include <sodium.h>
#include <string>

int runPassword(const PasswordOptions& options, std::istream& input)
{
    std::string password;
    std::getline(input, password);
    // getline leaves the '\r' of a CRLF line in place; kept, it would become part of the password.
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty())
        throw CommandError("пустой пароль не принимается: передайте пароль одной строкой на стандартный ввод");
    const std::string hash = PasswordHash::of(password);
    sodium_memzero(password.data(), password.size());
    openStorage(options.Db.string())->setPasswordHash(hash);
    std::fprintf(stderr, "kordinel-server: пароль сохранен; все прежние входы завершены\n");
    return Success;
}
