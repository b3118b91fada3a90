#pragma once
// Replay files: what a run needs to be played again exactly, up to the end of
// one round. The header (JSON) names the build it came from, the seed, the
// saved settings at the start of the run and where the round lies; the body is
// the input fed before every frame since the run started (engine/input's
// frame encoding). A checksum over the whole file catches damage and edits.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct ReplayHeader {
    std::string build;        // the version string of the program that recorded it
    std::string fingerprint;  // hash of that version string and the scene files
    uint64_t seed = 1;
    std::string camera;       // --camera rig the run used, empty for the race camera
    std::vector<std::pair<std::string, int>> prefs;  // saved settings when the run started
    int level = 0;                // build index of the round's level
    uint64_t round_start = 0;     // frame of the level's scene event
    uint64_t round_end = 0;       // frame of the results scene's event (first frame after the round)
    uint64_t decided = 0;         // frame the player qualified or was eliminated
    bool qualified = false;
    int quota = 0, total = 0;
    double start_time = 0, decided_time = 0;  // game time at round_start and decided
};

struct Replay {
    ReplayHeader header;
    std::string frames;  // input::FrameWriter bytes
};

// "partyrun <app version> (engine <engine version>, <compiler>)".
std::string version_string(const std::string& assets_root);
// Hash (hex) of the version string, the build settings and every scene file they list.
std::string content_fingerprint(const std::string& assets_root);

// Writes atomically (a temporary file renamed into place); false with a reason.
bool write_replay(const std::filesystem::path& file, const Replay& replay, std::string& error);
// The frames in two pieces, joined in this order: the bytes of a file (none when `file` is
// empty), then bytes in memory. The file is copied through in blocks, never read whole.
struct FramePieces {
    std::filesystem::path file;
    std::string_view tail;
};
bool write_replay(const std::filesystem::path& file, const ReplayHeader& header, const FramePieces& frames,
                  std::string& error);
// Reads and checks a replay. Refuses, with a message meant for the player, a file that is
// not a replay, one damaged or edited after recording, and one from another build
// (`expected_fingerprint` empty skips that check).
bool read_replay(const std::filesystem::path& file, const std::string& expected_fingerprint, Replay& out,
                 std::string& error);

}  // namespace app
