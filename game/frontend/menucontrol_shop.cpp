// The skin shop half of the main menu: button states, price tiers, Buy, Select, the
// skin row that follows the scroll list, and the gold handlers of the menu.
#include <string>

#include "engine/anim/components.hpp"
#include "engine/core/world.hpp"
#include "engine/render/components.hpp"
#include "game/core/prefs_keys.hpp"
#include "game/frontend/ReklamScript.hpp"
#include "game/frontend/ad_screens.hpp"
#include "game/frontend/charlist.hpp"
#include "game/frontend/menucontrol.hpp"
#include "game/levels/soundmanager.hpp"

namespace game {

namespace {

void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->set_active(on);
}

// Leaves the current material in place when the mesh is missing, the index is outside the list or
// the slot is empty, so a short material list can't break a figure.
void wear(const engine::Ref<engine::MeshRenderer>& r, const std::vector<engine::MaterialRef>& mats, int skin) {
    if (r && skin >= 0 && skin < int(mats.size()) && mats[size_t(skin)]) r->set_material(mats[size_t(skin)]);
}

const engine::Name kLookaround{"lookaround"};
const engine::Name kMenu{"menu"};

}  // namespace

// Gives the fifteen separate flags an index, so loops and Buy can reach them by skin number. The
// array order must match the numbers in the field names. The pointer goes straight to the member,
// so writing through it changes the flag itself; callers must handle null.
int* menucontrol::owned(int n) {
    int* flags[kSkinCount] = {&char0, &char1, &char2,  &char3,  &char4,  &char5,  &char6, &char7,
                              &char8, &char9, &char10, &char11, &char12, &char13, &char14};
    return n >= 0 && n < kSkinCount ? flags[n] : nullptr;
}

int menucontrol::usable_skin(int n) {
    if (n >= 0 && n < kSkinCount) return n;
    // A damaged save must not index past the skin arrays.
    if (!warned_skin_) {
        // Set before logging so that the message appears once per component, however often a bad
        // number is looked up.
        warned_skin_ = true;
        world().log("currentint " + std::to_string(n) + " is not a skin; showing skin 0");
    }
    return 0;
}

// The first bound that fits wins, so the tests must stay in ascending order. Skin 7 fails 3 and 6
// and passes 9, giving l3charprice; skins 13 and 14 fall to l5charprice.
int menucontrol::tier_price(int n) const {
    if (n <= 3) return l1charprice;
    if (n <= 6) return l2charprice;
    if (n <= 9) return l3charprice;
    if (n <= 12) return l4charprice;
    if (n <= 15) return l5charprice;
    if (n <= 18) return l6charprice;
    return charprice;
}

// --- button states ---

void menucontrol::selectedfunc() {
    show(selectedbutton, true);
    show(selectbutton, false);
    show(buybutton, false);
    show(adbutton, false);
}

void menucontrol::selectfunc() {
    show(selectedbutton, false);
    show(selectbutton, true);
    show(buybutton, false);
    show(adbutton, false);
}

void menucontrol::lockedfunc() {
    show(selectedbutton, false);
    show(selectbutton, false);
    show(buybutton, true);
    show(adbutton, true);
}

// Reloads the ownership flags and the selection from the saved values, then sets buttons and price
// for curpanel. Buy charges the charprice left here, so this has to run after curpanel changes and
// before a purchase.
void menucontrol::skinkontrol() {
    auto& prefs = world().prefs();
    for (int n = 0; n < kSkinCount; ++n) *owned(n) = prefs.get_int(keys::charkey(n), keys::char_default(n));
    currentint = prefs.get_int(keys::currentint, 0);
    int n = curpanel;
    // Being selected is tested before ownership, so the worn skin shows as selected whatever its
    // flag says. A flag other than 0 or 1, or a curpanel outside the range, leaves the buttons as
    // they were.
    if (n == currentint) selectedfunc();
    else if (int* own = owned(n); own && *own == 0) lockedfunc();
    else if (own && *own == 1) selectfunc();
    charprice = tier_price(n);
    if (charpricetext) charpricetext->set_text(std::to_string(charprice));
}

// --- the figures ---

void menucontrol::dress(int skin, bool preview) {
    // Only the body differs between the shop preview and the main stage. Visor and bag are shared,
    // so a preview changes them too, and leaving the shop has to dress the figure again from
    // currentint.
    wear(preview ? playerrenderer : bodymesh, preview ? playermaterials : bodymats, skin);
    wear(glassmesh, glassmats, skin);
    wear(bagmesh, bagmats, skin);
}

void menucontrol::setchar() { dress(usable_skin(curpanel), true); }

void menucontrol::plmenu_correcter() { dress(usable_skin(currentint), false); }

void menucontrol::lastchar() {
    // Read again from the saved values, which drops whatever was merely being viewed.
    currentint = world().prefs().get_int(keys::currentint, 0);
    int skin = usable_skin(currentint);
    dress(skin, true);
    if (scrollview) scrollview->offset.x = scrollreset;
    if (scrollscript) {
        // Start, current and target panel all get the same skin, so no earlier target is left to
        // pull the list elsewhere.
        scrollscript->set_starting_panel(skin);
        scrollscript->set_current_panel(skin);
        scrollscript->set_target_panel(skin);
    }
    // The list now shows the selected skin; the shop reads it as the skin under view too.
    curpanel = skin;
}

void menucontrol::place_row(int skin, bool jump) {
    if (charscript) charscript->whatchar = skin;
    if (targetposition) {
        engine::Vec3 p = targetposition->transform().position();
        // The row slides the opposite way to the skin number: with a spacing of 4, skin 3 puts the
        // target at firstfloat - 12, which brings that skin to where skin 0 stood.
        p.x = firstfloat - kSkinSpacing * float(skin);
        targetposition->transform().set_position(p);
        // With jump the row lands on the target at once; without it just the target moves and the
        // caller decides what happens to the row.
        if (jump && chargroup) chargroup->transform().set_position(p);
    }
}

