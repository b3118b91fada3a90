/*
 * Moves the comfort options between the preferences and the running world, turning whole percents
 * into the fractions the engine takes. A service compares the world's scene serial with the last
 * one it saw and reapplies the saved options when they differ, because the cameras of a new scene
 * have not been given them yet. It does not watch the preferences, so code that changes an option
 * calls save() and apply_comfort() itself.
 */
#include "game/frontend/comfort.hpp"

#include <algorithm>

#include "engine/audio/audio_service.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/service.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_service.hpp"
#include "game/cameras/CameraManager.hpp"
#include "game/core/prefs_keys.hpp"

namespace game {

ComfortOptions ComfortOptions::load(const engine::Prefs& p) {
    ComfortOptions o;
    // A missing key falls back to the member's default, and a stored 500 becomes 160.
    o.sticksize = std::clamp(p.get_int(keys::comfort_sticksize, o.sticksize), sticksize_min, sticksize_max);
    o.deadzone = std::clamp(p.get_int(keys::comfort_deadzone, o.deadzone), deadzone_min, deadzone_max);
    // Only a stored 1 means on; a missing key or another number reads as false.
    o.lefthanded = p.get_int(keys::comfort_lefthanded, 0) == 1;
    o.smoothing = std::clamp(p.get_int(keys::comfort_smoothing, o.smoothing), 0, 100);
    o.steadycam = p.get_int(keys::comfort_steadycam, 0) == 1;
    o.volume = std::clamp(p.get_int(keys::comfort_volume, o.volume), 0, 100);
    return o;
}

void ComfortOptions::save(engine::Prefs& p) const {
    p.set_int(keys::comfort_sticksize, sticksize);
    p.set_int(keys::comfort_deadzone, deadzone);
    p.set_int(keys::comfort_lefthanded, lefthanded ? 1 : 0);
    p.set_int(keys::comfort_smoothing, smoothing);
    p.set_int(keys::comfort_steadycam, steadycam ? 1 : 0);
    p.set_int(keys::comfort_volume, volume);
}

engine::input::StickComfort ComfortOptions::stick() const {
    return {float(sticksize) / 100.0f, float(deadzone) / 100.0f, lefthanded};
}

void apply_comfort(engine::World& w, const ComfortOptions& o) {
    if (auto* in = w.service<engine::InputService>(); in && in->stick_comfort() != o.stick())
        in->set_stick_comfort(o.stick());
    if (auto* audio = w.service<engine::AudioService>()) audio->device().set_master_volume(float(o.volume) / 100.0f);
    // Each camera holds its own copy of the values, so one created after this call has to wait for
    // the next apply.
    for (CameraManager* cam : w.find_objects_of_type<CameraManager>()) {
        cam->comfortsmoothing = float(o.smoothing) / 100.0f;
        cam->comfortsteady = o.steadycam;
    }
}

namespace {

// Looks once per frame, before anything reads input or moves a camera, whether a scene loaded.
class ComfortService : public engine::Service {
public:
    std::string_view service_name() const override { return "comfort"; }
    // Both hooks make the same check: whichever runs first after a load applies the options, and
    // the other then finds the serial already stored.
    void physics_step(engine::World& w, float) override { check(w); }
    void input(engine::World& w) override { check(w); }

private:
    void check(engine::World& w) {
        if (w.current_scene_serial() == serial_) return;
        serial_ = w.current_scene_serial();
        apply_comfort(w, ComfortOptions::load(w.prefs()));
    }
    // Differs from any serial counted up from zero, so the very first check applies the options.
    int serial_ = -1;
};

}  // namespace

std::unique_ptr<engine::Service> make_comfort_service() { return std::make_unique<ComfortService>(); }

}  // namespace game
