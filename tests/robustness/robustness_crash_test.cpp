// Killing the game while it collects gold on the results screen never loses or tears the
// saved settings: after each SIGKILL the gold is either the balance from before the collect
// or the balance after it, and SQLite finds the file intact.
#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/settings/testing/raw_connection.hpp"
#include "tests/robustness/robustness_process.hpp"
#include "tests/robustness/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::settings::testing::RawConnection;

// PARTYRUN_CRASH_KILLS sets the number of kills (scripts/crash_soak.sh asks for many more).
int kill_count() {
    const char* env = std::getenv("PARTYRUN_CRASH_KILLS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 20;
}

int saved_gold(const fs::path& data) {
    const std::string v = RawConnection((data / "settings.db").string())
                              .query("SELECT value FROM settings WHERE key = 'whatgold'");
    return v.empty() ? -1 : std::stoi(v);
}

std::string integrity(const fs::path& data) {
    return RawConnection((data / "settings.db").string()).query("PRAGMA integrity_check");
}

class CrashWhileCollecting : public ::testing::Test {
protected:
    void SetUp() override {
        // A player who passed a first round: the results screen offers "WinCollect" after its count.
        std::ofstream(script()) << R"([{"t": 11, "click": "WinCollect"}, {"t": 11.5, "click": "WinCollect"}])";
    }
    fs::path data() const { return scratch_.path() / "data"; }
    fs::path script() const { return scratch_.path() / "collect.json"; }
    std::vector<std::string> results_run() const {
        return {"run", "--scene", "10", "--seconds", "12", "--set", "howmanywin=1",
                "--data-dir", data().string(), "--input", script().string()};
    }

    robustness::ScratchDir scratch_;
};

TEST_F(CrashWhileCollecting, GoldIsTheOldOrTheNewBalanceAfterEveryKill) {
    // One whole run: how long it takes and what one collect is worth.
    std::vector<std::string> first = results_run();
    first.insert(first.end(), {"--set", "whatgold=500"});
    const auto t0 = Clock::now();
    const auto whole = robustness::run_partyrun(first);
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->exit_code, 0) << whole->output;
    const int reward = saved_gold(data()) - 500;
    ASSERT_GT(reward, 0) << "the collect buttons paid nothing:\n" << whole->output;

    std::mt19937 random(13);
    // Most kills land in the last third of a run, where the collect's write happens.
    std::uniform_int_distribution<long> moment(long(wall.count()) / 3, long(wall.count()) * 11 / 10);
    int before = 0, after = 0;
    // On a busy machine later runs can be much slower (or faster) than the first one, so the
    // kills may all land on one side of the write; a few extra kills move towards the other.
    const long slowest = long(wall.count()) * 4;
    const int extra = 20;
    for (int kill = 0; kill < kill_count() + extra; ++kill) {
        long at = moment(random);
        if (kill >= kill_count()) {
            if (before > 0 && after > 0) break;
            at = after == 0 ? std::uniform_int_distribution<long>(long(wall.count()), slowest)(random)
                            : std::uniform_int_distribution<long>(long(wall.count()) / 10, long(wall.count()) / 3)(random);
        }
        const int old_gold = saved_gold(data());
        const auto run = robustness::run_partyrun_killed(results_run(), std::chrono::microseconds(at));
        ASSERT_TRUE(run);
        ASSERT_EQ(integrity(data()), "ok") << "kill " << kill;
        const int gold = saved_gold(data());
        ASSERT_THAT(gold, ::testing::AnyOf(old_gold, old_gold + reward)) << "kill " << kill << "\n" << run->output;
        (gold == old_gold ? before : after) += 1;
        if (run->signal == 0) {
            ASSERT_EQ(run->exit_code, 0) << run->output;
        }
    }
    // Both sides of the write were hit, or the kills missed the moment that matters.
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
    RecordProperty("kills_before_the_write", before);
    RecordProperty("kills_after_the_write", after);

    // The file still opens normally and the game goes on from the last balance.
    const int last = saved_gold(data());
    const auto again = robustness::run_partyrun(results_run());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->exit_code, 0) << again->output;
    EXPECT_EQ(saved_gold(data()), last + reward);
}

}  // namespace
