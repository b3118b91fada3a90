#pragma once
// Starts the system's opener program (xdg-open by default) on one address, with the
// address as its single argument and no shell in between, so nothing in the address
// is ever interpreted. Finished children are collected without blocking.
#include <string>
#include <vector>

#include <sys/types.h>

namespace engine::platform {

class Opener {
public:
    explicit Opener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~Opener();
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;

    const std::string& program() const { return program_; }
    // Starts `program address`; false with the reason in `error`. Only http, https and mailto
    // addresses are opened, and none that could read as an option.
    bool open(const std::string& address, std::string& error);
    // Collects children that have finished (never waits).
    void reap();
    // Waits for every started child (tests).
    void wait_all();
    size_t running() const { return children_.size(); }

private:
    std::string program_;
    std::vector<pid_t> children_;
};

// True for the address kinds the opener accepts.
bool openable_address(const std::string& address);

}  // namespace engine::platform
