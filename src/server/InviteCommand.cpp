/*
 * Stores Count invitations under one name and prints a link for each; storage receives only the
 * token's hash, the link the token itself.
 */
#include "ServerCommands.h"

#include "ReportToolError.h"
#include "SqliteStorage.h"
#include "Token.h"

#include <cstdio>
#include <ctime>

int RunInvite(const InviteOptions& options)
{
    SqliteStorage storage(options.Db);
    std::string base = options.BaseUrl;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    for (int i = 0; i < options.Count; ++i) {
        const std::string token = Token::generate();
        storage.add(Token::hash(token), options.Name, std::time(nullptr));
        // A link is printed only once its invitation is stored.
        std::printf("%s/t/%s\n", base.c_str(), token.c_str());
    }
    // Buffered output may fail only here; the invitations stored above stay stored.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw ToolError("не удалось вывести ссылки");
    return 0;
}
