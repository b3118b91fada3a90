// Scene, template and material files that the JSON library rejects in its own way (a number
// beyond a double, a value of the wrong type where a text or an object is read) stop the load
// with one message naming the file, like any other bad file: the scene switch catches load
// errors only, so anything else thrown would end the game. Found by fuzzing.
#include <unistd.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/reflect.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/world.hpp"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class robustness_Loader : public ::testing::Test {
protected:
    void SetUp() override {
        assets = fs::temp_directory_path() /
                 ("partyrun-robustness-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(assets);
        fs::create_directories(assets / "scenes");
        fs::create_directories(assets / "prefabs");
        write("prefabs/good.json", R"({"name": "Good", "position": [0, 1, 0]})");
        write("materials.json", R"({"red": {"color": [1, 0, 0]}})");
    }
    void TearDown() override { fs::remove_all(assets); }

    void write(const std::string& file, const std::string& text) { std::ofstream(assets / file) << text; }

    // Loads scenes/level.json the way a scene switch does; returns the world's error.
    std::string load_error() {
        engine::World world(assets.string());
        world.load_scene_file("scenes/level.json");
        EXPECT_NO_THROW(world.perform_pending_load());
        return world.error();
    }

    fs::path assets;
};

struct OverflowCase {
    const char* where;
    const char* scene;     // scenes/level.json
    const char* prefab;    // prefabs/bad.json, when not empty
    const char* expected;  // a part of the message: the file that holds the number
};

TEST_F(robustness_Loader, ANumberBeyondADoubleIsALoadErrorNamingItsFile) {
    const OverflowCase cases[] = {
        {"scene position", R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})", "", "level.json"},
        {"scene settings", R"({"settings": {"navigation": {"cell_size": -1e400}}, "objects": []})", "", "level.json"},
        {"template", R"({"objects": [{"prefab": "prefabs/bad"}]})", R"({"name": "Bad", "scale": 1e999})", "bad.json"},
        {"template behind a good one",
         R"({"objects": [{"prefab": "prefabs/good"}, {"prefab": "prefabs/bad", "position": [1, 2, 3]}]})",
         R"({"name": "Bad", "layer": 123456789012345678901234567890e300})", "bad.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        write("scenes/level.json", c.scene);
        if (*c.prefab) write("prefabs/bad.json", c.prefab);
        const std::string error = load_error();
        EXPECT_THAT(error, HasSubstr(c.expected));
        EXPECT_THAT(error, HasSubstr("number overflow"));
    }
}

TEST_F(robustness_Loader, AGoodSceneStillLoadsAfterARejectedOne) {
    write("scenes/level.json", R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})");
    write("scenes/next.json", R"({"objects": [{"prefab": "prefabs/good"}]})");
    engine::World world(assets.string());
    world.load_scene_file("scenes/level.json");
    world.frame(1.0f / 60);
    ASSERT_THAT(world.error(), HasSubstr("level.json"));
    world.load_scene_file("scenes/next.json");
    world.frame(1.0f / 60);
    EXPECT_NE(world.find("Good"), nullptr);
}

// Values of the wrong JSON type where the reader asks the library for a text or an object.
TEST_F(robustness_Loader, ASceneNameThatIsNotATextIsALoadError) {
    for (const char* name : {"5", "null", "[\"Level\"]", "{}"}) {
        SCOPED_TRACE(name);
        write("scenes/level.json", std::string(R"({"name": )") + name + R"(, "objects": []})");
        EXPECT_THAT(load_error(), HasSubstr("level.json: name: expected a text"));
    }
}

TEST_F(robustness_Loader, AMaterialThatIsNotAnObjectIsALoadErrorNamingIt) {
    for (const char* material : {"5", "\"#ff0000\"", "[1, 0, 0]", "null"}) {
        SCOPED_TRACE(material);
        write("materials.json", std::string(R"({"red": {"color": [1, 0, 0]}, "blue": )") + material + "}");
        try {
            engine::SceneLoader::read_materials(assets.string());
            ADD_FAILURE() << "read";
        } catch (const engine::LoadError& e) {
            EXPECT_THAT(e.what(), HasSubstr("materials.json: blue"));
        }
    }
}

TEST_F(robustness_Loader, SceneTextInMemoryGetsTheSameAnswersAsAFile) {
    engine::World world(assets.string());
    engine::SceneLoader loader(world);
    try {
        loader.load_scene_text(R"({"objects": [{"position": [1e999, 0, 0]}]})", "memory.json");
        ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr("memory.json"));
    }
    engine::SceneLoader good(world);
    EXPECT_EQ(good.load_scene_text(R"({"name": "Shown", "objects": [{"prefab": "prefabs/good"}]})", "memory.json"),
              "Shown");
}

}  // namespace
