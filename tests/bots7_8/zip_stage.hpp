#pragma once
// The bots of levels 7 and 8 on the bots' small course (tests/bots/bot_stage): the
// shipped template with every other copy removed, set up for the level and
// released by hand, as the round start does it.
#include <string>

#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "game/bots/patrol_agent7.hpp"
#include "game/bots/patrol_agent8.hpp"
#include "game/bots/script_controller.hpp"
#include "tests/bots/bot_stage.hpp"

namespace bots7_8_test {

using bots_test::json;
using bots_test::trigger;

class ZipStage : public bots_test::BotStage {
protected:
    // A level-7 or level-8 bot at `at` facing +z in checkpoint zone `zone`; `release` runs
    // until its staggered start has put it into agent mode.
    template <class Copy>
    Copy* zip_bot(engine::Vec3 at = {0, 0.1f, 0}, int zone = 1, bool release_now = true) {
        engine::GameObject* o = world().instantiate(world().prefab("prefabs/bot"), at, engine::Quat::identity());
        EXPECT_NE(o, nullptr);
        if (!o) return nullptr;
        o->set_name("Bot" + std::to_string(bots_++));
        auto* controller = o->get_component<game::script_controller>();
        controller->remove_unused(level_);
        EXPECT_TRUE(frames(1)) << world().error();
        controller->randomanimation();  // hands the level number to the copy
        auto* b = o->get_component<Copy>();
        EXPECT_NE(b, nullptr);
        b->checkpoint = zone;
        if (release_now) {
            b->startmove();
            EXPECT_GE(until([b] { return b->inagent; }, 0.5f), 0) << "the staggered start is at most 0.2 s";
        }
        return b;
    }
    // The stage's trigger volume, sized to take in a standing bot: one over a bot reports an
    // enter at the next physics step.
    engine::GameObject* zone(const std::string& tag, engine::Vec3 at, engine::Vec3 size = {6, 3, 6}) {
        return BotStage::zone(tag, at, size);
    }
    // Yaw in degrees in (-180, 180].
    static float yaw(const engine::GameObject& o) {
        float y = o.transform().euler_angles().y;
        return y > 180 ? y - 360 : y;
    }
};

}  // namespace bots7_8_test
