#pragma once
// Scratch door walls for the bot stage: static posts between the doorways (baked
// into the navmesh) and per door a kinematic blocker tagged "luckylock" (kept out of
// the bake, so paths run through every doorway), a pass trigger "l<k>" behind each
// wall and the fall-back points of `backscript` in front of it.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "tests/game_start/scratch_scenes.hpp"

namespace doors_test {

using game_start::json;

constexpr float kWallT = 1.2f, kDoorW = 3.4f, kDoorH = 5.4f, kCourseW = 30.0f;

struct DoorWall {
    float z = 20;                        // centre of the wall's thickness
    std::vector<float> doors{-7, 0, 7};  // door centres along x, in door order
    float front() const { return z - kWallT / 2; }
    float back() const { return z + kWallT / 2; }
};

// Wall `k` (1-based) as "Walls/Wall<k>" with doors "Door<d>", and its pass trigger "Pass<k>".
json door_wall(int k, const DoorWall& wall);
json pass_trigger(int k, const DoorWall& wall);
// `backscript` with one group per wall: the points `ahead` in front of it, at the doors' x.
json fallback_groups(const std::vector<DoorWall>& walls, float ahead = 8);
// The door points of a wall: one per door, `behind` past its back face (negative: in front).
std::vector<engine::Vec3> door_points(const DoorWall& wall, float behind = 3);

}  // namespace doors_test
