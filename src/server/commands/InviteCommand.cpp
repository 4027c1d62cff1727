#include "InviteCommand.h"

#include "BaseUrl.h"
#include "CommandError.h"
#include "OpenStorage.h"
#include "SecretToken.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

int runInvite(const InviteOptions& options)
{
    const std::unique_ptr<SqlStorage> storage = openStorage(options.Db.string());
    const std::string base = trimmedBaseUrl(options.BaseUrl);
    std::vector<std::string> tokens;
    std::vector<std::string> hashes;
    for (int i = 0; i < options.Count; ++i) {
        tokens.push_back(SecretToken::generate());
        hashes.push_back(SecretToken::hash(tokens.back()));
    }
    // One transaction for all: one flush instead of one per link. The links are printed only once
    // their invitations are stored.
    storage->addAll(hashes, options.Name, std::time(nullptr));
    for (const std::string& token : tokens)
        std::printf("%s/t/%s\n", base.c_str(), token.c_str());
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw CommandError("не удалось вывести ссылки");
    return Success;
}
