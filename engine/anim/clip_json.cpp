/*
 * Reads clip JSON into a Clip, checking it strictly on the way. Loading runs from file to text to
 * JSON value to clip, and callers may enter at any of these three stages. The helpers carry a path
 * such as tracks[0].keys[1].t down with them and throw a ParseError at the first problem, which
 * the public functions turn into an error string. On success the events are sorted and the length
 * is set, as playback expects.
 */
#include "engine/anim/clip_json.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine::anim {
namespace {

using nlohmann::json;

// Thrown inside the parser only; turned into ClipLoadResult::error at the boundary.
struct ParseError {
    std::string path;
    std::string reason;
};

// Being noreturn, it lets callers such as parse_property end on a failure without returning a
// value.
[[noreturn]] void fail(const std::string& path, std::string reason) { throw ParseError{path, std::move(reason)}; }

std::string join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Makes a misspelt optional key an error; otherwise "lop" for "loop" would silently leave the
// default in place.
void reject_unknown_keys(const json& object, const std::string& path, std::initializer_list<std::string_view> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            fail(join(path, it.key()), "unknown key");
    }
}

// The reference points into the given object, so it is valid only while that JSON document lives.
const json& require(const json& object, std::string_view key, const std::string& path) {
    auto it = object.find(key);
    if (it == object.end()) fail(join(path, key), "missing");
    return *it;
}

float number(const json& value, const std::string& path) {
    if (!value.is_number()) fail(path, "expected a number, got " + value.dump());
    double d = value.get<double>();
    // JSON text cannot spell NaN or infinity, but a value built in code and passed to
    // parse_clip_json can hold them.
    if (!std::isfinite(d)) fail(path, "expected a finite number");
    return static_cast<float>(d);
}

// Zero is allowed, for keys and events at the very start and for a clip of no length.
float time_value(const json& value, const std::string& path) {
    float t = number(value, path);
    if (t < 0) fail(path, "time " + value.dump() + " is negative");
    return t;
}

Property parse_property(const json& value, const std::string& path) {
    if (!value.is_string()) fail(path, "expected a property name, got " + value.dump());
    const auto& name = value.get_ref<const std::string&>();
    for (Property p : {Property::Position, Property::EulerRotation, Property::Rotation, Property::Scale,
                       Property::Color}) {
        if (name == property_name(p)) return p;
    }
    fail(path, "unknown property \"" + name + "\" (position, euler, rotation, scale, color)");
}

// Returns four floats whatever the property; for three-number properties the last one is padding
// that sampling does not read.
std::array<float, 4> parse_value(const json& value, Property property, const std::string& path) {
    const int arity = property_arity(property);
    // The final 1 is the alpha of a colour given with three numbers: [1, 0, 0] becomes opaque red.
    std::array<float, 4> out{0, 0, 0, 1};
    if (property == Property::Color && value.is_string()) {
        engine::Color c;
        if (!engine::Color::parse_hex(value.get_ref<const std::string&>().c_str(), c))
            fail(path, "expected \"#rrggbb\" or \"#rrggbbaa\", got " + value.dump());
        return {c.r, c.g, c.b, c.a};
    }
    if (!value.is_array()) fail(path, "expected an array of " + std::to_string(arity) + " numbers, got " + value.dump());
    // A colour may leave out its alpha.
    const bool size_ok = static_cast<int>(value.size()) == arity ||
                         (property == Property::Color && value.size() == 3);
    if (!size_ok)
        fail(path, "expected " + std::to_string(arity) + " numbers for " + std::string(property_name(property)) +
                       ", got " + std::to_string(value.size()));
    for (std::size_t i = 0; i < value.size(); ++i) out[i] = number(value[i], index(path, i));
    if (property == Property::Rotation) {
        float len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2] + out[3] * out[3]);
        // Tested before the division below, which would otherwise produce NaN. A key of [0, 0, 0,
        // 2] has length 2 and is stored as [0, 0, 0, 1].
        if (len < 1e-6f) fail(path, "a rotation quaternion cannot be zero");
        for (float& f : out) f /= len;
    }
    return out;
}

Track parse_track(const json& object, const std::string& path) {
    if (!object.is_object()) fail(path, "expected an object");
    reject_unknown_keys(object, path, {"target", "property", "interpolation", "keys"});
    Track track;
    if (auto it = object.find("target"); it != object.end()) {
        if (!it->is_string()) fail(join(path, "target"), "expected a child path string");
        track.target = it->get<std::string>();
    }
    // Must be known before the keys are read, since it decides how many numbers each value needs
    // and whether a hex string is accepted.
    track.property = parse_property(require(object, "property", path), join(path, "property"));
    if (auto it = object.find("interpolation"); it != object.end()) {
        // A value that is not a string compares unequal to both names and so ends in the error
        // below.
        if (*it == "linear") track.interpolation = Interpolation::Linear;
        else if (*it == "step") track.interpolation = Interpolation::Step;
        else fail(join(path, "interpolation"), "expected \"linear\" or \"step\", got " + it->dump());
    }
    const std::string keys_path = join(path, "keys");
    const json& keys = require(object, "keys", path);
    if (!keys.is_array() || keys.empty()) fail(keys_path, "expected a non-empty array of keys");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string key_path = index(keys_path, i);
        const json& key = keys[i];
        if (!key.is_object()) fail(key_path, "expected {\"t\": seconds, \"v\": value}");
        reject_unknown_keys(key, key_path, {"t", "v"});
        Keyframe k;
        k.time = time_value(require(key, "t", key_path), join(key_path, "t"));
        k.value = parse_value(require(key, "v", key_path), track.property, join(key_path, "v"));
        // Sampling uses a binary search and needs ascending times. Equal times pass, so keys at 0,
        // 1 and 1 make a jump at 1 s.
        if (!track.keys.empty() && k.time < track.keys.back().time)
            fail(join(key_path, "t"), "time " + std::to_string(k.time) + " is before the previous key's " +
                                          std::to_string(track.keys.back().time));
        track.keys.push_back(k);
    }
    return track;
}

