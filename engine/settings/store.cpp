#include "engine/settings/store.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "engine/settings/schema.hpp"
#include "engine/settings/sqlite_util.hpp"

namespace engine::settings {

using detail::Statement;
using detail::StatementUse;

struct Store::Impl {
    detail::Database db;  // declared first so the statements are finalized before it closes
    std::string path;     // empty in memory
    Statement get_stmt, has_stmt, upsert_stmt, remove_stmt, clear_stmt, list_stmt;

    WriteObserver on_write;
    RemoveObserver on_remove;
    ClearObserver on_clear;
    ProblemReporter report;
    mutable std::set<std::string> damaged_keys_reported;  // a damaged value is reported once, not per read

    std::string where() const { return path.empty() ? std::string("in-memory settings") : path; }

    void problem(const std::string& line) const {
        if (report)
            report(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    }

    // The value in column 0 as an int, or nullopt (reported once per key) for a damaged row.
    std::optional<int> readable_value(sqlite3_stmt* s, int column, const std::string& key) const {
        if (sqlite3_column_type(s, column) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, column);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return static_cast<int>(v);
        }
        if (damaged_keys_reported.insert(key).second) {
            const std::string shown = sqlite3_column_type(s, column) == SQLITE_INTEGER
                                          ? std::to_string(sqlite3_column_int64(s, column))
                                          : "a non-integer value";
            problem("settings: key '" + detail::printable(key) + "' in " + where() + " holds " + shown +
                    ", not a 32-bit integer; ignoring it");
        }
        return std::nullopt;
    }

    // Runs one write statement (its own transaction); a failure is reported as "could not <what()>".
    template <class What>
    void run_write(sqlite3_stmt* s, What what) const {
        if (!s) {
            problem("settings: could not " + what() + " (settings are unavailable)");
            return;
        }
        StatementUse use(s);
        if (sqlite3_step(s) != SQLITE_DONE)
            problem("settings: could not " + what() + " (" + detail::error_text(db.get()) + ")");
    }
};

namespace {

constexpr const char* kGetSql = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kHasSql = "SELECT 1 FROM settings WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kRemoveSql = "DELETE FROM settings WHERE key = ?1";
// One statement, so one transaction: every key goes or none does.
constexpr const char* kClearSql = "DELETE FROM settings";
constexpr const char* kListSql = "SELECT key, value FROM settings ORDER BY key";

// Whether a failure points at the file itself (move it aside) or at the moment (try again later).
OpenFailure classify(int rc, const std::string& path) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
            return OpenFailure::unavailable;
        case SQLITE_CANTOPEN: {
            // Cannot open an existing file: it is unreadable. Cannot create one: the directory's fault.
            std::error_code ec;
            return std::filesystem::exists(path, ec) ? OpenFailure::bad_file : OpenFailure::unavailable;
        }
        case SQLITE_IOERR:
            // Reads that fail are the file's fault; locks, shared memory and writes are the system's.
            return (rc == SQLITE_IOERR || rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ)
                       ? OpenFailure::bad_file
                       : OpenFailure::unavailable;
        default:
            return OpenFailure::bad_file;
    }
}

OpenResult failed(OpenFailure failure, std::string error) { return OpenResult{std::nullopt, failure, std::move(error)}; }

// A non-empty file without SQLite's magic header. Caught before SQLite opens it, because
// SQLite would otherwise rewrite or delete the -wal and -shm files beside it.
bool lacks_sqlite_header(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;  // missing or unreadable: SQLite decides
    char head[sizeof kMagic] = {};
    in.read(head, sizeof head);
    const auto got = static_cast<std::size_t>(in.gcount());
    return got > 0 && (got < sizeof head || std::memcmp(head, kMagic, sizeof kMagic) != 0);
}

// Turns on WAL and full syncs; a file system without WAL support keeps its journal, still durable.
int configure_durability(sqlite3* db) {
    int rc = SQLITE_OK;
    Statement wal = detail::prepare(db, "PRAGMA journal_mode = WAL", rc);
    if (!wal) return rc;
    rc = sqlite3_step(wal.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
    return detail::exec(db, "PRAGMA synchronous = FULL");
}

}  // namespace

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Store::~Store() = default;
Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;

