/*
 * Binds a SnapScroll to a game object: the fields configure it, calls are forwarded to it, and its
 * offset is written into the children's UiRects. The list is built on first use, so calls made
 * before awake() work too. Jumps and drag moves place the panels at once, while glides and
 * releases show at the next update().
 */
#include "engine/ui/scroll_snap.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

void ScrollSnap::ensure() const {
    // Fields are read only for this first build; changing them later does not reach the list.
    if (list_) return;
    ui::SnapScrollConfig c;
    c.panel_count = panel_count < 1 ? 1 : panel_count;
    c.panel_width = panel_width;
    c.spacing = spacing;
    c.snap_speed = snap_speed;
    c.starting_panel = start_panel;
    list_ = std::make_unique<ui::SnapScroll>(c);
}

ui::SnapScroll& ScrollSnap::list() {
    ensure();
    return *list_;
}
const ui::SnapScroll& ScrollSnap::list() const {
    ensure();
    return *list_;
}

void ScrollSnap::awake() {
    ensure();
    place_panels();
}

void ScrollSnap::update() {
    // UI glides in real time, so a paused game (time scale 0) still scrolls its menus.
    list().update(world().time().unscaled_delta);
    place_panels();
}

void ScrollSnap::place_panels() {
    // Child i sits i pitches to the right of the content offset, centred on the list's rect.
    const ui::SnapScroll& l = list();
    // Counts only children with a UiRect, so others leave no gap. With pitch 320 and content
    // offset -320, panel 0 goes to -320 and panel 1 to 0.
    size_t i = 0;
    for (GameObject* child : game_object().children()) {
        if (UiRect* r = child->get_component<UiRect>()) {
            r->offset.x = float(i) * l.pitch() + l.content_offset();
            ++i;
        }
    }
}

int ScrollSnap::snapped_index() const { return list().snapped_index(); }
bool ScrollSnap::changed() const { return list().changed(); }
void ScrollSnap::clear_changed() { list().clear_changed(); }
int ScrollSnap::starting_panel() const { return list().starting_panel(); }
void ScrollSnap::set_starting_panel(int i) { list().set_starting_panel(i); }
void ScrollSnap::set_current_panel(int i) {
    list().set_current_panel(i);
    place_panels();
}
// Sets the goal only; update() does the moving.
void ScrollSnap::set_target_panel(int i) { list().set_target_panel(i); }
int ScrollSnap::target_panel() const { return list().target_panel(); }
int ScrollSnap::nearest_panel() const { return list().nearest_panel(); }
bool ScrollSnap::dragging() const { return list().dragging(); }
float ScrollSnap::content_offset() const { return list().content_offset(); }
void ScrollSnap::pointer_down(Vec2 p) { list().pointer_down(p); }
void ScrollSnap::pointer_move(Vec2 p) {
    list().pointer_move(p);
    place_panels();
}
void ScrollSnap::pointer_up(Vec2 p) { list().pointer_up(p); }

ENGINE_COMPONENT(ScrollSnap)

}  // namespace engine
