/*
 * Models the row as one offset, zero or negative, that follows a drag or glides toward the target
 * panel. Pointer calls and setters change the state at once, and update() advances the glide and
 * reports arrivals.
 */
#include "engine/ui/snap_scroll.hpp"

#include <algorithm>
#include <cmath>

namespace engine::ui {

SnapScroll::SnapScroll(SnapScrollConfig config) : config_(config) {
    // These floors keep the clamp bounds in order and the pitch above zero, which nearest_panel()
    // divides by.
    config_.panel_count = std::max(1, config_.panel_count);
    config_.panel_width = std::max(1.0f, config_.panel_width);
    config_.spacing = std::max(0.0f, config_.spacing);
    starting_ = clamp_index(config_.starting_panel);
    reset();
}

int SnapScroll::clamp_index(int index) const { return std::clamp(index, 0, config_.panel_count - 1); }

float SnapScroll::clamp_offset(float offset) const {
    return std::clamp(offset, panel_offset(config_.panel_count - 1), 0.0f);
}

void SnapScroll::pointer_down(Vec2 position) {
    dragging_ = true;
    drag_start_x_ = position.x;
    drag_start_offset_ = offset_;
}

void SnapScroll::pointer_move(Vec2 position) {
    if (!dragging_) return;
    // The content follows the finger; past either end it stops.
    offset_ = clamp_offset(drag_start_offset_ + (position.x - drag_start_x_));
}

void SnapScroll::pointer_up(Vec2 position) {
    if (!dragging_) return;
    // Must run before dragging_ is cleared, or the final position would be ignored.
    pointer_move(position);
    dragging_ = false;
    target_ = nearest_panel();
}

void SnapScroll::update(float dt) {
    changed_ = false;
    if (dragging_ || !(dt > 0.0f)) return;
    const float goal = panel_offset(target_);
    if (offset_ != goal) {
        const float gap = goal - offset_;
        // At speed 12 and dt 1/60 this closes about 18% of the gap: 300 px shrinks by 54.
        const float step = gap * (1.0f - std::exp(-config_.snap_speed * dt));
        offset_ = std::fabs(gap - step) <= config_.settle_distance ? goal : offset_ + step;
    }
    // Gliding back to the panel already snapped raises nothing.
    if (offset_ == goal && snapped_ != target_) {
        snapped_ = target_;
        changed_ = true;
    }
}

void SnapScroll::set_starting_panel(int index) { starting_ = clamp_index(index); }

void SnapScroll::set_current_panel(int index) {
    dragging_ = false;
    target_ = snapped_ = clamp_index(index);
    offset_ = panel_offset(target_);
}

void SnapScroll::set_target_panel(int index) {
    dragging_ = false;
    target_ = clamp_index(index);
}

int SnapScroll::nearest_panel() const {
    // Offset -500 with pitch 300 gives 1.67, so panel 2.
    return clamp_index(static_cast<int>(std::lround(-offset_ / pitch())));
}

}  // namespace engine::ui
