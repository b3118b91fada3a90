/*
 * Runs the main menu: it switches panels, shows the gold and sound state, follows the skin
 * carousel and starts a tournament. start() collects the objects and values the later handlers
 * rely on. update() turns a snapped carousel page into curpanel and places the target from it, and
 * fixed_update() eases the row of figures after that target. playfunc() and populate() both start
 * beklepopulate(), which picks a level through sahnesec(), counts the lobby up and loads the
 * scene.
 */
#include "game/frontend/menucontrol.hpp"

#include <algorithm>
#include <string>

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/components.hpp"
#include "game/core/prefs_keys.hpp"
#include "game/flow/material_keeper.hpp"
#include "game/frontend/ReklamScript.hpp"
#include "game/frontend/charlist.hpp"
#include "game/frontend/manucharmove.hpp"
#include "game/levels/soundmanager.hpp"

namespace game {

namespace {
// An unset reference is skipped, so the handlers can switch panels that a scene does not have.
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->set_active(on);
}
const engine::Name kBasehigh{"basehigh"};
const engine::Name kMenu{"menu"};
}  // namespace

// The template's body is visible in this source file only, so the component registration at its
// end, which needs it, has to stay here too.
template <class R>
void menucontrol::reflect(R& r) {
    using M = menucontrol;
    r.field("menucamera", &M::menucamera).field("selectcamera", &M::selectcamera)
        .field("menugameobject", &M::menugameobject).field("levelgameobject", &M::levelgameobject)
        .field("rewardgetsound", &M::rewardgetsound).field("reward3xpanel", &M::reward3xpanel)
        .field("sahnedontdestroy", &M::sahnedontdestroy).field("whattoload", &M::whattoload)
        .field("charmovescript", &M::charmovescript).field("charscript", &M::charscript)
        .field("pillowanimator", &M::pillowanimator).field("bodymesh", &M::bodymesh).field("bodymats", &M::bodymats)
        .field("glassmesh", &M::glassmesh).field("glassmats", &M::glassmats)
        .field("bagmesh", &M::bagmesh).field("bagmats", &M::bagmats)
        .field("pl_menu", &M::pl_menu).field("pl_list", &M::pl_list).field("listlerp", &M::listlerp)
        .field("targetposition", &M::targetposition).field("chargroup", &M::chargroup)
        .field("populatesound", &M::populatesound).field("sahneints", &M::sahneints)
        .field("basesoundgame", &M::basesoundgame).field("soundscript", &M::soundscript)
        .field("loadingpanel_anim", &M::loadingpanel_anim).field("toppanel", &M::toppanel)
        .field("canvasparticle", &M::canvasparticle).field("scrollview", &M::scrollview)
        .field("scrollreset", &M::scrollreset).field("shinyrotfloat", &M::shinyrotfloat)
        .field("shinyback", &M::shinyback).field("soundimage", &M::soundimage)
        .field("soundonsprite", &M::soundonsprite).field("soundoffsprite", &M::soundoffsprite)
        .field("soundlabel", &M::soundlabel).field("goldtext", &M::goldtext)
        .field("l1charprice", &M::l1charprice).field("l2charprice", &M::l2charprice)
        .field("l3charprice", &M::l3charprice).field("l4charprice", &M::l4charprice)
        .field("l5charprice", &M::l5charprice).field("l6charprice", &M::l6charprice)
        .field("l7charprice", &M::l7charprice).field("l8charprice", &M::l8charprice)
        .field("charpricetext", &M::charpricetext).field("selectedbutton", &M::selectedbutton)
        .field("selectbutton", &M::selectbutton).field("buybutton", &M::buybutton).field("adbutton", &M::adbutton)
        .field("playerrenderer", &M::playerrenderer).field("playermaterials", &M::playermaterials)
        .field("scrollscript", &M::scrollscript).field("waitmin", &M::waitmin).field("waitmax", &M::waitmax)
        .field("populatetop", &M::populatetop).field("populatetext", &M::populatetext)
        .field("menupanel", &M::menupanel).field("populatepanel", &M::populatepanel)
        .field("levelpanel", &M::levelpanel).field("skinpanel", &M::skinpanel)
        .field("playeranimator", &M::playeranimator);
    // bekleinter, waitsoundon and waitsoundoff are also passed to invoke() as strings, so renaming
    // one means changing both places.
    r.method("playfunc", &M::playfunc).method("levelfunc", &M::levelfunc)
        .method("backfromlevelmenu", &M::backfromlevelmenu).method("soundcontrol", &M::soundcontrol)
        .method("rewardvideo", &M::rewardvideo).method("privacy_button", &M::privacy_button)
        .method("resetfunc", &M::resetfunc).method("reklamgoster", &M::reklamgoster).method("buttonac", &M::buttonac)
        .method("skinfunc", &M::skinfunc).method("backfromskinmenu", &M::backfromskinmenu)
        .method("selectcontrol", &M::selectcontrol).method("buycontrol", &M::buycontrol)
        .method("getmyreward", &M::getmyreward).method("testgold", &M::testgold)
        .method("nextpanel", &M::nextpanel).method("prevpanel", &M::prevpanel)
        .method("bekleinter", &M::bekleinter).method("waitsoundon", &M::waitsoundon)
        .method("waitsoundoff", &M::waitsoundoff).method("beklepanel", &M::beklepanel);
}

