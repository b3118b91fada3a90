/*
 * Runs raw SQL over one SQLite handle that lives as long as the object, and turns failures into
 * error text or an empty result.
 */
#include "engine/settings/testing/raw_connection.hpp"

#include <sqlite3.h>

namespace engine::settings::testing {

RawConnection::RawConnection(const std::string& path) {
    // The result code is dropped here; a failed open shows up as error text from the first exec().
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
}

RawConnection::~RawConnection() { sqlite3_close_v2(db_); }

std::string RawConnection::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return {};
    std::string text = error ? error : sqlite3_errmsg(db_);
    // SQLite allocated this text, so it must be freed by SQLite, after the copy above; null is
    // fine.
    sqlite3_free(error);
    return text.empty() ? "error" : text;
}

std::string RawConnection::query(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (text) out.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_finalize(s);
    return out;
}

}  // namespace engine::settings::testing
