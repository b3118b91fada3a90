#pragma once
// Advertising events as the screens see them, and the pause and reward rules that the
// main menu, the results scene and the cup scene share.
//
// The ad wrapper (ReklamScript) raises the four requests on the screen class that is
// active; the screen polls them once per frame and clears them. A screen class exposes
// its set under the usual names, e.g. in finishmanager:
//
//   static inline std::atomic<bool>& reklamin = game::adscreens::finish.reklamin;   // and the other three
//   ...
//   void finishmanager::update() {
//       game::adpause::poll(game::adscreens::finish, {
//           .opened = [&] { game::adpause::pause(world(), inses); },
//           .closed = [&] { game::adpause::resume(world(), inses); },
//           .reward_opened = [&] { /* hide the result panels */ },
//           .reward_closed = [&] { /* offer the triple reward */ }});
//   }
//
// and at its start sets ReklamScript::infinishscene = true (the others false) and
// inses = adpause::inses_from(whatses, false).
#include <atomic>
#include <functional>

namespace engine {
class World;
class Prefs;
}  // namespace engine

namespace game {

// The requests raised on one screen class. Atomics: the SDK raises them on its event thread.
struct AdScreenFlags {
    std::atomic<bool> reklamin{false};    // a full-screen ad opened
    std::atomic<bool> reklamout{false};   // a full-screen ad closed
    std::atomic<bool> inrewardad{false};  // a rewarded video opened
    std::atomic<bool> isrewarded{false};  // a rewarded video closed
    void clear();
};

namespace adscreens {
inline AdScreenFlags menu;    // the main menu's soundmanager
inline AdScreenFlags finish;  // the results scene's finishmanager
inline AdScreenFlags cup;     // the cup scene's cupscenemanager
}  // namespace adscreens

namespace adpause {

// "whatsound" as read at a screen's start: 1 pauses audio with the game, 0 does not,
// any other value leaves `current` as it is.
bool inses_from(int whatses, bool current);
// A full-screen ad opened: audio paused too when `inses`; time scale 0.
void pause(engine::World& w, bool inses);
// It closed: audio resumed when `inses` (even if the player had switched sound off); time scale 1.
void resume(engine::World& w, bool inses);

// A screen's reaction to each request; empty ones are skipped.
struct Reactions {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> reward_opened;
    std::function<void()> reward_closed;
};
// Takes every raised request (clearing it first, so one raised meanwhile is not lost) and
// reacts, always in the order opened, closed, reward opened, reward closed.
void poll(AdScreenFlags& flags, const Reactions& r);

// Stores "whatgold" = base + amount and returns it (the balance a screen shows next).
int credit_gold(engine::Prefs& prefs, int base, int amount);
// The trace line of a change of the balance: {"ev":"gold","amount","total","reason"}.
void trace_gold(engine::World& w, int amount, int total, const char* reason);

}  // namespace adpause
}  // namespace game
