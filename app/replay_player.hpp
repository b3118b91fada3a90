#pragma once
// Plays a replay file: a fresh run with the recorded seed and saved settings
// (in a scratch data directory, so the player's own settings are untouched)
// is fed the recorded input before every frame, with the recorded frame
// deltas, up to the end of the recorded round.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/replay_file.hpp"
#include "engine/input/fed_input.hpp"

namespace engine {
class Runtime;
class World;
}  // namespace engine

namespace app {

class ReplayPlayer {
public:
    // Reads and checks the file (see read_replay) and builds the run; null with a message.
    static std::unique_ptr<ReplayPlayer> open(const std::filesystem::path& file, const std::string& assets_root,
                                              std::string& error);
    ~ReplayPlayer();

    engine::Runtime& runtime() { return *runtime_; }
    engine::World& world();
    const ReplayHeader& header() const { return replay_.header; }

    // Trace lines of frames from..to-1 go to `file` (the round alone: round_start..round_end).
    bool trace_to(const std::filesystem::path& file, uint64_t from, uint64_t to, std::string& error);
    // Runs the next frame with its recorded input. False once the recording is used up (after
    // round_end) or when a scene failed to load (world().error()).
    bool step();
    uint64_t frame() const;  // frames run so far
    bool done() const { return frame() >= replay_.header.round_end; }
    // Unscaled delta the next frame will use.
    float next_delta() const { return delta_; }
    // After the last frame: whether the round ended as recorded (results scene at round_end,
    // the same outcome); otherwise a line saying how it differs.
    bool matches(std::string& difference);

private:
    ReplayPlayer() = default;
    Replay replay_;
    std::vector<engine::input::FedFrame> frames_;
    size_t next_ = 0;
    float delta_ = 1.0f / 60.0f;
    uint64_t results_frame_ = 0;
    std::filesystem::path scratch_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::ofstream trace_;
    int listener_ = 0;
};

}  // namespace app
