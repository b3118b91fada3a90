#include "engine/settings/open_store.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/settings/schema.hpp"
#include "engine/settings/sqlite_util.hpp"

namespace engine::settings {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.db";
// SQLite's files that travel with the database: its write-ahead log, shared-memory index, rollback journal.
constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};

fs::path with_suffix(const fs::path& p, const std::string& suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// Counts a dangling symlink as present, so we never rename over anything.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

std::string errno_text(int err) { return std::error_code(err, std::generic_category()).message(); }

// Why files cannot be created in `dir`, found by creating one; nullopt when they can.
// (Permission bits alone would lie for root and for read-only mounts.)
std::optional<std::string> unwritable_reason(const fs::path& dir) {
    const fs::path probe = dir / (".settings-write-probe-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return errno_text(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

// A file: URI for SQLite, with the characters URIs reserve percent-encoded.
std::string file_uri(const fs::path& file, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + query;
}

// Copies the values of a readable but unwritable settings file into `into`; returns how many.
// First a normal read-only open; a WAL file in a read-only directory needs "immutable" instead.
std::size_t copy_saved_values(const fs::path& file, Store& into) {
    if (!present(file)) return 0;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(file_uri(file, query).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE, nullptr);
        detail::Database db(raw);
        if (rc != SQLITE_OK) continue;
        sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        const detail::FileCheck check = detail::check_file(raw);
        if (check.rc != SQLITE_OK) continue;
        if (!check.problem.empty() || check.empty) return 0;

        int prc = SQLITE_OK;
        detail::Statement s = detail::prepare(raw, "SELECT key, value FROM settings", prc);
        if (!s) continue;
        std::size_t copied = 0;
        while (sqlite3_step(s.get()) == SQLITE_ROW) {
            const sqlite3_int64 v = sqlite3_column_int64(s.get(), 1);
            if (sqlite3_column_type(s.get(), 1) != SQLITE_INTEGER || v != static_cast<int>(v)) continue;
            into.set(detail::column_string(s.get(), 0), static_cast<int>(v));
            ++copied;
        }
        return copied;
    }
    return 0;
}

// The in-memory fallback, with the one notice line that explains it.
OpenedStore in_memory(const std::string& problem, const fs::path* readable_file = nullptr) {
    Store store = Store::open_in_memory();
    const std::size_t loaded = readable_file ? copy_saved_values(*readable_file, store) : 0;
    const std::string start = loaded == 0 ? std::string("starting from defaults")
                              : loaded == 1 ? std::string("with the 1 saved value")
                                            : "with the " + std::to_string(loaded) + " saved values";
    return OpenedStore{std::move(store),
                       {"settings: " + problem + "; using in-memory settings " + start +
                        ", changes this run will not be saved"}};
}

OpenedStore open_or_fall_back(const std::optional<std::string>& data_dir) {
    std::optional<fs::path> dir;
    if (data_dir && !data_dir->empty())
        dir = fs::path(*data_dir);
    else
        dir = default_data_dir();
    if (!dir) return in_memory("no data directory ($XDG_DATA_HOME and $HOME are unset)");

    std::error_code ec;
    fs::create_directories(*dir, ec);
    if (!ec && !fs::is_directory(*dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) return in_memory("cannot create data directory " + dir->string() + " (" + ec.message() + ")");

    const fs::path file = *dir / kFileName;
    if (auto why = unwritable_reason(*dir))
        return in_memory("cannot write to data directory " + dir->string() + " (" + *why + ")", &file);

    OpenResult opened = Store::open(file.string());
    if (opened.store) return OpenedStore{std::move(*opened.store), {}};
    if (opened.failure == OpenFailure::unavailable)
        return in_memory("cannot use " + file.string() + " (" + opened.error + ")", &file);

    // The file itself is bad. Keep it (the player may want it back) and start a new one.
    const std::string bad = file.string() + " is not a valid settings database (" + opened.error + ")";
    std::string move_error;
    const auto moved = move_aside(file, move_error);
    if (!moved) return in_memory(bad + "; could not move it aside (" + move_error + ")");
    OpenResult fresh = Store::open(file.string());
    if (!fresh.store)
        return in_memory(bad + "; moved it to " + moved->string() + " but could not create a new one (" +
                         fresh.error + ")");
    return OpenedStore{std::move(*fresh.store),
                       {"settings: " + bad + "; moved it to " + moved->string() + " and started with defaults"}};
}

}  // namespace

std::optional<fs::path> default_data_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is invalid and must be ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "partyrun";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / "partyrun";
    return std::nullopt;
}

std::optional<fs::path> move_aside(const fs::path& file, std::string& error) {
    constexpr int kMaxAttempts = 10000;
    for (int n = 1; n <= kMaxAttempts; ++n) {
        const fs::path target = with_suffix(file, ".corrupt-" + std::to_string(n));
        bool taken = present(target);
        for (const char* s : kSiblings) taken = taken || present(with_suffix(target, s));
        if (taken) continue;

        std::error_code ec;
        fs::rename(file, target, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        for (const char* s : kSiblings) {
            const fs::path sibling = with_suffix(file, s);
            if (!present(sibling)) continue;
            fs::rename(sibling, with_suffix(target, s), ec);
            // A log left behind could be replayed into the new file: delete it rather than keep it there.
            if (ec) fs::remove(sibling, ec);
        }
        return target;
    }
    error = "no free .corrupt-N name";
    return std::nullopt;
}

OpenedStore open_in_data_dir(const std::optional<std::string>& data_dir) noexcept {
    try {
        return open_or_fall_back(data_dir);
    } catch (const std::exception& e) {
        return in_memory(std::string("could not open the settings (") + e.what() + ")");
    } catch (...) {
        return in_memory("could not open the settings (unknown error)");
    }
}

}  // namespace engine::settings
