#include "game/cameras/cafollower2.hpp"

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "game/core/tags.hpp"

namespace game {

namespace {
const engine::Name horizontal_axis("Horizontal"), vertical_axis("Vertical");
constexpr float wall_clearance = 0.5f;
}  // namespace

void cafollower2::start() {
    if (target) face_target();
}

void cafollower2::face_target() {
    rotateAround = target->transform().euler_angles().y - 45;
    faced_ = true;
}

void cafollower2::late_update() {
    engine::World& w = world();
    // In a level the player is spawned after the scene starts: wait for him.
    if (!target) {
        target = w.find_with_tag(tags::Player);
        if (!target) return;
        faced_ = false;
    }
    if (!faced_) face_target();
    float dt = w.time().delta_time();

    HorizontalAxis = engine::input::axis(w, horizontal_axis);
    VerticalAxis = engine::input::axis(w, vertical_axis);

    engine::Vec3 look = target->transform().position() + engine::Vec3(0, 2, 0);
    engine::Vec3 direction = engine::Quat::euler(cameraHeight, rotateAround, cameraPan) * engine::Vec3::one();
    camPosition = camMask = look + engine::Vec3::up() * DistanceUp - direction * DistanceAway;

    // In front of a wall, along its normal in the ground plane; the height stays.
    engine::RaycastHit hit;
    if (engine::physics::linecast(w, look, camMask, unsigned(CamOcclusion), &hit))
        camPosition = {hit.point.x + hit.normal.x * wall_clearance, camPosition.y,
                       hit.point.z + hit.normal.z * wall_clearance};

    smooth = 4;
    engine::Transform& rig = transform();
    rig.set_position(engine::lerp(rig.position(), camPosition, dt * smooth));
    rig.look_at(target->transform().position());

    if (rotateAround > 360) rotateAround = 0;
    else if (rotateAround < 0) rotateAround += 360;
    // The stick acts from the next frame on.
    DistanceAway += VerticalAxis;
    rotateAround += HorizontalAxis * camRotateSpeed * dt;
    if (DistanceAway < minDistance) DistanceAway = minDistance;
    else if (DistanceAway > maxDistance) DistanceAway = maxDistance;
}

ENGINE_COMPONENT(cafollower2)

}  // namespace game