OpenResult Store::open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    const bool in_memory = path.empty() || path == ":memory:";
    impl->path = in_memory ? std::string() : path;

    if (!in_memory && lacks_sqlite_header(path)) return failed(OpenFailure::bad_file, "file is not a database");

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(in_memory ? ":memory:" : path.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
    impl->db.reset(raw);
    sqlite3* db = raw;
    if (rc != SQLITE_OK) return failed(classify(rc, path), detail::error_text(db));

    sqlite3_busy_timeout(db, 1000);  // another instance of the game may be mid-write
    // The file is outside input: no writable schema tricks, no SQL functions defined in it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) return failed(OpenFailure::unavailable, "the file is read-only");

    const detail::FileCheck check = detail::check_file(db);
    if (check.rc != SQLITE_OK) return failed(classify(check.rc, path), check.problem);
    if (!check.problem.empty()) return failed(OpenFailure::bad_file, check.problem);

    if ((rc = configure_durability(db)) != SQLITE_OK) return failed(classify(rc, path), detail::error_text(db));
    if (check.empty && (rc = detail::create_schema(db)) != SQLITE_OK)
        return failed(classify(rc, path), detail::error_text(db));

    struct {
        Statement& slot;
        const char* sql;
    } statements[] = {{impl->get_stmt, kGetSql},       {impl->has_stmt, kHasSql},
                      {impl->upsert_stmt, kUpsertSql}, {impl->remove_stmt, kRemoveSql},
                      {impl->clear_stmt, kClearSql},   {impl->list_stmt, kListSql}};
    for (auto& s : statements) {
        s.slot = detail::prepare(db, s.sql, rc);
        if (!s.slot) return failed(classify(rc, path), detail::error_text(db));
    }
    return OpenResult{Store(std::move(impl)), OpenFailure::none, {}};
}

Store Store::open_in_memory() {
    OpenResult r = open(":memory:");
    if (r.store) return std::move(*r.store);
    // Only an out-of-memory failure gets here: a store without statements reads defaults and reports writes.
    auto impl = std::make_unique<Impl>();
    return Store(std::move(impl));
}

int Store::get(const std::string& key, int default_value) const {
    if (!impl_->get_stmt) return default_value;
    StatementUse use(impl_->get_stmt.get());
    detail::bind_key(use.get(), 1, key);
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) return impl_->readable_value(use.get(), 0, key).value_or(default_value);
    if (rc != SQLITE_DONE)
        impl_->problem("settings: could not read '" + detail::printable(key) + "' from " + impl_->where() + " (" +
                       detail::error_text(impl_->db.get()) + ")");
    return default_value;
}

void Store::set(const std::string& key, int value) {
    if (sqlite3_stmt* s = impl_->upsert_stmt.get()) {
        detail::bind_key(s, 1, key);
        sqlite3_bind_int(s, 2, value);
    }
    impl_->run_write(impl_->upsert_stmt.get(), [&] {
        return "save '" + detail::printable(key) + "' = " + std::to_string(value) + " in " + impl_->where();
    });
    impl_->damaged_keys_reported.erase(key);
    if (impl_->on_write) impl_->on_write(key, value);
}

void Store::remove(const std::string& key) {
    if (sqlite3_stmt* s = impl_->remove_stmt.get()) detail::bind_key(s, 1, key);
    impl_->run_write(impl_->remove_stmt.get(),
                     [&] { return "remove '" + detail::printable(key) + "' from " + impl_->where(); });
    impl_->damaged_keys_reported.erase(key);
    if (impl_->on_remove) impl_->on_remove(key);
}

bool Store::has(const std::string& key) const {
    if (!impl_->has_stmt) return false;
    StatementUse use(impl_->has_stmt.get());
    detail::bind_key(use.get(), 1, key);
    return sqlite3_step(use.get()) == SQLITE_ROW;
}

void Store::clear() {
    impl_->run_write(impl_->clear_stmt.get(), [&] { return "clear " + impl_->where(); });
    impl_->damaged_keys_reported.clear();
    if (impl_->on_clear) impl_->on_clear();
}

std::vector<std::pair<std::string, int>> Store::list() const {
    std::vector<std::pair<std::string, int>> out;
    if (!impl_->list_stmt) return out;
    StatementUse use(impl_->list_stmt.get());
    int rc;
    while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
        std::string key = detail::column_string(use.get(), 0);
        if (auto v = impl_->readable_value(use.get(), 1, key)) out.emplace_back(std::move(key), *v);
    }
    if (rc != SQLITE_DONE)
        impl_->problem("settings: could not list " + impl_->where() + " (" + detail::error_text(impl_->db.get()) +
                       ")");
    return out;
}

const std::string& Store::path() const { return impl_->path; }

void Store::set_write_observer(WriteObserver observer) { impl_->on_write = std::move(observer); }
void Store::set_remove_observer(RemoveObserver observer) { impl_->on_remove = std::move(observer); }
void Store::set_clear_observer(ClearObserver observer) { impl_->on_clear = std::move(observer); }
void Store::set_problem_reporter(ProblemReporter reporter) { impl_->report = std::move(reporter); }

}  // namespace engine::settings
