#include "app/replay_recorder.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/input/input_service.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/settings/open_store.hpp"
#include "engine/settings/store.hpp"
#include "game/flow/finishcontrol.hpp"
#include "game/flow/material_keeper.hpp"

namespace app {

namespace fs = std::filesystem;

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
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    session_ = std::string(stamp) + "-" + std::to_string(::getpid());
    if (auto* in = w.service<engine::InputService>())
        in->set_feed_tap([this](const engine::input::FedEvent& e) { pending_.push_back(e); });
}

RoundRecorder::~RoundRecorder() {
    if (auto* in = runtime_.world().service<engine::InputService>()) in->set_feed_tap(nullptr);
}

void RoundRecorder::before_frame(float unscaled_delta) {
    engine::input::FedFrame f;
    f.frame = runtime_.world().time().frame + 1;
    f.delta = unscaled_delta;
    f.events = std::move(pending_);
    pending_.clear();
    writer_.add(f);
}

void RoundRecorder::after_frame() {
    engine::World& w = runtime_.world();
    int index = w.active_scene_index();
    if (w.current_scene_serial() != scene_serial_) {
        scene_serial_ = w.current_scene_serial();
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
    if (folder_.empty()) return;
    char name[96];
    std::snprintf(name, sizeof name, "%s-%03d-level%d.replay", session_.c_str(), rounds_, header_.level);
    fs::path file = folder_ / name;
    std::string error;
    if (!write_replay(file, header_, writer_.bytes(), error)) {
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
    for (size_t i = 0; i + kept_files < all.size(); ++i) fs::remove(all[i], ec);
}

}  // namespace app
