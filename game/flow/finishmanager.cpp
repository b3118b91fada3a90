/*
 * Stages the results of a round and pays out its gold. start reads the tournament state and the
 * prefs, drops the player's figure and starts bekleplayers, which drops the bots and then hands
 * over to checkfall for the lights, the countdown and the choice between cup scene, winner panel
 * and loser panel. The box lists winnerint and losersint join the two halves: dropping fills them,
 * checkfall walks them. From a panel, a collect button pays at once and moves on, while an ad
 * button only sets a reward flag, which the ad callbacks in update and reward_for_ad read later.
 */
#include "game/flow/finishmanager.hpp"

#include <cctype>

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/render/components.hpp"
#include "game/core/prefs_keys.hpp"
#include "game/core/tags.hpp"
#include "game/flow/figures.hpp"
#include "game/flow/levelselector.hpp"
#include "game/flow/material_keeper.hpp"
#include "game/frontend/ReklamScript.hpp"
#include "game/player/CharacterControls.hpp"

namespace game {

namespace {
constexpr float figure_scale = 0.8f;

// The cast matters because isdigit is undefined for negative char values. -1 marks a character
// that is not a digit.
int digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : -1; }
}  // namespace

// Only the fourth and fifth characters count: "box12" gives 12, "boxs4" gives 4, and "box7" is too
// short and gives 0.
int box_number(const std::string& name) {
    if (name.size() < 5) return 0;
    if (name[3] == 's') return std::max(0, digit(name[4]));
    int tens = digit(name[3]), ones = digit(name[4]);
    return tens < 0 || ones < 0 ? 0 : tens * 10 + ones;
}

// The player is dropped separately, so he is taken out of the group he belongs to. With 30 runners
// and a quota of 20, a pass gives 19 and 10, a loss 20 and 9; both add up to 29. Nothing is
// clamped, but a negative count simply drops no figures.
DropCounts drop_counts(int total, int quota, bool player_passed) {
    int p = player_passed ? 1 : 0;
    return {quota - p, total - (1 - p) - quota};
}

// --- scene start ---

void finishmanager::start() {
    engine::World& w = world();
    ReklamScript::inmainscene = false;
    ReklamScript::incupscene = false;
    ReklamScript::infinishscene = true;

    whatses = w.prefs().get_int(keys::whatsound, 0);
    inses = whatses == 1;
    // finishcontrol has already advanced this after a pass, so 1 and 2 mean the first and second
    // win of a cycle and 0 the third.
    howwinnergame = w.prefs().get_int(keys::howmanywin, 0);
    currentgold = w.prefs().get_int(keys::whatgold, 0);
    playermatint = w.prefs().get_int(keys::currentint, 0);

    matkeep_script = w.find_object_of_type<material_keeper>();
    material_keeper* k = matkeep_script.get();
    if (!k) {
        // Opened on its own (a screenshot, a tool): show a first round the player passed.
        w.log("finishmanager: no tournament state; showing a sample round");
        engine::GameObject* o = w.create_object("matkeep_sample");
        k = o->add_component<material_keeper>();
        k->totalplayer = 30;
        k->qualifiedint = 20;
        k->isplayerpass = true;
        matkeep_script = k;
    }
    if (levelselector* selector = levelselectscript.get()) selector->matkeepscript = k;
    currentremain = k->totalplayer;
    DropCounts counts = drop_counts(k->totalplayer, k->qualifiedint, k->isplayerpass);
    winnerplayer = counts.qualified_bots;
    looserplayer = counts.eliminated_bots;
    playerwinner = k->isplayerpass;

    // The player goes first, while the drop points are still complete, so he gets one even if they
    // run short for the bots. playerwinner must be set by now, as it decides which list his box
    // joins.
    drop_player();
    start_routine("bekleplayers", bekleplayers());
    show_count(" REMAIN");
    // This is the tournament state's own tally, not the counter shown here. finishcontrol only
    // counts it up, so it is cleared for the next round.
    k->currentremain = 0;
}

engine::GameObject* finishmanager::take_point(int& box) {
    if (botposes.empty()) return nullptr;
    size_t k = size_t(world().random().range(0, int(botposes.size())));
    engine::GameObject* point = botposes[k].get();
    // Removing the point keeps two figures from sharing a box. A dead reference is used up as
    // well, and the caller then gets null just as for an empty list.
    botposes.erase(botposes.begin() + std::ptrdiff_t(k));
    box = point ? box_number(point->name()) : 0;
    return point;
}

