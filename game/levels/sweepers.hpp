#pragma once
// The turning obstacles of the courses and what they do to the runners they touch:
// the sweeper's turn (Rotator), the kick of sweepers, propellers and level-6 bouncers
// (Bounce), and the side pusher of "Car" bodies (Bounce2).
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflect.hpp"
#include "engine/physics/components.hpp"

namespace game {

class PatrolAgent6;

// Turns its kinematic body about its own forward axis while the round has started it
// and the camera volumes have not stopped it.
class Rotator : public engine::Component {
public:
    float rotfloat = -100;            // degrees per second about the own forward axis
    bool isrotate = false;            // set by the round control
    bool isvisible = true;            // cleared by a "camback" volume, set by a "camfront" one
    engine::Vec3 m_EulerAngleVelocity;
    engine::Ref<engine::Rigidbody> rb;

    void on_enable() override;
    void fixed_update() override;
    void on_trigger_enter(engine::Collider& other) override;

    template <class R>
    static void reflect(R& r) {
        r.field("rotfloat", &Rotator::rotfloat).field("isrotate", &Rotator::isrotate)
            .field("isvisible", &Rotator::isvisible);
    }

private:
    bool set_up_ = false;
};

// Kicks a runner that touches it along its own right axis with `force`.
class Bounce : public engine::Component {
public:
    int levelint = 1;                 // 6: the swinging balls' reaction
    float force = 5000;
    bool bouncepervane = false;       // propeller mode
    bool pervane_counterclock = false;
    engine::Ref<PatrolAgent6> bouncegame;  // last bot hit in level 6
    float stunTime = 0.5f;            // kept for the scenes; the kicks carry their own timing
    engine::Vec3 hitDir;

    void on_collision_enter(const engine::Collision& c) override;

    template <class R>
    static void reflect(R& r) {
        r.field("levelint", &Bounce::levelint).field("force", &Bounce::force)
            .field("bouncepervane", &Bounce::bouncepervane)
            .field("pervane_counterclock", &Bounce::pervane_counterclock)
            .field("stunTime", &Bounce::stunTime);
    }
};

// Pushes bodies tagged "Car" away along its own left and gives them a turn.
class Bounce2 : public engine::Component {
public:
    float force = 10;

    void on_collision_enter(const engine::Collision& c) override;

    template <class R>
    static void reflect(R& r) {
        r.field("force", &Bounce2::force);
    }
};

}  // namespace game
