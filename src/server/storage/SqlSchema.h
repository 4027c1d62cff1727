#pragma once

#include <array>

// The tables of the respondents' store. Each step brings the schema from the version before it to
// its own number (its index + 1), written for SQLite; other engines translate the column types. A
// database carries its version, and the steps it lacks run when it is opened.
struct SqlSchema {
    static constexpr std::array Steps = {
        R"(CREATE TABLE respondents (
             id INTEGER PRIMARY KEY,
             token_hash BLOB NOT NULL UNIQUE,
             name TEXT NOT NULL,
             created_at INTEGER NOT NULL,
             started INTEGER NOT NULL DEFAULT 0,
             answers TEXT NOT NULL,
             cur_question INTEGER NOT NULL,
             max_question INTEGER NOT NULL,
             cur_block INTEGER NOT NULL,
             intro_shown INTEGER NOT NULL,
             finished_at INTEGER NOT NULL DEFAULT 0,
             finished_date TEXT NOT NULL DEFAULT '',
             revision INTEGER NOT NULL DEFAULT 0);
           CREATE INDEX respondents_finished ON respondents (finished_at, id) WHERE finished_at > 0;)",
        R"(CREATE TABLE settings (
             name TEXT PRIMARY KEY,
             value TEXT NOT NULL);
           CREATE TABLE sessions (
             token_hash BLOB PRIMARY KEY,
             form_token TEXT NOT NULL,
             expires_at INTEGER NOT NULL);
           CREATE TABLE failed_logins (
             address TEXT NOT NULL,
             at INTEGER NOT NULL);
           CREATE INDEX failed_logins_address ON failed_logins (address, at);)",
        // The list's pages: a name's search key, and an index of ids for each state, so that a
        // page of one state is found without walking past the others.
        R"(ALTER TABLE respondents ADD COLUMN name_key TEXT NOT NULL DEFAULT '';
           CREATE INDEX IF NOT EXISTS respondents_new ON respondents (id) WHERE started = 0;
           CREATE INDEX IF NOT EXISTS respondents_started ON respondents (id) WHERE started <> 0 AND finished_at = 0;
           CREATE INDEX IF NOT EXISTS respondents_done ON respondents (id) WHERE finished_at > 0;)",
    };
    static constexpr int Version = int(Steps.size());
    // The step that adds the names' search keys, which the stored names then need filled in.
    static constexpr int NameKeysVersion = 3;
};
