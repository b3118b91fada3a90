#pragma once
// Owners and small helpers for SQLite handles. Private to engine/settings.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace engine::settings::detail {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Resets a statement and drops its bindings when a use of it ends, whatever the path.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_;
};

// The connection's last error message, e.g. "file is not a database".
std::string error_text(sqlite3* db);
// Prepares fixed SQL text (never text built from keys or other input).
Statement prepare(sqlite3* db, const char* sql, int& rc);
// Runs fixed SQL that returns no rows; returns the SQLite result code.
int exec(sqlite3* db, const char* sql);
// Binds a key as text, embedded NULs and all.
int bind_key(sqlite3_stmt* s, int index, std::string_view key);
// Reads a text column as a std::string, embedded NULs and all.
std::string column_string(sqlite3_stmt* s, int column);
// Text from a file (keys, table names) made safe for a one-line message:
// control characters become '?', long text is cut.
std::string printable(std::string_view text);

}  // namespace engine::settings::detail
