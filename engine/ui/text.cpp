/*
 * Holds a label's string and alignment; the alignment name is parsed into an enum at awake() or by
 * set_alignment(), and text changes are traced.
 */
#include "engine/ui/text.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {
// Leaves out untouched for an unknown name, so the callers keep the alignment they had.
bool parse_align(const std::string& name, TextAlign& out) {
    if (name == "left") out = TextAlign::Left;
    else if (name == "center" || name == "centre") out = TextAlign::Center;
    else if (name == "right") out = TextAlign::Right;
    else return false;
    return true;
}
}  // namespace

void Text::awake() {
    if (!parse_align(alignment, align_))
        world().log("Text on '" + game_object().name() + "': unknown alignment '" + alignment + "', using center");
}

void Text::set_alignment(const std::string& name) {
    if (parse_align(name, align_)) alignment = name;
    else world().log("Text on '" + game_object().name() + "': unknown alignment '" + name + "'");
}

void Text::set_text(const std::string& t) {
    // Setting the same text every frame is cheap and adds no trace events.
    if (t == value) return;
    value = t;
    Trace& trace = world().trace();
    if (trace.enabled()) trace.emit("text", {{"object", game_object().name()}, {"value", value}});
}

ENGINE_COMPONENT(Text)

}  // namespace engine
