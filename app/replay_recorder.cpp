/*
 * Collects the input of a whole run and writes a replay file each time a level gives way to the
 * results scene. Events arrive through the input service's tap, before_frame() bundles them into
 * one numbered frame, and after_frame() follows scene changes and fills the header that all rounds
 * of the run share. Encoded frames wait in memory until flush_log() appends them to the log, so
 * log plus memory is the run so far. The runtime is held by reference and must outlive the
 * recorder.
 */
#include "app/replay_recorder.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/input/input_service.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/settings/open_store.hpp"
#include "engine/settings/store.hpp"
#include "game/flow/finishcontrol.hpp"
#include "game/flow/material_keeper.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {
constexpr const char* log_extension = ".inputlog";
constexpr size_t flush_bytes = 64 * 1024;
}  // namespace

fs::path replay_folder(const std::optional<std::string>& data_dir) {
    if (data_dir) return fs::path(*data_dir) / "replays";
    auto d = engine::settings::default_data_dir();
    return d ? *d / "replays" : fs::path();
}

RoundRecorder::RoundRecorder(engine::Runtime& runtime, uint64_t seed, fs::path folder, std::string camera)
    : runtime_(runtime), folder_(std::move(folder)) {
    engine::World& w = runtime.world();
    header_.build = version_string(w.assets_root());
    header_.fingerprint = content_fingerprint(w.assets_root());
    header_.seed = seed;
    header_.camera = std::move(camera);
    header_.prefs = runtime.store().list();
    // Wall-clock names only tell files apart; nothing of them reaches the simulation.
    char stamp[32];
    // Fixed-width UTC fields with the largest unit first make names sort by time, which prune()
    // relies on.
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    session_ = std::string(stamp) + "-" + std::to_string(::getpid());
    if (!folder_.empty()) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        remove_stale_logs();
        log_ = folder_ / (session_ + log_extension);
        // The log is opened for appending, so an old file of the same name would put foreign
        // frames ahead of this run's.
        fs::remove(log_, ec);
    }
    if (auto* in = w.service<engine::InputService>())
        in->set_feed_tap([this](const engine::input::FedEvent& e) { pending_.push_back(e); });
}

RoundRecorder::~RoundRecorder() {
    // The tap captures this object, so it must be gone before the recorder is.
    if (auto* in = runtime_.world().service<engine::InputService>()) in->set_feed_tap(nullptr);
    std::error_code ec;
    if (!log_.empty()) fs::remove(log_, ec);
}

void RoundRecorder::flush_log() {
    std::string bytes = writer_.take();
    // Without a folder nothing is ever saved, and without a log the run cannot be told whole.
    if (log_.empty() || bytes.empty()) return;
    std::ofstream out(log_, std::ios::binary | std::ios::app);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        if (error_.empty()) std::fprintf(stderr, "partyrun: cannot write '%s'; rounds are not recorded\n", log_.string().c_str());
        error_ = "cannot write the run's input log '" + log_.string() + "'";
        // The bytes taken from the writer are lost at this point, leaving a gap in the log.
        // Clearing the path stops later flushes and saves, so no replay is built from an
        // incomplete run.
        log_.clear();
    }
}

void RoundRecorder::remove_stale_logs() {
    // A run killed or crashed leaves its log; one untouched for a day belongs to no live run.
    std::error_code ec;
    const auto day_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (auto& e : fs::directory_iterator(folder_, ec))
        if (e.path().extension() == log_extension && e.last_write_time(ec) < day_ago) fs::remove(e.path(), ec);
}

void RoundRecorder::before_frame(float unscaled_delta) {
    engine::input::FedFrame f;
    // Numbered as the frame about to run, the same count ReplayPlayer::step() looks up.
    f.frame = runtime_.world().time().frame + 1;
    f.delta = unscaled_delta;
    f.events = std::move(pending_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the next
    // events arrive.
    pending_.clear();
    writer_.add(f);
    if (writer_.bytes().size() >= flush_bytes) flush_log();
}

void RoundRecorder::after_frame() {
    engine::World& w = runtime_.world();
    int index = w.active_scene_index();
    // The serial is compared, not the index, so loading the same level again also starts a new
    // round.
    if (w.current_scene_serial() != scene_serial_) {
        scene_serial_ = w.current_scene_serial();
        flush_log();
        // Must come before in_round_ is overwritten. A level left for any scene but 10 is dropped
        // without a file.
        if (in_round_ && index == 10) save_round();
        in_round_ = index >= 1 && index <= 9;
        if (in_round_) {
            header_.level = index;
            header_.round_start = w.time().frame;
            header_.start_time = w.time().time;
            header_.decided = 0;
            header_.decided_time = 0;
        }
    }
    if (in_round_ && header_.decided == 0)
        if (auto* line = w.find_object_of_type<game::finishcontrol>(); line && line->finished) {
            header_.decided = w.time().frame;
            header_.decided_time = w.time().time;
        }
}

void RoundRecorder::save_round() {
    engine::World& w = runtime_.world();
    header_.round_end = w.time().frame;
    // If the finish was never seen, the round counts as decided on the frame the results appeared.
    if (header_.decided == 0) {
        header_.decided = header_.round_end;
        header_.decided_time = w.time().time;
    }
    if (auto* k = w.find_object_of_type<game::material_keeper>()) {
        header_.qualified = k->isplayerpass;
        header_.quota = k->qualifiedint;
        header_.total = k->totalplayer;
    }
    ++rounds_;
    if (log_.empty()) return;
    char name[96];
    // The third round, on level 7, ends in "-003-level7.replay"; zero padding keeps a run's rounds
    // in order when sorted.
    std::snprintf(name, sizeof name, "%s-%03d-level%d.replay", session_.c_str(), rounds_, header_.level);
    fs::path file = folder_ / name;
    std::string error;
    // Saves everything since the run's first frame, not just the round, because playback starts
    // from there.
    if (!write_replay(file, header_, FramePieces{log_, writer_.bytes()}, error)) {
        if (error_.empty()) std::fprintf(stderr, "partyrun: %s; rounds are not recorded\n", error.c_str());
        error_ = error;
        return;
    }
    last_file_ = file;
    written_.push_back(file);
    prune();
}

void RoundRecorder::prune() {
    std::error_code ec;
    std::vector<fs::path> all;
    for (auto& e : fs::directory_iterator(folder_, ec))
        if (e.path().extension() == ".replay") all.push_back(e.path());
    if (int(all.size()) <= kept_files) return;
    std::sort(all.begin(), all.end());
    // Deletes from the oldest name on: with 33 files and 30 kept, indexes 0 to 2 go. Replays of
    // earlier runs count too.
    for (size_t i = 0; i + kept_files < all.size(); ++i) fs::remove(all[i], ec);
}

}  // namespace app
