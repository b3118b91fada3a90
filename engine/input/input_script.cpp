/*
 * Turns a JSON array of timed events into a sorted list and plays it into a VirtualStick. Parsing
 * checks each entry alone, sorts the good ones by time, then drops touch events that make no sense
 * in that order; each problem becomes an error text while the rest of the script is kept. Playback
 * walks the sorted list once with a cursor that only moves forward, so apply_until() should be
 * called with rising times.
 */
#include "engine/input/input_script.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine::input {
namespace {

using nlohmann::json;

// parse_entry() looks for these keys to find an entry's action. Its last branch takes whatever the
// earlier ones did not, so a new action needs a branch before that one.
constexpr std::array<std::string_view, 5> kActions{"axis", "button", "key", "touch", "click"};

struct KeyName {
    std::string_view name;
    Key key;
};
constexpr std::array<KeyName, kKeyCount> kKeyNames{{{"Left", Key::Left},
                                                    {"Right", Key::Right},
                                                    {"Up", Key::Up},
                                                    {"Down", Key::Down},
                                                    {"A", Key::A},
                                                    {"D", Key::D},
                                                    {"W", Key::W},
                                                    {"S", Key::S},
                                                    {"Space", Key::Space}}};

// Thrown for one entry only; the parser records it and moves on to the next entry.
struct EntryError {
    std::string reason;
};

// Never returns, which lets the helpers below use a value right after the check that guards it.
[[noreturn]] void fail(std::string reason) { throw EntryError{std::move(reason)}; }

// Refuses extra keys instead of ignoring them, so a misspelled optional key such as "Id" is
// reported and does not silently leave the default in place.
void allow_only(const json& e, std::initializer_list<std::string_view> keys) {
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
            fail("unknown key \"" + it.key() + "\" for this kind of event");
    }
}

// The reference points into the entry, so it is valid only as long as the parsed document.
const json& need(const json& e, const char* key, const char* what) {
    auto it = e.find(key);
    if (it == e.end()) fail(std::string("needs \"") + key + "\" (" + what + ")");
    return *it;
}

// Far outside any screen, yet small enough that the stick's float arithmetic stays finite.
constexpr double kMaxPixels = 1e6;

// Both limits are inclusive: 1000000 passes, 1000001 fails. The range is tested as a double,
// before the value is narrowed to float.
float finite_number(const json& v, const char* key) {
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        fail(std::string("\"") + key + "\" must be a number, got " + v.dump());
    if (std::fabs(v.get<double>()) > kMaxPixels)
        fail(std::string("\"") + key + "\" must be a number of pixels from -1000000 to 1000000, got " + v.dump());
    return v.get<float>();
}

bool boolean(const json& e, const char* key) {
    const json& v = need(e, key, "true or false");
    if (!v.is_boolean()) fail(std::string("\"") + key + "\" must be true or false, got " + v.dump());
    return v.get<bool>();
}

// Returns a reference into the entry, not a copy. An empty string is refused here, so the callers'
// name lookups need not handle it.
const std::string& text(const json& v, const char* key) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        fail(std::string("\"") + key + "\" must be a non-empty string, got " + v.dump());
    return v.get_ref<const std::string&>();
}

