#pragma once
// Tween mover: when first enabled it moves to a target (once, there and back, or
// back and forth for ever) and may then fade its colour and scale up. The door
// level enables these one after another.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflect.hpp"

namespace game {

enum class GlideType {
    MovementTwoWay = 0,
    MovementOneWay = 1,
    MovementOneWayColorChange = 2,
    MovementTwoWayWithSequence = 3,
    MovementOneWayColorChangeAndScale = 4,
};

}  // namespace game

namespace engine {
// A GlideType from its number (0..4) or its name ("MovementTwoWay", ...).
template <>
struct FieldCodec<game::GlideType> {
    static void load(const json& j, game::GlideType& v, LoadContext&);
};
}  // namespace engine

namespace game {

class GlideController : public engine::Component {
public:
    engine::Vec3 _targetlocation;        // world position; zero: stay where it is
    float _moveDuration = 1;
    std::string _moveEase = "Linear";    // easing curve by name
    engine::Color _targetColor{1, 1, 1, 1};
    float _scaleMultiplier = 3;
    float _colorChangeDuration = 1;
    GlideType _glideType = GlideType::MovementOneWay;

    void on_enable() override;

    // Scene keys drop the leading underscore: the loader reads keys starting with "_" as comments.
    template <class R>
    static void reflect(R& r) {
        r.field("targetlocation", &GlideController::_targetlocation)
            .field("moveDuration", &GlideController::_moveDuration)
            .field("moveEase", &GlideController::_moveEase)
            .field("targetColor", &GlideController::_targetColor)
            .field("scaleMultiplier", &GlideController::_scaleMultiplier)
            .field("colorChangeDuration", &GlideController::_colorChangeDuration)
            .field("glideType", &GlideController::_glideType);
    }

private:
    // The tween that fades this object's own copy of its material.
    uint64_t fade_colour();
    bool set_up_ = false;
};

}  // namespace game
