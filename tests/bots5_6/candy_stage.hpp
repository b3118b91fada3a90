#pragma once
// The bots' small course (tests/bots/bot_stage) with a bot of levels 5 to 8: the copy of
// the level is the one left on the template, set to its level as the controller does
// before the race.
#include <string>

#include "engine/physics/components.hpp"
#include "game/bots/candy_copies.hpp"
#include "tests/bots/bot_stage.hpp"

namespace bots5_6_test {

class CandyStage : public bots_test::BotStage {
protected:
    // A bot of the staged level standing at `at` in zone `zone`, released when `release` is set.
    template <class Copy>
    Copy* copy_bot(engine::Vec3 at = {0, 0.1f, 0}, int zone = 1, bool release = true) {
        auto* b = spawn(at)->template get_component<Copy>();
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        b->levelint = level_;
        b->checkpoint = zone;
        if (release) {
            b->startmove();
            EXPECT_GE(until([b] { return b->inagent; }, 0.5f), 0);
        }
        return b;
    }
    // A bot from the template with the copies the level does not use removed, after one frame.
    engine::GameObject* spawn(engine::Vec3 at);
};

}  // namespace bots5_6_test