void finishmanager::drop_player() {
    int box = 0;
    engine::GameObject* point = take_point(box);
    if (!point) return;
    engine::Vec3 at = point->transform().position();
    engine::GameObject* figure = world().instantiate(playerprefab, at, point->transform().rotation());
    if (figure) {
        figure->transform().set_local_scale(figure->transform().local_scale() * figure_scale);
        // Body and arms share one bag material for the player, chosen by his saved index; an index
        // outside a list gives null.
        figures::colour(*figure, figures::kins, figures::at(bagmaterials, playermatint),
                        figures::at(glassmaterials, playermatint), figures::at(bagmaterials, playermatint));
        playerscript = figure->get_component<CharacterControls>();
    }
    // The camera takes the point's x and offsets only y and z. This and the box entry below do not
    // depend on the figure having been created.
    if (cameragame) cameragame->transform().set_position(engine::Vec3(at.x, at.y + firstposextra_y, at.z + firstposextra_z));
    (playerwinner ? winnerint : losersint).push_back(box);
}

// Returns false only when no usable point was drawn. The box is noted before the figure is made,
// so a failed instantiate still leaves it to be lit and counted.
bool finishmanager::drop_bot(std::vector<int>& boxes) {
    int box = 0;
    engine::GameObject* point = take_point(box);
    if (!point) return false;
    boxes.push_back(box);
    engine::GameObject* figure = world().instantiate(botprefab, point->transform().position(), point->transform().rotation());
    if (!figure) return true;
    figure->transform().set_local_scale(figure->transform().local_scale() * figure_scale);
    engine::World& w = world();
    // Three separate statements fix the order of the random draws, which C++ would leave open
    // among call arguments. Body and arms are drawn independently, so they may differ.
    engine::MaterialRef body = figures::any_of(w, bagmaterials);
    engine::MaterialRef glasses = figures::any_of(w, glassmaterials);
    engine::MaterialRef arms = figures::any_of(w, bagmaterials);
    figures::colour(*figure, figures::kins, body, glasses, arms);
    // These three references are overwritten by each bot and end up on the last one dropped.
    botbodyrenderer = figures::renderer_at(*figure, figures::kins_body);
    botglassrenderer = figures::renderer_at(*figure, figures::kins_glasses);
    botbagrenderer = figures::renderer_at(*figure, figures::kins_arms);
    ++dropped_;
    return true;
}

// Qualified bots drop first, then eliminated ones. 29 bots take 0.5 + 2.9 + 1 = 4.4 s. checkfall
// starts only after both loops because it iterates over the lists they append to.
engine::Routine finishmanager::bekleplayers() {
    co_await engine::wait(0.5f);
    for (int i = 0; i < winnerplayer; ++i) {
        drop_bot(winnerint);
        world().log("winner");
        co_await engine::wait(0.1f);
    }
    for (int i = 0; i < looserplayer; ++i) {
        drop_bot(losersint);
        world().log("loser");
        co_await engine::wait(0.1f);
    }
    co_await engine::wait(1.0f);
    start_routine("checkfall", checkfall());
}

void finishmanager::light(int box, const engine::MaterialRef& m) {
    // Box numbers come from object names, so one without a matching renderer is ignored here.
    if (box < 0 || box >= int(boxrenderer.size())) return;
    if (engine::MeshRenderer* r = boxrenderer[size_t(box)].get()) r->set_material(m);
}

void finishmanager::show_count(const char* suffix) {
    if (counttext) counttext->set_text(std::to_string(currentremain) + suffix);
}

// losersint includes the player's box if he lost, so with enough drop points its length is total
// minus quota: from 30 with 10 eliminated, the counter stops at 20, which is then shown as
// qualified.
engine::Routine finishmanager::checkfall() {
    for (int n : losersint) {
        light(n, losermaterial);
        --currentremain;
        show_count(" REMAIN");
        if (n >= 0 && n < int(boxrenderer.size()) && boxrenderer[size_t(n)])
            if (auto* anim = boxrenderer[size_t(n)]->game_object().get_component<engine::Animation>()) anim->play();
        co_await engine::wait(0.1f);
    }
    co_await engine::wait(2.0f);
    // The eliminated boxes go back to the reset material before the first qualified box lights up.
    for (int n : losersint) {
        light(n, resetmaterial);
        co_await engine::wait(0.01f);
    }
    for (int n : winnerint) {
        light(n, winnermaterial);
        co_await engine::wait(0.01f);
    }
    if (checkwinsound) checkwinsound->play();
    if (counttext_anim) counttext_anim->play();
    show_count(" QUALIFIED");
    co_await engine::wait(1.5f);
    // The cup needs both a counter of 0 and a pass. A loss shows the loser panel whatever the
    // counter is, since losing does not advance it.
    if (howwinnergame == 0 && playerwinner) {
        world().load_scene(scenes::cup);
    } else if (playerwinner) {
        if (winnerpanel) winnerpanel->set_active(true);
        invoke("beklewincollect", 1.5f);
    } else {
        if (loserpanel) loserpanel->set_active(true);
        invoke("beklelosecollect", 1.5f);
    }
}

