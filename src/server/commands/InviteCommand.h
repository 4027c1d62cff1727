#pragma once

#include <filesystem>
#include <string>

struct InviteOptions {
    // How many links one command makes at most: enough for a whole organisation at once, in one
    // transaction. The practitioner's form makes far fewer (PractitionerDesk::MaxInvitationsPerForm).
    static constexpr int MaxCount = 100000;

    std::filesystem::path Db;
    std::string Name;
    int Count = 1;
    std::string BaseUrl = "http://127.0.0.1:8080";
};

// Stores Count invitations in one transaction, then prints their links, one a line; returns the
// exit status. Throws CommandError or StorageError.
int runInvite(const InviteOptions& options);
