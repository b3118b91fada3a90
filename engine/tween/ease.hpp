#pragma once
// Easing curves for tweens, named the way level data writes them ("InOutSine", "OutBack").
#include <optional>
#include <string_view>

namespace engine::tween {

// Shape of a tween's progress over its duration.
enum class Ease : unsigned char {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Eased fraction for linear progress t: exactly 0 for t <= 0 and 1 for t >= 1
// (back and elastic overshoot in between).
float ease(Ease kind, float t);

// Kind named by `name`, case-insensitive, with or without an "Ease." prefix; nullopt if unknown.
std::optional<Ease> parse_ease(std::string_view name);

// Canonical name of a kind ("InOutSine"); parse_ease(ease_name(k)) == k.
std::string_view ease_name(Ease kind);

}  // namespace engine::tween
