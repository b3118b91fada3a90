#pragma once
// Opening the player's settings file so that the game always starts: a bad
// file is moved aside and replaced, an unwritable place gives an in-memory store.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings/store.hpp"

namespace engine::settings {

// A usable store and what went wrong on the way to it.
struct OpenedStore {
    Store store;                       // persistent unless a notice says otherwise
    std::vector<std::string> notices;  // one line per problem, each naming the file or directory and the reason
};

// $XDG_DATA_HOME/partyrun (when set to an absolute path), else $HOME/.local/share/partyrun;
// nullopt when neither variable is usable.
std::optional<std::filesystem::path> default_data_dir();

// Opens `<dir>/settings.db`, dir = `data_dir` or default_data_dir(), creating both as needed.
// Never throws.
OpenedStore open_in_data_dir(const std::optional<std::string>& data_dir) noexcept;

// Renames `file` to the first free `<file>.corrupt-N` (N from 1), with its -wal, -shm and
// -journal siblings beside it; returns the new name, or nullopt with `error` set.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& file, std::string& error);

}  // namespace engine::settings