// --- menu start and frame ---

void menucontrol::start() {
    auto& prefs = world().prefs();
    // Taken before update() shifts the target, as the fixed origin from which the carousel pages
    // are measured.
    if (targetposition) firstfloat = targetposition->transform().position().x;
    prefs.set_int(keys::whatsound, 1);

    // One tournament state per app run: the menu's inactive copy wakes only the first time.
    if (!world().find_object_of_type<material_keeper>()) {
        if (sahnedontdestroy) sahnedontdestroy->set_active(true);
    } else {
        world().log("hazır matkeep");
    }
    // Looked up after the activation above, so a keeper that has just woken is found as well. If
    // there is none, sahnesec() treats no level as recently played.
    matkeepscript = world().find_object_of_type<material_keeper>();

    ReklamScript::BannerGoster();

    // The music object outlives the menu; it is made once per run.
    if (auto* keep = world().find_object_of_type<dontdestroy>()) {
        basegamesound = &keep->game_object();
    } else if (basesoundgame) {
        engine::GameObject* music = world().instantiate(basesoundgame);
        if (music) music->set_name("basedontdestroy");
        basegamesound = music;
    }
    // There may be no music object at all, when none survived and no basesoundgame is set or it
    // could not be instantiated, so both steps are guarded.
    if (basegamesound) basesound_animator = basegamesound->get_component_in_children<engine::Animator>();
    if (basesound_animator) basesound_animator->set_bool(kBasehigh, true);

    inmenu = true;
    currentgold = prefs.get_int(keys::whatgold, 0);
    show_gold();
    // Reads the live pause state, so the label is right when the menu is entered again while
    // muted.
    if (soundlabel) soundlabel->set_text(engine::audio::paused(world()) ? "OFF" : "ON");

    skinkontrol();
    selectedfunc();
    lastchar();
}

void menucontrol::update() {
    if (inskinmenu && targetposition) {
        engine::Vec3 p = targetposition->transform().position();
        // Worked out from firstfloat and not from the current x, so repeated frames do not add up:
        // page 2 is always firstfloat minus two spacings. Only the target jumps; the figures
        // follow in fixed_update().
        p.x = firstfloat - kSkinSpacing * float(curpanel);
        targetposition->transform().set_position(p);
    }
    if (scrollscript && scrollscript->changed()) {
        curpanel = scrollscript->snapped_index();
        setchar();
        skinkontrol();
        world().log("curchangedd");
        // charlist gets the same index, so the figure that grows is the one the row is sliding to.
        if (charscript) charscript->whatchar = curpanel;
        // Clearing the mark makes one snap count once instead of on every following frame.
        scrollscript->clear_changed();
    }
    if (inmenu && shinyback) shinyback->transform().rotate({0, 0, shinyrotfloat * world().time().delta_time()});
    if (populatebool) {
        // Dropped before the call, so one request starts one lobby routine.
        populatebool = false;
        populate();
    }
}

