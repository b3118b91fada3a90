#pragma once
// A bare stage for the hit protocol and the obstacles: a floor, the camera rig the
// character steers by, the stick pointer, and the shipped player template, on the
// real loop. Obstacles come from the shipped templates or are built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "game/cameras/CameraManager.hpp"
#include "game/player/CharacterControls.hpp"
#include "tests/game_start/race_fixture.hpp"
#include "tests/game_start/scratch_scenes.hpp"

namespace obstacles_test {

using game_start::json;

// Runs a callback at the start of every physics step, before the other components' steps.
class ObstacleStepProbe : public engine::Component {
public:
    std::function<void()> on_step;
    void fixed_update() override {
        if (on_step) on_step();
    }
};

constexpr float kStep = 0.02f;

inline float horizontal(engine::Vec3 v) { return std::hypot(v.x, v.z); }
// Degrees between the body's up axis and the world's.
inline float tilt_of(const engine::GameObject& o) {
    float d = std::clamp(engine::dot(o.transform().up(), engine::Vec3::up()), -1.0f, 1.0f);
    return std::acos(d) * 180.0f / 3.14159265f;
}

class StageTest : public game_start::RaceTest {
protected:
    // The stage at build index `index` (levels read it), with `extra` scene objects.
    void stage(json extra = json::array(), int index = 1, uint64_t seed = 1) {
        boot(seed, {}, 50);
        json floor = game_start::floor_slab(400, 60);
        floor["components"][0]["material"] = "runner";
        json objects = json::array({floor,
                                    {{"name", "Camera Holder"},
                                     {"components", json::array({{{"type", "CameraManager"},
                                                                  {"inobserver", false},
                                                                  {"camdragtransform", "Camera Holder/pivot"}}})},
                                     {"children", json::array({{{"name", "pivot"}}})}},
                                    {{"name", "Pointer"},
                                     {"components", json::array({{{"type", "pointerfollow"}}})}}});
        for (auto& o : extra) objects.push_back(o);
        load_scratch({{"name", "stage"}, {"objects", objects}}, index, "stage");
        ASSERT_TRUE(frames(1)) << world().error();
        probe = world().create_object("probe")->add_component<ObstacleStepProbe>();
    }
    // The player's template at `at` for `level`, released.
    game::CharacterControls* spawn(engine::Vec3 at = {0, 0.3f, 0}, int level = 1, bool release = true) {
        engine::GameObject* o = world().instantiate(world().prefab("prefabs/player"), at, engine::Quat::identity());
        EXPECT_NE(o, nullptr);
        auto* c = o->get_component<game::CharacterControls>();
        c->levelint = level;
        EXPECT_TRUE(frames(1));
        if (release) c->startmove();
        return c;
    }
    // A template instance placed in the running world.
    engine::GameObject* place(const std::string& prefab, engine::Vec3 at, engine::Quat rot = engine::Quat::identity(),
                              engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world().instantiate(world().prefab(prefab), parent);
        if (o) {
            o->transform().set_local_position(at);
            o->transform().set_local_rotation(rot);
        }
        return o;
    }
    // A bare object carrying `tag` and a trigger box (for handlers called by hand and real zones).
    engine::GameObject* zone(const std::string& tag, engine::Vec3 at = {0, -50, 0}, engine::Vec3 size = {4, 4, 4}) {
        engine::GameObject* o = world().create_object("zone_" + tag);
        o->set_tag(engine::Name(tag));
        o->transform().set_position(at);
        o->transform().set_local_scale(size);
        o->add_component<engine::BoxCollider>()->set_trigger(true);
        return o;
    }
    // A contact as the physics would report it, from a tagged object with normal `normal`.
    engine::Collision touch(engine::GameObject& other, engine::Vec3 normal = {0, 0, 1}) {
        engine::Collision c;
        c.game_object = &other;
        c.collider = other.get_component<engine::Collider>();
        c.rigidbody = other.get_component<engine::Rigidbody>();
        c.contacts.push_back({other.transform().position(), normal});
        return c;
    }
    // Values of `read` at the start of each of the next `steps` physics steps.
    template <class F>
    auto samples(int steps, F read) {
        std::vector<decltype(read())> out;
        probe->on_step = [&] { out.push_back(read()); };
        while (int(out.size()) < steps && frames(1)) {}
        probe->on_step = nullptr;
        return out;
    }
    // Runs until the character stands on the floor.
    void settle(game::CharacterControls* c) {
        ASSERT_TRUE(run(0.6f));
        ASSERT_TRUE(c->IsGrounded()) << "at " << c->transform().position().x << ", " << c->transform().position().y
                                      << ", " << c->transform().position().z;
    }
    ObstacleStepProbe* probe = nullptr;
};

}  // namespace obstacles_test
