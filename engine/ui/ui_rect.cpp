/*
 * Turns anchor names, offsets, sizes and pivots into window rectangles. awake() and set_anchor()
 * cache the parsed anchor that place() reads, and screen_rect() chains place() from the root down,
 * each result being the parent of the next.
 */
#include "engine/ui/ui_rect.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

struct AnchorName {
    const char* name;
    UiAnchor kind;
    float ax, ay;  // anchor point as a fraction of the parent, y down
};
// The order matters: anchor_info() falls back to index 4, the centre entry.
constexpr AnchorName kAnchors[] = {
    {"top-left", UiAnchor::TopLeft, 0, 0},        {"top", UiAnchor::Top, 0.5f, 0},
    {"top-right", UiAnchor::TopRight, 1, 0},      {"left", UiAnchor::Left, 0, 0.5f},
    {"center", UiAnchor::Center, 0.5f, 0.5f},     {"centre", UiAnchor::Center, 0.5f, 0.5f},
    {"right", UiAnchor::Right, 1, 0.5f},          {"bottom-left", UiAnchor::BottomLeft, 0, 1},
    {"bottom", UiAnchor::Bottom, 0.5f, 1},        {"bottom-right", UiAnchor::BottomRight, 1, 1},
    {"stretch", UiAnchor::Stretch, 0.5f, 0.5f},   {"top-stretch", UiAnchor::TopStretch, 0.5f, 0},
    {"bottom-stretch", UiAnchor::BottomStretch, 0.5f, 1},
};

const AnchorName& anchor_info(UiAnchor a) {
    for (auto& n : kAnchors)
        if (n.kind == a) return n;
    return kAnchors[4];
}

// Absolute values keep widths and heights positive under a mirrored scale.
Vec2 scale_xy(const Transform& t) {
    Vec3 s = t.local_scale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

}  // namespace

bool parse_ui_anchor(const std::string& name, UiAnchor& out) {
    for (auto& n : kAnchors)
        if (name == n.name) {
            out = n.kind;
            return true;
        }
    return false;
}

void UiRect::awake() {
    if (!parse_ui_anchor(anchor, anchor_))
        world().log("UiRect on '" + game_object().name() + "': unknown anchor '" + anchor + "', using center");
}

void UiRect::set_anchor(const std::string& name) {
    // Parsed into a local first, so a bad name changes neither the string nor the cached kind.
    UiAnchor a;
    if (!parse_ui_anchor(name, a)) {
        world().log("UiRect on '" + game_object().name() + "': unknown anchor '" + name + "'");
        return;
    }
    anchor = name;
    anchor_ = a;
}

ScreenRect UiRect::place(const ScreenRect& parent, Vec2 parent_scale, Vec2 own_scale) const {
    const AnchorName& a = anchor_info(anchor_);
    // Offsets and pivots are written +y up; the screen runs +y down.
    Vec2 shift{offset.x * parent_scale.x, -offset.y * parent_scale.y};
    float w = size.x * own_scale.x, h = size.y * own_scale.y;
    // Takes the parent's size whole, so size, pivot and own scale play no part; the offset still
    // shifts it.
    if (anchor_ == UiAnchor::Stretch) return {parent.x + shift.x, parent.y + shift.y, parent.w, parent.h};
    if (anchor_ == UiAnchor::TopStretch || anchor_ == UiAnchor::BottomStretch) w = parent.w;
    Vec2 point{parent.x + a.ax * parent.w + shift.x, parent.y + a.ay * parent.h + shift.y};
    // Example at scale 1 on a 1280x720 parent: top-right, offset (-60, -35), size 100x50, centred
    // pivot. The point is (1220, 35) and the rect starts at (1170, 10).
    return {point.x - pivot.x * w, point.y - (1.0f - pivot.y) * h, w, h};
}

ScreenRect UiRect::screen_rect(Vec2 screen) const {
    // Collect the chain of objects from the root down to this one.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &game_object(); o; o = o->parent()) chain.push_back(o);
    float ui = ui_scale_for(screen);
    ScreenRect rect{0, 0, screen.x, screen.y};
    Vec2 scale{ui, ui};
    // The chain was gathered leaf first, so it is walked backwards. An object without a UiRect
    // passes its ancestor's rectangle on but still multiplies the scale.
    for (size_t i = chain.size(); i-- > 0;) {
        Vec2 own = scale_xy(chain[i]->transform());
        own = {own.x * scale.x, own.y * scale.y};
        if (const UiRect* r = chain[i]->get_component<UiRect>()) rect = r->place(rect, scale, own);
        scale = own;
    }
    return rect;
}

float ui_scale_for(Vec2 screen) {
    float short_side = std::min(screen.x, screen.y);
    // A 360x640 screen gives 0.5. An empty screen gives 1, so callers can divide by the result.
    return short_side > 0 ? short_side / 720.0f : 1.0f;
}

ENGINE_COMPONENT(UiRect)

}  // namespace engine
