/*
 * Registers ObstacleStepProbe as an engine component; StageTest::stage() adds one to its world.
 */
#include "tests/obstacles/obstacle_fixture.hpp"

namespace obstacles_test {
ENGINE_COMPONENT(ObstacleStepProbe)
}
