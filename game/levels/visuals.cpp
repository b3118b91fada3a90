/*
 * Moves textures and a screen image by writing offsets from the game clock. The two scrollers
 * first give their renderer a private material; one derives its offset from the total time each
 * frame, the other adds it up in physics steps once a delayed call has released it. The image
 * shifts in physics steps until its own delayed call destroys it.
 */
#include "game/levels/visuals.hpp"

#include <memory>

#include "engine/core/world.hpp"
#include "engine/ui/ui_rect.hpp"

namespace game {

namespace {
// The renderer with a material of its own, so a scroll does not move every floor sharing it.
engine::MeshRenderer* own_renderer(engine::Component& c) {
    auto* r = c.get_component<engine::MeshRenderer>();
    // Without a material there is nothing to copy, and the renderer is returned as it is; callers
    // check the material again before writing.
    if (r && r->material()) r->set_material(std::make_shared<engine::Material>(*r->material()));
    return r;
}
}  // namespace

// --- texture_offset ---

void texture_offset::on_enable() {
    // Enabling can happen repeatedly; the check avoids another material copy each time.
    if (!rend) rend = own_renderer(*this);
}

void texture_offset::update() {
    if (!rend || !rend->material()) return;
    const float t = float(world().time().time);
    // Computed from the total time, so nothing accumulates: at 4 s with a scroll of 0.5 the offset
    // is 2.
    rend->material()->texture_offset = {t * ScrollX, t * ScrollY};
}

// --- texture_offset1 ---

void texture_offset1::start() {
    rend = own_renderer(*this);
    bekletime = world().random().range(0.5f, 2.5f);
    invoke("beklerun", bekletime);
}

void texture_offset1::beklerun() { run = true; }

void texture_offset1::fixed_update() {
    if (!run) return;
    // Adds to the stored offset, so scrolling begins from the configured OffsetY rather than
    // jumping to a clock-based value.
    OffsetY += world().time().delta_time() * ScrollY;
    if (rend && rend->material()) rend->material()->texture_offset = {OffsetX, OffsetY};
}

// --- random_image_move ---

void random_image_move::start() {
    if (auto* rect = get_component<engine::UiRect>()) startpos = rect->offset;
    invoke("bekledestroy", 2);
}

void random_image_move::fixed_update() {
    if (auto* rect = get_component<engine::UiRect>()) rect->offset.x -= movespeed * world().time().delta_time();
}

// Removes the whole object, not just this component.
void random_image_move::bekledestroy() { world().destroy(&game_object()); }

ENGINE_COMPONENT(texture_offset)
ENGINE_COMPONENT(texture_offset1)
ENGINE_COMPONENT(random_image_move)

}  // namespace game
