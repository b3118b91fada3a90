#pragma once
// The real main menu on the engine loop: saved settings in a scratch folder, the simulated
// ads with short latencies and countdowns, the platform service with a recorder in place
// of the system opener, and the trace and log kept for assertions.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ads/simulated_sdk.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform_service.hpp"
#include "engine/render/components.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/ui/ui_service.hpp"
#include "game/frontend/ReklamScript.hpp"
#include "game/frontend/ad_screens.hpp"
#include "game/frontend/menucontrol.hpp"
#include "game/frontend/reklamyeniscript.hpp"

namespace frontend_testing {

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MenuWorld : public ::testing::Test {
protected:
    void SetUp() override {
        game::ReklamScript::reset_class_state();
        game::reklamyeniscript::isad = false;
        lines.clear();
        dir = std::filesystem::temp_directory_path() /
              ("partyrun-front-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The recorder writes its argument count and each argument on a line of its own.
        recorder = dir / "opener.sh";
        std::ofstream(recorder) << "#!/bin/sh\nout=\"$(dirname \"$0\")/opened.txt\"\n"
                                   "printf '%s\\n' \"$#\" >> \"$out\"\n"
                                   "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out\"; done\n";
        std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
        ::setenv("PARTYRUN_OPENER", recorder.c_str(), 1);
    }
    void TearDown() override {
        rt.reset();
        game::ReklamScript::reset_class_state();
        ::unsetenv("PARTYRUN_OPENER");
        std::filesystem::remove_all(dir);
    }
    static engine::ads::SimConfig quick_ads() {
        engine::ads::SimConfig c;
        c.latency_seconds = 0.05;
        c.interstitial_seconds = 0.2;
        c.rewarded_seconds = 0.2;
        c.auto_close = false;
        return c;
    }
    // A fresh app run with these saved settings, the ads and the platform.
    void boot(std::vector<std::pair<std::string, int>> prefs = {}) {
        rt.reset();
        engine::RunOptions o;
        o.assets_root = std::getenv("PARTYRUN_ASSETS") ? std::getenv("PARTYRUN_ASSETS") : "assets";
        o.data_dir = (dir / "data").string();
        o.set_prefs = std::move(prefs);
        std::string error;
        rt = engine::Runtime::create(o, error);
        ASSERT_TRUE(rt) << error;
        w().trace().set_observer([this](const std::string& l) { lines.push_back(l); });
        // The runtime may bring the build's SDK and platform already: tune those, else add our own.
        sdk = dynamic_cast<engine::ads::SimulatedAdSdk*>(w().service<engine::ads::AdSdk>());
        if (!sdk) {
            auto s = engine::ads::make_simulated_ad_sdk(w(), quick_ads());
            sdk = s.get();
            w().add_service(std::move(s));
        }
        sdk->configure(quick_ads());
        platform = dynamic_cast<engine::platform::PlatformService*>(w().service<engine::platform::Platform>());
        if (!platform) {
            auto p = engine::platform::make_platform_service(w(), o.assets_root, o.data_dir);
            platform = p.get();
            w().add_service(std::move(p));
        }
    }
    void load(int index, float seconds = 0.5f) {
        w().load_scene(index);
        run(seconds);
    }
    void run(float s) { ASSERT_TRUE(rt->run_seconds(s)) << w().error(); }
    void frames(int n) { ASSERT_TRUE(rt->run_frames(n)) << w().error(); }
    bool click(const std::string& name) { return engine::click_named_button(w(), name); }
    // Closes a full-screen ad if one shows and lets the screens react.
    void close_ad() {
        for (int i = 0; i < 120 && !sdk->showing(); ++i) frames(1);
        ASSERT_TRUE(sdk->showing()) << "an ad was expected";
        sdk->close_showing();
        frames(2);
    }
    engine::World& w() { return rt->world(); }
    engine::Prefs& prefs() { return w().prefs(); }
    game::menucontrol* menu() { return w().find_object_of_type<game::menucontrol>(); }
    bool active(const std::string& path) {
        engine::GameObject* o = w().find(path);
        return o && o->active_in_hierarchy();
    }
    std::string text_of(const std::string& path) {
        engine::GameObject* o = w().find(path);
        engine::Text* t = o ? o->get_component<engine::Text>() : nullptr;
        return t ? t->text() : "<no text at " + path + ">";
    }
    size_t count(const std::string& part) const {
        size_t k = 0;
        for (auto& l : lines) k += l.find(part) != std::string::npos;
        return k;
    }
    // The recorder's lines (count, then [argument] per argument, per start).
    std::vector<std::string> opened() {
        if (platform) platform->opener().wait_all();
        std::vector<std::string> out;
        std::istringstream in(slurp(dir / "opened.txt"));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

    std::filesystem::path dir, recorder;
    std::unique_ptr<engine::Runtime> rt;
    engine::ads::SimulatedAdSdk* sdk = nullptr;
    engine::platform::PlatformService* platform = nullptr;
    std::vector<std::string> lines;
};

}  // namespace frontend_testing
