#pragma once
// The logic of a horizontally snapping scroll list (the skin shop's row of panels),
// without drawing: a drag moves the content, a release glides it to the nearest panel.
#include "engine/core/math.hpp"

namespace engine::ui {

// Geometry and feel of the list.
struct SnapScrollConfig {
    int panel_count = 1;
    float panel_width = 300;       // pixels
    float spacing = 0;             // pixels between neighbouring panels
    float snap_speed = 12;         // per second: the glide closes 1 - e^(-speed * dt) of the gap each update
    float settle_distance = 0.5f;  // pixels: closer than this the glide lands exactly
    int starting_panel = 0;        // shown at construction and by reset()
};

// A row of panels that snaps to whole panels.
class SnapScroll {
public:
    explicit SnapScroll(SnapScrollConfig config);

    // Drag in window pixels; only x matters. A new press stops any glide.
    void pointer_down(Vec2 position);
    void pointer_move(Vec2 position);
    // Ends the drag and glides to the panel nearest to where the content is.
    void pointer_up(Vec2 position);
    bool dragging() const { return dragging_; }

    // Advances the glide by dt seconds (dt <= 0: frozen). Clears the changed flag, then
    // raises it if the list settled on a panel other than the last snapped one.
    void update(float dt);

    // The panel the list last settled on.
    int snapped_index() const { return snapped_; }
    // True after the update in which snapped_index() changed, until the next update or clear_changed().
    bool changed() const { return changed_; }
    void clear_changed() { changed_ = false; }

    // The panel reset() returns to.
    void set_starting_panel(int index);
    int starting_panel() const { return starting_; }
    // Jumps to a panel now: no glide, snapped_index() follows at once, no changed flag.
    void set_current_panel(int index);
    // Glides to a panel; changed is raised when it arrives.
    void set_target_panel(int index);
    int target_panel() const { return target_; }
    // The panel closest to the content's current offset.
    int nearest_panel() const;
    // Jumps to the starting panel.
    void reset() { set_current_panel(starting_); }

    // Horizontal content offset for drawing: 0 shows panel 0, -i * pitch() shows panel i.
    float content_offset() const { return offset_; }
    // Offset at which panel `index` is centred.
    float panel_offset(int index) const { return -static_cast<float>(clamp_index(index)) * pitch(); }
    // Distance from one panel to the next.
    float pitch() const { return config_.panel_width + config_.spacing; }
    int panel_count() const { return config_.panel_count; }
    // True while moving toward the target panel.
    bool gliding() const { return !dragging_ && offset_ != panel_offset(target_); }

private:
    int clamp_index(int index) const;
    float clamp_offset(float offset) const;

    SnapScrollConfig config_;
    float offset_ = 0;
    int target_ = 0;
    int snapped_ = 0;
    int starting_ = 0;
    bool changed_ = false;
    bool dragging_ = false;
    float drag_start_x_ = 0;
    float drag_start_offset_ = 0;
};

}  // namespace engine::ui
