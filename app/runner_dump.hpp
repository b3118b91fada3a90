#pragma once
// Where every runner stands and what its agent is doing: printed when a run gives up on a round,
// so a soak's hang can be read without playing it again under a debugger.
#include <cstdio>

namespace engine {
class World;
}

namespace app {

void print_runners(const engine::World& world, std::FILE* out);

}  // namespace app
