/*
 * Starts the opener program as a child process for addresses that pass a scheme check, and keeps
 * the process ids until the children are collected. Each open and the destructor first collect
 * what has finished, without waiting for the rest.
 */
#include "engine/platform/opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine::platform {

bool openable_address(const std::string& a) {
    for (const char* scheme : {"https://", "http://", "mailto:"})
        if (a.rfind(scheme, 0) == 0 && a.size() > std::strlen(scheme)) return true;
    return false;
}

Opener::~Opener() { reap(); }

bool Opener::open(const std::string& address, std::string& error) {
    reap();
    if (program_.empty()) {
        error = "no opener program is set";
        return false;
    }
    if (!openable_address(address)) {
        error = "not an http, https or mailto address";
        return false;
    }
    // The argument array needs writable char pointers, hence local copies.
    std::string program = program_;
    std::string arg = address;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value here, not errno.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = "cannot start '" + program_ + "': " + std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

void Opener::reap() {
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        pid_t r = waitpid(children_[i], &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, so the entry goes too. Erasing
        // shifts the next id into place i, which therefore stays.
        if (r == children_[i] || (r < 0 && errno == ECHILD)) children_.erase(children_.begin() + long(i));
        else ++i;
    }
}

void Opener::wait_all() {
    for (pid_t pid : children_) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

}  // namespace engine::platform