Clip parse_clip_object(const json& root) {
    if (!root.is_object()) fail("", "expected a clip object");
    reject_unknown_keys(root, "", {"name", "length", "loop", "tracks", "events"});
    Clip clip;
    const json& name = require(root, "name", "");
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) fail("name", "expected a non-empty string");
    clip.name = name.get<std::string>();
    if (auto it = root.find("loop"); it != root.end()) {
        if (!it->is_boolean()) fail("loop", "expected true or false, got " + it->dump());
        clip.loop = it->get<bool>();
    }
    // Latest key or event time, used as the length when the file gives none. Tracks ending at 1.5
    // s and an event at 2 s give a length of 2.
    float last_time = 0;
    if (auto it = root.find("tracks"); it != root.end()) {
        if (!it->is_array()) fail("tracks", "expected an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            clip.tracks.push_back(parse_track((*it)[i], index("tracks", i)));
            // The last key is the latest of its track because parse_track has enforced the order.
            last_time = std::max(last_time, clip.tracks.back().keys.back().time);
        }
    }
    if (auto it = root.find("events"); it != root.end()) {
        if (!it->is_array()) fail("events", "expected an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string path = index("events", i);
            const json& e = (*it)[i];
            if (!e.is_object()) fail(path, "expected {\"t\": seconds, \"method\": name}");
            reject_unknown_keys(e, path, {"t", "method"});
            ClipEvent event;
            event.time = time_value(require(e, "t", path), join(path, "t"));
            const json& method = require(e, "method", path);
            if (!method.is_string() || method.get_ref<const std::string&>().empty())
                fail(join(path, "method"), "expected a method name");
            event.method = method.get<std::string>();
            clip.events.push_back(std::move(event));
            last_time = std::max(last_time, clip.events.back().time);
        }
    }
    if (auto it = root.find("length"); it != root.end()) {
        clip.length = time_value(*it, "length");
        // Playback ends or wraps at the length, so an event beyond it would not be reached. Keys
        // may lie beyond it: with length 1 and keys at 0 and 2, a linear track ends halfway
        // between them. This check comes before the sort so that the index in the message matches
        // the file.
        for (std::size_t i = 0; i < clip.events.size(); ++i) {
            if (clip.events[i].time > clip.length)
                fail(index("events", i) + ".t", "time " + std::to_string(clip.events[i].time) +
                                                    " is past the clip's length " + std::to_string(clip.length));
        }
    } else {
        clip.length = last_time;
    }
    // Unlike keys, events may be listed in any order. The stable sort keeps those at the same time
    // in file order, which is then the order they are held in for playback.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return clip;
}

// Joins source, path and reason, as in "walk.json: tracks[0].keys[1].t: missing"; the path part is
// left out when the problem concerns the whole document.
ClipLoadResult error_result(std::string_view source, const ParseError& e) {
    ClipLoadResult result;
    result.error = std::string(source) + ": " + (e.path.empty() ? "" : e.path + ": ") + e.reason;
    return result;
}

}  // namespace

// The clip is set only when parsing completes, so a failure returns a result with an error and no
// partly filled clip.
ClipLoadResult parse_clip_json(const nlohmann::json& object, std::string_view source) {
    try {
        ClipLoadResult result;
        result.clip = parse_clip_object(object);
        return result;
    } catch (const ParseError& e) {
        return error_result(source, e);
    }
}

ClipLoadResult parse_clip(std::string_view json_text, std::string_view source) {
    json root;
    try {
        root = json::parse(json_text.begin(), json_text.end());
    } catch (const json::parse_error& e) {
        // Syntax errors have no place in the clip's structure, so the path is empty and the
        // library's message gives the position.
        return error_result(source, ParseError{"", std::string("invalid JSON: ") + e.what()});
    }
    return parse_clip_json(root, source);
}

// The file path doubles as the source name in error messages. An empty file opens normally and is
// then reported as invalid JSON.
ClipLoadResult load_clip_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error_result(path, ParseError{"", "cannot open the file"});
    std::stringstream text;
    text << in.rdbuf();
    return parse_clip(text.str(), path);
}

}  // namespace engine::anim
