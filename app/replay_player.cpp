/*
 * Rebuilds a recorded run in its own runtime and drives it with the stored input one world frame
 * at a time. open() does all the checking and setup, step() picks the input whose frame number
 * comes next and notes when the results scene first appears, and matches() compares that with the
 * header once stepping is over. trace_to() has to be called before the frames of interest are
 * stepped, because it only hears lines as they are emitted.
 */
#include "app/replay_player.hpp"

#include <unistd.h>

#include "app/game_services.hpp"
#include "engine/input/input_service.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/ui/ui_service.hpp"
#include "game/cameras/alternative_camera.hpp"
#include "game/flow/material_keeper.hpp"

namespace app {

namespace fs = std::filesystem;

std::unique_ptr<ReplayPlayer> ReplayPlayer::open(const fs::path& file, const std::string& assets_root,
                                                 std::string& error) {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<ReplayPlayer> p(new ReplayPlayer());
    if (!read_replay(file, content_fingerprint(assets_root), p->replay_, error)) return nullptr;
    if (!engine::input::read_frames(p->replay_.frames, p->frames_, error)) {
        error = "replay '" + file.string() + "' is damaged: " + error;
        return nullptr;
    }
    // Process id and serial together keep directories apart between processes and between players
    // in one process, e.g. ending in -4711-1 and then -4711-2.
    static int serial = 0;
    p->scratch_ = fs::temp_directory_path() /
                  ("partyrun-replay-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::error_code ec;
    // A leftover directory of the same name could bring in settings that the recorded run did not
    // have.
    fs::remove_all(p->scratch_, ec);
    engine::RunOptions o;
    o.assets_root = assets_root;
    o.data_dir = p->scratch_.string();
    o.seed = p->replay_.header.seed;
    o.set_prefs = p->replay_.header.prefs;
    p->runtime_ = engine::Runtime::create(o, error);
    if (!p->runtime_) return nullptr;
    const std::string& camera = p->replay_.header.camera;
    if (!camera.empty() && !game::is_alternative_camera(camera)) {
        error = "replay '" + file.string() + "' names an unknown camera rig '" + camera + "'";
        return nullptr;
    }
    add_game_services(p->runtime_->world(), camera);
    // Starts at scene 0, not at the round's level: the recorded input counts frames from the start
    // of the run.
    if (!p->runtime_->start_scene(0, error)) return nullptr;
    return p;
}

ReplayPlayer::~ReplayPlayer() {
    // The runtime goes first, while trace_, which its listener writes to, still exists and before
    // its data directory is deleted.
    runtime_.reset();
    std::error_code ec;
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
}

engine::World& ReplayPlayer::world() { return runtime_->world(); }

uint64_t ReplayPlayer::frame() const { return runtime_->world().time().frame; }

bool ReplayPlayer::trace_to(const fs::path& file, uint64_t from, uint64_t to, std::string& error) {
    trace_.open(file, std::ios::out | std::ios::trunc);
    if (!trace_) {
        error = "cannot write trace file '" + file.string() + "'";
        return false;
    }
    engine::World& w = world();
    listener_ = w.trace().add_listener([this, &w, from, to](const std::string& line) {
        uint64_t f = w.time().frame;
        if (f >= from && f < to) trace_ << line << '\n';
    });
    return true;
}

bool ReplayPlayer::step() {
    if (frame() > replay_.header.round_end) return false;
    engine::World& w = world();
    uint64_t n = frame() + 1;
    // The cursor moves only on an exact frame number, so entries must be in ascending order. A
    // frame without an entry gets no events and reuses the last delta.
    if (next_ < frames_.size() && frames_[next_].frame == n) {
        const engine::input::FedFrame& f = frames_[next_++];
        delta_ = f.delta;
        auto* in = w.service<engine::InputService>();
        for (const engine::input::FedEvent& e : f.events) {
            // The UI lays itself out for the recorded screen too, so presses land where they did.
            if (e.kind == engine::input::FedEvent::Kind::Screen)
                if (auto* ui = w.service<engine::UiService>()) ui->set_screen_size(e.pos);
            if (in) in->feed(e);
        }
    }
    w.frame(delta_);
    // Scene 10 is the results scene. The round_start test skips results of earlier rounds in the
    // same run, and 0 means not seen yet.
    if (w.active_scene_index() == 10 && results_frame_ == 0 && frame() > replay_.header.round_start)
        results_frame_ = frame();
    if (n == replay_.header.round_end) trace_.flush();
    return w.error().empty();
}

bool ReplayPlayer::matches(std::string& difference) {
    const ReplayHeader& h = replay_.header;
    if (results_frame_ != h.round_end) {
        difference = "the round was recorded ending at frame " + std::to_string(h.round_end) + " but ended at " +
                     (results_frame_ ? "frame " + std::to_string(results_frame_) : std::string("no frame"));
        return false;
    }
    // A missing keeper counts as a different outcome, since there is nothing to compare.
    auto* k = world().find_object_of_type<game::material_keeper>();
    if (!k || k->isplayerpass != h.qualified) {
        difference = "the player was recorded ";
        difference.append(h.qualified ? "qualifying" : "eliminated").append(" but the replay ended otherwise");
        return false;
    }
    return true;
}

}  // namespace app
