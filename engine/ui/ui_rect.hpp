#pragma once
// Screen-space placement of a UI object: an anchor point on the parent's rectangle (the screen
// for top-level elements), a pixel offset from it to the element's centre, and a pixel size.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

// A rectangle in window pixels, origin at the top-left, +y down.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// Where on the parent rectangle an element hangs from.
enum class UiAnchor : unsigned char {
    TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight,
    Stretch,        // fills the parent (size ignored)
    TopStretch,     // full parent width along the top edge, size.y tall
    BottomStretch,  // full parent width along the bottom edge, size.y tall
};
// "top-left", "top", ..., "center", ..., "bottom-right", "stretch", "top-stretch", "bottom-stretch";
// false for an unknown name.
bool parse_ui_anchor(const std::string& name, UiAnchor& out);

// Fields: anchor (default "center"), offset [x, y] px from the anchor point to the element's pivot
// (+x right, +y up), size [w, h] px, pivot [x, y] (0..1 of the element, +y up: default the centre
// [0.5, 0.5]; [0, 0] is the bottom-left corner, [0.5, 1] the middle of the top edge). Offsets are scaled
// by the parent's scale and sizes by the object's own scale (so a tween on the scale pops an element
// about its pivot), both times the screen's UI scale (ui_scale_for). Drawing and hit tests use window
// pixels (ScreenRect, +y down).
class UiRect : public Component {
public:
    std::string anchor = "center";
    Vec2 offset{};
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // Changes the anchor at run time (an unknown name keeps the old one and logs).
    void set_anchor(const std::string& name);
    UiAnchor anchor_kind() const { return anchor_; }

    // Places this element inside `parent` (pixels); `parent_scale` is the scale offsets use,
    // `own_scale` the one the size uses.
    ScreenRect place(const ScreenRect& parent, Vec2 parent_scale, Vec2 own_scale) const;
    // Where the element lands on a screen of `screen` pixels, inside its UiRect ancestors.
    ScreenRect screen_rect(Vec2 screen) const;

    void awake() override;
    template <class R>
    static void reflect(R& r) {
        r.field("anchor", &UiRect::anchor).field("offset", &UiRect::offset).field("size", &UiRect::size)
            .field("pivot", &UiRect::pivot);
    }

private:
    UiAnchor anchor_ = UiAnchor::Center;
};

// The UI scale for a screen: the short side over 720 px, so a layout made for 1280x720 keeps its
// proportions on a phone in portrait (720x1280) and grows on larger screens.
float ui_scale_for(Vec2 screen);

}  // namespace engine
