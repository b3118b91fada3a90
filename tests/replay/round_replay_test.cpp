// A tournament played by the autopilot and recorded round by round; a recorded
// round played back gives the trace the round wrote, line for line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/frame_loop.hpp"
#include "app/replay_player.hpp"
#include "app/replay_recorder.hpp"
#include "engine/runtime/runtime.hpp"
#include "game/flow/autopilot.hpp"

namespace {

namespace fs = std::filesystem;

// Records a whole tournament in a child process, then replays its last round in the parent and
// compares the two traces line by line. The child's memory is lost when it exits, so it hands over
// its results as files in the scratch directory: the trace in original.jsonl and the replay paths
// in files.txt. play_tournament loads both into lines and files, so it has to run before slice or
// any use of files.
std::vector<std::string> read_lines(const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class RoundReplay : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("partyrun-roundreplay-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        assets = std::getenv("PARTYRUN_ASSETS") ? std::getenv("PARTYRUN_ASSETS") : "assets";
    }
    void TearDown() override { fs::remove_all(dir); }

    // One tournament from the menu's Play, recorded; every trace line kept. It runs in a child
    // process: object handles are numbered process-wide and some trace events carry them, so the
    // original and its replay each start from the same numbering (the fork's copy of it).
    void play_tournament(uint64_t seed) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // _exit ends the child here, without returning into the test framework or running the
        // fixture's TearDown, which would delete the directory the parent is about to read.
        if (child == 0) ::_exit(record(seed) ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the recorded tournament failed";
        lines = read_lines(dir / "original.jsonl");
        for (auto& f : read_lines(dir / "files.txt")) files.push_back(f);
    }
    // Runs in the child, where a failed test assertion would not reach the parent, so it reports
    // by return value, which becomes the exit code.
    bool record(uint64_t seed) {
        engine::RunOptions o;
        o.assets_root = assets;
        o.data_dir = (dir / "data").string();
        o.seed = seed;
        o.set_prefs = {{"whatgold", 70}};
        o.trace_file = (dir / "original.jsonl").string();
        std::string error;
        auto rt = engine::Runtime::create(o, error);
        if (!rt) return false;
        engine::World& w = rt->world();
        app::RoundRecorder recorder(*rt, seed, dir / "data" / "replays", "");
        if (!rt->start_scene(0, error)) return false;
        game::AutoPilot pilot(w);
        // The run starts in scene 0, so being there means the tournament is over only once another
        // scene has been active; without this flag the loop would stop at once.
        bool left_menu = false;
        app::FrameHooks hooks;
        hooks.before_frame = [&] { pilot.tick(); };
        hooks.about_to_run = [&](float u) { recorder.before_frame(u); };
        hooks.after_frame = [&] {
            recorder.after_frame();
            left_menu |= w.active_scene_index() != 0;
            return false;
        };
        // The cap is 72000 frames, 20 minutes at 60 per second, so a stuck run still ends. If it
        // ends outside scene 0, the check below makes the recording fail.
        hooks.keep_going = [&] { return !(left_menu && w.active_scene_index() == 0) && w.time().frame < 60 * 60 * 20; };
        if (!app::run_headless_frames(*rt, hooks) || w.active_scene_index() != 0) return false;
        std::ofstream list(dir / "files.txt");
        for (auto& f : recorder.files()) list << f.string() << "\n";
        return true;
    }
    // The original run's lines of frames from..to-1 (every line starts {"t":..,"f":N,).
    std::vector<std::string> slice(uint64_t from, uint64_t to) const {
        std::vector<std::string> out;
        for (auto& l : lines) {
            // Skips the 4 characters of "f": and reads digits up to the comma, so a line starting
            // {"t":1.5,"f":90, gives 90.
            uint64_t f = std::stoull(l.substr(l.find("\"f\":") + 4));
            if (f >= from && f < to) out.push_back(l);
        }
        return out;
    }
    fs::path dir;
    std::string assets;
    std::vector<std::string> lines;
    std::vector<fs::path> files;
};

TEST_F(RoundReplay, EveryRoundIsRecordedAndTheLastReplaysToTheSameTrace) {
    play_tournament(1);
    // An ASSERT that fails inside play_tournament leaves only that function, so this check is what
    // stops the test when nothing was recorded.
    ASSERT_FALSE(files.empty());
    for (auto& f : files) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_LT(fs::file_size(files.back()), 200u * 1024) << "a replay file stays small";
    for (auto& e : fs::directory_iterator(files.back().parent_path()))
        EXPECT_NE(e.path().extension(), ".inputlog") << "the run's input log leaves with the run: " << e.path();

    std::string error;
    auto player = app::ReplayPlayer::open(files.back(), assets, error);
    ASSERT_TRUE(player) << error;
    // A copy, because the header is still needed after the player is destroyed.
    const app::ReplayHeader h = player->header();
    EXPECT_GE(h.level, 1);
    EXPECT_LE(h.level, 9);
    EXPECT_LT(h.round_start, h.decided);
    EXPECT_LE(h.decided, h.round_end);
    // Uses the same bounds as the slice of the original below, so the two traces cover the same
    // frames.
    ASSERT_TRUE(player->trace_to(dir / "replay.jsonl", h.round_start, h.round_end, error)) << error;
    while (!player->done()) ASSERT_TRUE(player->step()) << player->world().error();
    std::string difference;
    EXPECT_TRUE(player->matches(difference)) << difference;
    EXPECT_EQ(player->world().prefs().get_int("whatgold", 0) >= 70, true);
    // Destroys the player before its trace is read, so output it may still hold is written out.
    player.reset();

    std::vector<std::string> replayed = read_lines(dir / "replay.jsonl"), original = slice(h.round_start, h.round_end);
    ASSERT_FALSE(original.empty());
    // Equal sizes must be established first, since the loop indexes both vectors by the length of
    // one.
    ASSERT_EQ(replayed.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) ASSERT_EQ(replayed[i], original[i]) << "line " << i;
}

}  // namespace
