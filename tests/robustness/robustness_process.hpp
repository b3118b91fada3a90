#pragma once
// Runs the real partyrun executable the way a player's machine would, optionally as an
// unprivileged user, and reports how it ended: exit code, killing signal and its output.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace robustness {

// How one run of the executable ended.
struct Outcome {
    int exit_code = -1;  // -1 when killed by a signal
    int signal = 0;      // the signal that ended it, 0 when it exited
    std::string output;  // standard output and standard error, interleaved as written
};

// Runs PARTYRUN_EXE with `args`. With `unprivileged`, a root caller first becomes "nobody",
// so file permissions hold; nullopt when that was impossible.
std::optional<Outcome> run_partyrun(const std::vector<std::string>& args, bool unprivileged = false);

// Runs PARTYRUN_EXE with `args` and SIGKILLs it `kill_after` after the start, unless it
// ended before; `signal` says which happened.
std::optional<Outcome> run_partyrun_killed(const std::vector<std::string>& args, std::chrono::microseconds kill_after);

// The output's lines, each with how often it appears.
std::vector<std::pair<std::string, int>> repeated_lines(const std::string& output);

}  // namespace robustness
