/*
 * Samples keyframed tracks at a given time. For each track it finds the two keys around the time,
 * blends or holds their values, and puts the result in the field of ChannelValue that suits the
 * property.
 */
#include "engine/anim/clip.hpp"

#include <algorithm>

namespace engine::anim {
namespace {

std::array<float, 4> blend(const std::array<float, 4>& a, const std::array<float, 4>& b, float f) {
    std::array<float, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) out[i] = a[i] * (1.0f - f) + b[i] * f;
    return out;
}

Quat as_quat(const std::array<float, 4>& v) { return {v[0], v[1], v[2], v[3]}; }

}  // namespace

// Times outside the keys take the nearest end key. Between keys at 0 s and 1 s with values 0 and
// 8, time 0.25 gives f = 0.25 and the value 2. A track without keys returns default values.
ChannelValue Clip::sample(const Track& track, float time) const {
    ChannelValue out;
    out.target = track.target;
    out.property = track.property;
    if (track.keys.empty()) return out;

    const auto& keys = track.keys;
    // First key later than `time`; the segment runs from the key before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    std::array<float, 4> value{};
    Quat q;
    if (next == keys.begin()) {
        value = keys.front().value;
        q = as_quat(value);
    } else if (next == keys.end() || track.interpolation == Interpolation::Step) {
        // Stepping back is valid because the branch above has ruled out begin().
        value = std::prev(next)->value;
        q = as_quat(value);
    } else {
        const Keyframe& a = *std::prev(next);
        const Keyframe& b = *next;
        float f = (time - a.time) / (b.time - a.time);  // b.time > a.time: equal times never straddle `time`
        value = blend(a.value, b.value, f);
        q = track.property == Property::Rotation ? slerp(as_quat(a.value), as_quat(b.value), f) : as_quat(value);
    }

    switch (track.property) {
        case Property::Position:
        case Property::Scale:
            out.vector = {value[0], value[1], value[2]};
            break;
        case Property::EulerRotation:
            out.vector = {value[0], value[1], value[2]};
            // The angles were blended as plain numbers, so 350 to 10 degrees passes through 180 at
            // the halfway point, not through 0.
            out.rotation = Quat::euler(out.vector);
            break;
        case Property::Rotation:
            // Held keys arrive here as written, so clips built in code need not supply unit
            // quaternions.
            out.rotation = q.normalized();
            break;
        case Property::Color:
            out.color = {value[0], value[1], value[2], value[3]};
            break;
    }
    return out;
}

// The entries' target views point into this clip's tracks, so out must not be used after the clip
// is gone.
void Clip::sample(float time, std::vector<ChannelValue>& out) const {
    out.clear();
    out.reserve(tracks.size());
    for (const Track& track : tracks) out.push_back(sample(track, time));
}

// The clip parser matches names against these strings, so changing one changes the file format.
std::string_view property_name(Property property) {
    switch (property) {
        case Property::Position: return "position";
        case Property::EulerRotation: return "euler";
        case Property::Rotation: return "rotation";
        case Property::Scale: return "scale";
        case Property::Color: return "color";
    }
    return "?";
}

int property_arity(Property property) {
    return property == Property::Rotation || property == Property::Color ? 4 : 3;
}

}  // namespace engine::anim
