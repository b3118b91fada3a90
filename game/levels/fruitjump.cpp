/*
 * Collision events drive this ball: the tag of the touched body picks removal, a bounce or a
 * push-off, and both pushes go through the rigidbody resolved in awake.
 */
#include "game/levels/fruitjump.hpp"

#include "engine/core/world.hpp"
#include "game/core/tags.hpp"

namespace game {

void fruitjump::awake() {
    // A body assigned in the scene wins; the lookup fills an empty reference.
    if (!thisrigid) thisrigid = get_component<engine::Rigidbody>();
}

void fruitjump::on_collision_enter(const engine::Collision& c) {
    if (!c.game_object) return;
    const engine::Name t = c.game_object->tag();
    if (t == tags::topdestroy) {
        world().destroy(&game_object());
        return;
    }
    if (!thisrigid) return;
    if (t == tags::ground || t == tags::groundclimb) {
        // The fall speed is dropped before the push, so every bounce reaches the same height.
        const engine::Vec3 v = thisrigid->velocity();
        // Sideways motion survives: a ball landing at (3, -8, 1) continues with (3, 0, 1).
        thisrigid->set_velocity({v.x, 0, v.z});
        thisrigid->add_force({0, jumpforce, 0});
    } else if (t == tags::cheese && !c.contacts.empty()) {
        const engine::Vec3 away = (transform().position() - c.contacts.front().point).normalized();
        thisrigid->add_force(away * jumpforce);
    }
}

ENGINE_COMPONENT(fruitjump)

}  // namespace game
