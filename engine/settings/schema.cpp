/*
 * Decides whether an open SQLite database is a settings file, and lays out the table in an empty
 * one. check_file runs its tests from general to specific: file integrity, the objects present,
 * the schema version, then the table's exact shape, and the first finding ends the check. A result
 * separates two kinds of trouble: a non-OK rc means SQLite could not do the reading, while an OK
 * rc with a problem text means the file was read but has the wrong content. Store::open relies on
 * that split to choose between moving a file aside and falling back to memory.
 */
#include "engine/settings/schema.hpp"

#include <strings.h>

#include <optional>
#include <string_view>

#include "engine/settings/sqlite_util.hpp"

// pragma_table_list (the WITHOUT ROWID flag) arrived in SQLite 3.37.
static_assert(SQLITE_VERSION_NUMBER >= 3037000, "the settings store needs SQLite 3.37 or newer");

namespace engine::settings::detail {
namespace {

// create_schema writes this number and check_file accepts no other once the table exists. Raising
// it without a migration would make existing version 1 files count as unknown, and they would be
// moved aside.
constexpr int kSchemaVersion = 1;

bool same_ignoring_case(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// The problem text is filled here too, so callers must test rc before they read problem as a
// verdict on the content. Call it before the connection is used again, since SQLite keeps only the
// latest error.
FileCheck sqlite_failure(sqlite3* db, int rc) { return FileCheck{rc, error_text(db), false}; }

FileCheck not_ours(std::string why) { return FileCheck{SQLITE_OK, std::move(why), false}; }

// Runs a query expected to give one integer; nullopt (with rc set) when it failed.
std::optional<sqlite3_int64> query_int(sqlite3* db, const char* sql, int& rc) {
    Statement s = prepare(db, sql, rc);
    if (!s) return std::nullopt;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        rc = SQLITE_OK;
        return sqlite3_column_int64(s.get(), 0);
    }
    // A query without rows leaves rc at SQLITE_OK, so callers can tell a missing row from a failed
    // read.
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return std::nullopt;
}

// "ok", or the first complaint of PRAGMA quick_check.
FileCheck quick_check(sqlite3* db) {
    int rc = SQLITE_OK;
    // The argument 1 stops the check at its first finding, which is all the message has room for.
    Statement s = prepare(db, "PRAGMA quick_check(1)", rc);
    if (!s) return sqlite_failure(db, rc);
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return sqlite_failure(db, rc);
    std::string verdict = column_string(s.get(), 0);
    if (verdict == "ok") return {};
    // The first line names the schema ("*** in database main ***"); the finding follows.
    constexpr std::string_view kHeading = "*** in database main ***";
    // "*** in database main ***", a newline and "Page 3: never used" become "Page 3: never used":
    // the heading is cut, the newline turns into a space and leading spaces are skipped.
    if (verdict.starts_with(kHeading)) verdict.erase(0, kHeading.size());
    for (char& c : verdict)
        if (c == '\n') c = ' ';
    const auto first = verdict.find_first_not_of(' ');
    return not_ours("integrity check failed: " + printable(first == std::string::npos ? verdict : verdict.substr(first)));
}

// The file's user objects (tables, indexes, views, triggers): only our table may be there.
FileCheck check_objects(sqlite3* db, bool& has_table) {
    int rc = SQLITE_OK;
    // In LIKE a bare _ matches any character, so it is escaped: only names that begin with
    // "sqlite_", which SQLite reserves for itself, are skipped, and a table called "sqlitex" is
    // still seen.
    Statement s = prepare(db,
                          "SELECT type, name FROM sqlite_schema "
                          "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                          rc);
    if (!s) return sqlite_failure(db, rc);
    has_table = false;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const std::string type = column_string(s.get(), 0);
        const std::string name = column_string(s.get(), 1);
        if (type == "table" && name == "settings") {
            has_table = true;
            continue;
        }
        // An extra trigger or view could change what reads and writes do, so one foreign object is
        // enough to refuse the file.
        return not_ours("unexpected " + printable(type) + " '" + printable(name) + "'");
    }
    if (rc != SQLITE_DONE) return sqlite_failure(db, rc);
    return {};
}

// The table's shape: WITHOUT ROWID, columns (key TEXT PRIMARY KEY, value INTEGER), binary keys.
FileCheck check_table(sqlite3* db) {
    int rc = SQLITE_OK;
    auto without_rowid = query_int(
        db, "SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = 'settings'", rc);
    // query_int gives nullopt both for a failure and for no row, so rc has to be tested first.
    if (rc != SQLITE_OK) return sqlite_failure(db, rc);
    if (!without_rowid || *without_rowid != 1) return not_ours("the settings table is not WITHOUT ROWID");

    Statement s = prepare(db, "SELECT name, type, pk FROM pragma_table_info('settings') ORDER BY cid", rc);
    if (!s) return sqlite_failure(db, rc);
    struct Column {
        const char* name;
        const char* type;
        int pk;
    };
    // Listed in column order. pk is the column's position in the primary key counted from 1, or 0
    // when it is not part of it.
    constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"value", "INTEGER", 0}};
    std::size_t seen = 0;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const std::string name = column_string(s.get(), 0);
        const std::string type = column_string(s.get(), 1);
        const int pk = sqlite3_column_int(s.get(), 2);
        // The bound is tested first, so a third column is refused before kExpected is indexed past
        // its end. Names must match exactly, types in any letter case.
        if (seen >= std::size(kExpected) || name != kExpected[seen].name ||
            !same_ignoring_case(type.c_str(), kExpected[seen].type) || pk != kExpected[seen].pk)
            return not_ours("unexpected column '" + printable(name) + "' in the settings table");
        ++seen;
    }
    if (rc != SQLITE_DONE) return sqlite_failure(db, rc);
    // Catches a table that ends early: with only the key column, seen stops at 1 instead of 2.
    if (seen != std::size(kExpected)) return not_ours("the settings table lacks its columns");

    // A NOCASE key column would quietly merge "Gold" and "gold".
    const char* collation = nullptr;
    rc = sqlite3_table_column_metadata(db, "main", "settings", "key", nullptr, &collation, nullptr, nullptr,
                                       nullptr);
    if (rc != SQLITE_OK) return sqlite_failure(db, rc);
    if (!same_ignoring_case(collation, "BINARY")) return not_ours("the settings keys are not case-sensitive");
    return {};
}

}  // namespace

