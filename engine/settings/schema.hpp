#pragma once
// The settings file's layout: one WITHOUT ROWID table (key TEXT PRIMARY KEY,
// value INTEGER) and schema version 1. Private to engine/settings.
#include <sqlite3.h>

#include <string>

namespace engine::settings::detail {

// The answer to "is this file one of ours?".
struct FileCheck {
    int rc = SQLITE_OK;   // SQLite's code when reading the file failed, else SQLITE_OK
    std::string problem;  // why the file cannot be used; empty when it can
    bool empty = false;   // a new file with no schema yet (create_schema makes it ours)
};

// Reads the file behind `db` (PRAGMA quick_check, then the schema) without writing to it.
FileCheck check_file(sqlite3* db);

// Creates the settings table in an empty file, in one transaction.
int create_schema(sqlite3* db);

}  // namespace engine::settings::detail
