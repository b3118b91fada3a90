/*
 * Checks how material_keeper remembers played levels and survives scene loads, and what opening
 * the menu writes to the settings and the trace. The plain Keeper test calls sahnekontrol on a
 * bare World, while the GameWorld tests run real scenes through a Runtime. There, SetUp attaches
 * an observer that collects trace lines, load switches scene and advances the game, and
 * count_lines searches what was collected. The lines are not cleared between loads, so a count
 * covers the whole test so far.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "engine/runtime/runtime.hpp"
#include "engine/core/reflect.hpp"
#include "game/flow/material_keeper.hpp"

using namespace engine;
using game::material_keeper;
using ::testing::ElementsAre;

namespace {
// The real game scenes, saved settings in a scratch folder, a recorded trace.
class GameWorld : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() / ("partyrun-flow-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        RunOptions o;
        o.assets_root = std::getenv("PARTYRUN_ASSETS") ? std::getenv("PARTYRUN_ASSETS") : "assets";
        o.data_dir = data.string();
        std::string error;
        rt = Runtime::create(o, error);
        ASSERT_TRUE(rt) << error;
        rt->world().trace().set_observer([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // The runtime goes before the folder it saves to and before `lines`, which its observer
        // fills.
        rt.reset();
        std::filesystem::remove_all(data);
    }
    void load(int index, float seconds = 0.5f) {
        rt->world().load_scene(index);
        ASSERT_TRUE(rt->run_seconds(seconds)) << rt->world().error();
    }
    size_t count_lines(const std::string& part) const {
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    std::filesystem::path data;
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> lines;
};
}  // namespace

TEST(Keeper, FiveLevelsLeaveTheLastFourOldestFirst) {
    World w(".");
    auto* k = w.create_object("keeper")->add_component<material_keeper>();
    // The first four levels fill the history as 3, 5, 7, 4; adding 6 pushes out the oldest, 3.
    for (int level : {3, 5, 7, 4, 6}) k->sahnekontrol(level);
    EXPECT_THAT(k->oynanansahneler, ElementsAre(5, 7, 4, 6));
}

TEST_F(GameWorld, TheMenuWakesItsKeeperOnceAndKeepsItAcrossScenes) {
    load(0);
    auto keepers = rt->world().find_objects_of_type<material_keeper>();
    ASSERT_EQ(keepers.size(), 1u);
    material_keeper* keeper = keepers[0];
    keeper->sahnekontrol(3);
    // This line belongs to a menu visit that finds a keeper already there: none after the first
    // visit, one after the second.
    EXPECT_EQ(count_lines("hazır matkeep"), 0u);

    load(1);
    // The same pointer proves that the object itself survived, not a copy with equal contents.
    EXPECT_EQ(rt->world().find_object_of_type<material_keeper>(), keeper);
    load(0);
    keepers = rt->world().find_objects_of_type<material_keeper>();
    ASSERT_EQ(keepers.size(), 1u) << "the menu's copy stays inactive on a second visit";
    EXPECT_EQ(keepers[0], keeper);
    EXPECT_THAT(keeper->oynanansahneler, ElementsAre(3));
    EXPECT_EQ(count_lines("hazır matkeep"), 1u);
    // The menu music object is made once per run.
    EXPECT_EQ(count_lines("basedontdestroy"), 0u);
    EXPECT_NE(rt->world().find("basedontdestroy"), nullptr);
    EXPECT_EQ(rt->world().find_objects_of_type<game::dontdestroy>().size(), 1u);
}

TEST_F(GameWorld, MenuStartWritesWhatsoundAndTheTraceShowsIt) {
    load(0);
    EXPECT_EQ(rt->world().prefs().get_int("whatsound", 0), 1);
    EXPECT_EQ(count_lines(R"("ev":"pref","key":"whatsound","value":1)"), 1u);
    EXPECT_EQ(count_lines(R"("ev":"scene","index":0,"name":"0_mainscene")"), 1u);
}