void menucontrol::fixed_update() {
    if (!chargroup || !targetposition) return;
    engine::Vec3 at = chargroup->transform().position();
    engine::Vec3 to = targetposition->transform().position();
    float d = at.x - to.x;
    // Only x decides whether the row has arrived. Within 0.02 units it is put exactly on the
    // target, since a lerp only closes a share of the remaining gap each step.
    if (d > -0.02f && d < 0.02f) chargroup->transform().set_position(to);
    else chargroup->transform().set_position(engine::lerp(at, to, listlerp * world().time().delta_time()));
}

void menucontrol::show_gold() {
    if (goldtext) goldtext->set_text(std::to_string(currentgold));
}

// --- Play, lobby and the first level ---

void menucontrol::playfunc() {
    // The interstitial comes half a second into the lobby; the two fixed one-second waits in
    // beklepopulate() leave time for it before the scene loads.
    invoke("bekleinter", 0.5f);
    ReklamScript::BannerGizle();
    show(levelgameobject, false);
    show(menugameobject, false);
    show(menucamera, false);
    show(selectcamera, true);
    // Stops the turning of shinyback in update().
    inmenu = false;
    world().prefs().set_int(keys::howmanywin, 0);  // a new tournament, even after an unfinished one
    if (pillowanimator) pillowanimator->set_bool(kMenu, false);
    if (charmovescript) charmovescript->thisrot = true;
    if (basesound_animator) basesound_animator->set_bool(kBasehigh, false);
    show(canvasparticle, true);
    show(toppanel, false);
    show(populatepanel, true);
    show(menupanel, false);
    start_routine("beklepopulate", beklepopulate());
}

// Enters the lobby again without playfunc()'s reset, so howmanywin keeps its stored value.
// update() calls it when populatebool is set.
void menucontrol::populate() {
    show(populatepanel, true);
    show(menupanel, false);
    start_routine("beklepopulate", beklepopulate());
}

// Puts the next level into whattoload by drawing from sahneints until an entry comes up that was
// not played recently. Duplicates act as weights: in {2, 3, 3}, with nothing recent, level 3 comes
// up two times in three.
void menucontrol::sahnesec() {
    if (sahneints.empty()) {
        world().log("sahneints is empty; loading level " + std::to_string(whattoload));
        // whattoload keeps its present value here, and draw() is never reached with an empty list
        // to index.
        return;
    }
    auto recent = [this](int level) { return matkeepscript && matkeepscript->played_recently(level); };
    auto& rnd = world().random();
    // Relies on the integer range() leaving out its upper bound: five entries need indexes 0 to 4.
    auto draw = [&] { return sahneints[size_t(rnd.range(0, int(sahneints.size())))]; };
    // With every entry in the history the redraw would never end: take any entry instead.
    if (std::all_of(sahneints.begin(), sahneints.end(), recent)) {
        whattoload = draw();
        world().log("every level of sahneints was played recently; drawing from the whole list");
        world().log("sahne bulundu");
        return;
    }
    // The check above proved that at least one entry is acceptable, so the loop can end. With {4,
    // 5, 6} and levels 4 and 5 recent, it redraws until 6 comes up, three draws on average.
    for (;;) {
        whattoload = draw();
        if (!recent(whattoload)) break;
        world().log("aynı sahne geldi");
    }
    world().log("sahne bulundu");
}

