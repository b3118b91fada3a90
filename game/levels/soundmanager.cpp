/*
 * Runs the menu's sound cues and its reaction to ads. on_enable claims the ad events and reads the
 * sound setting once, update then polls the menu's ad requests each frame, and the callbacks
 * pause, resume or pay out. Pause and resume share `inses`, so both treat audio the same way.
 */
#include "game/levels/soundmanager.hpp"

#include <string>

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/render/components.hpp"
#include "game/core/prefs_keys.hpp"
#include "game/frontend/ReklamScript.hpp"

namespace game {

void soundmanager::on_enable() {
    if (opened_) return;
    opened_ = true;
    // The ad events go to the menu from now on.
    ReklamScript::inmainscene = true;
    // The other two screen flags are cleared so that the menu alone is marked as current.
    ReklamScript::incupscene = false;
    ReklamScript::infinishscene = false;
    whatses = world().prefs().get_int(keys::whatsound, 0);
    // Derived from the setting just read, so this must follow it; a later change to the stored
    // value is not picked up here.
    inses = adpause::inses_from(whatses, false);
    start_routine("beklehello", beklehello());
}

engine::Routine soundmanager::beklehello() {
    co_await engine::wait(0.5f);
    if (hellosound) hellosound->play();
}

void soundmanager::update() {
    adpause::poll(adscreens::menu, {.opened = [this] { gamepausedvoid(); },
                                    .closed = [this] { gameplayvoid(); },
                                    .reward_opened = {},
                                    .reward_closed = [this] { getmyreward(); }});
}

void soundmanager::gamepausedvoid() { adpause::pause(world(), inses); }

void soundmanager::gameplayvoid() { adpause::resume(world(), inses); }

void soundmanager::getmyreward() {
    auto& prefs = world().prefs();
    // The stored gold is read afresh for each payout, and the resulting total feeds both the trace
    // and the label.
    currentgold = adpause::credit_gold(prefs, prefs.get_int(keys::whatgold, 0), kVideoReward);
    adpause::trace_gold(world(), kVideoReward, currentgold, "menu_video");
    if (goldtext) goldtext->set_text(std::to_string(currentgold));
    if (reward3xpanel) reward3xpanel->set_active(true);
    if (rewardgetsound) rewardgetsound->play();
    // The delayed call is found by name, so this string must match the method name registered in
    // reflect. The panel stays up for 2 seconds.
    invoke("beklepanel", 2);
}

void soundmanager::beklepanel() {
    if (reward3xpanel) reward3xpanel->set_active(false);
}

void soundmanager::skinchangeplay() {
    if (skinchange) skinchange->play();
}

void soundmanager::goldminusplay() {
    // Plays the `surprise` source; the field named goldminus takes no part.
    if (surprise) surprise->play();
}

ENGINE_COMPONENT(soundmanager)

}  // namespace game
