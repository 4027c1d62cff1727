/*
 * Declares the server's commands, each taking its settings as a plain struct whose defaults stand
 * for whatever the caller leaves unset.
 */
#pragma once

#include "ToolReport.h"

#include <cstdint>
#include <filesystem>
#include <string>

enum class ReplaceFiles { No, Yes };

struct ServeOptions {
    std::filesystem::path Db;
    std::string Host = "127.0.0.1";
    // 0 takes any free port; RunServe prints the port actually bound.
    std::uint16_t Port = 8080;
    std::filesystem::path Data;
    std::string BaseUrl;
    bool HideResults = false;
};

struct InviteOptions {
    std::filesystem::path Db;
    std::string Name;
    // Zero or less stores and prints no invitation, yet RunInvite still returns 0.
    int Count = 1;
    std::string BaseUrl = "http://127.0.0.1:8080";
};

struct ExportOptions {
    std::filesystem::path Db;
    std::filesystem::path OutDir;
    std::filesystem::path Data;
    PngPictures Png = PngPictures::No;
    PdfPage Pdf = PdfPage::No;
    ReplaceFiles Replace = ReplaceFiles::No;
};

// The three commands; each returns the exit status and throws ToolError or StorageError.
int RunServe(const ServeOptions& options);
int RunInvite(const InviteOptions& options);
int RunExport(const ExportOptions& options);
