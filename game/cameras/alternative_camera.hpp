#pragma once
// Playing a level through another camera rig than the race camera
// (`--camera cafollower2`). A level scene may keep its tuned rigs as inactive
// children of a root object "Alternative Cameras", one per rig name; the
// swap activates the chosen one. Without one, cafollower2 gets a default rig.
// The race rig ("Camera Holder") stays: the character steers by its pivot.
// Its view is switched off for rigs that take over at once (cafollower2,
// camerafollower), and its intro and hand-over too for camerafollower, which
// starts the round itself. cameravideo switches the view off on its own.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// The rig names the option accepts.
const std::vector<std::string>& alternative_camera_names();
bool is_alternative_camera(std::string_view rig);

// Swaps the freshly loaded scene's view for `rig`; returns the rig's object, or null
// outside level scenes (no "Camera Holder" with a race camera) or when the scene has
// no such rig and there is no default for it.
engine::GameObject* use_alternative_camera(engine::World& world, std::string_view rig);

// Does the swap after every scene load.
std::unique_ptr<engine::Service> make_alternative_camera_service(std::string rig);

}  // namespace game
