#pragma once
// How the autopilot gets through walls of doors the way a player would: it cannot
// tell a locked door from the breakable one, so it runs at the untried door of the
// wall ahead nearest to its line, and when a locked door throws it back it marks
// that door and tries the next. A door it has seen a bot come through is the one to
// take, and one it cannot get closer to for a while (a crowd in front) is given up.
// While a crowd of bots tries the doors of a wall nobody has got through yet, it waits
// a little way back and watches, for a while.
// Past the last wall it runs for the finish again.
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
class World;
}

namespace game {

class DoorTrials {
public:
    // The point to run for: behind the door it tries while a door wall is ahead, else `goal`.
    // `knocked` is whether the runner is knocked down this frame.
    engine::Vec3 goal(engine::World& world, engine::Vec3 at, bool knocked, engine::Vec3 goal);
    // Right in front of a wall of doors (as of the last goal()): jumping there lands on the crowd.
    bool at_wall() const { return at_wall_; }

private:
    struct Door {
        engine::Vec3 position;
        bool tried = false;  // it threw the runner back
        bool seen_open = false;  // a bot came through it
    };
    struct Wall {
        float z = 0;
        std::vector<Door> doors;
    };
    void scan(engine::World& world);
    int aim(Wall& wall, engine::Vec3 at) const;
    static int nearest(const Wall& wall, engine::Vec3 at);
    // Marks the doors of `wall` that bots are coming through.
    void watch(engine::World& world, Wall& wall) const;
    // Bots pressing at the wall's doors.
    static int crowd(engine::World& world, const Wall& wall);

    bool scanned_ = false;
    bool was_knocked_ = false;
    bool at_wall_ = false;
    std::vector<Wall> walls_;  // along the course
    int wall_ = -1, door_ = -1;  // the door being tried
    double held_since_ = -1;     // when the runner last got closer to that door (game time)
    float closest_ = 0;          // how close it got
    double waiting_since_ = -1;  // when it began to wait behind the crowd at the wall ahead
    int waited_wall_ = -1;
};

}  // namespace game
