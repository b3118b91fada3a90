/*
 * Builds the stages, tiles, bots and markers the hex tests run on. A test calls stage first: it
 * boots the world, loads the objects under a build index and runs a frame. The tile helpers only
 * make JSON to pass to it, while the lookup and spawn helpers act on the loaded world.
 */
#include "tests/hex/hex_fixture.hpp"

#include <cmath>

#include "game/bots/script_controller.hpp"
#include "game/core/tags.hpp"

namespace hex_test {

engine::Vec3 probe_point(engine::Vec3 feet, float yaw, engine::Vec3 local) {
    // Only x and z are turned and scaled; the height stays that of the feet. At yaw 90 the front
    // probe's 3.61 along z becomes 3.61 along x.
    engine::Vec3 offset = engine::Quat::euler(0, yaw, 0) * (local * 1.9f);
    return {feet.x + offset.x, feet.y, feet.z + offset.z};
}

void HexTest::stage(json objects, int index, uint64_t seed) {
    boot(seed);
    load_scratch({{"name", "hexstage"}, {"objects", objects}}, index, "hexstage");
    ASSERT_TRUE(frames(1)) << world().error();
}

json HexTest::tile(const std::string& name, engine::Vec3 at, json fields) {
    json t = {{"prefab", "prefabs/hex_tile"}, {"name", name}, {"position", {at.x, at.y, at.z}}};
    if (!fields.empty()) {
        fields["type"] = "hexcontroller";
        t["set"] = json::array({fields});
    }
    return t;
}

json HexTest::tile_row(int count, engine::Vec3 from, json fields) {
    json out = json::array();
    // Neighbouring centres are 1.732 x 5.5, about 9.53 units, apart, so the tiles meet edge to
    // edge.
    const float step = std::sqrt(3.0f) * kTileRadius;  // flat sides face along z
    for (int i = 0; i < count; ++i)
        out.push_back(tile("t" + std::to_string(i), {from.x, from.y, from.z + step * float(i)}, fields));
    return out;
}

game::hexcontroller* HexTest::tile_named(const std::string& name) {
    engine::GameObject* o = world().find(name);
    return o ? o->get_component<game::hexcontroller>() : nullptr;
}

engine::GameObject* HexTest::spawn_bot(engine::Vec3 at, float yaw) {
    engine::GameObject* o =
        world().instantiate(world().prefab("prefabs/bot"), at, engine::Quat::euler(0, yaw, 0));
    EXPECT_NE(o, nullptr);
    // As the round control does right after spawning.
    o->get_component<game::script_controller>()->remove_unused(world().active_scene_index());
    EXPECT_TRUE(frames(1));
    return o;
}

engine::GameObject* HexTest::hole_marker(engine::Vec3 at, int layer) {
    engine::GameObject* o = world().create_object("marker");
    o->set_layer(layer);
    // Puts the marker's top about 0.1 below at.y.
    o->transform().set_position({at.x, at.y - 0.27f, at.z});
    o->transform().set_local_scale({1.2f, 0.35f, 1.2f});
    o->add_component<engine::BoxCollider>()->set_trigger(true);
    return o;
}

}  // namespace hex_test
