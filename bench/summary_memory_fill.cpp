// The database of bench/summary_memory.sh: an SQLite file of N invitations, every one finished,
// and a practitioner's session of eight hours, whose cookie is printed.
// Usage: bench_summary_memory_fill FILE N
#include "InvitationsFill.h"
#include "SqliteStorage.h"
#include "Token.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_summary_memory_fill FILE N\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const std::filesystem::path file = argv[1];
    const std::int64_t now = std::time(nullptr);
    SqliteStorage storage(file);
    fillInvitations(file, std::atoll(argv[2]), now, Finished::All);
    const std::string token = Token::generate();
    storage.addSession({Token::hash(token), Token::generate(), now + 8 * 60 * 60});
    std::printf("kordinel-session=%s\n", token.c_str());
    return 0;
}
