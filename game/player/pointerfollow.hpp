#pragma once
// The stick pointer of a level: it stays on the player's character (and in the
// hex levels also turns with it).
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class pointerfollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // set by the character when it starts
    int levelint = 0;

    void update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("target", &pointerfollow::target).field("levelint", &pointerfollow::levelint);
    }
};

}  // namespace game
