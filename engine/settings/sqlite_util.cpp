/*
 * Small wrappers that the settings code uses to prepare, run and read SQLite statements and to
 * build its messages.
 */
#include "engine/settings/sqlite_util.hpp"

namespace engine::settings::detail {

std::string error_text(sqlite3* db) {
    // sqlite3_open_v2 leaves a null handle when it cannot allocate the connection.
    if (!db) return "out of memory";
    const char* msg = sqlite3_errmsg(db);
    return msg ? msg : "unknown error";
}

Statement prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* s = nullptr;
    // The persistent flag hints that the statement will be kept for long, as Store does with its
    // own.
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return Statement(s);
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int bind_key(sqlite3_stmt* s, int index, std::string_view key) {
    // SQLITE_STATIC: the key outlives the statement's use, which ends before the caller returns.
    return sqlite3_bind_text64(s, index, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string column_string(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    // Asked for after the text, because fetching the text may convert the value and change its
    // length.
    const int bytes = sqlite3_column_bytes(s, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

std::string printable(std::string_view text) {
    constexpr std::size_t kMaxChars = 80;
    std::string out;
    for (char c : text.substr(0, kMaxChars)) {
        const auto u = static_cast<unsigned char>(c);
        // Compared as unsigned, so UTF-8 bytes from 0x80 up are kept instead of looking negative.
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (text.size() > kMaxChars) out += "...";
    return out;
}

}  // namespace engine::settings::detail
