/*
 * Checks loading scenes from JSON: when a load takes effect, what survives it, how text references
 * become objects, and what a bad file reports. Each test writes small files into the scratch
 * folder, asks the world to load one and steps a frame, since the request is carried out then.
 * Linker supplies one field for each kind of reference and a routine whose count shows whether it
 * lived through a scene change.
 */
#include <gmock/gmock.h>

#include "fixture.hpp"

using namespace engine;
using testing_support::Recorder;
using testing_support::WorldTest;
using ::testing::HasSubstr;

namespace {
// Points at other objects and components, and keeps a routine running across scenes.
class Linker : public Component {
public:
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    std::vector<Ref<GameObject>> points;
    Prefab spawn;
    int ticks = 0;
    // The routine starts once, with the component. If it were ended by a scene change nothing
    // would start it again, so a growing ticks count proves it survived.
    void start() override { start_routine(tick()); }
    Routine tick() {
        for (;;) {
            co_await wait(0.1f);
            ++ticks;
        }
    }
    template <class R>
    static void reflect(R& r) {
        // These names are the JSON keys. Each field's type decides what a path in the text must
        // resolve to: an object, a component on it, a list of objects or a prefab.
        r.field("target", &Linker::target)
            .field("recorder", &Linker::recorder)
            .field("points", &Linker::points)
            .field("spawn", &Linker::spawn);
    }
};
ENGINE_COMPONENT(Linker)
}  // namespace

class SceneTest : public WorldTest {
protected:
    void SetUp() override {
        // Has to come first, as it creates the folder and the world used below.
        WorldTest::SetUp();
        write("build_settings.json", R"({"scenes": [
            {"index": 0, "name": "0_first", "file": "scenes/first.json"},
            {"index": 1, "name": "1_second", "file": "scenes/second.json"}]})");
        write("scenes/first.json", R"({"objects": [
            {"name": "Keeper", "components": [{"type": "Linker"}]},
            {"name": "Local", "components": [{"type": "Recorder", "label": "local"}]}]})");
        write("scenes/second.json", R"({"objects": [{"name": "Other"}]})");
        std::string err;
        ASSERT_TRUE(world->load_build_settings((dir / "build_settings.json").string(), err)) << err;
    }
    std::string load_error(const std::string& scene_text) {
        write("scenes/bad.json", scene_text);
        world->load_scene_file("scenes/bad.json");
        // The load is carried out during this frame, so error() has nothing to report before it.
        // An empty string means the scene loaded.
        frame();
        return world->error();
    }
};

TEST_F(SceneTest, LoadHappensNextFrameAndKeepsPersistentObjectsWithTheirRoutines) {
    world->load_scene(0);
    frame();
    EXPECT_EQ(world->active_scene_name(), "0_first");
    // A raw pointer is kept on purpose of comparison: after the change the same component must be
    // found, not a fresh copy.
    auto* keeper = world->find_object_of_type<Linker>();
    ASSERT_NE(keeper, nullptr);
    world->dont_destroy_on_load(&keeper->game_object());
    run(0.25f);
    int ticks = keeper->ticks;
    // Waits of 0.1 s fit twice into 0.25 s.
    EXPECT_GE(ticks, 2);
    world->load_scene(1);
    EXPECT_NE(world->find("Local"), nullptr);  // the rest of this frame runs in the old scene
    frame();
    EXPECT_EQ(world->active_scene_index(), 1);
    EXPECT_EQ(world->find("Local"), nullptr);
    EXPECT_NE(world->find("Other"), nullptr);
    // The second scene has no Linker of its own, so this can only be the kept one.
    ASSERT_EQ(world->find_object_of_type<Linker>(), keeper);
    run(0.3f);
    EXPECT_GT(keeper->ticks, ticks);
}

TEST_F(SceneTest, TheLastLoadRequestOfAFrameWins) {
    world->load_scene(0);
    // Replaces the request still pending; the two loads are not run one after the other.
    world->load_scene(1);
    frame();
    EXPECT_EQ(world->active_scene_name(), "1_second");
}

