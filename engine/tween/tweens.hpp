#pragma once
// Game-facing tweens in scaled time: tween::move(obj, to, 1.5f, "InOutSine"), then
// set_loops(id, -1, true) for an endless back-and-forth. Made tweens start at the next
// animation update, so loops, delay and completion can be set right after.
// A tween on a destroyed object stops silently. Needs the animation service in the world.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/assets.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/tween_system.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::tween {

// To a world position.
Id move(GameObject& o, Vec3 to, float duration, const std::string& ease = "Linear");
// To a local position.
Id move_local(GameObject& o, Vec3 to, float duration, const std::string& ease = "Linear");
// To a local scale.
Id scale(GameObject& o, Vec3 to, float duration, const std::string& ease = "Linear");
// To a world rotation in Euler degrees, each axis the short way round.
Id rotate(GameObject& o, Vec3 euler_to, float duration, const std::string& ease = "Linear");
// Turns by an Euler amount (a full 360 spins once; for spinners).
Id rotate_by(GameObject& o, Vec3 euler_delta, float duration, const std::string& ease = "Linear");
// Fades a material's colour (in the world made last: materials name no world).
Id color(MaterialRef m, Color to, float duration, const std::string& ease = "Linear");
// Passes in all, -1 endless; yoyo runs every second pass backwards.
void set_loops(Id id, int loops, bool yoyo);
// Seconds before the first pass (not repeated by loops).
void set_delay(Id id, float delay);
// Called once when the last pass ends (never for endless loops).
void on_complete(Id id, std::function<void()> fn);
// Ends a tween or sequence where it is.
void kill(Id id);
// Jumps to the end, calls the completion callback and ends.
void complete(Id id);
// Ends every tween of the object.
void kill_all(GameObject& o);
// True from creation until it finishes or is killed.
bool is_active(Id id);

// Sequences: Id seq = sequence(w); append(seq, move(...)); append(seq, scale(...)); ...
// The parts play one after another; the sequence takes loops, delay and completion.
Id sequence(World& w);
// Moves a freshly made tween to the end of the sequence (its own loops are played out
// inside; an endless part counts once).
void append(Id seq, Id tween);
// A pause at the end of the sequence.
void append_interval(Id seq, float seconds);

}  // namespace engine::tween
