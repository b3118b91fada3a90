#pragma once
// A flat coloured shape filling the object's UiRect (panels, bars, rings, badges).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

enum class ImageShape : unsigned char { Rect, Rounded, Circle };

// Fields: color, sprite (a name kept for the game; drawn as the flat shape), shape ("rect" | "rounded" |
// "circle"), fillAmount (0..1: fills from the left, for bars), cornerRadius (px, for "rounded"),
// outlineWidth (px), outlineColor, raycastTarget (true: blocks pointer input to what lies beneath).
class Image : public Component {
public:
    Color tint{1, 1, 1, 1};
    std::string sprite;
    std::string shape = "rect";
    float fill_amount = 1;
    float corner_radius = 18;
    float outline_width = 0;
    Color outline_color{0, 0, 0, 1};
    bool raycast_target = true;

    void set_color(Color c) { tint = c; }
    Color color() const { return tint; }
    void set_sprite(const std::string& name) { sprite = name; }
    float fill() const { return fill_amount; }
    // Clamped to 0..1.
    void set_fill(float f);
    ImageShape shape_kind() const { return shape_; }
    void set_shape(const std::string& name);

    void awake() override;
    template <class R>
    static void reflect(R& r) {
        r.field("color", &Image::tint)
            .field("sprite", &Image::sprite)
            .field("shape", &Image::shape)
            .field("fillAmount", &Image::fill_amount)
            .field("cornerRadius", &Image::corner_radius)
            .field("outlineWidth", &Image::outline_width)
            .field("outlineColor", &Image::outline_color)
            .field("raycastTarget", &Image::raycast_target);
    }

private:
    ImageShape shape_ = ImageShape::Rect;
};

}  // namespace engine