ScriptEvent parse_entry(const json& e) {
    if (!e.is_object()) fail("expected an object, got " + e.dump());
    ScriptEvent ev;
    const json& t = need(e, "t", "seconds");
    if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0)
        fail("\"t\" must be a number of seconds >= 0, got " + t.dump());
    ev.t = t.get<double>();

    std::string_view action;
    // Goes on after the first match, because a second action in the same entry is an error and not
    // a matter of which comes first.
    for (std::string_view a : kActions) {
        if (!e.contains(a)) continue;
        if (!action.empty()) fail("has both \"" + std::string(action) + "\" and \"" + std::string(a) + "\"; one action per entry");
        action = a;
    }
    if (action.empty()) fail("needs one of \"axis\", \"button\", \"key\", \"touch\", \"click\"");

    if (action == "axis") {
        allow_only(e, {"t", "axis", "value"});
        ev.kind = ScriptEvent::Kind::Axis;
        const std::string& name = text(e["axis"], "axis");
        auto axis = parse_axis(name);
        if (!axis) fail("unknown axis \"" + name + "\" (Horizontal, Vertical)");
        ev.axis = *axis;
        const json& v = need(e, "value", "-1 to 1");
        // Written as a negated <= so that a NaN would fail too.
        if (!v.is_number() || !(std::fabs(v.get<double>()) <= 1.0))
            fail("\"value\" must be a number in [-1, 1], got " + v.dump());
        ev.value = v.get<float>();
    } else if (action == "button") {
        allow_only(e, {"t", "button", "down"});
        ev.kind = ScriptEvent::Kind::Button;
        const std::string& name = text(e["button"], "button");
        auto button = parse_button(name);
        if (!button) fail("unknown button \"" + name + "\" (Jump)");
        ev.button = *button;
        ev.down = boolean(e, "down");
    } else if (action == "key") {
        allow_only(e, {"t", "key", "down"});
        ev.kind = ScriptEvent::Kind::Key;
        const std::string& name = text(e["key"], "key");
        auto it = std::find_if(kKeyNames.begin(), kKeyNames.end(), [&](const KeyName& k) { return k.name == name; });
        if (it == kKeyNames.end()) fail("unknown key \"" + name + "\" (Left, Right, Up, Down, W, A, S, D, Space)");
        ev.key = it->key;
        ev.down = boolean(e, "down");
    } else if (action == "touch") {
        allow_only(e, {"t", "touch", "id", "x", "y"});
        ev.kind = ScriptEvent::Kind::Touch;
        const std::string& what = text(e["touch"], "touch");
        if (what == "down") ev.touch = ScriptEvent::TouchAction::Down;
        else if (what == "move") ev.touch = ScriptEvent::TouchAction::Move;
        else if (what == "up") ev.touch = ScriptEvent::TouchAction::Up;
        else if (what == "cancel") ev.touch = ScriptEvent::TouchAction::Cancel;
        else fail("unknown touch action \"" + what + "\" (down, move, up, cancel)");
        if (auto id = e.find("id"); id != e.end()) {
            // The range is checked before narrowing to int. An unsigned value too big for long
            // long, such as 9223372036854775808, turns negative in the conversion and is refused
            // by the first test.
            if (!id->is_number_integer() || id->get<long long>() < 0 || id->get<long long>() > 1000000)
                fail("\"id\" must be a whole number >= 0, got " + id->dump());
            ev.id = id->get<int>();
        }
        const bool has_x = e.contains("x"), has_y = e.contains("y");
        // A lone coordinate is an error. With neither, only up and cancel are accepted; down and
        // move must have a position because apply_until() dereferences it unchecked.
        if (has_x != has_y) fail("needs both \"x\" and \"y\" or neither");
        if (has_x) {
            ev.position = Vec2{finite_number(e["x"], "x"), finite_number(e["y"], "y")};
        } else if (ev.touch == ScriptEvent::TouchAction::Down || ev.touch == ScriptEvent::TouchAction::Move) {
            fail("touch \"" + what + "\" needs \"x\" and \"y\" (pixels)");
        }
        if (ev.touch == ScriptEvent::TouchAction::Cancel && has_x) fail("touch \"cancel\" takes no position");
    } else {
        allow_only(e, {"t", "click"});
        ev.kind = ScriptEvent::Kind::Click;
        ev.click = text(e["click"], "click");
    }
    return ev;
}

std::string describe(std::string_view source, std::size_t entry, const std::string& reason) {
    return std::string(source) + ": entry " + std::to_string(entry) + ": " + reason;
}

// Touches must go down before they move or lift; checked in play order.
void check_touch_order(std::vector<ScriptEvent>& events, std::string_view source, std::vector<std::string>& errors) {
    std::map<int, bool> down;
    // The predicate carries state from one event to the next, so the list must already be sorted
    // by time. A refused event does not change that state: with down, down, up, the second down is
    // dropped and the up still matches the first.
    std::erase_if(events, [&](const ScriptEvent& ev) {
        if (ev.kind != ScriptEvent::Kind::Touch) return false;
        // An id seen for the first time is inserted as false, meaning not down.
        bool& is_down = down[ev.id];
        if (ev.touch == ScriptEvent::TouchAction::Down) {
            if (is_down) {
                errors.push_back(describe(source, ev.entry, "touch " + std::to_string(ev.id) + " goes down again without going up"));
                return true;
            }
            is_down = true;
            return false;
        }
        if (!is_down) {
            errors.push_back(describe(source, ev.entry, "touch " + std::to_string(ev.id) + " is not down at t = " + json(ev.t).dump()));
            return true;
        }
        // Up and cancel both end the touch, after which the same id may go down again.
        if (ev.touch != ScriptEvent::TouchAction::Move) is_down = false;
        return false;
    });
}

}  // namespace