engine::Routine menucontrol::beklepopulate() {
    // The level is settled before the count begins, though it is loaded only at the very end.
    sahnesec();
    // The count starts at 0, so its top is one less than the number of passes: a populatetop of 20
    // shows 0/19 up to 19/19.
    int top = populatetop - 1;
    for (int i = 0; i < populatetop; ++i) {
        if (populatetext) populatetext->set_text(std::to_string(i) + "/" + std::to_string(top));
        // A new random wait for each pass makes the count uneven. With 20 passes and waits between
        // 0.2 and 0.6 s, the lobby takes 6 to 14 s, the two fixed seconds included.
        co_await engine::wait(world().random().range(waitmin, waitmax));
        if (populatesound) populatesound->play();
    }
    co_await engine::wait(1.0f);
    if (loadingpanel_anim) loadingpanel_anim->play();
    co_await engine::wait(1.0f);
    // Needed for lobbies started by populate(), which does not hide the banner itself.
    ReklamScript::BannerGizle();
    world().load_scene(whattoload);
}

// --- panels and small handlers ---

void menucontrol::show_figure(bool on) {
    if (!playerrenderer) return;
    // The figure is several parts under its model root; all of them go together.
    engine::GameObject* root = &playerrenderer->game_object();
    // Climbs to the nearest object named mellomain, starting with the renderer's own. If there is
    // none, root stays where it was and only the parts below the renderer are switched.
    for (engine::GameObject* o = root; o; o = o->parent())
        if (o->name() == "mellomain") {
            root = o;
            break;
        }
    playerrenderer->set_enabled(on);
    // Walks the whole tree with an explicit stack; the order is of no concern because each
    // renderer gets the same value. Renderers are switched and not objects, so everything else on
    // the figure stays active.
    std::vector<engine::GameObject*> stack{root};
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        for (auto* m : o->get_components<engine::MeshRenderer>()) m->set_enabled(on);
        for (auto* c : o->children()) stack.push_back(c);
    }
}

void menucontrol::levelfunc() {
    show_figure(false);
    show(menupanel, false);
    show(levelpanel, true);
}

void menucontrol::backfromlevelmenu() {
    ReklamScript::BannerGoster();
    show_figure(true);
    show(menupanel, true);
    // Hidden along with the level panel, so the menu comes back in the same state whichever of the
    // two was open.
    show(skinpanel, false);
    show(levelpanel, false);
}

void menucontrol::soundcontrol() {
    if (engine::audio::paused(world())) {
        if (soundimage) soundimage->set_sprite(soundonsprite);
        if (soundlabel) soundlabel->set_text("ON");
        // The label has already changed; the pause state follows a tenth of a second later. In the
        // other branch, sounds already playing are heard for that long before they stop.
        invoke("waitsoundon", 0.1f);
    } else {
        if (soundimage) soundimage->set_sprite(soundoffsprite);
        if (soundlabel) soundlabel->set_text("OFF");
        invoke("waitsoundoff", 0.1f);
    }
}

void menucontrol::waitsoundon() { engine::audio::set_paused(world(), false); }

void menucontrol::waitsoundoff() { engine::audio::set_paused(world(), true); }

void menucontrol::reklamgoster() { ReklamScript::InsterstitialGoster(); }

// The same request as reklamgoster(), under the name playfunc() gives to invoke().
void menucontrol::bekleinter() { ReklamScript::InsterstitialGoster(); }

void menucontrol::rewardvideo() { ReklamScript::RewardedReklamGoster(); }

void menucontrol::privacy_button() {
    auto* p = world().service<engine::platform::Platform>();
    if (!p) {
        world().log("privacy page: this build cannot open addresses");
        return;
    }
    p->open_address(p->app_info().privacy_page);
}

void menucontrol::resetfunc() {
    // The preferences are shared, so the saved comfort options go too. Members such as currentgold
    // are copies and keep their old values until they are read again.
    world().prefs().delete_all();
    // The store is empty now; show what a fresh install shows.
    currentgold = world().prefs().get_int(keys::whatgold, 0);
    show_gold();
    skinkontrol();
    selectedfunc();
    lastchar();
}

void menucontrol::buttonac() { buttonkilit = true; }

ENGINE_COMPONENT(menucontrol)

}  // namespace game
