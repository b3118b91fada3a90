/*
 * Registers the comfort service, and a camera service as well when a camera name is given.
 */
#include "app/game_services.hpp"

#include "engine/core/world.hpp"
#include "game/cameras/alternative_camera.hpp"
#include "game/frontend/comfort.hpp"

namespace app {

void add_game_services(engine::World& world, const std::string& camera) {
    world.add_service(game::make_comfort_service());
    if (!camera.empty()) world.add_service(game::make_alternative_camera_service(camera));
}

}  // namespace app
