// Registers the test probe once for the whole test program.
#include "scene_fixture.hpp"

namespace physics_scene {
ENGINE_COMPONENT(ContactProbe)
}
