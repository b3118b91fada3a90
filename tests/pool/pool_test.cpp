// Pooled effects through the real frame loop: reuse after the lifetime, the oldest reused
// when full, the effect restarted on every spawn, objects made again after a scene load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/reflect.hpp"
#include "engine/pool/pool.hpp"
#include "tests/anim/service_world.hpp"

namespace {

// Stands in for a particle system: counts enables and plays.
class Puff : public engine::Component {
public:
    // Both counters live as long as the component does, so a test can tell a reused object from a
    // new one by totals that carry on across spawns.
    int enables = 0;
    int plays = 0;
    void on_enable() override { ++enables; }
    void play() { ++plays; }
    template <class R>
    static void reflect(R& r) {
        // Puff does not play itself: on_enable() only counts, so plays can rise only when a spawn
        // calls play().
        r.method("play", &Puff::play);
    }
};
ENGINE_COMPONENT(Puff)

class pool_Spawn : public service_testing::ServiceWorld {
protected:
    void SetUp() override {
        ServiceWorld::SetUp();
        write("prefabs/dust.json", R"({"name": "dust", "components": [{"type": "Puff"}]})");
        // The waits in the tests are built on these numbers: dust has two objects that stay out
        // for 0.5 s, spark a single one for 0.2 s with its template written inline.
        write("pool.json", R"({"pools": {
            "dust": {"prefab": "prefabs/dust", "capacity": 2, "lifetime": 0.5},
            "spark": {"capacity": 1, "lifetime": 0.2, "object": {"name": "spark", "components": [{"type": "Puff"}]}}}})");
    }
    engine::GameObject* spawn(const std::string& name = "dust", engine::Vec3 at = {}) {
        return engine::pool::spawn(*world, name, at);
    }
};

TEST_F(pool_Spawn, AnObjectComesBackAfterItsLifetimeAndIsReused) {
    engine::GameObject* first = spawn("dust", {1, 2, 3});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->active_in_hierarchy());
    EXPECT_EQ(first->transform().position().y, 2.0f) << "placed where asked";
    // 0.4 s is short of the 0.5 s lifetime; the next run takes the total to 0.6 s and past it.
    run(0.4f);
    EXPECT_TRUE(first->active_in_hierarchy()) << "out until its lifetime ends";
    run(0.2f);
    EXPECT_FALSE(first->active_in_hierarchy()) << "back in the pool";
    engine::GameObject* again = spawn("dust", {5, 0, 0});
    EXPECT_EQ(again, first) << "the idle object is reused";
    EXPECT_TRUE(again->active_in_hierarchy());
    EXPECT_EQ(again->transform().position().x, 5.0f);
    // The size counts the objects made, not the spawns: two spawns, one object.
    EXPECT_EQ(pools().size("dust"), 1);
}

TEST_F(pool_Spawn, TheEffectRestartsOnEverySpawn) {
    engine::GameObject* o = spawn();
    auto* puff = o->get_component<Puff>();
    EXPECT_EQ(puff->plays, 1);
    // The wait has to outlast the lifetime. Only an object that was switched off in between gets a
    // second on_enable().
    run(0.6f);
    spawn();
    EXPECT_EQ(puff->plays, 2);
    EXPECT_EQ(puff->enables, 2) << "re-activated, so on_enable ran again";
}

TEST_F(pool_Spawn, AFullPoolReusesTheOldest) {
    engine::GameObject* a = spawn();
    run(0.1f);
    engine::GameObject* b = spawn();
    EXPECT_NE(a, b) << "room for a second object";
    run(0.1f);
    engine::GameObject* c = spawn();
    EXPECT_EQ(c, a) << "both out: the one out longest is taken back";
    // The object was still active when it was taken back, yet its effect started over.
    EXPECT_EQ(c->get_component<Puff>()->plays, 2);
    run(0.1f);
    // Age goes by the latest spawn, not by creation: at 0.3 s a has been out since 0.2 and b since
    // 0.1, so b is the oldest.
    EXPECT_EQ(spawn(), b);
    EXPECT_EQ(pools().size("dust"), 2) << "never more than the capacity";
    // The reused object got a fresh lifetime: a (spawned again at 0.2) is still out at 0.6.
    run(0.35f);
    // About 0.65 s have passed. The lifetime from a's first spawn would have ended at 0.5, the one
    // from its second spawn lasts until 0.7.
    EXPECT_TRUE(a->active_in_hierarchy());
}

TEST_F(pool_Spawn, InlineTemplatesAndFrozenTime) {
    engine::GameObject* s = spawn("spark");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), "spark");
    world->set_time_scale(0);
    // A whole second is five times spark's lifetime, but at time scale 0 none of it counts.
    run(1.0f);
    EXPECT_TRUE(s->active_in_hierarchy()) << "lifetimes count game time";
    world->set_time_scale(1);
    run(0.3f);
    EXPECT_FALSE(s->active_in_hierarchy());
}

TEST_F(pool_Spawn, ASceneLoadMakesThePoolsObjectsAgain) {
    write("scenes/empty.json", R"({"name": "empty", "objects": []})");
    engine::GameObject* before = spawn();
    // The Ref turns false once its object is destroyed. The raw pointer cannot tell, so it must
    // not be used after the load.
    engine::Ref<engine::GameObject> old(before);
    world->load_scene_file("scenes/empty.json");
    frame();
    EXPECT_FALSE(old) << "pooled objects belong to the scene";
    engine::GameObject* after = spawn();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->alive());
    // One, not two: the object lost with the old scene no longer counts towards the capacity.
    EXPECT_EQ(pools().size("dust"), 1);
}

TEST_F(pool_Spawn, UnknownNamesAndBadTemplatesGiveNullAndALogLine) {
    EXPECT_EQ(spawn("nothing"), nullptr);
    EXPECT_EQ(logs_containing("no pooled effect called 'nothing'"), 1);
    // SetUp() writes no prefabs/missing file, so the name is known here but its template cannot be
    // loaded.
    pools().set_entries({engine::PoolEntry{"broken", "prefabs/missing", {}, 2, 1}});
    EXPECT_EQ(spawn("broken"), nullptr);
    EXPECT_GE(logs_containing("missing"), 1);
}

TEST(pool_GameFile, EveryEntryNamesATemplateACapacityAndALifetime) {
    const char* root = std::getenv("PARTYRUN_ASSETS");
    // Has to stop the test, because building a std::string from a null pointer is undefined.
    ASSERT_NE(root, nullptr);
    std::ifstream in(std::string(root) + "/pool.json");
    ASSERT_TRUE(in);
    auto j = nlohmann::json::parse(in);
    ASSERT_TRUE(j.at("pools").contains("jumppart"));
    for (auto& [name, e] : j.at("pools").items()) {
        // Comparing two bools with != is an exclusive or: an entry with both keys fails, and so
        // does one with neither.
        EXPECT_TRUE(e.contains("prefab") != e.contains("object")) << name << ": a template name or an inline template";
        // The default of 0 makes a missing key fail the check just as a bad value does.
        EXPECT_GE(e.value("capacity", 0), 1) << name;
        EXPECT_GT(e.value("lifetime", 0.0), 0.0) << name;
    }
}

}  // namespace
