#pragma once
// Keyframed animation clips: tracks of position, rotation, scale and colour keys
// over time, plus named events that call a method when playback passes them.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::anim {

// What a track animates.
enum class Property : unsigned char {
    Position,       // local position, Vec3
    EulerRotation,  // local rotation as Euler degrees (x, y, z), interpolated per component
    Rotation,       // local rotation as a quaternion (x, y, z, w), interpolated along the shortest arc
    Scale,          // local scale, Vec3
    Color,          // material colour, rgba
};

// How a track moves between two keys.
enum class Interpolation : unsigned char {
    Linear,  // straight blend (slerp for quaternions)
    Step,    // holds each key's value until the next key
};

// One key: a time in seconds and up to four numbers (xyz, xyzw or rgba).
struct Keyframe {
    float time = 0;
    std::array<float, 4> value{};
};

// One animated property of one object in the animated hierarchy.
struct Track {
    std::string target;  // path of the child it animates ("Body/Arm"); empty = the animated object
    Property property = Property::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // ascending times; at least one
};

// A method to call on the animated object when playback passes `time`.
struct ClipEvent {
    float time = 0;
    std::string method;
};

// The value of one track at a moment, ready to apply.
struct ChannelValue {
    std::string_view target;  // points into the clip's track
    Property property = Property::Position;
    Vec3 vector;              // Position, Scale, EulerRotation (degrees)
    Quat rotation;            // Rotation, and EulerRotation converted to a quaternion
    engine::Color color;      // Color
};

// A named, keyframed clip.
struct Clip {
    std::string name;
    float length = 0;  // seconds; playback ends (or wraps) here
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<ClipEvent> events;  // ascending times, ties in file order

    // Value of one track at `time` (clamped to its first and last keys).
    ChannelValue sample(const Track& track, float time) const;
    // Values of every track at `time`, in track order, into `out` (cleared first).
    void sample(float time, std::vector<ChannelValue>& out) const;
};

// Name used in clip files for a property ("position", "euler", "rotation", "scale", "color").
std::string_view property_name(Property property);
// How many numbers a key of this property holds (3 or 4).
int property_arity(Property property);

}  // namespace engine::anim
