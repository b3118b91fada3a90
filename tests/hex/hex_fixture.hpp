#pragma once
// Small hex-floor stages on the real loop: a patch of the shipped tile template
// (or a plain floor slab), the shipped bot template with only its level's copy
// left, and hole markers placed by hand where a probe looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "game/bots/patrol_agent10.hpp"
#include "game/bots/patrol_agent9.hpp"
#include "game/levels/hexcontroller.hpp"
#include "tests/game_start/race_fixture.hpp"
#include "tests/game_start/scratch_scenes.hpp"

namespace hex_test {

using game_start::json;

constexpr float kTileRadius = 5.5f;  // the tile template's corner radius (scripts/levels/level9.py)

// Where a probe of a bot standing at `feet` facing yaw `yaw` points its ray (template offsets x 1.9).
engine::Vec3 probe_point(engine::Vec3 feet, float yaw, engine::Vec3 local);
inline const engine::Vec3 kFrontProbe{0, 0.8f, 1.9f}, kLeftProbe{-0.9f, 0.8f, 1.6f}, kRightProbe{0.9f, 0.8f, 1.6f};
inline const engine::Vec3 kLeftSide{-1.6f, 0.8f, 0.2f}, kRightSide{1.6f, 0.8f, 0.2f};

class HexTest : public game_start::RaceTest {
protected:
    // A scratch scene at build index `index` holding `objects`.
    void stage(json objects, int index = 9, uint64_t seed = 1);
    // A tile of the shipped template at `at` (its top face at at.y), with hexcontroller overrides.
    static json tile(const std::string& name, engine::Vec3 at, json fields = json::object());
    // `count` tiles in a line along +z from `from`, named t0, t1, ...
    static json tile_row(int count, engine::Vec3 from = {0, 0, 0}, json fields = json::object());
    // The tile named `name` (a root object of the scene).
    game::hexcontroller* tile_named(const std::string& name);
    // The shipped bot template at `at` facing `yaw`, with only the copy of this scene left; not released.
    engine::GameObject* spawn_bot(engine::Vec3 at, float yaw = 0);
    game::PatrolAgent9* bot9(engine::GameObject* o) { return o->get_component<game::PatrolAgent9>(); }
    // A static hole marker (layer 11 or 15) under the point a probe looks at.
    engine::GameObject* hole_marker(engine::Vec3 at, int layer = 11);
    // Yaw of an object in [0, 360).
    static float yaw(const engine::GameObject& o) { return o.transform().euler_angles().y; }
};

}  // namespace hex_test
