#pragma once
// Tweens bound to the object model: moves, scales and rotations of game objects and
// material colour fades, with loops, delays, completion callbacks and sequences.
// Built on TweenRunner; advanced by the animation service in scaled time.
//
// A tween is described first and started at the next update, so its loops, delay and
// completion callback can still be set right after it is made (as game code does).
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/tween_runner.hpp"

namespace engine {
class GameObject;
}

namespace engine::tween {

// Names a tween or a sequence across the whole run; 0 is never a tween.
using Id = std::uint64_t;
inline constexpr Id kNone = 0;

// What an object tween drives.
enum class Channel : unsigned char {
    Position,       // world position
    LocalPosition,  // local position
    Scale,          // local scale
    Rotation,       // world rotation as Euler degrees, each axis the short way round
    RotationBy,     // world rotation turned by an Euler amount (spins past 360 degrees)
    MaterialColor,  // a material's colour
};

// The tweens of one world.
class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // An object tween towards `to` (positions, scales, Euler degrees).
    Id object_tween(GameObject& o, Channel channel, Vec3 to, float duration, Ease ease);
    // A colour fade of a material.
    Id color_tween(MaterialRef m, Color to, float duration, Ease ease);
    // An empty sequence: appended tweens play one after another.
    Id sequence();
    // Moves a not yet started tween to the end of a not yet started sequence.
    bool append(Id seq, Id tween);
    // Adds a pause to the end of a not yet started sequence.
    bool append_interval(Id seq, float seconds);

    // Passes in all (-1 endless); with yoyo every second pass runs backwards.
    // Only before the tween starts (the frame it was made); later calls are ignored.
    bool set_loops(Id id, int loops, bool yoyo);
    bool set_delay(Id id, float seconds);
    bool on_complete(Id id, std::function<void()> fn);
    // Ends a tween or sequence where it is; no completion callback.
    bool kill(Id id);
    // Ends it after jumping to its final values and calling its completion callback.
    bool complete(Id id);
    // Ends every tween of the object (and every sequence that moves it); returns how many.
    int kill_all(const GameObject& o);
    // True from creation until it finishes or is killed (a tween appended to a sequence
    // lives on as part of it: its own id reads false once the sequence started).
    bool is_active(Id id) const;
    // Tweens and sequences alive.
    std::size_t active_count() const { return entries_.size(); }

    // Starts what was made since the last update, drops tweens of destroyed objects, then
    // advances everything by the scaled delta (0 freezes every tween).
    void update(float dt);

    // The system that owns `id`, or null (ids are unique across worlds).
    static TweenSystem* owner_of(Id id);
    // The system made last and still alive (material tweens, which name no world, go there).
    static TweenSystem* current();

private:
    struct Entry {
        Id id = kNone;
        bool is_sequence = false;
        Channel channel = Channel::Position;
        Ref<GameObject> target;
        std::uint64_t target_tag = 0;
        MaterialRef material;
        Vec3 to;
        Color color_to;
        float duration = 0;
        Ease ease = Ease::Linear;
        int loops = 1;
        bool yoyo = false;
        float delay = 0;
        std::function<void()> done;
        std::vector<Entry> children;  // a sequence's parts (tweens and pauses)
        float pause = -1;             // >= 0: a pause inside a sequence
        bool started = false;
        TweenId runner_id = kNoTween;
    };

    Entry* find(Id id);
    const Entry* find(Id id) const;
    Tween build(Entry& e);
    // The legs of one tween; `own_passes` plays its loops as legs (a part of a sequence).
    void add_legs(Tween& t, const Entry& e, bool own_passes);
    bool moves(const Entry& e, std::uint64_t tag) const;

    TweenRunner runner_;
    std::map<Id, Entry> entries_;  // ordered by id: start order is creation order
};

// Implemented by the service that owns a world's tweens (the animation service).
class TweenHost {
public:
    virtual ~TweenHost() = default;
    virtual TweenSystem& tweens() = 0;
};

// The tag kill_all matches an object by.
std::uint64_t object_tag(const GameObject& o);

}  // namespace engine::tween
