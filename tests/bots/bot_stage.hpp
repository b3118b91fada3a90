#pragma once
// A small course for the bots on the real loop: a floor with its baked navmesh,
// the point groups of `targets`, numbered checkpoint zones and any other volumes,
// loaded as the level under test. Bots come from the shipped template with the
// copies that level does not use removed, as the round start does, and are
// released by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "game/bots/patrol_agent.hpp"
#include "tests/obstacles/obstacle_fixture.hpp"

namespace bots_test {

using game_start::json;

constexpr float kStep = 0.02f;  // one physics step per frame at 50 frames a second

// Runs a callback at the start of every physics step, before the other components' steps.
class BotStepProbe : public engine::Component {
public:
    std::function<void()> on_step;
    void fixed_update() override {
        if (on_step) on_step();
    }
};

inline float flat(engine::Vec3 v) { return std::hypot(v.x, v.z); }
inline float flat_distance(engine::Vec3 a, engine::Vec3 b) { return flat(a - b); }

// A trigger volume: `tag`, centre and full size; `components` come after its box.
json trigger(const std::string& name, const std::string& tag, engine::Vec3 centre, engine::Vec3 size,
             json components = json::array());

struct Course {
    std::vector<std::vector<engine::Vec3>> groups;  // gr1, gr2, ... of `targets`
    std::vector<std::pair<int, float>> zones;       // checkpoint zone number and the z of its trigger
    json extra = json::array();                     // more scene objects
    float length = 200;                             // the floor runs from z = -20 to length - 20
};

// On the obstacles' stage for its contact helpers (`zone`, `touch`); the course, the step
// probe and `samples` are the bots' own, so a program needs only this fixture's source.
class BotStage : public obstacles_test::StageTest {
protected:
    // Loads `course` as the scene with build index `level`.
    void stage(int level, const Course& course = {}, uint64_t seed = 1);
    // A bot from the template at `at` facing +z, set up for the level and standing in
    // checkpoint zone `zone`; `release` runs until its staggered start has put it into agent mode.
    game::PatrolAgent* bot(engine::Vec3 at = {0, 0.1f, 0}, int zone = 1, bool release = true);
    // Releases a bot made with `release` false.
    void release(game::PatrolAgent* b);
    // Runs frames until `done` holds or `seconds` pass; the game time it took, or -1.
    float until(const std::function<bool()>& done, float seconds);
    // Values of `read` at the start of each of the next `steps` physics steps.
    template <class F>
    auto samples(int steps, F read) {
        std::vector<decltype(read())> out;
        probe->on_step = [&] { out.push_back(read()); };
        while (int(out.size()) < steps && frames(1)) {}
        probe->on_step = nullptr;
        return out;
    }
    // The first collider of the scene object at `path`.
    engine::Collider& collider(const std::string& path);
    engine::Vec3 point(int group, int index);
    double now() { return world().time().time; }
    // Trace events `ev` whose "object" is `who`.
    size_t events_of(const std::string& ev, const engine::GameObject& who) const;

    BotStepProbe* probe = nullptr;
    int level_ = 1;
    int bots_ = 0;
};

}  // namespace bots_test
