/*
 * Builds a test course as scene JSON, loads it as the chosen level and puts bots on it. stage()
 * must run first, because it boots the world, records the level that bot() uses to trim the
 * template, and creates the step probe. Waiting is done by running frames until a condition holds,
 * so durations are in game time.
 */
#include "tests/bots/bot_stage.hpp"

#include "game/bots/script_controller.hpp"
#include "game/bots/targets.hpp"

namespace bots_test {

ENGINE_COMPONENT(BotStepProbe)

json trigger(const std::string& name, const std::string& tag, engine::Vec3 centre, engine::Vec3 size,
             json components) {
    json box = {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size.x, size.y, size.z}}};
    // The box goes in front of the caller's components; the list was passed by value, so the
    // caller's copy stays as it was.
    components.insert(components.begin(), box);
    json o = {{"name", name}, {"position", {centre.x, centre.y, centre.z}}, {"components", components}};
    if (!tag.empty()) o["tag"] = tag;
    return o;
}

void BotStage::stage(int level, const Course& course, uint64_t seed) {
    level_ = level;
    boot(seed, {}, 50);
    json floor = game_start::floor_slab(course.length, 30);
    json objects = json::array({floor});
    json groups = json::array(), fields = {{"type", "targets"}};
    // Groups are numbered from 1 and points from 0, so the first reference is "Targets/gr1/p0".
    // These paths must match the names of the nested objects built alongside them.
    for (size_t g = 0; g < course.groups.size(); ++g) {
        std::string gr = "gr" + std::to_string(g + 1);
        json pts = json::array(), refs = json::array();
        for (size_t i = 0; i < course.groups[g].size(); ++i) {
            engine::Vec3 p = course.groups[g][i];
            pts.push_back({{"name", "p" + std::to_string(i)}, {"position", {p.x, p.y, p.z}}});
            refs.push_back("Targets/" + gr + "/p" + std::to_string(i));
        }
        groups.push_back({{"name", gr}, {"children", pts}});
        fields[gr] = refs;
    }
    objects.push_back({{"name", "Targets"}, {"components", json::array({fields})}, {"children", groups}});
    for (auto [number, z] : course.zones)
        objects.push_back(trigger(std::to_string(number), "checkcollider", {0, 5, z}, {30, 12, 1.5f}));
    for (auto& o : course.extra) objects.push_back(o);
    json nav = {{"agent_radius", 0.9}, {"agent_height", 4.0}, {"max_climb", 0.5}, {"max_slope_deg", 30.0}};
    load_scratch({{"name", "botstage"}, {"settings", {{"navigation", nav}}}, {"objects", objects}}, level, "botstage");
    // A failed frame leaves this function before the probe is created, but does not by itself stop
    // the calling test.
    ASSERT_TRUE(frames(1)) << world().error();
    probe = world().create_object("probe")->add_component<BotStepProbe>();
}

game::PatrolAgent* BotStage::bot(engine::Vec3 at, int zone, bool release_now) {
    engine::GameObject* o = world().instantiate(world().prefab("prefabs/bot"), at, engine::Quat::identity());
    EXPECT_NE(o, nullptr);
    if (!o) return nullptr;
    // The counter is not reset by stage(), so names stay distinct, and events_of() relies on names
    // to tell bots apart.
    o->set_name("Bot" + std::to_string(bots_++));
    // Done before the bot's first frame, so the copies for other levels are gone by then.
    o->get_component<game::script_controller>()->remove_unused(level_);
    EXPECT_TRUE(frames(1)) << world().error();
    auto* b = o->get_component<game::PatrolAgent>();
    b->checkpoint = zone;
    if (release_now) release(b);
    return b;
}

void BotStage::release(game::PatrolAgent* b) {
    b->startmove();
    EXPECT_GE(until([b] { return b->inagent; }, 0.5f), 0) << "the staggered start is at most 0.2 s";
}

// The condition is tested before any frame runs, so one that already holds returns 0. Callers must
// therefore check for >= 0, not for a true value; a failed frame gives -1 just like a timeout.
float BotStage::until(const std::function<bool()>& done, float seconds) {
    const double start = now();
    while (!done()) {
        if (now() - start > seconds || !frames(1)) return -1;
    }
    return float(now() - start);
}

engine::Collider& BotStage::collider(const std::string& path) {
    engine::GameObject* o = world().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->get_component<engine::Collider>();
}

engine::Vec3 BotStage::point(int group, int index) {
    return (*world().find_object_of_type<game::targets>()->group(group))[index]->transform().position();
}

size_t BotStage::events_of(const std::string& ev, const engine::GameObject& who) const {
    size_t n = 0;
    // Each match adds 1. The empty default lets trace lines without an "object" be skipped rather
    // than throw.
    for (auto& l : lines) n += l["ev"] == ev && l.value("object", "") == who.name();
    return n;
}

}  // namespace bots_test
