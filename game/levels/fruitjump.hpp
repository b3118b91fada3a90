#pragma once
// A launched ball: bounces to the same height on every landing, is pushed off
// "cheese" bodies and goes when it touches a "topdestroy" body.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/reflect.hpp"
#include "engine/physics/components.hpp"

namespace game {

class fruitjump : public engine::Component {
public:
    float jumpforce = 10000;                 // one step of force straight up on each landing
    engine::Ref<engine::Rigidbody> thisrigid;

    void awake() override;
    void on_collision_enter(const engine::Collision& c) override;

    template <class R>
    static void reflect(R& r) {
        r.field("jumpforce", &fruitjump::jumpforce).field("thisrigid", &fruitjump::thisrigid);
    }
};

}  // namespace game
