// The screen-space part of the frame: UI elements in painter's order, then the on-screen stick.
#include <algorithm>
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_service.hpp"
#include "engine/render/components/render_service.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_service.hpp"

namespace engine {

namespace {

Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Shrinks around the centre by moving the corner in by half of the lost size: a width of 100 at x
// = 0 with k = 0.9 becomes 90 at x = 5.
ScreenRect squashed(const ScreenRect& r, float k) {
    return {r.x + r.w * (1 - k) * 0.5f, r.y + r.h * (1 - k) * 0.5f, r.w * k, r.h * k};
}

// Sizes given in design units are multiplied by the node's scale, while r is already in screen
// pixels. A tint that ends up fully transparent skips the whole image, its outline included.
void draw_image(const Image& img, ScreenRect r, const UiNode& n, render::RenderFrame& frame) {
    Color c = faded(img.tint, n.alpha);
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    float fill = clamp01(img.fill_amount);
    if (fill <= 0) return;
    Color outline = faded(img.outline_color, n.alpha);
    float outline_w = img.outline_width * n.scale;
    // A circle is drawn whole at any fill above zero; partial fill applies to the rectangle shapes
    // only.
    if (img.shape_kind() == ImageShape::Circle) {
        render::UiImage d;
        d.position = {r.x, r.y};
        d.size = {r.w, r.h};
        d.color = c;
        d.shape = render::UiShape::Circle;
        d.outline_width = outline_w;
        d.outline_color = outline;
        frame.add(d);
        return;
    }
    render::UiRect d;
    d.position = {r.x, r.y};
    // Fill shortens the rect from the right, so a bar grows from its left edge.
    d.size = {r.w * fill, r.h};
    d.color = c;
    // The limit uses the filled width, not the full one: a 200 x 40 bar filled to 5% is 10 wide,
    // so its corners are held to a radius of 5 and do not overlap.
    if (img.shape_kind() == ImageShape::Rounded)
        d.corner_radius = std::min(img.corner_radius * n.scale, std::min(d.size.x, d.size.y) * 0.5f);
    d.outline_width = outline_w;
    d.outline_color = outline;
    frame.add(d);
}

void draw_text(const Text& t, ScreenRect r, const UiNode& n, render::RenderFrame& frame) {
    float px = t.font_size * n.scale;
    Color c = faded(t.color, n.alpha);
    if (t.value.empty() || px < 1 || c.a <= 0) return;
    // Lines stack downwards as a block centred on the rect's middle.
    int lines = 1 + int(std::count(t.value.begin(), t.value.end(), '\n'));
    float line_h = px * 1.15f;
    // y is the height of the first line, raised by half of the distance between the first and last
    // lines. Three lines at 20 px are 23 apart, so the first sits 23 above the middle; a single
    // line sits exactly on it.
    float y = r.y + r.h * 0.5f - line_h * float(lines - 1) * 0.5f;
    size_t begin = 0;
    for (int i = 0; i < lines; ++i) {
        size_t end = t.value.find('\n', begin);
        std::string_view line(t.value.data() + begin, (end == std::string::npos ? t.value.size() : end) - begin);
        render::UiText d;
        d.text = std::string(line);
        d.pixel_size = px;
        d.color = c;
        d.bold = t.bold;
        // Position and anchor must change together, because the anchor says which point of the
        // line the position refers to.
        switch (t.align()) {
            case TextAlign::Left: d.position = {r.x, y}; d.anchor = render::Anchor::Left; break;
            case TextAlign::Center: d.position = {r.x + r.w * 0.5f, y}; d.anchor = render::Anchor::Center; break;
            case TextAlign::Right: d.position = {r.x + r.w, y}; d.anchor = render::Anchor::Right; break;
        }
        // The outline is drawn as a dark shadow whose alpha follows the text, so both fade out
        // together.
        if (t.outline) d.shadow_color = {0, 0, 0, 0.55f * c.a};
        // Blank lines add no draw but still advance y, which keeps the gap they make in the text.
        if (!d.text.empty()) frame.add(d);
        y += line_h;
        // After the last line begin stays at the end of the string, a valid start for find(). Text
        // ending in a newline therefore yields one final empty line.
        begin = end == std::string::npos ? t.value.size() : end + 1;
    }
}

}  // namespace

void RenderService::add_ui(World& world, render::RenderFrame& frame) {
    layout_ui(world, screen_size(), ui_nodes_);
    for (const UiNode& n : ui_nodes_) {
        ScreenRect r = n.screen;
        const Image* img = nullptr;
        const Text* text = nullptr;
        const Button* button = nullptr;
        // The first live, enabled component of each kind is used and further ones are ignored.
        // dynamic_cast also accepts derived classes.
        for (auto& c : n.object->components()) {
            if (!c->alive() || !c->enabled()) continue;
            if (!img) img = dynamic_cast<const Image*>(c.get());
            if (!text) text = dynamic_cast<const Text*>(c.get());
            if (!button) button = dynamic_cast<const Button*>(c.get());
        }
        // Only the local copy of the rect shrinks, so the node's layout is untouched. Text keeps
        // its font size, which comes from the node's scale, and just follows the smaller rect. The
        // image is drawn first so the text lies over it.
        if (button && button->pressed()) r = squashed(r, button->pressed_scale);
        if (img) draw_image(*img, r, n, frame);
        if (text) draw_text(*text, r, n, frame);
    }
}

void RenderService::add_stick(World& world, render::RenderFrame& frame) {
    InputService* in = world.service<InputService>();
    if (!in || !stick_visible(world)) return;
    StickVisual v = in->stick_visual();
    // A radius that is not set yet falls back to 100 pixels, so the circles below never have zero
    // size.
    float radius = v.radius > 0 ? v.radius : 100;
    // Idle, the stick rests in the lower left of its zone; held, it sits under the finger.
    Vec2 rest{v.stick_zone.x + radius * 1.5f, v.stick_zone.y + v.stick_zone.h - radius * 1.5f};
    // Y grows downwards: for a zone starting at (0, 360) with height 360 and radius 100, the
    // resting centre is (150, 570). Base and knob share that point when idle.
    Vec2 centre = v.stick_active ? v.centre : rest;
    Vec2 knob = v.stick_active ? v.knob : rest;
    render::UiImage base;
    base.position = {centre.x - radius, centre.y - radius};
    base.size = {radius * 2, radius * 2};
    base.color = {1, 1, 1, v.stick_active ? 0.22f : 0.14f};
    base.shape = render::UiShape::Circle;
    // Outlines scale with the stick but keep a minimum width, so they stay visible on small
    // screens: radius 100 gives 4 pixels, radius 30 gives 2.
    base.outline_width = std::max(2.0f, radius * 0.04f);
    base.outline_color = {1, 1, 1, v.stick_active ? 0.7f : 0.45f};
    frame.add(base);
    float kr = radius * 0.45f;
    render::UiImage k;
    k.position = {knob.x - kr, knob.y - kr};
    k.size = {kr * 2, kr * 2};
    k.color = {1, 1, 1, v.stick_active ? 0.85f : 0.5f};
    k.shape = render::UiShape::Circle;
    k.outline_width = std::max(1.5f, kr * 0.06f);
    k.outline_color = {0.1f, 0.12f, 0.25f, 0.35f};
    frame.add(k);

    const input::ScreenRect& j = v.jump_button;
    // An empty rect means there is no jump button. The stick has already been added by now, so it
    // still shows.
    if (j.w <= 0 || j.h <= 0) return;
    // The shorter side is the diameter, which keeps the button round inside any rect. Holding it
    // shrinks the circle about its centre, and the label with it, since the text size is taken
    // from d.
    float d = std::min(j.w, j.h) * (v.jump_held ? 0.9f : 1.0f);
    Vec2 jc{j.x + j.w * 0.5f, j.y + j.h * 0.5f};
    render::UiImage jump;
    jump.position = {jc.x - d * 0.5f, jc.y - d * 0.5f};
    jump.size = {d, d};
    jump.color = v.jump_held ? Color{1.0f, 0.72f, 0.1f, 0.9f} : Color{1.0f, 0.82f, 0.25f, 0.75f};
    jump.shape = render::UiShape::Circle;
    jump.outline_width = std::max(2.0f, d * 0.03f);
    jump.outline_color = {1, 1, 1, 0.8f};
    frame.add(jump);
    render::UiText label;
    label.text = "JUMP";
    label.pixel_size = d * 0.22f;
    label.color = {0.11f, 0.12f, 0.23f, 0.95f};
    label.position = jc;
    label.anchor = render::Anchor::Center;
    frame.add(label);
}

}  // namespace engine
