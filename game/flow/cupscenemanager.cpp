/*
 * Runs the cup ceremony and pays out its reward. Start loads the player's gold and skin, then
 * launches two independent routines, one spawning figures without end and one revealing the panel
 * and its button. Gold is paid through collect() on two paths, the plain button and the rewarded
 * ad, whose events update() polls each frame. Both paths end in beklemenu(), which loads the menu.
 */
#include "game/flow/cupscenemanager.hpp"

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "engine/render/components.hpp"
#include "game/core/prefs_keys.hpp"
#include "game/core/tags.hpp"
#include "game/flow/figures.hpp"
#include "game/frontend/ReklamScript.hpp"

namespace game {

void cupscenemanager::start() {
    engine::World& w = world();
    // The three flags are set together so that only the cup scene is marked as current.
    ReklamScript::inmainscene = false;
    ReklamScript::incupscene = true;
    ReklamScript::infinishscene = false;

    whatses = w.prefs().get_int(keys::whatsound, 0);
    inses = adpause::inses_from(whatses, inses);
    currentgold = w.prefs().get_int(keys::whatgold, 0);
    playermatint = w.prefs().get_int(keys::currentint, 0);

    if (botbodyrenderer) botbodyrenderer->set_material(figures::at(bodymaterials, playermatint));
    if (botglassrenderer) botglassrenderer->set_material(0, figures::at(glassmaterials, playermatint));
    if (botbagrenderer) botbagrenderer->set_material(figures::at(bagmaterials, playermatint));

    start_routine("beklebots", beklebots());
    start_routine("beklepanel", beklepanel());
}

// With no spawn points, or a chosen point that no longer exists, nothing is spawned, but the chain
// in beklebots() goes on.
void cupscenemanager::spawn_figure() {
    engine::World& w = world();
    if (spawnposes.empty()) return;
    newpos = spawnposes[size_t(w.random().range(0, int(spawnposes.size())))];
    engine::GameObject* at = newpos.get();
    if (!at) return;
    engine::Quat facing = w.random().rotation();
    engine::GameObject* figure = w.instantiate(botprefab, at->transform().position(), facing);
    if (!figure) return;
    figures::colour(*figure, figures::folk, figures::any_of(w, bodymaterials), figures::any_of(w, glassmaterials),
                    figures::any_of(w, bagmaterials));
    // Overwritten with each spawn, so these refer to the latest figure only.
    botbodyrenderer2 = figures::renderer_at(*figure, figures::folk_body);
    botglassrenderer2 = figures::renderer_at(*figure, figures::folk_glasses);
    botbagrenderer2 = figures::renderer_at(*figure, figures::folk_arms);
    if (auto* rb = figure->get_component<engine::Rigidbody>()) rb->add_torque(figure->transform().forward() * torkfloat);
}

engine::Routine cupscenemanager::beklebots() {
    // One routine per figure in a chain, as the ceremony has always started them.
    co_await engine::wait(0.75f);
    spawn_figure();
    // Each run spawns one figure and starts its successor, which begins with its own 0.75 s wait.
    start_routine("beklebots", beklebots());
}

// The panel appears 2 s after the start and the collect button at 3.5 s.
engine::Routine cupscenemanager::beklepanel() {
    co_await engine::wait(2.0f);
    if (finishpanel) finishpanel->set_active(true);
    co_await engine::wait(1.5f);
    if (collectbutton) collectbutton->set_active(true);
}

void cupscenemanager::collect(int amount, const char* reason) {
    engine::World& w = world();
    // The returned total replaces currentgold, so a later credit builds on it.
    currentgold = adpause::credit_gold(w.prefs(), currentgold, amount);
    if (w.trace().enabled())
        w.trace().emit("gold", {{"amount", amount}, {"total", currentgold}, {"reason", reason}});
}

// Pays at once, then leaves the loading panel up for a second before the menu loads. beklemenu is
// invoked by name, so renaming it means changing the string too.
void cupscenemanager::getrewardbutton() {
    ReklamScript::bekleinterbool = true;
    collect(rewardint, "cup");
    if (rewardgetsound) rewardgetsound->play();
    if (loadingpanel) loadingpanel->set_active(true);
    invoke("beklemenu", 1.0f);
}

// Only asks for the ad; the gold follows in update() when the reward is reported.
void cupscenemanager::get3xrewardbutton() { ReklamScript::CupRewardedReklamGoster(); }

// Pays nothing, because the triple amount was credited when the reward was reported.
void cupscenemanager::reward3xgetbutton() {
    if (rewardgetsound) rewardgetsound->play();
    if (reward3xpanel) reward3xpanel->set_active(false);
    if (loadingpanel) loadingpanel->set_active(true);
    invoke("beklemenu", 1.0f);
}

void cupscenemanager::beklemenu() { world().load_scene(scenes::menu); }

void cupscenemanager::update() {
    adpause::poll(adscreens::cup, {
        .opened = [&] { adpause::pause(world(), inses); },
        .closed = [&] { adpause::resume(world(), inses); },
        .reward_opened = [&] {
            if (finishpanel) finishpanel->set_active(false);
            // Replaces the plain reward rather than adding to it: with rewardint 500 this pays
            // 1500, and the panel hidden just before is the one for the plain reward.
            collect(3 * rewardint, "cup_3x");
        },
        .reward_closed = [&] {
            if (reward3xpanel) reward3xpanel->set_active(true);
        }});
}

ENGINE_COMPONENT(cupscenemanager)

}  // namespace game
