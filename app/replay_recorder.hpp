#pragma once
// Records every round of a run into a replay file in the data directory's
// "replays" folder: the input fed before each frame since the run started is
// kept compactly in the run's input log (a file beside the replays, appended at
// every scene change and every 64 KB; deleted when the run ends), and when a
// round's results scene loads, the run so far is written out with the round's
// place in it. The newest files are kept.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/replay_file.hpp"
#include "engine/input/fed_input.hpp"

namespace engine {
class Runtime;
}

namespace app {

class RoundRecorder {
public:
    static constexpr int kept_files = 30;

    // Starts recording `runtime` (made with `seed`) before its first frame; files go to `folder`.
    RoundRecorder(engine::Runtime& runtime, uint64_t seed, std::filesystem::path folder, std::string camera);
    ~RoundRecorder();
    RoundRecorder(const RoundRecorder&) = delete;
    RoundRecorder& operator=(const RoundRecorder&) = delete;

    // Call with the delta right before each world frame, after that frame's input was fed.
    void before_frame(float unscaled_delta);
    // Call after each frame: notices rounds starting, being decided and ending.
    void after_frame();

    // The file of the last round that ended (empty before the first), and every file written.
    const std::filesystem::path& last_file() const { return last_file_; }
    const std::vector<std::filesystem::path>& files() const { return written_; }
    // Problems writing files (also printed once to standard error).
    const std::string& error() const { return error_; }

private:
    void save_round();
    void prune();
    // Appends the bytes written since the last call to the run's input log.
    void flush_log();
    // Deletes input logs that runs which ended without cleaning up left behind.
    void remove_stale_logs();

    engine::Runtime& runtime_;
    std::filesystem::path folder_;
    std::string session_;  // file-name prefix of this run
    ReplayHeader header_;
    engine::input::FrameWriter writer_;
    std::filesystem::path log_;  // the run's input log (empty: nothing is saved)
    std::vector<engine::input::FedEvent> pending_;
    int scene_serial_ = -1;
    bool in_round_ = false;
    int rounds_ = 0;
    std::filesystem::path last_file_;
    std::vector<std::filesystem::path> written_;
    std::string error_;
};

// The replays folder of a data directory (the user's when `data_dir` is unset); empty when unknown.
std::filesystem::path replay_folder(const std::optional<std::string>& data_dir);

}  // namespace app