// Errors do not empty the result: a caller that wants all or nothing must look at errors, not at
// whether events came back.
ScriptParseResult InputScript::parse(std::string_view json_text, std::string_view source) {
    ScriptParseResult result;
    json root;
    try {
        root = json::parse(json_text.begin(), json_text.end());
    } catch (const json::exception& e) {  // bad syntax, or a number beyond a double ("1e999")
        result.errors.push_back(std::string(source) + ": invalid JSON: " + e.what());
        return result;
    }
    if (!root.is_array()) {
        result.errors.push_back(std::string(source) + ": expected an array of timed events, got " +
                                std::string(root.type_name()));
        return result;
    }
    for (std::size_t i = 0; i < root.size(); ++i) {
        try {
            ScriptEvent ev = parse_entry(root[i]);
            // Keeps the zero-based position in the array, since sorting moves events and later
            // messages must still name the original entry.
            ev.entry = i;
            result.events.push_back(std::move(ev));
        } catch (const EntryError& e) {
            result.errors.push_back(describe(source, i, e.reason));
        } catch (const json::exception& e) {
            result.errors.push_back(describe(source, i, e.what()));
        }
    }
    // Must come before the touch check. Being stable, it keeps array order for equal times, so a
    // down and an up both at t = 1 stay in the order written.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    check_touch_order(result.events, source, result.errors);
    return result;
}

// The path doubles as the source name in error texts. An empty file reaches parse() as empty text
// and comes back as a JSON error.
ScriptParseResult InputScript::load_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScriptParseResult result;
        result.errors.push_back(path + ": cannot open the file");
        return result;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), path);
}

// Sorts here as well, because events may not come from parse() and apply_until() stops at the
// first one still in the future. Touch order and positions are not checked here.
InputScript::InputScript(std::vector<ScriptEvent> events) : events_(std::move(events)) {
    std::stable_sort(events_.begin(), events_.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
}

// Applies each due event once, including those exactly at time. With events at 0.5, 1.0 and 1.0, a
// call with 0.9 applies one and a call with 1.0 the other two. After a long step all overdue
// events run in a single call, and an earlier time replays nothing.
std::vector<std::string> InputScript::apply_until(double time, VirtualStick& stick) {
    std::vector<std::string> clicks;
    while (next_ < events_.size() && events_[next_].t <= time) {
        const ScriptEvent& ev = events_[next_++];
        switch (ev.kind) {
            case ScriptEvent::Kind::Axis: stick.set_scripted_axis(ev.axis, ev.value); break;
            case ScriptEvent::Kind::Button: stick.set_scripted_button(ev.button, ev.down); break;
            case ScriptEvent::Kind::Key: stick.set_key(ev.key, ev.down); break;
            // Clicks do not go through the stick; they are handed back in play order for the
            // caller to act on.
            case ScriptEvent::Kind::Click: clicks.push_back(ev.click); break;
            case ScriptEvent::Kind::Touch:
                switch (ev.touch) {
                    case ScriptEvent::TouchAction::Down: stick.pointer_down(ev.id, *ev.position); break;
                    case ScriptEvent::TouchAction::Move: stick.pointer_move(ev.id, *ev.position); break;
                    case ScriptEvent::TouchAction::Up:
                        // An up without a position uses the overload that takes just the id.
                        if (ev.position) stick.pointer_up(ev.id, *ev.position);
                        else stick.pointer_up(ev.id);
                        break;
                    case ScriptEvent::TouchAction::Cancel: stick.pointer_cancel(ev.id); break;
                }
                break;
        }
    }
    return clicks;
}

}  // namespace engine::input
