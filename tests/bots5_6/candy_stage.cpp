/*
 * Spawning numbers each bot's name, strips the level copies it does not need and runs one frame
 * before handing the bot over for its component lookup.
 */
#include "tests/bots5_6/candy_stage.hpp"

#include "engine/core/world.hpp"
#include "game/bots/script_controller.hpp"

namespace bots5_6_test {

engine::GameObject* CandyStage::spawn(engine::Vec3 at) {
    engine::GameObject* o = world().instantiate(world().prefab("prefabs/bot"), at, engine::Quat::identity());
    EXPECT_NE(o, nullptr);
    o->set_name("Bot" + std::to_string(bots_++));
    o->get_component<game::script_controller>()->remove_unused(level_);
    EXPECT_TRUE(frames(1)) << world().error();
    return o;
}

}  // namespace bots5_6_test
