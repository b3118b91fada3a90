/*
 * Starts the executable in a forked child whose output streams share one pipe, drains that pipe,
 * and turns the wait status into an Outcome. Both run functions call launch and then finish, and
 * differ in whether a deadline is passed. finish must run once per launched child, because it
 * closes the read end and reaps the process. An empty result means the run could not be carried
 * out; a crash or a failed exec still yields an Outcome.
 */
#include "tests/robustness/robustness_process.hpp"

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace robustness {

namespace {

// The child reports set-up failures through its exit status. finish turns 125 into nullopt, while
// 126 reaches the caller as an ordinary exit code.
constexpr int kCannotDropPrivileges = 125;
constexpr int kCannotExec = 126;
constexpr uid_t kNobody = 65534;

}  // namespace

namespace {

struct Child {
    pid_t pid = -1;
    int output = -1;  // read end of the child's standard output and error
};

std::optional<Child> launch(const std::vector<std::string>& args, bool unprivileged) {
    std::vector<std::string> argv_text{PARTYRUN_EXE};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    // These pointers refer into argv_text, so it must not change or go out of scope before execv.
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(out[0]);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[1]);
        // Groups and gid go first: once setuid succeeds, the process may no longer change them.
        if (unprivileged && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(kCannotDropPrivileges);
        ::execv(argv[0], argv.data());
        ::_exit(kCannotExec);
    }
    ::close(out[1]);
    return Child{child, out[0]};
}

// Reads the child's output until it closes; past `deadline` the child is killed first.
// The child is reaped only at the end, so its pid cannot be reused before the kill.
std::optional<Outcome> finish(const Child& c, std::optional<std::chrono::steady_clock::time_point> deadline) {
    Outcome outcome;
    char buffer[4096];
    bool killed = false;
    for (;;) {
        int wait_ms = -1;
        if (deadline && !killed) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            // Clamped at 0 because a negative timeout would make poll wait forever.
            wait_ms = int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
            // Below a millisecond poll cannot wait: spin on the clock instead.
            if (wait_ms == 0 && std::chrono::steady_clock::now() < *deadline) continue;
        }
        pollfd p{c.output, POLLIN, 0};
        const int ready = ::poll(&p, 1, wait_ms);
        if (ready == 0) {
            ::kill(c.pid, SIGKILL);
            // From here the timeout stays at -1, so the loop drains what is left in the pipe until
            // it closes.
            killed = true;
            continue;
        }
        if (ready < 0) continue;
        const ssize_t n = ::read(c.output, buffer, sizeof buffer);
        if (n <= 0) break;
        outcome.output.append(buffer, std::size_t(n));
    }
    ::close(c.output);
    int status = 0;
    if (::waitpid(c.pid, &status, 0) != c.pid) return std::nullopt;
    if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
        return outcome;
    }
    outcome.exit_code = WEXITSTATUS(status);
    // A failed privilege drop happens before exec and prints nothing, so 125 with output is the
    // program's own exit code.
    if (outcome.exit_code == kCannotDropPrivileges && outcome.output.empty()) return std::nullopt;
    return outcome;
}

}  // namespace

std::optional<Outcome> run_partyrun(const std::vector<std::string>& args, bool unprivileged) {
    const auto child = launch(args, unprivileged);
    if (!child) return std::nullopt;
    return finish(*child, std::nullopt);
}

std::optional<Outcome> run_partyrun_killed(const std::vector<std::string>& args, std::chrono::microseconds kill_after) {
    // Taken before the fork, so process start-up counts towards kill_after.
    const auto start = std::chrono::steady_clock::now();
    const auto child = launch(args, false);
    if (!child) return std::nullopt;
    return finish(*child, start + kill_after);
}

std::vector<std::pair<std::string, int>> repeated_lines(const std::string& output) {
    // The map sorts by text, so the result is not in output order: "b\na\nb\n" gives {a, 1}, {b,
    // 2}.
    std::map<std::string, int> counts;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) ++counts[line];
    return {counts.begin(), counts.end()};
}

}  // namespace robustness
