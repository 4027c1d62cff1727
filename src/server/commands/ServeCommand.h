#pragma once

#include "ReportFolder.h"
#include "ToolReport.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

struct ServeOptions {
    std::filesystem::path Db;
    std::string Host = "127.0.0.1";
    std::uint16_t Port = 8080;
    std::filesystem::path Data;
    std::string BaseUrl;
    bool HideResults = false;
};

struct InviteOptions {
    std::filesystem::path Db;
    std::string Name;
    int Count = 1;
    std::string BaseUrl = "http://127.0.0.1:8080";
};

struct ExportOptions {
    std::filesystem::path Db;
    std::filesystem::path OutDir;
    std::filesystem::path Data;
    PngPictures Png = PngPictures::No;
    PdfPage Pdf = PdfPage::No;
    ExistingFiles Existing = ExistingFiles::Keep;
};

struct PasswordOptions {
    std::filesystem::path Db;
};

// The commands; each returns the exit status and throws ToolError or StorageError.
int runServe(const ServeOptions& options);
int runInvite(const InviteOptions& options);
int runExport(const ExportOptions& options);
// Reads the practitioner's password, one line, and stores its Argon2id hash, ending every session.
int runPassword(const PasswordOptions& options, std::istream& input);

// The password as the storage keeps it (crypto_pwhash_str); throws ToolError.
std::string practitionerPasswordHash(const std::string& password);