void finishmanager::beklewincollect() {
    if (wincollectbutton) wincollectbutton->set_active(true);
}

void finishmanager::beklelosecollect() {
    if (losecollectbutton) losecollectbutton->set_active(true);
}

void finishmanager::bekleinter() { ReklamScript::InsterstitialGoster(); }

void finishmanager::beklemenu() { world().load_scene(scenes::menu); }

// --- collecting ---

void finishmanager::collect(int amount, const char* reason) {
    engine::World& w = world();
    // The field takes the total that credit_gold returns, so the trace and any later credit build
    // on it.
    currentgold = adpause::credit_gold(w.prefs(), currentgold, amount);
    if (w.trace().enabled())
        w.trace().emit("gold", {{"amount", amount}, {"total", currentgold}, {"reason", reason}});
    if (rewardgetsound) rewardgetsound->play();
}

void finishmanager::route_winner() {
    levelselector* selector = levelselectscript.get();
    // The counter selects the next draw: 1 after the first win, 2 after the second.
    switch (howwinnergame) {
        case 1:
            if (selector) selector->randomselect1();
            break;
        case 2:
            if (selector) selector->randomselect2();
            break;
        case 0:
            invoke("beklemenu", 1.0f);
            break;
        default:
            break;
    }
}

void finishmanager::to_menu() {
    if (loadinggame) loadinggame->set_active(true);
    invoke("beklemenu", 1.0f);
}

void finishmanager::winnergetbutton() {
    invoke("bekleinter", 0.5f);
    // Locked before paying, so a second press cannot collect the reward twice.
    if (winnercanvas) winnercanvas->set_interactable(false);
    collect(winnerreward, "results_win");
    route_winner();
}

void finishmanager::losergetbutton() {
    // Requested at 0.5 s, ahead of the menu load that to_menu schedules for 1 s.
    invoke("bekleinter", 0.5f);
    if (loosercanvas) loosercanvas->set_interactable(false);
    collect(loserreweard, "results_lose");
    to_menu();
}

void finishmanager::winner3xadbutton() {
    // Both flags are written so an earlier choice cannot linger, and before the ad is requested,
    // because the callbacks read them. No gold is paid yet.
    rewardwinbool = true;
    rewardlosebool = false;
    ReklamScript::RewardedReklamGoster();
}

void finishmanager::loser3xadbutton() {
    rewardwinbool = false;
    rewardlosebool = true;
    ReklamScript::RewardedReklamGoster();
}

// Pays three times the reward in place of the plain one: 100 becomes 300, not 400. The flags
// decide which side is paid, not the button that led here.
void finishmanager::reward_for_ad() {
    if (rewardwinbool) {
        if (winnercanvas) winnercanvas->set_interactable(false);
        collect(3 * winnerreward, "results_win_3x");
        route_winner();
    } else if (rewardlosebool) {
        if (loosercanvas) loosercanvas->set_interactable(false);
        collect(3 * loserreweard, "results_lose_3x");
        to_menu();
    }
}

void finishmanager::winrewardgetbutton() {
    if (winrewardpanel) winrewardpanel->set_active(false);
    reward_for_ad();
}

void finishmanager::loserewardgetbutton() {
    if (loserewardpanel) loserewardpanel->set_active(false);
    reward_for_ad();
}

void finishmanager::update() {
    // Closing a rewarded ad only brings up the claim panel matching the flag; the gold waits for
    // that panel's button. Both result panels are hidden when the ad opens, so the plain collect
    // buttons are not offered alongside it.
    adpause::poll(adscreens::finish, {
        .opened = [&] { adpause::pause(world(), inses); },
        .closed = [&] { adpause::resume(world(), inses); },
        .reward_opened = [&] {
            if (winnerpanel) winnerpanel->set_active(false);
            if (loserpanel) loserpanel->set_active(false);
        },
        .reward_closed = [&] {
            if (rewardwinbool && winrewardpanel) winrewardpanel->set_active(true);
            if (rewardlosebool && loserewardpanel) loserewardpanel->set_active(true);
        }});
}

ENGINE_COMPONENT(finishmanager)

}  // namespace game