// --- opening and closing the shop ---

void menucontrol::skinfunc() {
    ReklamScript::BannerGizle();
    // Looked up by name half a second later, so the string must match the method's registered
    // name.
    invoke("bekleinter", 0.5f);
    show(levelgameobject, false);
    show(menugameobject, true);
    show(menucamera, false);
    show(selectcamera, true);
    show(menupanel, false);
    show(skinpanel, true);
    place_row(usable_skin(currentint), true);
    inskinmenu = true;
    if (pillowanimator) pillowanimator->set_bool(kMenu, false);
    show(pl_menu, false);
    show(pl_list, true);
    // The row has just been placed at the selected skin, so the matching button state is known
    // without reading the flags.
    selectedfunc();
}

void menucontrol::backfromskinmenu() {
    show(levelgameobject, true);
    show(menugameobject, false);
    show(menucamera, true);
    show(selectcamera, false);
    // Undoes a preview: the shared visor and bag may still carry the skin last looked at.
    plmenu_correcter();
    ReklamScript::BannerGoster();
    if (playeranimator) playeranimator->set_bool(kLookaround, false);
    inskinmenu = false;
    int skin = usable_skin(currentint);
    // whatchar is set from this number just below, so it must already be in range; the size check
    // that follows guards only the upper end.
    curpanel = skin;
    place_row(skin, false);
    if (charscript && charscript->whatchar < int(charscript->charslist.size()))
        if (auto& fig = charscript->charslist[size_t(charscript->whatchar)])
            fig->transform().set_local_scale(
                {charscript->scaleresetfloat, charscript->scaleresetfloat, charscript->scaleresetfloat});
    // The row was not jumped by place_row, so it is put on the target here, ready for the next
    // opening.
    if (chargroup && targetposition) chargroup->transform().set_position(targetposition->transform().position());
    if (pillowanimator) pillowanimator->set_bool(kMenu, true);
    show(pl_menu, true);
    show(pl_list, false);
    selectedfunc();
    show(menupanel, true);
    show(skinpanel, false);
    show(levelpanel, false);
    // Comes last so that the scroll list, the preview figure and curpanel all end on the saved
    // selection.
    lastchar();
}

// --- Select and Buy ---

void menucontrol::selectcontrol() {
    // Ownership is not tested here; skinkontrol offers this button when the flag is 1. The choice
    // is saved at once, because lastchar and skinkontrol read the selection back from storage.
    selectedfunc();
    if (soundscript) soundscript->skinchangeplay();
    currentint = curpanel;
    world().prefs().set_int(keys::currentint, currentint);
    dress(usable_skin(curpanel), true);
}

void menucontrol::buycontrol() {
    auto& prefs = world().prefs();
    // The balance is the stored one: credits made by the sound manager count at once.
    currentgold = prefs.get_int(keys::whatgold, 0);
    // A balance equal to the price is enough: 300 gold buys a skin costing 300 and leaves 0.
    // Returning here leaves the skin locked and the stored gold unchanged.
    if (currentgold < charprice) return;
    if (playeranimator) playeranimator->set_bool(kLookaround, true);
    currentgold -= charprice;
    show_gold();
    prefs.set_int(keys::whatgold, currentgold);
    // Spending is traced as a negative change next to the new balance: 500 gold and a price of 300
    // give -300 and 200.
    adpause::trace_gold(world(), -charprice, currentgold, "skin");
    // Buying also selects the skin, so no separate Select press is needed.
    currentint = curpanel;
    prefs.set_int(keys::currentint, currentint);
    selectedfunc();
    setchar();
    if (int* own = owned(curpanel)) {
        *own = 1;
        // The flag in memory and the saved one are set together, because skinkontrol overwrites
        // the former with the latter.
        prefs.set_int(keys::charkey(curpanel), 1);
    }
    if (soundscript) soundscript->goldminusplay();
}

void menucontrol::nextpanel() {
    // Counts from the target, not the panel now in view, so quick presses add up: two presses from
    // target 5 give 7. The clamp stops at 14.
    if (scrollscript) scrollscript->set_target_panel(std::min(scrollscript->target_panel() + 1, kSkinCount - 1));
}

void menucontrol::prevpanel() {
    if (scrollscript) scrollscript->set_target_panel(std::max(scrollscript->target_panel() - 1, 0));
}

// --- gold in the menu ---

void menucontrol::getmyreward() {
    auto& prefs = world().prefs();
    // Adds to the stored balance, not to currentgold, which may be out of date if gold was
    // credited elsewhere.
    currentgold = prefs.get_int(keys::whatgold, 0) + soundmanager::kVideoReward;
    show_gold();
    show(reward3xpanel, true);
    prefs.set_int(keys::whatgold, currentgold);
    adpause::trace_gold(world(), soundmanager::kVideoReward, currentgold, "menu_reward");
    if (rewardgetsound) rewardgetsound->play();
    // Hides the reward panel again after two seconds through beklepanel, found by name.
    invoke("beklepanel", 2);
}

void menucontrol::testgold() {
    auto& prefs = world().prefs();
    currentgold = prefs.get_int(keys::whatgold, 0) + 500;
    show_gold();
    prefs.set_int(keys::whatgold, currentgold);
    adpause::trace_gold(world(), 500, currentgold, "test_gold");
}

void menucontrol::beklepanel() { show(reward3xpanel, false); }

}  // namespace game
