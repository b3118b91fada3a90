// Scenes from JSON: the bake after the scene load, agents enabled before it, and
// bake settings from the scene's "settings": {"navigation": {...}}.
#include <nlohmann/json.hpp>

#include "engine/nav/nav_scene_settings.hpp"
#include "nav_scene_fixture.hpp"

namespace nav_scene {
namespace {

using engine::Vec3;
using nlohmann::json;

// A floor, two walls leaving a 2.4 m gap at x = 0, and an agent south of them.
json course(json settings) {
    auto box = [](const char* name, Vec3 c, Vec3 s) {
        return json{{"name", name},
                    {"position", {c.x, c.y, c.z}},
                    {"components", json::array({{{"type", "BoxCollider"}, {"size", {s.x, s.y, s.z}}}})}};
    };
    json objects = json::array({
        box("floor", {0, -0.5f, 0}, {20, 1, 20}),
        box("west wall", {-6.2f, 1, 0}, {10, 2, 1}),
        box("east wall", {6.2f, 1, 0}, {10, 2, 1}),
        {{"name", "runner"},
         {"position", {0, 0.3, -6}},
         {"components", json::array({{{"type", "NavMeshAgent"}, {"speed", 5.0}, {"baseOffset", 0.1}}})}},
    });
    json scene{{"name", "gap"}, {"objects", objects}};
    if (!settings.is_null()) scene["settings"] = settings;
    return scene;
}

// A script that sends its object's agent off while the scene is still being activated
// (before the bake): the request waits for the mesh instead of failing.
class EagerSender : public engine::Component {
public:
    void on_enable() override {
        auto* a = get_component<engine::NavMeshAgent>();
        accepted = a && a->set_destination({0, 0, 6});
        pending = a && a->path_pending();
    }
    bool accepted = false, pending = false;
    template <class R>
    static void reflect(R&) {}
};
ENGINE_COMPONENT(EagerSender)

class NavSceneFileTest : public NavSceneTest {
protected:
    engine::NavMeshAgent* load(const json& scene) {
        write("scenes/gap.json", scene.dump());
        world->load_scene_file((dir / "scenes/gap.json").string());
        EXPECT_TRUE(world->perform_pending_load()) << world->error();
        auto* o = world->find("runner");
        return o ? o->get_component<engine::NavMeshAgent>() : nullptr;
    }
};

TEST_F(NavSceneFileTest, AgentEnabledDuringTheLoadIsOnTheMeshBeforeTheFirstFrame) {
    engine::NavMeshAgent* a = load(course(nullptr));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->speed(), 5.0f);
    EXPECT_EQ(a->base_offset(), 0.1f);
    // A script's start would ask this before any navigation update: the mesh is baked on demand.
    EXPECT_TRUE(a->is_on_navmesh());
    EXPECT_NEAR(a->transform().position().y, 0.1f, 0.15f);
    ASSERT_TRUE(a->set_destination({0, 0, 6}));
    frames(200);
    EXPECT_NEAR(flat_distance(a->transform().position(), {0, 0, 6}), 0.0f, 0.3f);
}

TEST_F(NavSceneFileTest, DestinationSetDuringTheSceneActivationIsSolvedAfterTheBake) {
    json scene = course(nullptr);
    // The wall objects come after the runner, so at its on_enable the scene is half active.
    json runner = scene["objects"][3];
    runner["components"].push_back({{"type", "EagerSender"}});
    scene["objects"].erase(3);
    scene["objects"].insert(scene["objects"].begin(), runner);
    engine::NavMeshAgent* a = load(scene);
    auto* sender = a->get_component<EagerSender>();
    EXPECT_TRUE(sender->accepted);
    EXPECT_TRUE(sender->pending);
    frames(1);
    EXPECT_FALSE(a->path_pending());
    EXPECT_TRUE(a->has_path());
    EXPECT_NEAR(a->remaining_distance(), 12.0f, 0.5f);
    // The bake saw the whole scene, walls included: from beside the gap the path bends into it.
    std::vector<Vec3> corners;
    EXPECT_TRUE(engine::navigation::calculate_path(*world, {5, 0, -6}, {5, 0, 6}, &corners));
    EXPECT_GT(corners.size(), 2u);
    frames(200);
    EXPECT_NEAR(flat_distance(a->transform().position(), {0, 0, 6}), 0.0f, 0.3f);
    EXPECT_TRUE(log.empty());
}

TEST_F(NavSceneFileTest, AgentRadiusFromTheSceneClosesANarrowGap) {
    struct Case {
        json settings;
        bool passes;
    };
    const Case cases[] = {
        {nullptr, true},                                              // defaults: radius 0.5
        {json{{"navigation", {{"agent_radius", 0.5}}}}, true},
        {json{{"navigation", {{"agent_radius", 1.0}}}}, false},      // erodes 1.2 m from each wall
        {json{{"navigation", {{"agent_radius", 0.5}, {"cell_size", 1.0}}}}, false},  // erodes whole 1 m cells
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.dump());
        load(course(c.settings));
        std::vector<Vec3> corners;
        EXPECT_EQ(engine::navigation::calculate_path(*world, {0, 0, -6}, {0, 0, 6}, &corners), c.passes);
    }
}

