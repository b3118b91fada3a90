#pragma once
// A bare SQLite connection for tests that build foreign, damaged or locked
// settings files. Not for engine code: the engine goes through Store.
#include <string>

struct sqlite3;

namespace engine::settings::testing {

// One connection to `path`, closed on destruction.
class RawConnection {
public:
    explicit RawConnection(const std::string& path);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Runs SQL (several statements allowed); returns SQLite's error text, empty on success.
    std::string exec(const std::string& sql);
    // The first column of the first row as text; empty when there is no row or on error.
    std::string query(const std::string& sql);

private:
    sqlite3* db_ = nullptr;
};

}  // namespace engine::settings::testing
