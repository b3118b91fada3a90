#include "game/flow/autopilot_doors.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "game/core/tags.hpp"

namespace game {

namespace {
constexpr float same_wall = 1.0f;   // doors this close along z are one wall
constexpr float passed = 1.5f;      // this far beyond a wall it is behind the runner
constexpr float near_wall = 6.0f;   // a throw this close in front of the wall came from its door
constexpr float run_through = 3.0f; // the point aimed at lies this far behind the door
constexpr float door_half = 1.7f;   // half a doorway's width
constexpr float in_doorway = 0.6f;  // half a wall's thickness: a bot this deep in it is passing
constexpr double give_up = 3.0;     // seconds without getting closer to the door
constexpr int crowded = 6;          // this many bots at a wall is a crowd
constexpr float wait_back = 10.0f;  // where to wait, in front of the wall
constexpr double wait_at_most = 12.0;
}  // namespace

// The locked doors are solid bodies tagged "luckylock"; the breakable one is among them
// with its collider off, and looks the same.
void DoorTrials::scan(engine::World& world) {
    scanned_ = true;
    std::vector<engine::Vec3> doors;
    for (engine::GameObject* o : world.find_all_with_tag(tags::luckylock)) {
        auto* c = o->get_component<engine::Collider>();
        if (c && !c->is_trigger()) doors.push_back(o->transform().position());
    }
    std::sort(doors.begin(), doors.end(), [](engine::Vec3 a, engine::Vec3 b) { return a.z < b.z; });
    for (engine::Vec3 d : doors) {
        if (walls_.empty() || d.z - walls_.back().z > same_wall) walls_.push_back({d.z, {}});
        walls_.back().doors.push_back({d});
    }
}

int DoorTrials::nearest(const Wall& wall, engine::Vec3 at) {
    int best = 0;
    for (int i = 1; i < int(wall.doors.size()); ++i)
        if (std::fabs(wall.doors[size_t(i)].position.x - at.x) < std::fabs(wall.doors[size_t(best)].position.x - at.x))
            best = i;
    return best;
}

int DoorTrials::crowd(engine::World& world, const Wall& wall) {
    int n = 0;
    for (engine::GameObject* bot : world.find_all_with_tag(tags::Bot)) {
        const float z = bot->transform().position().z;
        n += z > wall.z - near_wall && z < wall.z;
    }
    return n;
}

void DoorTrials::watch(engine::World& world, Wall& wall) const {
    for (engine::GameObject* bot : world.find_all_with_tag(tags::Bot)) {
        const engine::Vec3 p = bot->transform().position();
        // Locked doors are solid: a bot inside a doorway is going through the open one.
        if (std::fabs(p.z - wall.z) > in_doorway) continue;
        for (Door& d : wall.doors)
            if (std::fabs(p.x - d.position.x) < door_half) d.seen_open = true;
    }
}

int DoorTrials::aim(Wall& wall, engine::Vec3 at) const {
    for (int i = 0; i < int(wall.doors.size()); ++i)
        if (wall.doors[size_t(i)].seen_open && !wall.doors[size_t(i)].tried) return i;
    if (std::all_of(wall.doors.begin(), wall.doors.end(), [](const Door& d) { return d.tried; }))
        for (Door& d : wall.doors) d.tried = false;
    int best = -1;
    for (int i = 0; i < int(wall.doors.size()); ++i) {
        if (wall.doors[size_t(i)].tried) continue;
        if (best < 0 || std::fabs(wall.doors[size_t(i)].position.x - at.x) <
                            std::fabs(wall.doors[size_t(best)].position.x - at.x))
            best = i;
    }
    return best;
}

engine::Vec3 DoorTrials::goal(engine::World& world, engine::Vec3 at, bool knocked, engine::Vec3 goal) {
    if (!scanned_) scan(world);
    int next = 0;
    while (next < int(walls_.size()) && at.z > walls_[size_t(next)].z + passed) ++next;
    at_wall_ = false;
    if (next == int(walls_.size())) return goal;
    Wall& wall = walls_[size_t(next)];
    at_wall_ = at.z > wall.z - near_wall;
    const bool thrown = knocked && !was_knocked_;
    was_knocked_ = knocked;
    const double now = world.time().time;
    if (wall_ == next && door_ >= 0) {
        Door& door = wall.doors[size_t(door_)];
        const float distance = std::hypot(door.position.x - at.x, door.position.z - at.z);
        if (distance < closest_ - 0.5f) closest_ = distance, held_since_ = now;
        if (at.z > wall.z - near_wall && now - held_since_ > give_up) door.tried = true;
    }
    // A throw comes from the locked door the runner ran into: the one in front of it.
    if (thrown && at.z > wall.z - near_wall) wall.doors[size_t(nearest(wall, at))].tried = true;
    watch(world, wall);
    const bool open_seen =
        std::any_of(wall.doors.begin(), wall.doors.end(), [](const Door& d) { return d.seen_open && !d.tried; });
    if (waited_wall_ != next) waited_wall_ = next, waiting_since_ = -1;
    if (!open_seen && crowd(world, wall) >= crowded) {
        if (waiting_since_ < 0) waiting_since_ = now;
        if (now - waiting_since_ < wait_at_most) {
            held_since_ = now;
            return {at.x, at.y, wall.z - wait_back};
        }
    }
    const bool better = door_ >= 0 && wall_ == next && !wall.doors[size_t(door_)].seen_open && open_seen;
    if (wall_ != next || door_ < 0 || wall.doors[size_t(door_)].tried || better) {
        wall_ = next;
        door_ = aim(wall, at);
        closest_ = std::hypot(wall.doors[size_t(door_)].position.x - at.x, wall.doors[size_t(door_)].position.z - at.z);
        held_since_ = now;
    }
    const engine::Vec3 target = wall.doors[size_t(door_)].position;
    return {target.x, at.y, target.z + run_through};
}

}  // namespace game
