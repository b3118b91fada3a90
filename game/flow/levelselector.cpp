/*
 * Picks the next level and covers the choice with a timed picture show. The randomselect methods
 * first fix nextsahne, then begin_show starts two timers that re-arm themselves: beklecurrent
 * flickers pictures in the frame and counts steps, while bekleimage adds copies to the side panel.
 * When the count reaches topimagecount, the overlay appears and beklesahne loads nextsahne a
 * second later. start has to run before a show, because it sets that step count.
 */
#include "game/flow/levelselector.hpp"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/flow/finishmanager.hpp"
#include "game/flow/material_keeper.hpp"

namespace game {

// Works by rejection, so a level listed twice is twice as likely to come up. With list {3, 5, 7}
// and history {5}, a roll of 5 calls on_redraw and rolls again, leaving 3 and 7 equally likely.
int draw_level(const std::vector<int>& list, const std::vector<int>& history, engine::Random& random,
               const std::function<void()>& on_redraw) {
    if (list.empty()) return 0;
    auto played = [&](int level) { return std::find(history.begin(), history.end(), level) != history.end(); };
    bool any_fresh = std::any_of(list.begin(), list.end(), [&](int l) { return !played(l); });
    while (true) {
        int level = list[size_t(random.range(0, int(list.size())))];
        if (!any_fresh || !played(level)) return level;
        if (on_redraw) on_redraw();
    }
}

// With count 3 and cursor 0, successive calls give 0, 1, 2, 0, 0, 1. A count of 0 also gives 0, so
// callers must check the result against their list before indexing.
int picture_step(int& cursor, int count) {
    if (cursor >= count) {
        cursor = 0;
        return 0;
    }
    return cursor++;
}

// range leaves out its upper end, so a show has 25 to 29 steps.
void levelselector::start() { topimagecount = world().random().range(25, 30); }

void levelselector::sahnesec(const std::vector<int>& list) {
    engine::World& w = world();
    const std::vector<int> none;
    const std::vector<int>& history = matkeepscript ? matkeepscript->oynanansahneler : none;
    // An empty list keeps whattoload as it was; draw_level and its 0 are not reached.
    if (list.empty()) {
        w.log("the level list is empty; loading level " + std::to_string(whattoload));
    } else {
        if (std::all_of(list.begin(), list.end(), [&](int l) {
                return std::find(history.begin(), history.end(), l) != history.end();
            }))
            w.log("every level of the list was played recently; drawing from the whole list");
        whattoload = draw_level(list, history, w.random(), [&] { w.log("aynı sahne geldi"); });
    }
    nextsahne = whattoload;
    w.log("sahne bulundu");
}

void levelselector::sahnesec1() { sahnesec(sahneints1); }
void levelselector::sahnesec2() { sahnesec(sahneints2); }

// The timers find their methods by the names registered in reflect, so renaming a method means
// changing these strings too.
void levelselector::begin_show() {
    invoke("bekleimage", 0.5f);
    currentint = randomlevel_sprite.empty() ? 0 : world().random().range(0, int(randomlevel_sprite.size()));
    invoke("beklecurrent", 0.1f);
}

void levelselector::randomlevelselect1() {
    sahnesec1();
    begin_show();
}

void levelselector::randomlevelselect2() {
    sahnesec2();
    begin_show();
}

void levelselector::randomselect1() {
    randomlevelselect1();
    if (selector_anim) selector_anim->play();
}

void levelselector::randomselect2() {
    randomlevelselect2();
    if (selector_anim) selector_anim->play();
}

void levelselector::dress(engine::GameObject& copy, int picture, int slot) {
    if (auto* image = copy.get_component<engine::Image>()) {
        if (picture < int(randomlevel_sprite.size())) image->set_sprite(randomlevel_sprite[size_t(picture)]);
        if (picture < int(randomlevel_colors.size())) image->set_color(randomlevel_colors[size_t(picture)]);
    }
    if (auto* label = copy.get_component_in_children<engine::Text>())
        if (picture < int(randomlevel_names.size())) label->set_text(randomlevel_names[size_t(picture)]);
    // The side panel stacks its copies in columns of four, newest last.
    if (auto* rect = copy.get_component<engine::UiRect>()) {
        // Slot 6 gives column 1, row 2 and offset (0, -40). Slot 12 is back at column 0, row 0, so
        // later copies land on earlier places.
        int column = (slot / 4) % 3, row = slot % 4;
        rect->offset = engine::Vec2(-70.0f + 70.0f * float(column), 120.0f - 80.0f * float(row));
    }
}

void levelselector::bekleimage() {
    int count = int(randomlevel_sprite.size());
    if (randomimage && randompanel && count > 0) {
        int picture = picture_step(currentbackspriteint, count);
        if (engine::GameObject* copy = world().instantiate(randomimage, randompanel.get()))
            dress(*copy, picture, side_copies_++);
    }
    invoke("bekleimage", 0.3f);
}

void levelselector::show_in_frame(int picture) {
    if (engine::Image* frame = currentlevel_image.get()) {
        if (picture < int(randomlevel_sprite.size())) frame->set_sprite(randomlevel_sprite[size_t(picture)]);
        if (picture < int(randomlevel_colors.size())) frame->set_color(randomlevel_colors[size_t(picture)]);
    }
    if (engine::Text* caption = currentlevel_text.get())
        if (picture < int(randomlevel_names.size())) caption->set_text(randomlevel_names[size_t(picture)]);
}

void levelselector::beklecurrent() {
    // The increment below runs in both branches, so this equality holds for one step only and the
    // pictures keep flickering until the scene changes. With topimagecount 25, the pictures run
    // from about 0.1 s to 4.9 s, the overlay follows at 5.1 s and the load at 6.1 s.
    if (imagecount == topimagecount) {
        if (loadinggame) loadinggame->set_active(true);
        invoke("beklesahne", 1.0f);
    } else {
        show_in_frame(picture_step(currentint, int(randomlevel_sprite.size())));
        if (levelselectsound) levelselectsound->play();
    }
    ++imagecount;
    invoke("beklecurrent", 0.2f);
}

void levelselector::beklesahne() { world().load_scene(nextsahne); }

ENGINE_COMPONENT(levelselector)

}  // namespace game
