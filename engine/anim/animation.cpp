/*
 * Plays clips by name: play() looks the clip up in the world's AnimationService, hands it to the
 * player and registers the component with the service.
 */
#include "engine/anim/animation.hpp"

#include "engine/anim/animation_service.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace engine {

void Animation::on_enable() {
    if (playAutomatically && !clip.empty()) play();
}

void Animation::play() {
    if (clip.empty()) {
        world().log("animation on '" + game_object().name() + "': no default clip");
        return;
    }
    play(clip);
}

void Animation::play(const std::string& name) {
    if (!alive()) return;
    auto* service = world().service<AnimationService>();
    if (!service) {
        world().log("animation: the world has no animation service");
        return;
    }
    auto c = service->clip(name);
    // A failed lookup leaves the player and playing_ as they were, so a clip already running goes
    // on.
    if (!c) return;  // logged by the service
    player_.play(std::move(c));
    playing_ = name;
    service->track(*this);
}

// playing_ keeps the last name after a stop, so it does not tell whether anything plays;
// is_playing() does.
void Animation::stop() { player_.stop(); }

bool Animation::is_playing() const { return alive() && player_.is_playing(); }

ENGINE_COMPONENT(Animation)

}  // namespace engine
