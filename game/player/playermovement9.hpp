#pragma once
// A direct mover for the hex-floor level: while `startbool` is set the body is
// moved straight from the stick, seen from the main camera, outside the
// character's own movement. Nothing in the shipped scenes uses it.
#include "engine/anim/components.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/physics/components.hpp"

namespace game {

class playermovement9 : public engine::Component {
public:
    float speed = 6, turnSpeed = 60, turnSmoothing = 15;  // kept for the scene; the move does not use them
    bool startbool = false;
    engine::Ref<engine::GameObject> cam;  // the main camera, taken when created
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Rigidbody> rb;

    void awake() override;
    void fixed_update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("speed", &playermovement9::speed).field("turnSpeed", &playermovement9::turnSpeed)
            .field("turnSmoothing", &playermovement9::turnSmoothing).field("startbool", &playermovement9::startbool);
    }
};

}  // namespace game
