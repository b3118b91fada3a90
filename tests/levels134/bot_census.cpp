// Where the bots of a shipped level are when the round does not end: runs the
// level headless with the player idle and, every `every` seconds, prints each bot
// that has not crossed the line and has hardly moved since the last sample (its
// position, mode and zone). At the end it lists the bots still on the course.
//
//   levels134_bot_census <build index> [seconds = 180] [seed = 1] [every = 10]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/world.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/runtime/runtime.hpp"
#include "game/bots/patrol_agent.hpp"

namespace {

void print_bot(const char* what, int id, const game::PatrolAgent& bot) {
    const engine::Vec3 p = bot.transform().position();
    const bool agent_on = bot.agent && bot.agent->enabled();
    const bool falls = bot.rb && bot.rb->use_gravity() && !bot.rb->is_kinematic();
    std::printf("  %s bot %2d at (%6.1f %5.1f %6.1f) up-y %4.1f zone %2d agent %d on-mesh %d inagent %d inbounce %d "
                "grounded %d loadcheck %d falls %d\n",
                what, id, p.x, p.y, p.z, bot.transform().up().y, bot.checkpoint, agent_on,
                agent_on && bot.agent->is_on_navmesh(), bot.inagent, bot.inbounce, bot.isgrounded, bot.loadcheck,
                falls);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <build index> [seconds] [seed] [every]\n", argv[0]);
        return 2;
    }
    const int index = std::atoi(argv[1]);
    const float seconds = argc > 2 ? float(std::atof(argv[2])) : 180.0f;
    const float every = argc > 4 ? float(std::atof(argv[4])) : 10.0f;
    engine::RunOptions o;
    const char* assets = std::getenv("PARTYRUN_ASSETS");
    o.assets_root = assets ? assets : "assets";
    o.seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    // Fresh saved settings: a first round, as a new player would play it.
    const auto data = std::filesystem::temp_directory_path() / ("levels134-census-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    o.data_dir = data.string();
    std::string error;
    auto rt = engine::Runtime::create(o, error);
    if (!rt || !rt->start_scene(index, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine::World& w = rt->world();
    int finished = 0;
    w.trace().set_observer([&](const std::string& line) {
        if (line.find("\"ev\":\"finish\"") != std::string::npos) ++finished;
    });
    std::map<const game::PatrolAgent*, engine::Vec3> last;
    std::map<const game::PatrolAgent*, int> ids;
    for (float t = every; t <= seconds + 1e-3f; t += every) {
        if (!rt->run_seconds(every)) {
            std::fprintf(stderr, "%s\n", w.error().c_str());
            return 1;
        }
        if (w.active_scene_index() != index) {
            std::printf("%.0f s: the round ended (%d across)\n", w.time().time, finished);
            return 0;
        }
        std::printf("%.0f s: %d across\n", w.time().time, finished);
        for (engine::GameObject* o : w.find_all_with_tag(engine::Name("Bot"))) {
            auto* bot = o->get_component<game::PatrolAgent>();
            if (!bot || !bot->enabled()) continue;  // a bot past the line stops steering
            auto [it, fresh] = ids.emplace(bot, int(ids.size()));
            const engine::Vec3 p = bot->transform().position();
            if (!fresh && (p - last[bot]).length() < 3.0f) print_bot("still", it->second, *bot);
            last[bot] = p;
        }
    }
    std::printf("left on the course:\n");
    for (engine::GameObject* o : w.find_all_with_tag(engine::Name("Bot")))
        if (auto* bot = o->get_component<game::PatrolAgent>(); bot && bot->enabled())
            print_bot("", ids.emplace(bot, int(ids.size())).first->second, *bot);
    return 0;
}