TEST_F(SceneTest, ReferencesResolveToObjectsComponentsAndTemplates) {
    write("prefabs/ball.json", R"({"name": "Ball", "tag": "jumpball", "children": [{"name": "mesh"}]})");
    write("scenes/refs.json", R"({"objects": [
        {"name": "Holder", "components": [{"type": "Linker", "target": "Course/Spot",
            "recorder": "Course", "points": ["Course/Spot", "Course"], "spawn": "prefabs/ball"}]},
        {"name": "Course", "components": [{"type": "Recorder"}], "children": [{"name": "Spot"}]},
        {"prefab": "prefabs/ball", "name": "Placed", "position": [1, 2, 3],
         "set": [{"path": "mesh", "type": "Recorder", "label": "x"}]}]})");
    // Overwrites the first version before anything is loaded, so that "mesh" has the Recorder
    // whose label the scene's "set" entry changes.
    write("prefabs/ball.json", R"({"name": "Ball", "tag": "jumpball",
        "children": [{"name": "mesh", "components": [{"type": "Recorder"}]}]})");
    world->load_scene_file("scenes/refs.json");
    frame();
    ASSERT_EQ(world->error(), "");
    auto* l = world->find("Holder")->get_component<Linker>();
    // Holder comes before Course in the file, so references must be resolved after the objects
    // exist, not while reading each one.
    EXPECT_EQ(l->target.get(), world->find("Course/Spot"));
    // The text names just the object; the field's type picks the Recorder on it.
    EXPECT_EQ(l->recorder.get(), world->find("Course")->get_component<Recorder>());
    ASSERT_EQ(l->points.size(), 2u);
    GameObject* placed = world->find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), Vec3(1, 2, 3));
    // The label "x" comes from the scene's "set" entry, applied to a child inside the placed
    // prefab.
    EXPECT_EQ(placed->find_child("mesh")->get_component<Recorder>()->label, "x");
    // Placed from the prefab field at run time, without a scene entry, and still carries the
    // template's tag.
    GameObject* ball = world->instantiate(l->spawn, {0, 5, 0}, Quat::identity());
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->tag(), Name("jumpball"));
}

struct BadFile {
    // Names the case in failure output, since one loop runs them all.
    const char* what;
    const char* text;
    const char* expected;  // part of the message after the file name
};

TEST_F(SceneTest, BadScenesStopTheLoadWithOneClearMessage) {
    // The expected texts hold the path to the faulty value, counted from zero:
    // objects[1].components[0].recorder is the first component of the second object. For a list
    // field the item's index follows the field name.
    const BadFile cases[] = {
        {"malformed", R"({"objects": [ {"name": "x", }]})", "malformed JSON"},
        {"unknown component", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "objects[0].components[0].type: unknown component 'Nope'"},
        {"unknown field", R"({"objects": [{"components": [{"type": "Recorder", "speed": 1}]}]})",
         "objects[0].components[0].speed: unknown field of Recorder"},
        {"wrong type", R"({"objects": [{"components": [{"type": "Recorder", "value": "ten"}]}]})",
         "objects[0].components[0].value: expected a whole number"},
        {"dangling reference", R"({"objects": [{"components": [{"type": "Linker", "target": "Nowhere"}]}]})",
         "objects[0].components[0].target: no object 'Nowhere' in the scene"},
        {"reference to missing component", R"({"objects": [{"name": "A"}, {"components": [{"type": "Linker", "recorder": "A"}]}]})",
         "objects[1].components[0].recorder: object 'A' has no component"},
        {"bad list item", R"({"objects": [{"components": [{"type": "Linker", "points": ["Nowhere"]}]}]})",
         "points: [0]: no object 'Nowhere'"},
        {"missing template", R"({"objects": [{"prefab": "prefabs/none"}]})", "objects[0].prefab"},
        {"unknown object key", R"({"objects": [{"nmae": "typo"}]})", "objects[0].nmae: unknown key"},
        {"layer out of range", R"({"objects": [{"layer": 40}]})", "objects[0].layer: layer must be 0 to 31"},
    };
    for (const auto& c : cases) {
        // A new world for each case, so an error or object left by the one before cannot affect
        // the checks.
        world = std::make_unique<World>(dir.string());
        std::string e = load_error(c.text);
        EXPECT_THAT(e, HasSubstr("bad.json")) << c.what;
        EXPECT_THAT(e, HasSubstr(c.expected)) << c.what;
        EXPECT_EQ(world->objects().size(), 0u) << c.what << ": a failed load leaves nothing behind";
    }
}

TEST_F(SceneTest, TraceRecordsSceneLoadsAndLogLines) {
    std::vector<std::string> lines;
    world->trace().set_observer([&](const std::string& l) { lines.push_back(l); });
    world->load_scene(0);
    frame();
    world->log("sahne bulundu");
    ASSERT_GE(lines.size(), 2u);
    // The load runs in frame 1, after the clock has moved by 1/60 s, written with six decimals as
    // 0.016667. An exact match on lines[0] also means that nothing is traced before the scene
    // event.
    EXPECT_EQ(lines[0], R"({"t":0.016667,"f":1,"ev":"scene","index":0,"name":"0_first"})");
    EXPECT_THAT(lines[1], HasSubstr(R"("ev":"log","text":"sahne bulundu")"));
}
