#pragma once
// The game's own services every command adds to a runtime, always in this order
// (a replay must run with the same ones): the comfort options, then the chosen
// alternative camera rig (empty for the race camera).
#include <string>

namespace engine {
class World;
}

namespace app {

void add_game_services(engine::World& world, const std::string& camera);

}  // namespace app