TEST_F(NavSceneFileTest, SettingsKeysAndBadValues) {
    std::string problems;
    auto s = engine::nav::settings_from_scene(
        json{{"navigation",
              {{"agent_radius", 0.9}, {"agent_height", 4.0}, {"max_climb", 0.5}, {"max_slope", 30}, {"cell_size", 0.25},
               {"cell_height", 0.05}}}},
        &problems);
    EXPECT_EQ(problems, "");
    EXPECT_FLOAT_EQ(s.agent_radius, 0.9f);
    EXPECT_FLOAT_EQ(s.agent_height, 4.0f);
    EXPECT_FLOAT_EQ(s.max_climb, 0.5f);
    EXPECT_FLOAT_EQ(s.max_slope_deg, 30.0f);
    EXPECT_FLOAT_EQ(s.cell_size, 0.25f);
    EXPECT_FLOAT_EQ(s.cell_height, 0.05f);
    EXPECT_FLOAT_EQ(engine::nav::settings_from_scene(json{{"navigation", {{"max_slope_deg", 20}}}}).max_slope_deg, 20.0f);

    s = engine::nav::settings_from_scene(json{{"navigation", {{"agent_radius", "wide"}, {"cell_size", -1}}}}, &problems);
    EXPECT_EQ(s.agent_radius, engine::nav::NavBuildSettings{}.agent_radius);
    EXPECT_EQ(s.cell_size, engine::nav::NavBuildSettings{}.cell_size);
    EXPECT_NE(problems.find("navigation.agent_radius"), std::string::npos);
    EXPECT_NE(problems.find("navigation.cell_size"), std::string::npos);

    // A bad value in a scene file is logged at the bake, which still happens with the default.
    engine::NavMeshAgent* a = load(course(json{{"navigation", {{"agent_radius", "wide"}}}}));
    EXPECT_TRUE(a->is_on_navmesh());
    EXPECT_EQ(log_lines_with("navigation.agent_radius"), 1);
}

TEST_F(NavSceneFileTest, ASceneLoadBakesTheNewSceneAndPersistentAgentsRebind) {
    load(course(nullptr));
    engine::NavMeshAgent* keeper = agent("keeper", {3, 0, -3});
    world->dont_destroy_on_load(&keeper->game_object());
    frames(1);
    ASSERT_TRUE(keeper->is_on_navmesh());
    ASSERT_TRUE(keeper->set_destination({3, 0, -8}));

    // The next scene: one 10 x 10 floor far to the east; the keeper is moved onto it.
    write("scenes/east.json", R"({"name": "east", "objects": [
        {"name": "floor", "position": [100, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]}]})");
    world->load_scene_file((dir / "scenes/east.json").string());
    keeper->transform().set_position({100, 0, 0});
    frames(1);
    auto* nav = world->service<engine::NavigationService>();
    EXPECT_EQ(nav->agent_count(), 1u);  // the old scene's runner left with its scene
    EXPECT_TRUE(keeper->is_on_navmesh());
    EXPECT_FALSE(keeper->has_path());  // the old path went with the old mesh
    EXPECT_FALSE(engine::navigation::sample_position(*world, {0, 0, -6}, 1, nullptr));
    EXPECT_TRUE(keeper->set_destination({103, 0, 3}));
    frames(100);
    EXPECT_NEAR(flat_distance(keeper->transform().position(), {103, 0, 3}), 0.0f, 0.3f);
}

TEST_F(NavSceneFileTest, SceneWithoutGeometryHasNoMeshAndSaysNothing) {
    write("scenes/empty.json", R"({"name": "menu", "objects": [{"name": "runner", "components": [{"type": "NavMeshAgent"}]}]})");
    world->load_scene_file((dir / "scenes/empty.json").string());
    ASSERT_TRUE(world->perform_pending_load());
    frames(2);
    auto* a = world->find("runner")->get_component<engine::NavMeshAgent>();
    EXPECT_FALSE(a->is_on_navmesh());
    Vec3 out;
    EXPECT_FALSE(engine::navigation::sample_position(*world, {0, 0, 0}, 5, &out));
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace nav_scene
