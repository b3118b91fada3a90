#pragma once
// A jump marker: a trigger on the course that tells bots entering it to jump.
// A forced marker (`mustjump`) asks every bot for its normal, gap or last jump;
// a random spot asks about 2 bots in 5 for a plain jump. Level 5 addresses its
// own bot copy.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/physics/components.hpp"

namespace game {

class DestinationPoint : public engine::Component {
public:
    int levelint = 1;         // 5 addresses PatrolAgent5, anything else PatrolAgent
    bool mustjump = true;     // every bot jumps; otherwise 2 in 5
    bool beklezip = false;    // the jump asked for is the two-stage gap jump
    bool lastjump = false;    // the jump asked for is the last, long one
    engine::Ref<engine::GameObject> othergame;  // the last bot sent a jump on level 5

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;

    template <class R>
    static void reflect(R& r) {
        r.field("levelint", &DestinationPoint::levelint).field("mustjump", &DestinationPoint::mustjump)
            .field("beklezip", &DestinationPoint::beklezip).field("lastjump", &DestinationPoint::lastjump);
    }
};

}  // namespace game
