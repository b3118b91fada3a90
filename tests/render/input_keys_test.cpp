// Key mapping from SDL keycodes (plain integers here: tests never include SDL).
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/input_events.hpp"

namespace {
using engine::render::Key;
using engine::render::key_from_keycode;
using engine::render::key_name;

struct KeyCase {
    std::int32_t keycode;
    Key key;
    const char* name;
};

// SDL keycodes: printable keys are their lower-case character, others are scancode | 1 << 30.
constexpr std::int32_t kScancodeMask = 1 << 30;
const KeyCase kKeys[] = {
    {'w', Key::W, "W"},           {'a', Key::A, "A"},          {'s', Key::S, "S"},
    {'d', Key::D, "D"},           {' ', Key::Space, "Space"},  {27, Key::Escape, "Escape"},
    {'\r', Key::Enter, "Enter"},  {'\t', Key::Tab, "Tab"},     {'\b', Key::Backspace, "Backspace"},
    {'0', Key::Digit0, "0"},      {'5', Key::Digit5, "5"},     {'9', Key::Digit9, "9"},
    {kScancodeMask | 82, Key::Up, "Up"},       {kScancodeMask | 81, Key::Down, "Down"},
    {kScancodeMask | 80, Key::Left, "Left"},   {kScancodeMask | 79, Key::Right, "Right"},
    {kScancodeMask | 225, Key::Shift, "Shift"}, {kScancodeMask | 88, Key::Enter, "Enter"},  // keypad enter
    {'q', Key::Unknown, "Unknown"}, {'W', Key::Unknown, "Unknown"},  // SDL never sends upper case
};

TEST(InputKeys, KeycodesMapToGameKeysWithNames) {
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.keycode);
        EXPECT_EQ(key_from_keycode(c.keycode), c.key);
        EXPECT_STREQ(key_name(c.key), c.name);
    }
}

}  // namespace
