// Replay files refuse what they cannot play back faithfully.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/replay_file.hpp"
#include "app/replay_player.hpp"

namespace {

namespace fs = std::filesystem;

// Writes replay files into a scratch directory and checks that intact ones read back equal, while
// altered, cut, foreign or other-build ones are refused with a fitting message. SetUp prepares a
// replay stamped with the build and fingerprint of the current assets, and most tests write it,
// some after changing it first. The directory name holds the process id and test name, so tests
// running in parallel do not share files.
class ReplayFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("partyrun-replayfile-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        assets = std::getenv("PARTYRUN_ASSETS") ? std::getenv("PARTYRUN_ASSETS") : "assets";
        replay.header.build = app::version_string(assets);
        replay.header.fingerprint = app::content_fingerprint(assets);
        replay.header.prefs = {{"whatgold", 120}, {"currentint", 3}};
        replay.header.level = 3;
        replay.header.round_start = 400;
        replay.header.round_end = 4000;
        // The length is given because the data ends in a zero byte: built from the bare literal,
        // the string would stop there and hold 6 bytes instead of 7.
        replay.frames = std::string("\x01\x01\x89\x88\x88\x3c\x00", 7);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Reads in binary so that files can be compared and altered byte for byte. A file that cannot
    // be opened gives an empty string.
    std::string bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string assets;
    app::Replay replay;
};

TEST_F(ReplayFile, WhatIsWrittenIsReadBack) {
    std::string error;
    ASSERT_TRUE(app::write_replay(dir / "r.replay", replay, error)) << error;
    app::Replay back;
    ASSERT_TRUE(app::read_replay(dir / "r.replay", replay.header.fingerprint, back, error)) << error;
    EXPECT_EQ(back.frames, replay.frames);
    EXPECT_EQ(back.header.prefs, replay.header.prefs);
    EXPECT_EQ(back.header.round_end, 4000u);
}

// A long run's input log is copied from its file in blocks: the file written is the same as one
// written from the whole log in memory, across block edges too.
TEST_F(ReplayFile, AnInputLogFileAndATailWriteTheSameFileAsTheWholeLogInMemory) {
    std::string logged;
    // The pattern repeats after 251 bytes, a prime, so it does not line up with power-of-two
    // blocks, and a block lost, repeated or swapped would show. The largest product, 204799 *
    // 7919, is about 1.62 billion and still fits an int.
    for (int i = 0; i < 200 * 1024; ++i) logged.push_back(char((i * 7919) % 251));
    // The temporary stream closes at the end of this statement, so the log is complete on disk
    // before write_replay opens it.
    std::ofstream(dir / "run.inputlog", std::ios::binary) << logged;
    // A copy, since replay.frames is overwritten with the whole log below and the tail is needed
    // again after that.
    const std::string tail = replay.frames;
    std::string error;
    ASSERT_TRUE(app::write_replay(dir / "pieces.replay", replay.header, app::FramePieces{dir / "run.inputlog", tail}, error))
        << error;
    replay.frames = logged + tail;
    ASSERT_TRUE(app::write_replay(dir / "whole.replay", replay, error)) << error;
    EXPECT_EQ(bytes(dir / "pieces.replay"), bytes(dir / "whole.replay"));
    app::Replay back;
    ASSERT_TRUE(app::read_replay(dir / "pieces.replay", replay.header.fingerprint, back, error)) << error;
    EXPECT_EQ(back.frames, replay.frames);

    // A missing log must fail with its name in the message and leave no half-written replay
    // behind.
    EXPECT_FALSE(app::write_replay(dir / "lost.replay", replay.header, app::FramePieces{dir / "gone.inputlog", tail}, error));
    EXPECT_NE(error.find("gone.inputlog"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "lost.replay"));
}

TEST_F(ReplayFile, AnyChangedByteIsRefusedAsTampered) {
    std::string error;
    ASSERT_TRUE(app::write_replay(dir / "r.replay", replay, error)) << error;
    const std::string good = bytes(dir / "r.replay");
    // A byte of the header, of the input and of the checksum; then a cut-off file.
    for (size_t at : {size_t(30), good.size() - 22, good.size() - 5}) {
        std::string bad = good;
        // Flipping one bit makes the byte differ whatever its value was, and the file keeps its
        // length.
        bad[at] = char(bad[at] ^ 0x20);
        std::ofstream(dir / "bad.replay", std::ios::binary) << bad;
        app::Replay out;
        EXPECT_FALSE(app::read_replay(dir / "bad.replay", "", out, error)) << "byte " << at;
        EXPECT_NE(error.find("damaged or was changed"), std::string::npos) << error;
    }
    std::ofstream(dir / "short.replay", std::ios::binary) << good.substr(0, good.size() / 2);
    app::Replay out;
    EXPECT_FALSE(app::read_replay(dir / "short.replay", "", out, error));
    std::ofstream(dir / "other.replay") << "{\"not\": \"a replay\"}";
    EXPECT_FALSE(app::read_replay(dir / "other.replay", "", out, error));
    EXPECT_NE(error.find("is not a replay file"), std::string::npos) << error;
}

TEST_F(ReplayFile, AReplayOfAnotherBuildIsRefusedWithAClearMessage) {
    replay.header.build = "partyrun 0.9.0 (engine 0.9.0, gcc 11)";
    replay.header.fingerprint = "00000000deadbeef";
    std::string error;
    // Writing succeeds because the file is sound in itself; the refusal has to come from open,
    // which is given the current assets.
    ASSERT_TRUE(app::write_replay(dir / "old.replay", replay, error)) << error;
    EXPECT_EQ(app::ReplayPlayer::open(dir / "old.replay", assets, error), nullptr);
    EXPECT_NE(error.find("recorded by another build"), std::string::npos) << error;
    EXPECT_NE(error.find("partyrun 0.9.0"), std::string::npos) << error;
}

TEST_F(ReplayFile, TheFingerprintFollowsTheSceneFiles) {
    // Works on copies because the scene file is changed below, and the real assets must stay as
    // they are.
    fs::copy(assets + "/build_settings.json", dir / "build_settings.json");
    fs::create_directories(dir / "scenes");
    fs::copy(assets + "/scenes/0_mainscene.json", dir / "scenes" / "0_mainscene.json");
    std::string before = app::content_fingerprint(dir.string());
    EXPECT_EQ(app::content_fingerprint(dir.string()), before);
    // A trailing space leaves the JSON's meaning unchanged, so a new fingerprint shows that it
    // follows the file's bytes and not the parsed scene.
    std::ofstream(dir / "scenes" / "0_mainscene.json", std::ios::app) << " ";
    EXPECT_NE(app::content_fingerprint(dir.string()), before);
}

}  // namespace
