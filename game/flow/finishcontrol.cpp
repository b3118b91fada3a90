/*
 * Turns entries into the finish trigger into round results. on_trigger_enter sends a runner to the
 * bot or player handler, which writes to the tournament state found or made in start and then
 * reports to mainmanager. In the survival level the same contact means a fall, so bots land in the
 * losers list instead of the winners. The end-of-round calls share one coroutine, record_bots,
 * which files the remaining bots and loads the results scene. The passcheck gates at the end work
 * separately, as a chain in which one gate arms the next.
 */
#include "game/flow/finishcontrol.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/bots/patrol_agents.hpp"
#include "game/cameras/CameraManager.hpp"
#include "game/core/prefs_keys.hpp"
#include "game/core/tags.hpp"
#include "game/flow/figures.hpp"
#include "game/flow/mainmanager.hpp"
#include "game/flow/material_keeper.hpp"
#include "game/player/CharacterControls.hpp"

namespace game {

// Anything from 2 up wraps to 0, so a stored value beyond the cycle falls back into it.
int next_round_counter(int counter) { return counter <= 1 ? counter + 1 : 0; }

namespace {
// The bot behaviour a level drives, the one whose renderkapat hides a late bot.
BotAgentBase* level_behaviour(engine::GameObject& bot, int level) {
    // Levels without a case of their own use the plain PatrolAgent. The result is null when the
    // bot lacks the chosen component, and the caller then skips the hiding.
    switch (level) {
        case 5: return bot.get_component<PatrolAgent5>();
        case 6: return bot.get_component<PatrolAgent6>();
        case 7: return bot.get_component<PatrolAgent7>();
        case 8: return bot.get_component<PatrolAgent8>();
        case 9: return bot.get_component<PatrolAgent9>();
        default: return bot.get_component<PatrolAgent>();
    }
}
}  // namespace

bool finishcontrol::survival() const { return levelint == scenes::survival_level; }

material_keeper* finishcontrol::keeper() { return matkeep_script.get(); }

void finishcontrol::start() {
    engine::World& w = world();
    material_keeper* existing = w.find_object_of_type<material_keeper>();
    if (!existing) {
        engine::GameObject* made = matkeep_game ? w.instantiate(matkeep_game) : nullptr;
        // A scene without a keeper template still gets a tournament state to write into.
        if (!made) {
            made = w.create_object("matkeep_game");
            made->add_component<material_keeper>();
        }
        matkeep_script = made->get_component<material_keeper>();
    } else {
        // An existing state is reused, so what it has gathered is kept; only the pass flag is
        // cleared, or a pass from an earlier round would count for this one.
        matkeep_script = existing;
        existing->isplayerpass = false;
    }
    // The round control and the race camera, when the scene leaves them to be found.
    if (!mainmanagerscript) mainmanagerscript = w.find_object_of_type<mainmanager>();
    if (!camerascript) camerascript = w.find_object_of_type<CameraManager>();
    // bekle copies qualifiedint and totalint by value, so the round control must have written them
    // before these 2 s are over.
    invoke("bekle", 2.0f);
}

void finishcontrol::bekle() {
    material_keeper* k = keeper();
    if (!k) return;
    k->qualifiedint = qualifiedint;
    k->totalplayer = totalint;
    k->sahnekontrol(levelint);
}

void finishcontrol::puff(engine::Vec3 at, engine::Quat facing) {
    if (!cloudparticle) return;
    if (engine::GameObject* p = world().instantiate(cloudparticle, at, facing)) world().destroy(p, 2.0f);
}

// The place is counted even with tracing off, so numbers stay right if it is enabled mid-round.
// Late bots count too, with "open" false; a late player returns before reaching this.
void finishcontrol::note_crossing(engine::GameObject& runner) {
    ++crossings_;
    engine::World& w = world();
    if (w.trace().enabled())
        w.trace().emit("finish", {{"object", runner.name()},
                                  {"tag", std::string(runner.tag().str())},
                                  {"place", crossings_},
                                  {"open", !finished}});
}

void finishcontrol::on_trigger_enter(engine::Collider& other) {
    engine::GameObject& runner = figures::runner_of(other);
    // Keeps a runner that an earlier contact already destroyed from being recorded again through
    // another collider.
    if (!runner.alive()) return;
    if (runner.tag() == tags::Bot) bot_entered(runner);
    else if (runner.tag() == tags::Player) player_entered(runner);
}

// While the round is open a bot is recorded, counted and destroyed. A late one is neither recorded
// nor destroyed here, which leaves it to record_bots. Both paths report to mainmanager.
void finishcontrol::bot_entered(engine::GameObject& bot) {
    engine::World& w = world();
    mainmanager* mm = mainmanagerscript.get();
    material_keeper* k = keeper();
    note_crossing(bot);
    if (!finished) {
        if (!survival()) w.log("botfinish1");
        // The colour is read from the bot's renderer, so this has to come before the destroy
        // below.
        if (k) {
            (survival() ? k->loosermaterial : k->winnermaterial).push_back(figures::finish_colour(bot));
            ++k->currentremain;
        }
        puff(bot.transform().position(), transform().rotation());
        if (mm) survival() ? mm->finishsurvivalup() : mm->finishup();
        w.destroy(&bot);
        return;
    }
    if (!survival()) w.log("botfinish2");
    // A late bot stays in the scene, hidden where it crossed.
    if (BotAgentBase* behaviour = level_behaviour(bot, levelint)) behaviour->renderkapat();
    puff(bot.transform().position(), transform().rotation());
    if (mm) survival() ? mm->finishsurvivalup() : mm->finishup();
}

void finishcontrol::advance_round_counter() {
    engine::Prefs& prefs = world().prefs();
    // Read from the prefs because the field starts at 0 in a new scene. A stored 2 becomes 0,
    // which the results scene takes, together with a pass, as the way to the cup.
    howmanywinner = prefs.get_int(keys::howmanywin, 0);
    howmanywinner = next_round_counter(howmanywinner);
    prefs.set_int(keys::howmanywin, howmanywinner);
}

void finishcontrol::player_entered(engine::GameObject& player) {
    engine::World& w = world();
    CharacterControls* controls = player.get_component<CharacterControls>();
    // This path leaves the pass flag, the round counter and the crossing count untouched.
    if (finished) {
        // The quota filled before he arrived: hidden, he waits for the results scene.
        w.log("finished == true  player");
        if (controls) controls->renderkapat();
        w.log(survival() ? "finished == true  player level 99" : "finished == true  player  level diğer");
        return;
    }
    note_crossing(player);
    mainmanager* mm = mainmanagerscript.get();
    material_keeper* k = keeper();
    if (!survival()) {
        // Only a race advances the counter here, since crossing is a pass there. In the survival
        // level entering means being out, and findwinners advances it instead.
        advance_round_counter();
        if (k) {
            k->playermaterial = figures::finish_colour(player);
            k->isplayerpass = true;
        }
        puff(player.transform().position(), player.transform().rotation());
        if (mm) {
            // Set before the two calls so that mainmanager already knows the player's result when
            // it handles them.
            mm->isplayerfinished = true;
            mm->finishup();
            mm->playerfinish();
        }
    } else {
        if (k) {
            k->playermaterial = figures::finish_colour(player);
            k->isplayerpass = false;
        }
        puff(player.transform().position(), player.transform().rotation());
        // The round closes before the count goes down, so his own fall can never make him
        // the last survivor the count is waiting for.
        finished = true;
        if (mm) {
            mm->isplayerfinished = false;
            mm->finishsurvivalup();
            mm->playersurvivalfinish();
        }
    }
    // Following stops before the player object is destroyed.
    if (CameraManager* cam = camerascript.get()) cam->camerafollow = false;
    w.destroy(&player);
}

// Surviving means never touching the trigger, so the counter and the pass flag that player_entered
// sets in a race are set here. With the collider off, a bot that drops during the coming waits is
// not filed as a loser, and the bots still present are recorded as qualified.
void finishcontrol::findwinners() {
    advance_round_counter();
    world().log("findwinners");
    if (engine::Collider* c = finishcollider.get()) c->set_enabled(false);
    if (material_keeper* k = keeper()) k->isplayerpass = true;
    start_routine("beklewinners", record_bots(Record::Qualified, false));
}

// The quota is already full, so the bots left over are filed as losers.
void finishcontrol::beklelooser() { start_routine("beklelooser", record_bots(Record::Eliminated, false)); }

void finishcontrol::beklelooserandwinner() {
    start_routine("beklelooserandwinner", record_bots(Record::QualifiedUpToQuota, true));
}

void finishcontrol::beklesurvivalwinner() {
    start_routine("beklesurvivalwinner", record_bots(Record::QualifiedUpToQuota, true));
}

// Files the remaining bots one at a time, then changes scene even if there were none. With 20 bots
// that takes 2 + 20 * 0.05 + 1 = 4 s. Only one such routine may run at once, because the loop
// walks the member loosers across its waits.
engine::Routine finishcontrol::record_bots(Record how, bool read_counter) {
    if (read_counter) howmanywinner = world().prefs().get_int(keys::howmanywin, 0);
    co_await engine::wait(2.0f);
    loosers.clear();
    // Collected after the 2 s wait, so bots that were recorded and destroyed at the line meanwhile
    // are not filed twice.
    for (engine::GameObject* bot : world().find_all_with_tag(tags::Bot)) loosers.emplace_back(bot);
    for (auto& ref : loosers) {
        // Resolved anew on each pass, as a bot may vanish during the pauses.
        engine::GameObject* bot = ref.get();
        material_keeper* k = keeper();
        if (bot && k) {
            // The list size includes bots that crossed earlier and is read afresh for each bot.
            // With a quota of 20, bots join the winners until 19 are listed and the rest become
            // losers; in a race the last place is the player's own.
            bool qualified = how == Record::Qualified ||
                             (how == Record::QualifiedUpToQuota && int(k->winnermaterial.size()) < qualifiedint - 1);
            (qualified ? k->winnermaterial : k->loosermaterial).push_back(figures::finish_colour(*bot));
            ++k->currentremain;
        }
        co_await engine::wait(0.05f);
    }
    co_await engine::wait(1.0f);
    world().load_scene(scenes::results);
}

// --- gates ---

void passcheck::on_trigger_enter(engine::Collider& other) {
    // runner_of makes a contact with a child collider count as the player. The gate disarms itself
    // below, so further contacts do not restart the routine.
    if (!passkontrol || figures::runner_of(other).tag() != tags::Player) return;
    if (!lastcheck)
        if (passcheck* next = next_passcheck.get()) next->passkontrol = true;
    passkontrol = false;
    start_routine("passcheck", move_colliders());
}

// A missing collider still costs its 0.1 s, so ten entries take one second.
engine::Routine passcheck::move_colliders() {
    for (auto& ref : colliders) {
        if (engine::Collider* c = ref.get()) c->game_object().set_layer(layers::passed_gate);
        co_await engine::wait(0.1f);
    }
}

ENGINE_COMPONENT(finishcontrol)
ENGINE_COMPONENT(passcheck)

}  // namespace game
