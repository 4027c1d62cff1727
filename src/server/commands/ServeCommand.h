#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct ServeOptions {
    std::filesystem::path Db;
    std::string Host = "127.0.0.1";
    std::uint16_t Port = 8080;
    std::filesystem::path Data;
    std::string BaseUrl;
    bool HideResults = false;
};

// Serves respondents and the practitioner until SIGINT or SIGTERM; returns the exit status.
// Throws CommandError, StorageError or what the transport cannot start with.
int runServe(const ServeOptions& options);
