#include "tests/robustness/robustness_process.hpp"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>

namespace robustness {

namespace {

constexpr int kCannotDropPrivileges = 125;
constexpr int kCannotExec = 126;
constexpr uid_t kNobody = 65534;

}  // namespace

std::optional<Outcome> run_partyrun(const std::vector<std::string>& args, bool unprivileged) {
    std::vector<std::string> argv_text{PARTYRUN_EXE};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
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
        if (unprivileged && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(kCannotDropPrivileges);
        ::execv(argv[0], argv.data());
        ::_exit(kCannotExec);
    }
    ::close(out[1]);
    Outcome outcome;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) outcome.output.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return std::nullopt;
    if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
        return outcome;
    }
    outcome.exit_code = WEXITSTATUS(status);
    if (outcome.exit_code == kCannotDropPrivileges && outcome.output.empty()) return std::nullopt;
    return outcome;
}

std::vector<std::pair<std::string, int>> repeated_lines(const std::string& output) {
    std::map<std::string, int> counts;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) ++counts[line];
    return {counts.begin(), counts.end()};
}

}  // namespace robustness