FileCheck check_file(sqlite3* db) {
    if (FileCheck c = quick_check(db); c.rc != SQLITE_OK || !c.problem.empty()) return c;

    bool has_table = false;
    if (FileCheck c = check_objects(db, has_table); c.rc != SQLITE_OK || !c.problem.empty()) return c;

    int rc = SQLITE_OK;
    const auto version = query_int(db, "PRAGMA user_version", rc);
    if (!version) return sqlite_failure(db, rc == SQLITE_OK ? SQLITE_ERROR : rc);
    if (!has_table) {
        // A non-zero version means some program has already marked this file, so it is not treated
        // as new.
        if (*version != 0) return not_ours("schema version " + std::to_string(*version) + " without a settings table");
        // Not a problem: the empty flag tells Store::open to call create_schema next.
        return FileCheck{SQLITE_OK, {}, true};
    }
    if (*version != kSchemaVersion) return not_ours("unknown schema version " + std::to_string(*version));
    return check_table(db);
}

int create_schema(sqlite3* db) {
    // user_version lives in the file header, so it commits with the table.
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE settings (key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
        "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
        "COMMIT;";
    const int rc = exec(db, sql.c_str());
    // sqlite3_exec stops at the first failing statement, which can leave the transaction open.
    // Autocommit is off only inside a transaction, so no ROLLBACK is sent when BEGIN itself
    // failed. The first error code is the one returned.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    return rc;
}

}  // namespace engine::settings::detail
