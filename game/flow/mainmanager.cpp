/*
 * Runs a round from scene start until its outcome is decided. start fixes the quota and saves it
 * for the next round, then a routine spawns the player and the bots, filling playerscript and
 * botscripts. inthebegining works on what was spawned, so it must come afterwards: bot animations
 * and countdown run side by side, and the release follows the countdown. From then on the counting
 * methods react to runners finishing or falling and pass the result to the banner and
 * finishscript.
 */
#include "game/flow/mainmanager.hpp"

#include <string>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/bots/script_controller.hpp"
#include "game/cameras/CameraManager.hpp"
#include "game/core/prefs_keys.hpp"
#include "game/core/tags.hpp"
#include "game/flow/finishcontrol.hpp"
#include "game/levels/luckylevel_manager.hpp"
#include "game/levels/hexcontroller.hpp"
#include "game/levels/sweepers.hpp"
#include "game/levels/topmanager.hpp"
#include "game/player/CharacterControls.hpp"

namespace game {

namespace {
const engine::Name qualified_param("qualified"), eliminated_param("eliminated"), gamemusic_param("gamemusic");
constexpr const char* body_path = "mellomain/MELLOKINS/BodyStroke.001";
constexpr const char* glasses_path = "mellomain/MELLOKINS/GlassesStroke.002";
constexpr const char* arms_path = "mellomain/MELLOKINS/Arms.001";
constexpr const char* finish_read_path = "Running/Plod_Kin";
constexpr int sweeper_level = 1;  // the level whose sweepers the round control starts
constexpr int lucky_door_level = 2;  // the level whose door draw the round control looks up

engine::MeshRenderer* renderer_at(engine::GameObject& root, const char* path) {
    engine::GameObject* o = root.find_child(path);
    return o ? o->get_component<engine::MeshRenderer>() : nullptr;
}

// The player's index comes from saved prefs and may lie outside a scene's list; that yields a null
// material instead of an out-of-range read.
engine::MaterialRef skin_at(const std::vector<engine::MaterialRef>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
}
}  // namespace

// --- round set-up ---

RoundQuota round_quota(int counter, int level, int lastint, engine::Random& random) {
    // range excludes its upper end. For example, counter 0 draws 20 of 30 and 20 is saved; counter
    // 1 then has a total of 20 and, off the survival level, draws 10 or 11; the final takes that
    // number as its total, with one place.
    switch (counter) {
        case 1:
            if (level == scenes::survival_level) return {random.range(8, 10), lastint};
            return {random.range(10, 12), lastint};
        case 2:
            return {1, lastint};
        default:
            return {random.range(18, 24), 30};
    }
}

void mainmanager::start() { set_up_round(); }

void mainmanager::set_up_round() {
    engine::World& w = world();
    levelint = w.active_scene_index();
    howmany_winner = w.prefs().get_int(keys::howmanywin, 0);
    // lastint still holds the previous round's quota here; set_int below overwrites it, so this
    // read has to come first.
    RoundQuota round = round_quota(howmany_winner, levelint, w.prefs().get_int(keys::lastint, keys::lastint_default),
                                   w.random());
    topqualified_int = round.quota;
    topplayer = 30;
    if (finishscript) {
        finishscript->qualifiedint = round.quota;
        finishscript->totalint = round.total;
    }
    w.prefs().set_int(keys::lastint, round.quota);
    if (levelint == scenes::survival_level) show_count(topplayer, topqualified_int);
    else show_count(0, topqualified_int);
    if (levelint == sweeper_level) start_routine("beklerotator", beklerotator());
    if (levelint == lucky_door_level) luckymanagerscript = w.find_object_of_type<luckylevel_manager>();

    playermatint = w.prefs().get_int(keys::currentint, 0);
    // One point per bot plus one for the player, 31 in all, since each spawn uses one up.
    const size_t needed = size_t(topplayer) + 1;
    if (botposes.size() < needed) {
        // Bad scene data: say so once and stop the run instead of spawning a partial field.
        w.set_error(w.active_scene_name() + ": mainmanager needs " + std::to_string(needed) +
                    " spawn points in botposes (the player and " + std::to_string(topplayer) + " bots), found " +
                    std::to_string(botposes.size()));
        return;
    }
    start_routine("beklematerial", beklematerial());
}

void mainmanager::show_count(int left, int right) {
    if (qualifiedcount_text) qualifiedcount_text->set_text(std::to_string(left) + "/" + std::to_string(right));
}

// Level 1: the sweepers start 2 s into the round, one after another.
engine::Routine mainmanager::beklerotator() {
    // Timed from the round's set-up, not from the countdown: the first sweeper starts at about
    // 2.05 s and each later one 0.05 s after the one before.
    co_await engine::wait(2.0f);
    for (size_t i = 0; i < rotatorscript.size(); ++i) {
        co_await engine::wait(0.05f);
        if (Rotator* r = rotatorscript[i].get()) r->isrotate = true;
    }
}

// --- spawning ---

engine::Routine mainmanager::beklematerial() {
    // The player goes first, then a bot every 0.05 s, so the last of 30 appears about 2 s after
    // set-up. topplayer is read on each pass and finishsurvivalup lowers it, so no fall may be
    // counted before spawning ends.
    co_await engine::wait(0.5f);
    spawn_player();
    for (int i = 0; i < topplayer; ++i) {
        spawn_bot();
        co_await engine::wait(0.05f);
    }
}

// Erases the point it draws, so no two runners share one. An empty entry is erased too and gives
// null, in which case that runner is not spawned and position and rotation stay untouched.
engine::GameObject* mainmanager::take_spawn_point(engine::Vec3& position, engine::Quat& rotation) {
    if (botposes.empty()) return nullptr;
    size_t k = size_t(world().random().range(0, int(botposes.size())));
    engine::GameObject* point = botposes[k].get();
    botposes.erase(botposes.begin() + std::ptrdiff_t(k));
    if (!point) return nullptr;
    position = point->transform().position();
    rotation = point->transform().rotation();
    return point;
}

engine::GameObject* mainmanager::spawn_player() {
    engine::Vec3 at;
    engine::Quat facing;
    if (!take_spawn_point(at, facing)) return nullptr;
    engine::GameObject* player = world().instantiate(playerprefab, at, facing);
    if (!player) return nullptr;
    playerscript = player->get_component<CharacterControls>();
    if (CharacterControls* p = playerscript.get()) {
        p->levelint = levelint;
        if (p->bodyrenderer) p->bodyrenderer->set_material(skin_at(bodymaterials, playermatint));
        if (p->glassrenderer) p->glassrenderer->set_material(0, skin_at(glassmaterials, playermatint));
        if (p->bagrenderer) p->bagrenderer->set_material(skin_at(bagmaterials, playermatint));
    }
    if (camerascript) camerascript->target = player;
    return player;
}

engine::MaterialRef mainmanager::random_of(const std::vector<engine::MaterialRef>& list) {
    if (list.empty()) return nullptr;
    return list[size_t(world().random().range(0, int(list.size())))];
}

void mainmanager::spawn_bot() {
    engine::Vec3 at;
    engine::Quat facing;
    if (!take_spawn_point(at, facing)) return;
    engine::GameObject* bot = world().instantiate(botprefab, at, facing);
    if (!bot) return;
    botbodyrenderer = renderer_at(*bot, body_path);
    botglassrenderer = renderer_at(*bot, glasses_path);
    botbagrenderer = renderer_at(*bot, arms_path);
    engine::MaterialRef body = random_of(bagmaterials);
    if (botbodyrenderer) botbodyrenderer->set_material(body);
    if (botglassrenderer) botglassrenderer->set_material(0, random_of(glassmaterials));
    if (botbagrenderer) botbagrenderer->set_material(random_of(bagmaterials));
    // The finish line reads a runner's colour from this renderer: it carries the body's draw.
    if (engine::MeshRenderer* read = renderer_at(*bot, finish_read_path)) read->set_material(body);

    // Only a bot with a script_controller enters botscripts; one without it stays in the scene but
    // gets no animation or release from here.
    if (script_controller* controller = bot->get_component<script_controller>()) {
        controller->remove_unused(levelint);
        controller->levelint = levelint;
        botscripts.push_back(controller);
    }
}

// --- countdown and release ---

void mainmanager::inthebegining() {
    start_routine("randomanimation", randomanimation());
    start_routine("startanim", startanim());
}

engine::Routine mainmanager::randomanimation() {
    for (size_t i = 0; i < botscripts.size(); ++i) {
        co_await engine::wait(0.05f);
        if (script_controller* bot = botscripts[i].get()) bot->randomanimation();
    }
}

engine::Routine mainmanager::startanim() {
    co_await engine::wait(beginningwaittime);
    if (toppanel) toppanel->set_active(true);
    if (startcount_anim) {
        startcount_anim->play();
        // The wait holds its own copy of the reference, and an empty reference ends the wait
        // instead of holding up the start.
        engine::Ref<engine::Animation> anim = startcount_anim;
        co_await engine::wait_until([anim] { return !anim || !anim->is_playing(); });
    }
    if (gamemusic_animator) gamemusic_animator->set_bool(gamemusic_param, true);
    start_routine("startmove", startmove());
    // The survival level opens its tiles, one per frame.
    if (levelint == scenes::survival_level)
        for (auto& tile : hexscripts) {
            // The range loop keeps its iterators across frames, so hexscripts must not gain or
            // lose entries while the tiles open.
            if (hexcontroller* t = tile.get()) t->hexopen();
            co_await engine::next_frame();
        }
}

// One release per frame, player first: the last of 30 bots moves 30 frames after the player.
engine::Routine mainmanager::startmove() {
    co_await engine::next_frame();
    if (CharacterControls* p = playerscript.get()) p->startmove();
    for (size_t i = 0; i < botscripts.size(); ++i) {
        co_await engine::next_frame();
        if (script_controller* bot = botscripts[i].get()) bot->startmove();
    }
}

// --- counting ---

void mainmanager::finishup() {
    if (totalqualified_int >= topqualified_int) return;  // the quota is full: nothing changes
    ++totalqualified_int;
    show_count(totalqualified_int, topqualified_int);
    // With a quota of 20 this is reached on the 20th counted runner. If that runner is the player,
    // isplayerfinished must be set before the call, or the eliminated banner shows.
    if (totalqualified_int == topqualified_int && !isplayerfinished) {
        if (finishpanel_animator) finishpanel_animator->set_bool(eliminated_param, true);
        if (finishscript) {
            finishscript->finished = true;
            finishscript->beklelooser();
        }
    }
}

void mainmanager::finishsurvivalup() {
    // Stops the count at the quota: with 9 places, the 21st fall takes 30 down to 9 and decides
    // the round, and later falls change nothing.
    if (topqualified_int >= topplayer) return;
    --topplayer;
    show_count(topplayer, topqualified_int);
    // playersurvivalfinish sets finished, so when the player's own fall is the deciding one, that
    // call must come before this one, or the player is shown as qualified. Without finishscript
    // this is false, which is why findwinners below needs no null test.
    bool player_on_floor = finishscript && !finishscript->finished;
    if (topplayer == topqualified_int && player_on_floor) {
        if (finishpanel_animator) finishpanel_animator->set_bool(qualified_param, true);
        finishscript->findwinners();
    }
}

// Handles only the player's banner and result; the count on screen moves in finishup, which has to
// be called separately.
void mainmanager::playerfinish() {
    if (finishpanel_animator) finishpanel_animator->set_bool(qualified_param, true);
    if (finishscript) {
        finishscript->finished = true;
        finishscript->beklelooserandwinner();
    }
}

void mainmanager::playersurvivalfinish() {
    if (finishpanel_animator) finishpanel_animator->set_bool(eliminated_param, true);
    if (finishscript) {
        finishscript->finished = true;
        finishscript->beklesurvivalwinner();
    }
}

// Leaves the counters and finishscript alone, so it does not decide the round.
void mainmanager::level8kapat() {
    if (sonpanel) sonpanel->set_active(true);
    if (particle1) particle1->play();
    if (particle2) particle2->play();
    if (topmanager* launcher = top8script.get()) launcher->stop_launching();
    world().log("level8kapatt");
}

// A snapshot by tag at the time of the call; botcount does not follow bots that appear or go
// later.
void mainmanager::getthebotcount() { botcount = int(world().find_all_with_tag(tags::Bot).size()); }

ENGINE_COMPONENT(mainmanager)

}  // namespace game
