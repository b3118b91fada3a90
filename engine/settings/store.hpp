#pragma once
// The saved settings: integer values under case-sensitive string keys, kept in
// an SQLite file. Every write is its own durable transaction, so a value that
// set() has returned from survives the process being killed. One thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/prefs.hpp"

namespace engine::settings {

// Why Store::open failed, which decides what the caller does with the file.
enum class OpenFailure {
    none,         // opened
    bad_file,     // not a usable settings database (garbage, other schema, failed check): move it aside
    unavailable,  // fine as far as we know but not usable now (read-only, locked, disk full)
};

struct OpenResult;

// Persistent settings on one SQLite file (or in memory).
class Store : public Prefs {
public:
    // Called after every set() with the key and value (the trace logs "pref").
    using WriteObserver = std::function<void(const std::string& key, int value)>;
    // Called after every remove().
    using RemoveObserver = std::function<void(const std::string& key)>;
    // Called after every clear() (the trace logs "prefs_cleared").
    using ClearObserver = std::function<void()>;
    // Receives one line per problem met while running (failed write, damaged value).
    using ProblemReporter = std::function<void(const std::string& line)>;

    // Opens or creates the settings file at `path` (":memory:" for none); never throws.
    static OpenResult open(const std::string& path);
    // A store that lives in memory only: the fallback when no file can be used.
    static Store open_in_memory();

    ~Store() override;
    // Movable, not copyable; a moved-from store may only be destroyed or assigned to.
    Store(Store&&) noexcept;
    Store& operator=(Store&&) noexcept;

    // The stored value, or `default_value` when the key is missing or its stored value is unusable.
    int get(const std::string& key, int default_value) const;
    // Stores the value durably (one transaction) before returning.
    void set(const std::string& key, int value);
    // Deletes one key (one transaction); a missing key is fine.
    void remove(const std::string& key);
    // True when the key has a stored row.
    bool has(const std::string& key) const;
    // Deletes every key in one transaction.
    void clear();
    // Every readable key and value, sorted by key bytes.
    std::vector<std::pair<std::string, int>> list() const;

    // The file behind the store; empty for an in-memory store.
    const std::string& path() const;
    // False for an in-memory store: nothing outlives the process.
    bool persistent() const { return !path().empty(); }

    // Observers run after the operation, also when its write failed (the failure is reported too).
    void set_write_observer(WriteObserver observer);
    void set_remove_observer(RemoveObserver observer);
    void set_clear_observer(ClearObserver observer);
    // Replaces the default reporter, which writes to standard error.
    void set_problem_reporter(ProblemReporter reporter);

    // The engine's Prefs interface, so the world can use the store directly.
    int get_int(const std::string& key, int default_value) const override { return get(key, default_value); }
    void set_int(const std::string& key, int value) override { set(key, value); }
    bool has_key(const std::string& key) const override { return has(key); }
    void delete_all() override { clear(); }

private:
    struct Impl;
    explicit Store(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The outcome of Store::open: a store, or the failure and its reason.
struct OpenResult {
    std::optional<Store> store;
    OpenFailure failure = OpenFailure::none;
    std::string error;  // SQLite's or our reason, e.g. "file is not a database"
};

}  // namespace engine::settings
