/*
 * Looks up the camera and body once in `awake`, then on each fixed step maps the stick onto the
 * camera's flattened axes and shifts the body's position.
 */
#include "game/player/playermovement9.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/render/components.hpp"

namespace game {

namespace {
const engine::Name horizontal_axis("Horizontal"), vertical_axis("Vertical");
constexpr float move_rate = 5;  // units per second at full deflection

// Dropping y before normalizing keeps a pitched camera from shortening the step.
engine::Vec3 flat_unit(engine::Vec3 v) { return engine::Vec3(v.x, 0, v.z).normalized(); }
}  // namespace

void playermovement9::awake() {
    if (engine::Camera* main = engine::Camera::main(world())) cam = &main->game_object();
    anim = get_component<engine::Animator>();
    rb = get_component<engine::Rigidbody>();
}

void playermovement9::fixed_update() {
    if (!startbool || !rb) return;
    float h = engine::input::axis(world(), horizontal_axis), v = engine::input::axis(world(), vertical_axis);
    engine::Vec3 input(h, 0, v);
    // Caps diagonals: (1, 1) has length 1.41 and becomes (0.71, 0.71), while a push of 0.5 stays
    // as it is and gives 2.5 units per second.
    if (input.length() > 1) input = input.normalized();
    engine::Vec3 forward = engine::Vec3::forward(), right = engine::Vec3::right();
    if (engine::GameObject* c = cam.get()) {
        forward = flat_unit(c->transform().forward());
        right = flat_unit(c->transform().right());
    }
    engine::Vec3 step = (forward * input.z + right * input.x) * (world().time().delta_time() * move_rate);
    rb->move_position(rb->position() + step);
}

ENGINE_COMPONENT(playermovement9)

}  // namespace game
