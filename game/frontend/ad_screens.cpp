/*
 * Turns the flags raised by ad events into a screen's own reactions, and holds the shared rules
 * for freezing the game and crediting gold. A screen's callbacks, run by poll, can call pause and
 * resume; both need the same inses value, or audio paused at opening stays paused.
 */
#include "game/frontend/ad_screens.hpp"

#include "engine/anim/components.hpp"
#include "engine/core/world.hpp"
#include "game/core/prefs_keys.hpp"

namespace game {

void AdScreenFlags::clear() {
    reklamin = false;
    reklamout = false;
    inrewardad = false;
    isrewarded = false;
}

namespace adpause {

bool inses_from(int whatses, bool current) {
    if (whatses == 1) return true;
    if (whatses == 0) return false;
    return current;
}

static void note(engine::World& w, bool paused, bool audio) {
    if (w.trace().enabled()) w.trace().emit("ad_pause", {{"paused", paused}, {"audio", audio}});
}

void pause(engine::World& w, bool inses) {
    if (inses) engine::audio::set_paused(w, true);
    w.set_time_scale(0);
    note(w, true, inses);
}

void resume(engine::World& w, bool inses) {
    if (inses) engine::audio::set_paused(w, false);
    // Sets normal speed outright, since pause does not save the earlier scale.
    w.set_time_scale(1);
    note(w, false, inses);
}

void poll(AdScreenFlags& f, const Reactions& r) {
    auto take = [](std::atomic<bool>& flag, const std::function<void()>& react) {
        // The exchange comes first, so a request without a reaction is cleared too.
        if (flag.exchange(false) && react) react();
    };
    take(f.reklamin, r.opened);
    take(f.reklamout, r.closed);
    take(f.inrewardad, r.reward_opened);
    take(f.isrewarded, r.reward_closed);
}

int credit_gold(engine::Prefs& prefs, int base, int amount) {
    // The caller's base counts, not the stored balance: 100 and 50 store 150 whatever was saved.
    int gold = base + amount;
    prefs.set_int(keys::whatgold, gold);
    return gold;
}

void trace_gold(engine::World& w, int amount, int total, const char* reason) {
    if (w.trace().enabled()) w.trace().emit("gold", {{"amount", amount}, {"total", total}, {"reason", reason}});
}

}  // namespace adpause
}  // namespace game
