#include "ServerCommands.h"

#include "ReportToolError.h"
#include "OpenStorage.h"

#include <cstdio>
#include <istream>
#include <sodium.h>

std::string practitionerPasswordHash(const std::string& password)
{
    if (sodium_init() < 0)
        throw ToolError("libsodium не запустилась");
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw ToolError("не хватило памяти, чтобы вычислить отпечаток пароля");
    return hash;
}

int runPassword(const PasswordOptions& options, std::istream& input)
{
    std::string password;
    std::getline(input, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty()) {
        throw ToolError("пустой пароль не принимается: передайте пароль одной строкой на стандартный ввод");
    }
    const std::string hash = practitionerPasswordHash(password);
    sodium_memzero(password.data(), password.size());
    openStorage(options.Db.string())->setPasswordHash(hash);
    std::fprintf(stderr, "kordinel-server: пароль сохранен; все прежние входы завершены\n");
    return 0;
}
