/*
 * Feeds JSON text to parse_clip and checks either the Clip it builds or the error it returns. The
 * good clips cover defaults, sorting and normalisation; the bad ones are rows in a table, each
 * pairing an input with the start of its expected message. A result holds a clip or an error, so
 * the tests assert ok() before they dereference result.clip. The last test goes through
 * load_clip_file to cover a path that cannot be opened.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/clip_json.hpp"

namespace engine::anim {
namespace {

TEST(anim_ClipJson, ReadsAFullClip) {
    // The input leaves things for the parser to settle: there is no "length", two tracks have no
    // "target", and the events are listed latest first.
    auto result = parse_clip(R"({
        "name": "bomb_timer", "loop": true,
        "tracks": [
            {"property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1.5, "v": [2, 2, 2]}]},
            {"target": "Body/Lamp", "property": "color", "interpolation": "step",
             "keys": [{"t": 0, "v": "#ff000080"}, {"t": 1, "v": [0, 1, 0]}]},
            {"property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0, 2]}]}
        ],
        "events": [{"t": 2.5, "method": "late"}, {"t": 1, "method": "early"}]
    })");
    ASSERT_TRUE(result.ok()) << result.error;
    const Clip& clip = *result.clip;
    EXPECT_EQ(clip.name, "bomb_timer");
    EXPECT_TRUE(clip.loop);
    // The last key is at 1.5 and the last event at 2.5, so the event decides the length.
    EXPECT_FLOAT_EQ(clip.length, 2.5f) << "length defaults to the latest key or event";
    ASSERT_EQ(clip.tracks.size(), 3u);
    EXPECT_EQ(clip.tracks[1].target, "Body/Lamp");
    EXPECT_EQ(clip.tracks[1].interpolation, Interpolation::Step);
    // The alpha byte 80 is hexadecimal for 128, which gives 128 / 255, about 0.502.
    EXPECT_NEAR(clip.tracks[1].keys[0].value[3], 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(clip.tracks[1].keys[1].value[3], 1.0f) << "a colour without alpha is opaque";
    // The key (0, 0, 0, 2) has length 2, and dividing by it leaves w = 1.
    EXPECT_EQ(clip.tracks[2].keys[0].value[3], 1.0f) << "quaternions are normalised";
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].method, "early") << "events are sorted by time";
}

TEST(anim_ClipJson, ExplicitLengthAndEventAtTheEnd) {
    // The event time equals the length and is accepted, so the upper bound is inclusive. The table
    // below has the opposite case, an event at 2 in a clip of length 1.
    auto result = parse_clip(R"({"name": "c", "length": 3, "events": [{"t": 3, "method": "bombfunc"}]})");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.clip->length, 3.0f);
}

TEST(anim_ClipJson, BadFilesGiveTheSourcePathAndReason) {
    struct Case { const char* json; const char* expected; };
    const Case cases[] = {
        {R"({"name": "c", "tracks": [}})", "bad.json: invalid JSON"},
        {R"([1, 2])", "bad.json: expected a clip object"},
        {R"({"tracks": []})", "bad.json: name: missing"},
        {R"({"name": "c", "speed": 2})", "bad.json: speed: unknown key"},
        {R"({"name": "c", "tracks": [{"keys": [{"t": 0, "v": [0, 0, 0]}]}]})", "bad.json: tracks[0].property: missing"},
        {R"({"name": "c", "tracks": [{"property": "size", "keys": []}]})", "bad.json: tracks[0].property: unknown property \"size\""},
        {R"({"name": "c", "tracks": [{"property": "position", "keys": []}]})", "bad.json: tracks[0].keys: expected a non-empty array"},
        {R"({"name": "c", "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": [0, 0, 1]}]}]})",
         "bad.json: tracks[0].keys[0].v: expected 4 numbers for rotation, got 3"},
        {R"({"name": "c", "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0, 0]}]}]})",
         "bad.json: tracks[0].keys[0].v: a rotation quaternion cannot be zero"},
        {R"({"name": "c", "tracks": [{"property": "scale", "keys": [{"t": 1, "v": [1, 1, 1]}, {"t": 0.5, "v": [1, 1, 1]}]}]})",
         "bad.json: tracks[0].keys[1].t: time 0.500000 is before the previous key's 1.000000"},
        {R"({"name": "c", "tracks": [{"property": "scale", "keys": [{"t": -1, "v": [1, 1, 1]}]}]})",
         "bad.json: tracks[0].keys[0].t: time -1 is negative"},
        {R"({"name": "c", "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [1, "x", 1]}]}]})",
         "bad.json: tracks[0].keys[0].v[1]: expected a number, got \"x\""},
        {R"({"name": "c", "tracks": [{"property": "scale", "interpolation": "cubic", "keys": [{"t": 0, "v": [1, 1, 1]}]}]})",
         "bad.json: tracks[0].interpolation: expected \"linear\" or \"step\""},
        {R"({"name": "c", "tracks": [{"property": "color", "keys": [{"t": 0, "v": "red"}]}]})",
         "bad.json: tracks[0].keys[0].v: expected \"#rrggbb\""},
        {R"({"name": "c", "length": 1, "events": [{"t": 2, "method": "late"}]})",
         "bad.json: events[0].t: time 2.000000 is past the clip's length 1.000000"},
        {R"({"name": "c", "events": [{"t": 0, "method": ""}]})", "bad.json: events[0].method: expected a method name"},
        {R"({"name": "c", "loop": "yes"})", "bad.json: loop: expected true or false"},
    };
    for (const Case& c : cases) {
        // The second argument names the source, and every expected message starts with it.
        auto result = parse_clip(c.json, "bad.json");
        EXPECT_FALSE(result.ok()) << c.json;
        // rfind with position 0 can match only at the start, so this is a prefix test. Text after
        // the expected part may vary, such as the details that follow "invalid JSON".
        EXPECT_EQ(result.error.rfind(c.expected, 0), 0u) << "got: " << result.error << "\nfor: " << c.json;
    }
}

TEST(anim_ClipJson, MissingFileIsAnErrorNotACrash) {
    auto result = load_clip_file("/nonexistent/clip.json");
    EXPECT_FALSE(result.ok());
    // Here the path itself takes the place of the source name, and the whole message is compared,
    // not just its start.
    EXPECT_EQ(result.error, "/nonexistent/clip.json: cannot open the file");
}

}  // namespace
}  // namespace engine::anim
