#pragma once
// A horizontally snapping row of panels (the skin shop), driven by pointer drags over its UiRect.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/snap_scroll.hpp"

namespace engine {

// Fields: panelCount, panelWidth, spacing, snapSpeed, startingPanel. Child objects are the panels:
// child i is placed at i * (panelWidth + spacing) + the content offset.
class ScrollSnap : public Component {
public:
    int panel_count = 1;
    float panel_width = 300;
    float spacing = 0;
    float snap_speed = 12;
    int start_panel = 0;

    // The panel the list last settled on.
    int snapped_index() const;
    // True in the frame in which snapped_index() changed.
    bool changed() const;
    void clear_changed();
    int starting_panel() const;
    void set_starting_panel(int i);
    // Jumps to a panel now (no changed flag).
    void set_current_panel(int i);
    // Glides to a panel; changed is raised when it lands.
    void set_target_panel(int i);
    int target_panel() const;
    int nearest_panel() const;
    bool dragging() const;
    float content_offset() const;
    // Pointer drag in screen pixels (the UI service forwards them).
    void pointer_down(Vec2 p);
    void pointer_move(Vec2 p);
    void pointer_up(Vec2 p);

    // The underlying list logic (built on awake).
    ui::SnapScroll& list();
    const ui::SnapScroll& list() const;

    void awake() override;
    void update() override;
    template <class R>
    static void reflect(R& r) {
        r.field("panelCount", &ScrollSnap::panel_count)
            .field("panelWidth", &ScrollSnap::panel_width)
            .field("spacing", &ScrollSnap::spacing)
            .field("snapSpeed", &ScrollSnap::snap_speed)
            .field("startingPanel", &ScrollSnap::start_panel);
    }

private:
    void ensure() const;
    void place_panels();
    mutable std::unique_ptr<ui::SnapScroll> list_;
};

}  // namespace engine
