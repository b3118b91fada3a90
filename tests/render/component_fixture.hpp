/*
 * Gives each test its own world, a renderer that only keeps counts, and a scratch folder that is
 * deleted afterwards. load() wraps a JSON list of objects into a scene file, loads it and runs one
 * frame, so built() can be read straight away. Frames are built only after
 * render->set_build_frames(true), which a test calls before load(). The world owns the services,
 * so render and counter are borrowed pointers that end with it.
 */
#pragma once
// A world with the input, UI and render services (null renderer, frames built so draws can be
// counted) and a scratch assets folder for small scenes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_service.hpp"
#include "engine/render/components.hpp"
#include "engine/render/components/render_service.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/ui/ui_service.hpp"

namespace render_testing {

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs side by side out of each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("partyrun-render-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "materials.json") << R"({
            "red": {"color": "#e8333c"}, "blue": {"color": "#3060ff", "color2": "#ffffff", "pattern": 6},
            "floor": {"color": "#f4f0e6"}, "skin": {"color": "#ffd23f"}, "dark": {"color": "#1d2440"}})";
        world = std::make_unique<engine::World>(dir.string());
        world->add_service(engine::make_input_service(*world));
        world->add_service(engine::make_ui_service(*world));
        auto null = std::make_unique<engine::render::NullRenderer>();
        // Taken before the move, which leaves the unique_ptr empty.
        counter = null.get();
        auto r = engine::make_render_service(*world, std::move(null));
        render = r.get();
        world->add_service(std::move(r));
    }
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(dir);
    }
    void load(const std::string& objects_json) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before it is loaded.
        std::ofstream(dir / "scene.json") << R"({"name": "render", "objects": )" << objects_json << "}";
        world->load_scene_file((dir / "scene.json").string());
        frame();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(world->error().empty()) << world->error();
    }
    void frame() { world->frame(1.0f / 60.0f); }
    const engine::render::RenderFrame& built() const { return render->last_frame(); }

    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
    engine::render::NullRenderer* counter = nullptr;
    engine::RenderService* render = nullptr;
};

}  // namespace render_testing
