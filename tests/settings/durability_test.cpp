// A value is safe once set() returns: a child process writes and dies at once
// (exit, its own SIGKILL, the parent's SIGKILL); the parent reopens the file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/settings/open_store.hpp"
#include "engine/settings/store.hpp"
#include "tests/settings/temp_dir.hpp"

namespace {

using engine::settings::Store;
using settings_test::TempDir;

enum class Death { exits_at_once, kills_itself, killed_by_parent };

const char* name_of(Death d) {
    switch (d) {
        case Death::exits_at_once: return "exits_at_once";
        case Death::kills_itself: return "kills_itself";
        case Death::killed_by_parent: return "killed_by_parent";
    }
    return "?";
}

// Blocks until `count` bytes came through the pipe or it closed; returns how many came.
std::size_t read_full(int fd, void* buffer, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, static_cast<char*>(buffer) + got, count - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

TEST(settings_Durability, AValueSurvivesTheWriterDyingRightAfterSet) {
    for (Death death : {Death::exits_at_once, Death::kills_itself, Death::killed_by_parent}) {
        SCOPED_TRACE(name_of(death));
        TempDir dir;
        const std::string file = (dir.path() / "settings.db").string();
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            auto r = Store::open(file);
            if (!r.store) ::_exit(2);
            r.store->set("gold", 777);
            r.store->set("gold", 1250);
            r.store->set("round", 3);
            if (death == Death::exits_at_once) ::_exit(0);  // no destructors: the connection is never closed
            if (death == Death::kills_itself) ::raise(SIGKILL);
            const char done = 'k';
            (void)!::write(ready[1], &done, 1);
            ::pause();
            ::_exit(3);
        }
        ::close(ready[1]);
        if (death == Death::killed_by_parent) {
            char done = 0;
            EXPECT_EQ(read_full(ready[0], &done, 1), 1u);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(ready[0]);
        if (death == Death::exits_at_once)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        auto reopened = engine::settings::open_in_data_dir(dir.path().string());
        EXPECT_TRUE(reopened.notices.empty()) << reopened.notices.front();
        EXPECT_EQ(reopened.store.get("gold", 0), 1250);
        EXPECT_EQ(reopened.store.get("round", 0), 3);
    }
}

// Killed in the middle of a stream of writes: every acknowledged write is there, the
// file opens cleanly, and at most the one write in flight may be missing.
TEST(settings_Durability, KillDuringAWriteLoopLosesNoAcknowledgedWrite) {
    TempDir dir;
    const std::string file = (dir.path() / "settings.db").string();
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(acks[0]);
        auto r = Store::open(file);
        if (!r.store) ::_exit(2);
        for (int i = 1;; ++i) {
            r.store->set("counter", i);
            if (::write(acks[1], &i, sizeof i) != sizeof i) ::_exit(4);
        }
    }
    ::close(acks[1]);
    int last = 0;
    for (int seen = 0; seen < 40 && read_full(acks[0], &last, sizeof last) == sizeof last; ++seen) {
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (int more = 0; read_full(acks[0], &more, sizeof more) == sizeof more;) last = more;
    ::close(acks[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    ASSERT_GE(last, 40);

    auto reopened = engine::settings::open_in_data_dir(dir.path().string());
    EXPECT_TRUE(reopened.notices.empty()) << reopened.notices.front();
    const int stored = reopened.store.get("counter", -1);
    EXPECT_GE(stored, last);
    EXPECT_LE(stored, last + 1);
}

}  // namespace
