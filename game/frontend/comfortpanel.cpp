/*
 * Keeps a working copy of the comfort options, read from the preferences at start, and edits it
 * one button press at a time. The option handlers change the copy and then call changed(), which
 * stores it, pushes it to the world and rewrites the labels. Opening and closing only switch
 * objects on and off, so the copy lasts from one opening to the next.
 */
#include "game/frontend/comfortpanel.hpp"

#include <algorithm>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"

namespace game {

namespace {

// An unset label is skipped, so a scene may leave some out.
void set(const engine::Ref<engine::Text>& label, const std::string& value) {
    if (engine::Text* t = label.get()) t->set_text(value);
}

std::string percent(int v) { return std::to_string(v) + "%"; }

// One step up or down inside the range.
void step(int& value, int by, int lo, int hi) { value = std::clamp(value + by, lo, hi); }

}  // namespace

void comfortpanel::start() {
    options_ = ComfortOptions::load(world().prefs());
    show_values();
    std::string lines;
    for (const engine::input::KeyBinding& b : engine::input::keyboard_bindings())
        lines += std::string(b.keys) + ": " + b.action + "\n";
    lines += "Escape: quit";
    set(bindingstext, lines);
}

void comfortpanel::show_values() {
    const ComfortOptions& o = options_;
    set(sticksizetext, percent(o.sticksize));
    set(deadzonetext, percent(o.deadzone));
    set(sidetext, o.lefthanded ? "LEFT-HANDED" : "RIGHT-HANDED");
    set(smoothingtext, percent(o.smoothing));
    set(steadytext, o.steadycam ? "ON" : "OFF");
    set(volumetext, percent(o.volume));
}

void comfortpanel::changed() {
    options_.save(world().prefs());
    // Applied directly because the comfort service acts only when the scene serial changes.
    apply_comfort(world(), options_);
    show_values();
}

void comfortpanel::settingsfunc() {
    if (menupanel) menupanel->set_active(false);
    // The component sits on the panel's own object, so switching that object shows or hides the
    // panel.
    game_object().set_active(true);
}

void comfortpanel::backfromsettings() {
    if (menupanel) menupanel->set_active(true);
    game_object().set_active(false);
}

using O = ComfortOptions;

// The comma runs changed() after the step, even at a limit: at 160 the clamp gives 160 again,
// which is saved and applied once more.
void comfortpanel::sticksizeup() { step(options_.sticksize, O::sticksize_step, O::sticksize_min, O::sticksize_max), changed(); }
void comfortpanel::sticksizedown() { step(options_.sticksize, -O::sticksize_step, O::sticksize_min, O::sticksize_max), changed(); }
void comfortpanel::deadzoneup() { step(options_.deadzone, O::deadzone_step, O::deadzone_min, O::deadzone_max), changed(); }
void comfortpanel::deadzonedown() { step(options_.deadzone, -O::deadzone_step, O::deadzone_min, O::deadzone_max), changed(); }
void comfortpanel::sideswap() { options_.lefthanded = !options_.lefthanded, changed(); }
// Values need not sit on the step grid: a saved 30 goes to 55, 80 and then 100, and from there
// steps down give 75 and 50.
void comfortpanel::smoothingup() { step(options_.smoothing, O::smoothing_step, 0, 100), changed(); }
void comfortpanel::smoothingdown() { step(options_.smoothing, -O::smoothing_step, 0, 100), changed(); }
void comfortpanel::steadyswap() { options_.steadycam = !options_.steadycam, changed(); }
void comfortpanel::volumeup() { step(options_.volume, O::volume_step, 0, 100), changed(); }
void comfortpanel::volumedown() { step(options_.volume, -O::volume_step, 0, 100), changed(); }

ENGINE_COMPONENT(comfortpanel)

}  // namespace game
